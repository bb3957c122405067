#pragma once
// "Compare Primary file and Secondary file": the settings whose values
// differ between the primary and the secondary file, and those that exist
// in one file only, group by group; the groups to print and the print.
// "MAKE HELPINFO FILE" writes the developers' declarations of the primary
// file's setting names (HelpInfoFile.h) into the program folder.
// Modeless, owned by the main window. Close only hides it; the list is
// built when it is made, by Re-Compare, and on activation when a file was
// read into either slot since (values edited in memory wait for Re-Compare).

#include "dandrix/editing/SettingsComparison.h"
#include "dandrix/model/ParameterModel.h"
#include "dandrix/session/ui/WindowContext.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace common {
class UtilLib;
}
namespace common::ui {
class PrinterFontLists;
class ProgramPrinter;
} // namespace common::ui

namespace dandrix::editing::ui {

class formCompare : public QWidget
{
    Q_OBJECT

public:
    // On the session's model and configuration and the context's printer,
    // which must outlive the window.
    explicit formCompare(const dandrix::session::ui::WindowContext& context);
    ~formCompare() override;

    void Form_Load();
    // Every activation: the file paths and the printer list.
    void Form_Activate();
    // As it closes from its title bar, or at the program's end after its
    // Close button hid it: its place is saved.
    void Form_Unload();
    void cmdClose_Click();
    void cmdReCompare_Click();
    // False when the list was not printed whole (nothing to print is true).
    bool cmdPrint_Click();
    // False when the file could not be written; that is told, and an
    // earlier file stays as it was.
    bool cmdMakeHelpInfoFile_Click();
    void Prepare_Compare_Names();
    void Build_Compare_List();

    const std::vector<CompareEntry>& compareEntries() const { return entries_; }
    // The printout of the list as the group boxes stand.
    printing::PrintDocument printDocument() const;

    // The date and time of a file in the page header; tests replace it.
    std::function<std::string(const std::string& path)> fileTimeText;

    QGroupBox* frmPrimaryFile = nullptr;
    QLabel* lblPrimaryFile = nullptr;
    QGroupBox* frmSecondaryFile = nullptr;
    QLabel* lblSecondaryFile = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QListWidget* List1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QCheckBox*, model::kGroupIndexCount> chkbPrintGroup{};
    QPushButton* cmdReCompare = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdMakeHelpInfoFile = nullptr;
    QLabel* lblPrinter = nullptr;
    QComboBox* cmbPrinterList = nullptr;
    QLabel* lblFont = nullptr;
    QComboBox* cmbFontList = nullptr;
    common::ui::PrinterFontLists* printerLists = nullptr;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showPaths();
    // The column captions over the columns of the list's lines, as far as
    // the list is scrolled.
    void placeColumnCaptions();
    QWidget* captionRow_ = nullptr;

    model::ParameterModel& model_;
    common::ui::ProgramPrinter& printer_;
    common::UtilLib& config_;
    std::vector<CompareEntry> entries_;
    std::vector<std::string> lines_;
    std::array<CompareFileInfo, 2> comparedFiles_{};
    // The slots' full paths when the list was built.
    std::array<std::string, 2> comparedPaths_{};
    bool filesChanged() const;
    CompareFileInfo compareFileInfo(const model::SettingsSlot& s) const;
};

} // namespace dandrix::editing::ui
