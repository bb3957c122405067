#pragma once
// "Change KRV710 Version": the version, options, CT rating and frequency a
// KRV710 file is to change to, as far as information files offer them. The
// logic is dandrix::shell::Krv710Options; any way out but Done is Cancel.

#include "dandrix/shell/Krv710Options.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace dandrix::shell::ui {

class formKrv710Options : public QDialog
{
    Q_OBJECT

public:
    formKrv710Options(dandrix::shell::FileCommands& commands, QWidget* parent);

    // The opening steps; centres the window.
    void Form_Load();
    // After the showing: a window closed neither by Done nor by Cancel counts
    // as cancelled.
    void finish();
    void reject() override;

    QGroupBox* Frame2 = nullptr;
    QComboBox* cboSettingsFileVersionKrv710 = nullptr;
    QGroupBox* frmRelaySettingsOptions = nullptr;
    QComboBox* cboSelectOptions = nullptr;
    QGroupBox* frmSelectCTType = nullptr;
    QComboBox* cboSelectCTType = nullptr;
    QGroupBox* frmSelectFrequency = nullptr;
    QComboBox* cboSelectFrequency = nullptr;
    QPushButton* cmdDone = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void refresh();

    dandrix::shell::Krv710Options options_;
    bool closed_ = false;
};

} // namespace dandrix::shell::ui
