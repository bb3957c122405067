/*
 * Shows a single text box with a permanent vertical scroll bar and refits it to the window on
 * every resize.
 */
#include "quelvor/program/ui/formDebugVerticalBars.h"
#include "common/ui/OwnedWindow.h"

#include "common/ui/ScreenMetrics.h"

#include <QPlainTextEdit>

namespace quelvor::program::ui {

formDebugVerticalBars::formDebugVerticalBars(QWidget* owner)
    : QWidget(owner, common::ui::ownedWindowFlags())
{
    setWindowTitle("Form2");
    using common::ui::ScreenMetrics;
    // Qt delays a hidden widget's resize event until showing, so resizeEvent does not meet
    // txtDebug before it is made.
    resize(ScreenMetrics::twipsToPixels(5475), ScreenMetrics::twipsToPixels(4995));
    txtDebug = new QPlainTextEdit(this);
    txtDebug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDebug->setGeometry(rect());
}

formDebugVerticalBars::~formDebugVerticalBars() = default;

void formDebugVerticalBars::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    txtDebug->setGeometry(rect());
}

} // namespace quelvor::program::ui
