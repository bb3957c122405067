/*
 * Runs a parentless window with one text box that is kept fitted to it. The constructor sets a
 * place worked out from the screen size, lets the saved placement override it and then fits the
 * box. After that each resize event fits the box again, and closing saves the placement under the
 * same keys that restored it.
 */
#include "quelvor/program/ui/HelpForm.h"

#include "common/ModUtilLib.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/WidgetPlacement.h"
#include "quelvor/display/HelpScreenLayout.h"

#include <QCloseEvent>
#include <QPlainTextEdit>

using common::ui::ScreenMetrics;
using quelvor::display::helpScreenTextBox;
using quelvor::display::helpScreenWindow;
using quelvor::display::TwipsRect;

namespace quelvor::program::ui {

HelpForm::HelpForm(common::ModUtilLib& config) : QWidget(nullptr, Qt::Window), config_(config)
{
    setWindowTitle("HELP SCREEN");
    QPalette window = palette();
    window.setColor(QPalette::Window, window.color(QPalette::Base));
    setPalette(window);
    setAutoFillBackground(true);
    QFont font("MS Sans Serif");
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);
    // Form_Resize does not run on this call, since the window is still hidden; it needs Text1,
    // which is made only below.
    resize(ScreenMetrics::twipsToPixels(7365), ScreenMetrics::twipsToPixels(4020));

    Text1 = new QPlainTextEdit("Help Screen", this);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    common::ui::place(Text1, 0, 0, 9615, 6855);

    // Form_Load
    const auto screen = ScreenMetrics::screenSizeTwips(this);
    const TwipsRect place = helpScreenWindow(screen.width, screen.height);
    common::ui::WidgetPlacement placement(*this);
    // These values must be set before restorePlacement, or they would overwrite the saved place.
    placement.setHeight(place.height);
    placement.setWidth(place.width);
    placement.setLeft(place.left);
    placement.setTop(place.top);
    common::ui::restorePlacement(*this, config_, common::quelvorkeys::HelpForm());
    // A window not yet shown gets its resize event only when it shows.
    Form_Resize();
}

HelpForm::~HelpForm() = default;

void HelpForm::Close_Help_Form()
{
    close();
}

void HelpForm::Form_Resize()
{
    const auto screen = ScreenMetrics::screenSizeTwips(this);
    common::ui::WidgetPlacement placement(*this);
    const TwipsRect box =
        helpScreenTextBox(placement.width(), placement.height(), screen.width, screen.height);
    common::ui::place(Text1, 0, 0, box.width, box.height);
}

void HelpForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void HelpForm::closeEvent(QCloseEvent* event)
{
    common::ui::savePlacement(*this, config_, common::quelvorkeys::HelpForm());
    // Accepting the event only hides the window, as Qt deletes on close only with
    // WA_DeleteOnClose; the object and its text remain.
    event->accept();
}

} // namespace quelvor::program::ui
