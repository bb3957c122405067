#pragma once
// The "Digital Parameter Display Menu" window: the open record's digital words
// in a list (the secondary's after them where its table names its channels
// otherwise), the sixteen bits of the chosen word as tick boxes. A tick is
// written into that record's own digital channel table at once (the window
// keeps no copy); "Done" replots, "Cancel" only hides, the ticks then showing at the
// next plot. One instance, owned by the main window, hidden between uses.

#include "quelvor/display/DigitalBitChoices.h"
#include "quelvor/session/ui/WindowContext.h"

#include <QDialog>
#include <QFont>

#include <array>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace quelvor::program::ui {

class DigitalMenuForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kBits = 16;

    // Restores the window's place from the "DD..." keys.
    explicit DigitalMenuForm(const quelvor::session::ui::WindowContext& context);
    ~DigitalMenuForm() override;

    // Each time the window becomes active: the list anew, word A chosen.
    void Form_Activate();
    // The chosen word's heading, bit names, ticks and enabled boxes.
    void DigitalParamList_Click();
    // Writes box index's tick into the chosen word's bit.
    void DigitalCheck_Click(int index);
    void NextButton_Click();
    void PreviousButton_Click();
    void SetDefaultsButton_Click();
    void ClearDigitalBitsButton_Click();
    void DoneButton_Click();
    void CancelButton_Click();

    QLabel* Label1;
    std::array<QCheckBox*, kBits> DigitalCheck{};
    QListWidget* DigitalParamList;
    QPushButton *NextButton, *PreviousButton, *DoneButton, *CancelButton, *SetDefaultsButton,
        *ClearDigitalBitsButton;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The list's selection; -1 when the record has no digital word.
    int selectedWord() const;
    void selectWord(int word);
    // The boxes take the word's ticks (their handlers write the same back).
    void showTicks(int word);
    // No word to choose: no heading, boxes unticked, disabled and unnamed.
    void showNoWord();
    // The controls at their design places, or closer together on a screen
    // smaller than the design; the window's size to them.
    void placeControls();
    // The heading shows a word's name whole, in its font or narrower.
    void showHeading(const QString& name);

    quelvor::session::ui::WindowContext context_;
    QFont headingFont_;
    // The list's entries: whose table and which word each one is.
    std::vector<quelvor::display::DigitalWordChoice> choices_;
};

} // namespace quelvor::program::ui
