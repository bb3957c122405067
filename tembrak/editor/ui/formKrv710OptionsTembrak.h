#pragma once
// "Change KRV710 Version": the settings database version and option number
// of a new KRV710 logic, offered from the signal databases of the program
// folder. Modal; its result is the choice in the session's LogicState
// (Krv710SelectedVersionId, Krv710SelectedVersion, Krv710SelectedOptionIndex)
// and cancelled().

#include "common/DialogService.h"
#include "tembrak/logic/LogicState.h"
#include "tembrak/session/ui/WindowContext.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace tembrak::editor::ui {

class formKrv710OptionsTembrak : public QDialog
{
    Q_OBJECT

public:
    // On the session's logic and dialogs, which must outlive the dialog.
    explicit formKrv710OptionsTembrak(const tembrak::session::ui::WindowContext& context);

    // Form_Load: the lists from the databases, the current choice selected.
    // Without any database it says so and Done stays disabled.
    void Form_Load();
    void cboSettingsFileVersionKrv710_Click();
    void cboSelectOptions_Click();
    void cmdDone_Click();
    void cmdCancel_Click();
    void reject() override;
    // True after Cancel or the close box, false after Done.
    bool cancelled() const { return cancelled_; }

    QGroupBox* Frame2 = nullptr;
    QComboBox* cboSettingsFileVersionKrv710 = nullptr;
    QGroupBox* frmRelaySettingsOptions = nullptr;
    QComboBox* cboSelectOptions = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDone = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillOptions(int versionId);

    tembrak::logic::LogicState& state_;
    common::DialogService& dialogs_;
    double keptVersion_ = 0;
    int16_t keptVersionId_ = 0;
    int16_t keptOptionIndex_ = 0;
    bool cancelled_ = true;
    bool finished_ = false;
};

} // namespace tembrak::editor::ui
