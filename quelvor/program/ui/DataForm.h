#pragma once
// The "Analog Setup" window: which analog channels are plotted, in which
// layout and with which time unit. Its controls hold these choices for the
// whole run; it keeps the plot order AnalogPlotList in step with its boxes.

#include "quelvor/session/ui/WindowContext.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace quelvor::program::ui {

class DataForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kBoxes = 23;
    enum class Layout { Standard, VoltsAmps, Phase };

    explicit DataForm(const quelvor::session::ui::WindowContext& context);
    ~DataForm() override;

    // Resets the choices and the display state for a newly opened record.
    void Init_Routine();
    // "OK": applies the choices and replots.
    void Command2_Click();
    // "Initialize".
    void Command1_Click();
    void AnalogCheckBox_Click(int index);

    int boxValue(int index) const;
    // Sets a box from code; its tick handler runs when the state changes.
    void setBox(int index, int value);
    Layout layout() const;
    bool cyclesSelected() const;
    bool millisecondsSelected() const;
    // Applies the default ticks (0, 1, 2, 4, 6, 7, 8, 10 ticked; 3 and 9 not; 9 disabled).
    void applyDefaultTicks();

    std::array<QCheckBox*, kBoxes> AnalogCheckBox{};
    QGroupBox *Frame1, *Frame3, *Frame5;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *CycOption = nullptr,
                 *MSOption = nullptr;
    QPushButton *Command1, *Command2;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Activate();
    // Writes the boxes and options into the main window's set-up choices.
    void keepChoices();
    quelvor::session::ui::WindowContext context_;
};

} // namespace quelvor::program::ui
