#pragma once
// The settings editing window "Edit Settings File": the system settings and
// per group its settings, input map and output map of the current settings
// slot, with value entry, help and comments, the Configure and Catalog Number
// menus, group copy and group defaults.
//
// Made once and kept for the run: closing (Close, File > Close, the close box,
// Escape) saves the comments file and only hides it, so the copy boxes, the
// grid layout and the selection stay for the next showing. The caller runs
// prepareShow() before each showing. Every box goes through the model's
// dialog service. It works on the session's state, listing and
// configuration, which must outlive the window; Print Limits asks the
// context's windows for the printout.

#include "dandrix/editing/MapCells.h"
#include "dandrix/editing/ValueEntry.h"
#include "dandrix/model/ParameterModel.h"
#include "dandrix/session/ui/WindowContext.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace dandrix::editing::ui {

class formEditSettings : public QDialog
{
    Q_OBJECT

public:
    explicit formEditSettings(const dandrix::session::ui::WindowContext& context);
    ~formEditSettings() override;

    // Loading on first use, then the activation for the current slot.
    void prepareShow();

    // Handlers, as the window's design names them.
    void Form_Load();
    void Form_Activate();
    // At the program's end: closing only hides the window, so its place is
    // saved once, here.
    void Form_Unload();
    void optGroup_Click(int index);
    void optGroupLogic_Click();
    void optGroupInput_Click();
    void optGroupOutput_Click();
    void Fill_Parameter_List();
    void lstProblemList_Click();
    void lstProblemList_LostFocus();
    void Text1_Click();
    void Text1_LostFocus();
    void cmbTextOptions_Click();
    void cmbTextOptions_LostFocus();
    void grdIOValue_Click();
    void grdInputInverter_Click();
    void cmdCopyGroup_Click();
    void cmdSetGroupDefaults_Click();
    void cmdPrintLimits_Click();
    void formEditSettingsConfigureCommMBP_Click();
    void formEditSettingsConfigureCommDNP_Click();
    void formEditSettingsConfigureCommNone_Click();
    void formEditSettingsConfigureHardwareRecloser_Click();
    void formEditSettingsConfigureBreakerProtection_Click();
    void mnuCatalogNumberModify_Click();
    void formEditSettingsFileloadCommentFile_Click();
    void cmdClose_Click();
    void Show_Comments();

    // The selection kept while the window is not shown: group, line, entry.
    std::array<int16_t, 3> SavedEditSelection{};
    int LastListIndex = 0;
    float GridLayoutVersion = 0;
    bool ActivatingFlag = false;
    ValueEntry& valueEntry() { return *entry_; }

    // Controls.
    QMenu* formEditSettingsFile = nullptr;
    QAction* formEditSettingsFileloadCommentFile = nullptr;
    QAction* formEditSettingsFileClose = nullptr;
    QMenu* formEditSettingsConfigure = nullptr;
    QMenu* formEditSettingsConfigureComm = nullptr;
    QAction* formEditSettingsConfigureCommMBP = nullptr;
    QAction* formEditSettingsConfigureCommDNP = nullptr;
    QAction* formEditSettingsConfigureCommNone = nullptr;
    QMenu* formEditSettingsConfigureHardware = nullptr;
    QAction* formEditSettingsConfigureHardwareRecloser = nullptr;
    QMenu* formEditSettingsConfigureBreaker = nullptr;
    QAction* formEditSettingsConfigureBreakerProtection = nullptr;
    QMenu* mnuCatalogNumber = nullptr;
    QAction* mnuCatalogNumberModify = nullptr;

    QGroupBox* frmSerialNumber = nullptr;
    QLabel* lblSerialNumber = nullptr;
    QPushButton* cmdPrintLimits = nullptr;
    QGroupBox* frmInputInverter = nullptr;
    QTableWidget* grdInputInverter = nullptr;
    QGroupBox* frmIndex = nullptr;
    QLabel* lblIndex = nullptr;
    QGroupBox* frmCatalogNumber = nullptr;
    QLabel* lblCatalogNumber = nullptr;
    QGroupBox* frmGroupComments = nullptr;
    QPlainTextEdit* txtGroupComments = nullptr;
    QGroupBox* frmParamComments = nullptr;
    QPlainTextEdit* txtParamComments = nullptr;
    QGroupBox* frmFrequency = nullptr;
    QLabel* lblFrequency = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* lblRelayCurrent = nullptr;
    QGroupBox* frmGroupView = nullptr;
    QRadioButton* optGroupInput = nullptr;
    QRadioButton* optGroupOutput = nullptr;
    QRadioButton* optGroupLogic = nullptr;
    QPushButton* cmdSetGroupDefaults = nullptr;
    QGroupBox* FrmHelpInfo = nullptr;
    QPlainTextEdit* txtHelpInfo = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdCopyGroup = nullptr;
    QComboBox* cmbCopyGroupFrom = nullptr;
    QComboBox* cmbCopyGroupTo = nullptr;
    QPushButton* cmdClose = nullptr;
    QListWidget* lstProblemList = nullptr;
    QGroupBox* Frame5 = nullptr;
    std::array<QRadioButton*, 9> optGroup{};
    QGroupBox* frmValueLimits = nullptr;
    QLabel* lblUnits = nullptr;
    QLabel* lblMaxValue = nullptr;
    QLabel* lblMinValue = nullptr;
    QLabel* lblPrecision = nullptr;
    QGroupBox* frmValue = nullptr;
    QLineEdit* Text1 = nullptr;
    QGroupBox* frmTextOptions = nullptr;
    QComboBox* cmbTextOptions = nullptr;
    QGroupBox* frmIOValue = nullptr;
    QTableWidget* grdIOValue = nullptr;
    QLabel* lblProblemList = nullptr;
    QLabel* lblSecondary = nullptr;
    QLabel* lblPrimary = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void Setup_IO_Map_Grids();
    void Show_Value_Entry_Frames();
    void Fill_Text_Options(int16_t parameter);
    void Fill_IO_Map_Grid();
    void Fill_Input_Inverter_Grid();
    void showSlotIdentity();
    void setConfigureChecks();
    void uncheckViews();
    bool viewNeedsGroup(QRadioButton* button);
    bool inverterShownForVersion() const;
    int16_t Get_System_Part_End_Line() const;
    void refreshAfterGroupCommand();
    // Selects exactly the entries whose settings are selected for printing.
    void showPrintSelection();
    // The frequency and current type frames, from the slot as it is now.
    void showRatings();
    void message(const std::string& text, int icon = 0);
    void setCell(QTableWidget* grid, int column, const std::optional<bool>& set);
    void closeWindow();
    void saveComments();
    model::SettingsSlot& slot() { return state_.model.current(); }
    model::ParamDef* selectedSetting();

    dandrix::session::ui::WindowContext context_;
    dandrix::shell::DandrixState& state_; // the session's
    std::unique_ptr<ValueEntry> entry_;
    bool loaded_ = false;
    bool filling_ = false;
    bool inEntry_ = false;
    bool showingComments_ = false;
    QRadioButton* shownView_ = nullptr; // the view of a group last shown
};

} // namespace dandrix::editing::ui
