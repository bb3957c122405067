#pragma once
// A category window: one column of buttons, one per signal of its category.
// A button press hands its signal index to the main window.

#include "tembrak/logic/LogicCategories.h"

#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;

namespace tembrak::editor::ui {

class formCategoryTembrak : public QWidget
{
    Q_OBJECT

public:
    // pressed(windowIndex, signalIndex) runs for each button press; closed
    // runs when the user closes the window by its close box.
    formCategoryTembrak(QWidget* owner, std::function<void(int, int)> pressed,
                        std::function<void(int)> closed);

    // Fills the window from its plan (caption, tag, buttons, height).
    void fill(int index, const tembrak::logic::CategoryWindowPlan& plan);
    int index() const { return index_; }
    void cmdSelectCategory_Click(int button);

    std::vector<QPushButton*> cmdSelectCategory;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void(int, int)> pressed_;
    std::function<void(int)> closed_;
    std::vector<int> tags_;
    int index_ = 0;
};

} // namespace tembrak::editor::ui
