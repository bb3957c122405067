#pragma once
// The selection bars' colour window: sixteen swatches, a highlight frame
// around the chosen one, "Done" and "Cancel". Modeless, owned by the main
// window, made on each opening and deleted when it closes (its place is
// saved then). Only "Done" changes the bars' colour; "Cancel" and the close
// box keep it.

#include "quelvor/display/BarColorChoice.h"
#include "quelvor/session/ui/WindowContext.h"

#include <QWidget>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quelvor::program::ui {

class formColorSelect : public QWidget
{
    Q_OBJECT

public:
    // Opens on main's SelectionBarColor and restores its place.
    explicit formColorSelect(const quelvor::session::ui::WindowContext& context);
    ~formColorSelect() override;

    void picColor_Click(int index);
    // Erases the bars on screen, stores the pending colour, closes.
    void cmdBarColorDone_Click();
    void cmdCancel_Click();

    const quelvor::display::BarColorChoice& choice() const { return choice_; }

    QGroupBox* Frame1;
    QLabel* Label1;
    std::array<QPushButton*, quelvor::display::kBarColorSwatches> picColor{};
    QFrame* shpHighlight;
    QPushButton *cmdBarColorDone, *cmdCancel;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showHighlight();

    quelvor::session::ui::WindowContext context_;
    quelvor::display::BarColorChoice choice_;
};

} // namespace quelvor::program::ui
