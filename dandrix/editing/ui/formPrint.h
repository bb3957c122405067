#pragma once
// "Print Options": the settings editor's print dialog. The printer and its
// font, the orientation, one of five print ranges, the groups and maps, and
// whether the settings report goes to the printer or to a text file. Modal
// over the main window; Print and Cancel both close it.

#include "common/ui/UnloadOnce.h"
#include "dandrix/editing/PrintMarks.h"
#include "dandrix/editing/SettingsReport.h"
#include "dandrix/model/ParameterModel.h"
#include "dandrix/session/ui/WindowContext.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace common {
class UtilLib;
}
namespace common::ui {
class PrinterFontLists;
class ProgramPrinter;
} // namespace common::ui

namespace dandrix::editing::ui {

class formPrint : public QDialog
{
    Q_OBJECT

public:
    // On the session's model and configuration (window position) and the
    // context's printer, which must outlive the dialog; messages go through
    // the model's dialog service. The contact numbers of the KRV710 file in
    // the slot, used when the slot holds KRV710 settings, are taken as the
    // dialog is made.
    explicit formPrint(const dandrix::session::ui::WindowContext& context);
    ~formPrint() override;

    void Form_Load();
    // Every activation: the printers listed, the current one applied.
    void Form_Activate();

    // Sets the print marks from the choices on view (the boxes follow
    // "Print Only Selected Settings").
    void MarkForPrinting();
    // The choices the controls hold.
    PrintChoices choices() const;

    void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdSetup_Click();
    void chkPrintGroup_Click(int index);
    void chkPrintInputMap_Click();
    void chkPrintOutputMap_Click();
    void optPrintAllSettingsAllGroups_Click();
    void optPrintAllSettingsSelectedGroups_Click();
    void optPrintShownSettingsAllGroups_Click();
    void optPrintShownSettingsSelectedGroups_Click();
    void optPrintSelectedSettings_Click();

    // The report on the printer; false when it was not printed whole.
    bool Print_Settings_To_Printer();

    QLabel* lblPrinter = nullptr;
    QComboBox* cmbPrinterList = nullptr;
    QLabel* lblFont = nullptr;
    QComboBox* cmbFontList = nullptr;
    QGroupBox* fraPrinterOrientation = nullptr;
    QRadioButton* optPrintLandscape = nullptr;
    QRadioButton* optPrintPortrait = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optPrintAllSettingsAllGroups = nullptr;
    QRadioButton* optPrintAllSettingsSelectedGroups = nullptr;
    QRadioButton* optPrintShownSettingsAllGroups = nullptr;
    QRadioButton* optPrintShownSettingsSelectedGroups = nullptr;
    QRadioButton* optPrintSelectedSettings = nullptr;
    QGroupBox* fraGroup = nullptr;
    std::array<QCheckBox*, model::kGroupIndexCount> chkPrintGroup{};
    QGroupBox* Frame2 = nullptr;
    QCheckBox* chkPrintInputMap = nullptr;
    QCheckBox* chkPrintOutputMap = nullptr;
    QGroupBox* FrmPrintToFileorPrinter = nullptr;
    QCheckBox* chkPrintToFile = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSetup = nullptr;
    common::ui::PrinterFontLists* printerLists = nullptr;

    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Form_Unload();
    void showChoices(const PrintChoices& c);
    bool allGroupsChosen() const;
    void tickAll(bool ticked);
    void applyOrientation();
    ContactRange contacts() const;

    model::ParameterModel& model_;
    common::ui::ProgramPrinter& printer_;
    common::UtilLib& config_;
    ContactRange krv710Contacts_;
    PrintChoices choices_;
    common::ui::UnloadOnce unloaded_;
};

} // namespace dandrix::editing::ui
