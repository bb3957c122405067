#pragma once
// "Print Options": Tembrak32's print dialog. The printer and font lists,
// Setup, text or graphic output, orientation, print to a file and the range
// (the unit on view, the ticked groups or all groups). Print hands the job to
// the text report (printer or file) or to the graphic printing, which shows
// each unit in the main window and prints the window's picture, one page per
// unit in one job. Modal over the main window; it reads the logic and never
// changes it. Escape and the close box act as Cancel.

#include "common/ui/ProgramPrinter.h"
#include "common/ui/UnloadOnce.h"
#include "tembrak/editor/LogicTextReport.h"
#include "tembrak/logic/LogicState.h"
#include "tembrak/session/ui/WindowContext.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <ctime>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QPrinter;
class QTimer;

namespace common::ui {
class PrinterFontLists;
class PrinterSurface;
} // namespace common::ui

namespace tembrak::editor::ui {

// What the print dialog asks of the main window besides its WindowContext.
// The functions are called while it is open.
struct PrintContext
{
    // Whether the text report gives signal numbers (Help menu).
    bool showNumbers = false;
    // The date and time of the text report.
    std::function<std::tm()> now;
    // The main window's Group and Timer/Latch Unit commands.
    std::function<void(int group)> showGroup;
    std::function<void(int unit)> showUnit;
    // While true the main window shows its unselected labels as printed.
    std::function<void(bool printing)> setPrintingForm;
    // The main window's client area as the screen shows it.
    std::function<QImage()> windowPicture;
    // The pause between diagrams; empty: a timer while window events are
    // processed.
    std::function<void(int milliseconds)> pause;
    // Told when a graphic run starts (true) and ends (false): window events
    // are processed during its pauses, and the main window then takes no
    // edits.
    std::function<void(bool running)> setRunning;
    // Where Print to a File's dialog starts: as Save As, the folder of the
    // file last opened or saved.
    std::string saveFolder;
};

class formPrintTembrak : public QDialog
{
    Q_OBJECT

public:
    // The logic printed is the session's: the graphic run changes the group
    // and unit on view through showGroup and showUnit and puts them back at
    // its end. The dialog's choice of printer, font and orientation stays
    // with the program's printer for the next printout, its placement in the
    // session's configuration. The context must outlive the dialog.
    formPrintTembrak(const tembrak::session::ui::WindowContext& window, PrintContext context);
    ~formPrintTembrak() override;

    void Form_Load();
    // Every activation: Print enabled, the printers listed.
    void Form_Activate();

    void cmdSetup_Click();
    void optPrintText_Click();
    void optPrintGraphic_Click();
    void chkPrintToFile_Click();
    void optPrintCurrentForm_Click();
    void optPrintSelected_Click();
    void optPrintAll_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdClose_Click();
    // Escape: Cancel.
    void reject() override;
    // Ends a graphic run after the page in progress and closes the dialog,
    // as Cancel does (the program is to exit).
    void stopRun();
    void Enable_Group_Selection(bool enable);
    // Waits while window events are processed (the main window repaints,
    // Cancel and Close act); the context's pause when it has one.
    void Pause_For_Events(int milliseconds);

    // The range the options and group boxes choose.
    PrintRange printRange() const;
    // Whether Cancel or Close (or the close box) ended the dialog.
    bool printCancelled() const { return PrintCancelled; }
    // Whether the dialog has been closed (by a finished job or by the user).
    bool closed() const { return closed_; }

    QLabel* lblPrinter = nullptr;
    QComboBox* cmbPrinterList = nullptr;
    QLabel* lblFont = nullptr;
    QComboBox* cmbFontList = nullptr;
    QPushButton* cmdSetup = nullptr;
    QGroupBox* fraDataFormat = nullptr;
    QRadioButton* optPrintText = nullptr;
    QRadioButton* optPrintGraphic = nullptr;
    QGroupBox* fraPrinterOrientation = nullptr;
    QRadioButton* optPrintLandscape = nullptr;
    QRadioButton* optPrintPortrait = nullptr;
    QGroupBox* Frame2 = nullptr;
    QCheckBox* chkPrintToFile = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optPrintCurrentForm = nullptr;
    QRadioButton* optPrintSelected = nullptr;
    QRadioButton* optPrintAll = nullptr;
    QGroupBox* fraGroup = nullptr;
    std::array<QCheckBox*, 9> chkPrintGroup{}; // 1-8
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClose = nullptr;
    common::ui::PrinterFontLists* printerLists = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void closeDialog(bool cancelled);
    void Form_Unload();
    void applyOrientation();
    // True when the document ended well; a failure has been shown.
    bool Print_Logic_Text(QPrinter& printer);
    void Print_Logic_To_Text_File();
    // The diagrams of the range, starting on `job`: to a queue each diagram
    // is a job of its own (the next started on `proposal`), so that the
    // diagrams printed before a failure stay printed; to a file the run is
    // one job, the file holding every page. True when every diagram went to
    // the queue or the file; a failure has been told, naming its diagram.
    bool Print_Logic_Graphic(std::optional<common::ui::ProgramPrinter::Job>& job,
                             const common::ui::ProgramPrinter::PdfFileProposal& proposal);
    // A failed document of the running job to a file whose disk is full has
    // been told as a disk error (not as a printer error).
    bool toldFileCutShort();
    // Why a diagram of a graphic print failed: its file's disk cut the
    // printout short, else the printer's error naming the printer or file.
    common::RuntimeError graphicFailure() const;
    // The running job's queue stopped taking jobs, or its file's disk is
    // full; none without a job.
    std::optional<common::RuntimeError> jobStopped() const;
    bool Print_Current_Form(common::ui::PrinterSurface& surface, int group, int unit, bool first);
    // "Print Error" naming the diagram (group, unit) that failed.
    void tellPrintFormError(int group, int unit, common::RuntimeError error);
    std::vector<std::vector<std::string>> reportBlocks() const;

    tembrak::session::ui::WindowContext window_;
    PrintContext context_;
    bool PrintCancelled = false;
    bool closed_ = false;
    common::ui::UnloadOnce unloaded_;
    common::ui::ProgramPrinter::Job* job_ = nullptr; // during a print to the printer
    bool running_ = false;
    QTimer* Timer1 = nullptr;
};

} // namespace tembrak::editor::ui
