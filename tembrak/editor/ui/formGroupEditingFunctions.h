#pragma once
// "Group Editing Functions": copies one group's whole logic onto another
// group or onto all others, and clears one group or all. Not modal; one
// instance, deleted when closed. Works on the session's LogicState and
// asks the main window to show the unit on view again when its group changed.

#include "common/DialogService.h"
#include "common/UtilLib.h"
#include "tembrak/logic/LogicState.h"
#include "tembrak/session/ui/WindowContext.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tembrak::editor::ui {

class formGroupEditingFunctions : public QDialog
{
    Q_OBJECT

public:
    // showUnitOnView runs after the group on view changed. The context must
    // outlive the dialog.
    formGroupEditingFunctions(const tembrak::session::ui::WindowContext& context,
                              std::function<void()> showUnitOnView);

    // Form_Load: the placement and the three lists.
    void Form_Load();
    // The lists for the logic's group count, first entries selected; the
    // main window calls it when a logic with another count comes in.
    void fillLists();

    void cmdCopyGroup_Click();
    void cmdClearGroup_Click();
    void cmdClose_Click();

    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdCopyGroup = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbCopyGroupFrom = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbCopyGroupTo = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton* cmdClearGroup = nullptr;
    QComboBox* cmbClearGroup = nullptr;
    QPushButton* cmdClose = nullptr;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showAgainIfOnView(int group);

    tembrak::logic::LogicState& state_;
    common::DialogService& dialogs_;
    common::UtilLib& config_;
    std::function<void()> showUnitOnView_;
};

} // namespace tembrak::editor::ui
