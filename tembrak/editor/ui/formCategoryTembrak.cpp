#include "tembrak/editor/ui/formCategoryTembrak.h"

#include "common/ui/FixedWindow.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/TextQt.h"

#include <QCloseEvent>
#include <QPushButton>

using common::ui::ScreenMetrics;
using common::ui::toQString;

namespace tembrak::editor::ui {

formCategoryTembrak::formCategoryTembrak(QWidget* owner, std::function<void(int, int)> pressed,
                                         std::function<void(int)> closed)
    : QWidget(owner, common::ui::fixedWindowFlags(Qt::Tool)), pressed_(std::move(pressed)),
      closed_(std::move(closed))
{
    setWindowTitle("Logic Category");
    common::ui::withoutMinMaxButtons(*this);
    QFont f("Arial");
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
}

void formCategoryTembrak::fill(int index, const tembrak::logic::CategoryWindowPlan& plan)
{
    index_ = index;
    setWindowTitle(toQString(plan.caption));
    setObjectName(toQString("formCategoryTembrak_" + plan.tag));
    for (std::size_t k = 0; k < plan.buttons.size(); ++k) {
        const auto& b = plan.buttons[k];
        if (k >= cmdSelectCategory.size()) {
            auto* button = new QPushButton(this);
            const int i = static_cast<int>(k);
            connect(button, &QPushButton::clicked, this, [this, i] { cmdSelectCategory_Click(i); });
            cmdSelectCategory.push_back(button);
            tags_.push_back(0);
        }
        QPushButton* button = cmdSelectCategory[k];
        common::ui::place(button, 0, b.top, 3920, 300);
        button->setText(toQString(b.caption));
        button->setVisible(b.visible);
        button->setEnabled(b.enabled);
        tags_[k] = b.signalIndex;
    }
    setFixedSize(ScreenMetrics::twipsToPixels(3915), ScreenMetrics::twipsToPixels(plan.height));
}

void formCategoryTembrak::cmdSelectCategory_Click(int button)
{
    pressed_(index_, tags_.at(static_cast<std::size_t>(button)));
}

void formCategoryTembrak::closeEvent(QCloseEvent* event)
{
    // Closing by the close box hides the window, as its menu entry would.
    event->ignore();
    closed_(index_);
}

} // namespace tembrak::editor::ui
