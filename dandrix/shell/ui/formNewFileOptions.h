#pragma once
// "New Settings File Options": relay, settings database version, and the
// current rating (below 2.30) or a catalog number (2.30 and later) of a new
// KRV720 file. The logic is dandrix::shell::NewFileOptions; any way out but
// Done is Cancel. The KRV710 layout the window never offers is not built.

#include "dandrix/shell/NewFileOptions.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace dandrix::shell::ui {

class formNewFileOptions : public QDialog
{
    Q_OBJECT

public:
    formNewFileOptions(dandrix::shell::FileCommands& commands, QWidget* parent);

    // The opening steps and the first activation; centres the window.
    void Form_Load();
    // After the showing: a window closed neither by Done nor by Cancel counts
    // as cancelled.
    void finish();
    void reject() override;

    QGroupBox* frmSelectRelay = nullptr;
    QComboBox* cboSelectRelay = nullptr;
    QGroupBox* Frame2 = nullptr;
    QComboBox* cboSettingsFileVersion = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optOneAmpRelay = nullptr;
    QRadioButton* optFiveAmpRelay = nullptr;
    QGroupBox* frmMakeCatalogNumber = nullptr;
    QPushButton* cmdCreateCatalogNumber = nullptr;
    QGroupBox* frmCatalogNumber = nullptr;
    QLabel* lblCatalogNumber = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdDone = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void refresh();

    dandrix::shell::NewFileOptions options_;
    bool closed_ = false; // Done or Cancel ran
};

} // namespace dandrix::shell::ui
