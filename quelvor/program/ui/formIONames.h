#pragma once
// The input and output names window: one design, two instances made at
// start-up and told apart by Tag ("INPUT" edits the relay's twelve input
// names, "OUTPUT" its eighteen output names). "DONE" stores the typed names
// and gives the open record's digital traces the new names; "Cancel" drops
// what was typed. Owned by the main window, hidden between uses; its place is
// not remembered.

#include "quelvor/session/ui/WindowContext.h"

#include <QDialog>

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quelvor::program::ui {

class formIONames : public QDialog
{
    Q_OBJECT

public:
    formIONames(const quelvor::session::ui::WindowContext& context, std::string tag);
    ~formIONames() override;

    // The first showing lays the rows out for the tag; every showing fills
    // the boxes from the stored names.
    void Form_Activate();
    void cmdDone_Click();
    void cmdCancel_Click();

    std::string Tag;
    QPushButton *cmdDone, *cmdCancel;
    // Rows 1 to 18; entry 0 is not used.
    std::array<QLabel*, 19> LblIONames{};
    std::array<QLineEdit*, 19> txtIONames{};

protected:
    void showEvent(QShowEvent* event) override;

private:
    quelvor::session::ui::WindowContext context_;
    bool firstActivationDone_ = false;
};

} // namespace quelvor::program::ui
