/*
 * Lets the user choose what to print of the logic and how, then prints it as text, as pictures of
 * the main window, or to a text file. The Print button reads the options into a range and takes
 * one of those three routes; the two that print run on a printer job held in the button's handler
 * and reached elsewhere through job_. A graphic run steps the main window through the units by the
 * context's callbacks and handles events between diagrams, so the dialog can be closed while its
 * handler is still running. PrintCancelled, running_ and closed_ carry that state.
 */
#include "tembrak/editor/ui/formPrintTembrak.h"

#include "common/FileIo.h"
#include "common/RuntimeError.h"
#include "common/TextFile.h"
#include "common/WindowKeys.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/CaptionFit.h"
#include "common/ui/FixedWindow.h"
#include "common/ui/PrinterFontLists.h"
#include "common/ui/PrinterFontPanel.h"
#include "common/ui/PrinterSurface.h"
#include "common/ui/ProgramPrinter.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"
#include "common/ui/WindowActivation.h"
#include "tembrak/editor/FileNameParts.h"
#include "tembrak/editor/GraphicPrinting.h"
#include "tembrak/editor/LogicEditing.h"
#include "tembrak/editor/TembrakStartUp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>

using common::ui::BusyPointer;
using common::ui::place;
using common::ui::ScreenMetrics;
using common::ui::toQString;

namespace tembrak::editor::ui {

namespace {

// Loading and unloading must use the same keys, or the saved placement would not be found again.
// They are built once, on the first call.
const common::WindowPlacementKeys& keys()
{
    static const common::WindowPlacementKeys k = common::prefixedWindowKeys("Print");
    return k;
}

} // namespace

// In the context, pause and setRunning may be empty and are tested before use. The other callbacks
// (now, windowPicture, showGroup, showUnit, setPrintingForm) are called without a test, so the
// caller must fill them in.
formPrintTembrak::formPrintTembrak(const tembrak::session::ui::WindowContext& window,
                                   PrintContext context)
    : QDialog(&window.owner), window_(window), context_(std::move(context))
{
    setObjectName("formPrintTembrak");
    setWindowTitle("Print Options");
    common::ui::withoutMinMaxButtons(*this);
    const auto printerPanel = common::ui::makePrinterFontPanel(*this, window_.printer.selection());
    lblPrinter = printerPanel.lblPrinter;
    cmbPrinterList = printerPanel.cmbPrinterList;
    lblFont = printerPanel.lblFont;
    cmbFontList = printerPanel.cmbFontList;
    printerLists = printerPanel.lists;
    cmdSetup = new QPushButton("Setup", this);

    fraDataFormat = new QGroupBox("Data Format", this);
    // Radio buttons exclude each other within their parent, so each group box holds an independent
    // choice: format, orientation and range. Moving a button to another parent would change which
    // buttons it switches off.
    optPrintText = new QRadioButton("Text", fraDataFormat);
    optPrintText->setToolTip("Prints text output.");
    optPrintGraphic = new QRadioButton("Graphic", fraDataFormat);
    optPrintGraphic->setToolTip(
        "Print The form as it appear on you screen, Not including Title and menu bar.");
    fraPrinterOrientation = new QGroupBox("Printer Orientation", this);
    optPrintLandscape = new QRadioButton("Landscape", fraPrinterOrientation);
    optPrintPortrait = new QRadioButton("Portrait", fraPrinterOrientation);
    optPrintPortrait->setChecked(true);
    Frame2 = new QGroupBox(this);
    chkPrintToFile = new QCheckBox("Print to a File", Frame2);
    chkPrintToFile->setToolTip("Only Available With Text Format.");

    Frame1 = new QGroupBox("Logic Print Options", this);
    optPrintCurrentForm = new QRadioButton("Print Only Currently displayed Form", Frame1);
    optPrintSelected = new QRadioButton("Print Logic for the Selected Groups", Frame1);
    optPrintAll = new QRadioButton("Print Logic for All Groups", Frame1);
    optPrintCurrentForm->setChecked(true);
    fraGroup = new QGroupBox("Group", this);
    // The group boxes are indexed by group number, 1 to 8, here and wherever the array is used.
    for (int g = 1; g <= 8; ++g) {
        chkPrintGroup[g] = new QCheckBox(toQString("Group " + std::to_string(g)), fraGroup);
        // Every showing starts with all groups ticked.
        chkPrintGroup[g]->setChecked(true);
    }
    cmdPrint = new QPushButton("Print", this);
    cmdCancel = new QPushButton("Cancel", this);
    cmdClose = new QPushButton("Close", this);
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);

    // Twips of the design.
    place(lblPrinter, 120, 150, 1000, 285);
    place(cmbPrinterList, 1140, 120, 4500, 315);
    place(lblFont, 120, 570, 1000, 285);
    place(cmbFontList, 1140, 540, 3300, 315);
    place(cmdSetup, 4560, 510, 1080, 375);
    place(fraDataFormat, 120, 1020, 1800, 1050);
    place(optPrintText, 120, 300, 1500, 285);
    place(optPrintGraphic, 120, 630, 1500, 285);
    place(fraPrinterOrientation, 2040, 1020, 2000, 1050);
    place(optPrintLandscape, 120, 300, 1700, 285);
    place(optPrintPortrait, 120, 630, 1700, 285);
    place(Frame2, 4160, 1020, 1480, 1050);
    place(chkPrintToFile, 100, 420, 1340, 285);
    place(Frame1, 120, 2160, 3900, 1320);
    place(optPrintCurrentForm, 120, 300, 3700, 285);
    place(optPrintSelected, 120, 630, 3700, 285);
    place(optPrintAll, 120, 960, 3700, 285);
    place(fraGroup, 4140, 2160, 1500, 2850);
    // Each box sits 315 twips below the one before: group 8 starts at 270 + 7 * 315 = 2475 and
    // ends at 2760, inside the frame's height of 2850.
    for (int g = 1; g <= 8; ++g)
        place(chkPrintGroup[g], 150, 270 + (g - 1) * 315, 1250, 285);
    place(cmdPrint, 120, 3660, 1200, 435);
    place(cmdCancel, 1440, 3660, 1200, 435);
    place(cmdClose, 2760, 3660, 1200, 435);
    // The group frame reaches 4140 + 1500 = 5640 across and 2160 + 2850 = 5010 down, which leaves
    // a margin of 120 twips at the right and the bottom. A control placed further out needs a
    // larger size here.
    setFixedSize(ScreenMetrics::twipsToPixels(5760), ScreenMetrics::twipsToPixels(5130));
    common::ui::fitCaptions(*this);

    // The handlers hang on clicked, which setChecked does not emit. Code that changes a button
    // itself must therefore call the handler too when it wants the dependent controls to follow.
    connect(cmdSetup, &QPushButton::clicked, this, &formPrintTembrak::cmdSetup_Click);
    connect(optPrintText, &QRadioButton::clicked, this, &formPrintTembrak::optPrintText_Click);
    connect(optPrintGraphic, &QRadioButton::clicked, this,
            &formPrintTembrak::optPrintGraphic_Click);
    connect(chkPrintToFile, &QCheckBox::clicked, this, &formPrintTembrak::chkPrintToFile_Click);
    connect(optPrintCurrentForm, &QRadioButton::clicked, this,
            &formPrintTembrak::optPrintCurrentForm_Click);
    connect(optPrintSelected, &QRadioButton::clicked, this,
            &formPrintTembrak::optPrintSelected_Click);
    connect(optPrintAll, &QRadioButton::clicked, this, &formPrintTembrak::optPrintAll_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &formPrintTembrak::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &formPrintTembrak::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &formPrintTembrak::cmdClose_Click);

    // Form_Initialize
    optPrintText->setChecked(true);
    PrintCancelled = false;
}

formPrintTembrak::~formPrintTembrak() = default;

// Meant to run before the dialog is shown: it puts the window at its saved place and fits the
// group boxes to the logic as it is now.
void formPrintTembrak::Form_Load()
{
    PrintCancelled = false;
    optPrintText->setChecked(true);
    common::ui::restorePlacement(*this, window_.session.config(), kSection, keys());
    // Matches the constructor's choice of the currently displayed form, for which the group ticks
    // are not used.
    Enable_Group_Selection(false);
    // Groups 7 and 8 are offered for the KRV720 only. Hiding a box leaves its tick as it was, so
    // printRange still reports it.
    const bool krv720 = window_.session.logic().PlcModel == tembrak::logic::plcmodel::Krv720;
    chkPrintGroup[7]->setVisible(krv720);
    chkPrintGroup[8]->setVisible(krv720);
}

// Runs at each activation and after a successful set-up, so the printer list is asked for again
// both times.
void formPrintTembrak::Form_Activate()
{
    // The dialog is activated again during a graphic run's pauses: Print
    // stays disabled until the run ends, so no second job starts inside it.
    if (!running_)
        cmdPrint->setEnabled(true);
    printerLists->listPrinters();
}

void formPrintTembrak::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (common::ui::isActivation(*this, *event))
        Form_Activate();
}

// A disabled group box disables its children as well, so boxes above the logic's number of groups
// simply follow the frame. The limit of 8 keeps the index inside the array when the logic reports
// more groups.
void formPrintTembrak::Enable_Group_Selection(bool enable)
{
    fraGroup->setEnabled(enable);
    const int n = std::min<int>(window_.session.logic().NumberOfGroups, 8);
    for (int g = 1; g <= n; ++g)
        chkPrintGroup[g]->setEnabled(enable);
}

void formPrintTembrak::cmdSetup_Click()
{
    // The set-up dialog's choice becomes the program's printer; its
    // orientation shows in the options.
    if (!window_.printer.setup(window_.session.dialogs()))
        return;
    const bool landscape =
        window_.printer.selection().orientation() == common::PageOrientation::Landscape;
    (landscape ? optPrintLandscape : optPrintPortrait)->setChecked(true);
    // Called directly, since the printer list has to follow the new choice whether or not closing
    // the set-up dialog activates this one.
    Form_Activate();
}

void formPrintTembrak::optPrintText_Click()
{
    chkPrintToFile->setEnabled(true);
    fraPrinterOrientation->setEnabled(true);
    optPrintPortrait->setEnabled(true);
    optPrintLandscape->setEnabled(true);
}

void formPrintTembrak::optPrintGraphic_Click()
{
    optPrintPortrait->setChecked(true);
    // The file handler is not run by this, and need not be: while the box is ticked the Graphic
    // button is disabled, so the controls that handler switches are already enabled here.
    chkPrintToFile->setChecked(false);
    chkPrintToFile->setEnabled(false);
}

// A text file involves no printer and no pictures, so Setup and the choice of format are off while
// the box is ticked. Text is selected first, because the user cannot change the format afterwards.
void formPrintTembrak::chkPrintToFile_Click()
{
    const bool toFile = chkPrintToFile->isChecked();
    cmdSetup->setEnabled(!toFile);
    if (toFile)
        optPrintText->setChecked(true);
    fraDataFormat->setEnabled(!toFile);
    optPrintText->setEnabled(!toFile);
    optPrintGraphic->setEnabled(!toFile);
}

void formPrintTembrak::optPrintCurrentForm_Click()
{
    Enable_Group_Selection(false);
}

void formPrintTembrak::optPrintSelected_Click()
{
    Enable_Group_Selection(true);
}

void formPrintTembrak::optPrintAll_Click()
{
    Enable_Group_Selection(false);
}

// The group ticks are copied whatever the kind of range, so they mean something only together with
// SelectedGroups.
PrintRange formPrintTembrak::printRange() const
{
    PrintRange r;
    if (optPrintCurrentForm->isChecked())
        r.kind = PrintRange::Kind::CurrentForm;
    else if (optPrintSelected->isChecked())
        r.kind = PrintRange::Kind::SelectedGroups;
    else
        r.kind = PrintRange::Kind::AllGroups;
    for (int g = 1; g <= 8; ++g)
        r.groupTicked[static_cast<std::size_t>(g)] = chkPrintGroup[g]->isChecked();
    return r;
}

void formPrintTembrak::cmdPrint_Click()
{
    // The pauses of a graphic run handle events, so this handler could be entered again from
    // inside itself.
    if (running_)
        return;
    auto& state = window_.session.logic();
    const int16_t changed = state.LogicChanged;
    bool wentWell = true;
    {
        // The block ends before the closeDialog at the bottom, so the busy pointer and the job are
        // gone by then.
        BusyPointer busy;
        cmdPrint->setEnabled(false);
        const PrintRange range = printRange();
        if (range.kind == PrintRange::Kind::SelectedGroups && unitsOfRange(state, range).empty()) {
            busy.takeDown();
            window_.session.dialogs().message("No groups were selected to print.",
                                              common::Buttons::Ok, common::Icon::Exclamation);
            cmdPrint->setEnabled(true);
            return;
        }
        // The file route branches off before any job is made, so it works without a printer.
        if (chkPrintToFile->isChecked()) {
            Print_Logic_To_Text_File();
            cmdPrint->setEnabled(true);
            closeDialog(false);
            return;
        }
        // Set before the job is made, because the job is built from the program's printer and its
        // selection.
        applyOrientation();
        std::string folder, root, extension;
        if (!state.LogicFilePath.empty())
            Get_File_Name_Parts(state.LogicFilePath, folder, root, extension);
        const bool graphic = optPrintGraphic->isChecked();
        using Job = common::ui::ProgramPrinter::Job;
        // A logic file whose root is "pump" proposes "pump.pdf" in its own folder. Logic without a
        // file name proposes an empty name rather than a bare ".pdf".
        const common::ui::ProgramPrinter::PdfFileProposal proposal{
            root.empty() ? "" : root + ".pdf", folder,
            common::ui::printJobName("Tembrak32", state.LogicFilePath)};
        // No printer says so; the PDF file entry asks for the file here.
        std::optional<Job> job;
        // Held in an optional because a graphic run replaces the job for each further diagram. A
        // graphic print asks to tell start failures itself, so that the message can name the group
        // and unit.
        job.emplace(window_.printer, window_.session.dialogs(), proposal,
                    graphic ? Job::StartFailures::CallerTells : Job::StartFailures::Told);
        if (!*job) {
            // A graphic print that cannot start has failed as one that stops
            // at its first diagram, and is told so.
            if (graphic && !job->cancelled()) {
                if (const auto& failure = job->startFailure()) {
                    busy.takeDown();
                    // For selected groups the check above has already ruled out an empty list, on
                    // which front() must not be called.
                    const UnitRef first = unitsOfRange(state, range).front();
                    tellPrintFormError(first.group, first.unit, *failure);
                }
                optPrintText->setChecked(true);
                optPrintText_Click();
            }
            cmdPrint->setEnabled(true);
            return;
        }
        // Lets the failure checks reach the running job. It points into the local optional, so it
        // is cleared again before the block ends.
        job_ = &*job;
        if (optPrintGraphic->isChecked()) {
            running_ = true;
            if (context_.setRunning)
                context_.setRunning(true);
            wentWell = Print_Logic_Graphic(job, proposal);
            running_ = false;
            if (context_.setRunning)
                context_.setRunning(false);
        } else if (Print_Logic_Text(*job->printer())) {
            // Print_Logic_Text has returned and its surface is destroyed by now, so nothing draws
            // on the printer any more when the job is finished.
            job->finish();
        }
        job_ = nullptr;
        cmdPrint->setEnabled(true);
        // The selection commands of the graphic run may have touched the flag.
        state.LogicChanged = changed;
    }
    // Cancel, Close or Escape during the run has closed the dialog already.
    if (closed_)
        return;
    if (wentWell) {
        closeDialog(false);
    } else {
        // A failed graphic print leaves the dialog open with Text selected. The handler is called
        // as well, because it makes printing to a file available again.
        optPrintText->setChecked(true);
        optPrintText_Click();
    }
}

void formPrintTembrak::cmdCancel_Click()
{
    closeDialog(true);
}

void formPrintTembrak::cmdClose_Click()
{
    closeDialog(true);
}

// Escape arrives here. Going through Cancel rather than QDialog's own reject saves the placement
// and sets PrintCancelled, which stops a run in progress.
void formPrintTembrak::reject()
{
    cmdCancel_Click();
}

// Stops a run from outside the dialog. The run itself ends later, when its loop next looks at
// PrintCancelled after the diagram in hand.
void formPrintTembrak::stopRun()
{
    if (!closed_)
        closeDialog(true);
}

// PrintCancelled is set first for the run's loop to see. closed_ is set before done(), so a close
// event that arrives from then on does not close the dialog a second time, and cmdPrint_Click
// knows not to touch it when the run returns.
void formPrintTembrak::closeDialog(bool cancelled)
{
    if (cancelled)
        PrintCancelled = true;
    Form_Unload();
    closed_ = true;
    done(cancelled ? QDialog::Rejected : QDialog::Accepted);
}

void formPrintTembrak::closeEvent(QCloseEvent* event)
{
    // The close box is Close.
    if (!closed_)
        cmdClose_Click();
    event->accept();
}

// Can be reached more than once; only the first call saves the placement.
void formPrintTembrak::Form_Unload()
{
    if (!unloaded_.firstUnload())
        return;
    common::ui::savePlacement(*this, window_.session.config(), kSection, keys());
}

// Waits in a nested event loop, so the main window can repaint with the new unit and Cancel and
// Close keep working. A pause of zero or less becomes 1 ms; a pause function from the context gets
// the number unchanged.
void formPrintTembrak::Pause_For_Events(int milliseconds)
{
    if (context_.pause) {
        context_.pause(milliseconds);
        return;
    }
    QEventLoop loop;
    connect(Timer1, &QTimer::timeout, &loop, &QEventLoop::quit);
    Timer1->start(std::max(1, milliseconds));
    loop.exec();
    disconnect(Timer1, &QTimer::timeout, &loop, &QEventLoop::quit);
}

// Writes to the selection of the program's printer, not to a copy for this dialog, so the choice
// remains after the dialog has closed.
void formPrintTembrak::applyOrientation()
{
    window_.printer.selection().setOrientation(optPrintLandscape->isChecked()
                                                   ? common::PageOrientation::Landscape
                                                   : common::PageOrientation::Portrait);
}

// Both text routes take their lines from here, so the printed report and the file have the same
// content for the same options.
std::vector<std::vector<std::string>> formPrintTembrak::reportBlocks() const
{
    return logicReportBlocks(window_.session.logic(), printRange(), context_.showNumbers,
                             reportDateTime(context_.now()));
}

namespace {

// A line wider than the page (narrow paper, a large or wide face) is printed
// in a smaller size that holds it whole; the others in the job's size. The
// page plan counted lines of the job's size, so a smaller line only leaves
// more room.
void printWithinWidth(common::DrawingSurface& surface, const std::string& line, double size)
{
    // Set anew for each line, since the line before may have left a smaller size behind.
    surface.setFontSize(size);
    const double width = surface.widthTwips();
    // Each pass shrinks by at least 2 percent, so the loop ends even if the measured width hardly
    // changes. At size 10, a line of 12000 twips on a page of 9000 goes to min(9.8, 7.5) = 7.5 and
    // is measured again. No further pass starts once the size is at or below 30 percent of the
    // job's; a line still too wide is then printed as it is.
    for (double fitted = size; fitted > size * 0.3 && surface.textWidth(line) > width;) {
        fitted = std::min(fitted * 0.98, fitted * width / surface.textWidth(line));
        surface.setFontSize(fitted);
    }
    surface.print(line);
}

} // namespace

// Returns true only when the document has ended properly. On each failure the document is aborted
// and the user has been told before it returns false.
bool formPrintTembrak::Print_Logic_Text(QPrinter& printer)
{
    common::ui::PrinterSurface surface(printer);
    // The document is started and the job's font set before the lines are
    // counted: a page holds what fits in the font the printer prints with.
    bool ok = surface.startDoc();
    if (ok) {
        surface.setFont(window_.printer.jobFont());
        surface.setFontTransparent(window_.printer.selection().fontTransparent());
        // Rounded down, so a last line that would fit only in part moves to the next page: 15000
        // twips with lines of 240 give 62, not 62.5.
        const int perPage = static_cast<int>(surface.heightTwips() / surface.textHeight());
        const auto pages = reportPages(reportBlocks(), perPage);
        const double size = surface.fontSize();
        for (std::size_t p = 0; p < pages.size() && ok; ++p) {
            // The started document already has its first page; a new one here for p = 0 would
            // print a blank sheet.
            if (p > 0)
                ok = surface.newPage();
            for (const auto& line : pages[p])
                printWithinWidth(surface, line, size);
            ok = ok && surface.isPrinting();
        }
    }
    // A queue that stopped taking jobs fails the print whatever else did.
    if (job_ != nullptr) {
        if (const auto refused = job_->refusedSinceStart()) {
            surface.abortDoc();
            window_.session.dialogs().message(refused->description, common::Buttons::Ok,
                                              common::Icon::Exclamation);
            return false;
        }
    }
    if (ok)
        ok = surface.endDoc();
    if (ok)
        return true;
    surface.abortDoc();
    // When the job has already reported a file cut short, the general message below would be a
    // second one for the same failure.
    if (toldFileCutShort())
        return false;
    const auto e = printerError("Print_Logic_Text");
    window_.session.dialogs().message(
        common::errorReportText("There was an error trying to print the Programmable Logic.", e),
        common::Buttons::Ok, common::Icon::Exclamation, "Print Error");
    return false;
}

void formPrintTembrak::Print_Logic_To_Text_File()
{
    const auto& state = window_.session.logic();
    common::FileDialogRequest r;
    r.title = "Print Settings to a File";
    r.fileName = reportFileName(state.LogicFilePath);
    r.initialFolder = context_.saveFolder;
    r.defaultExtension = "txt";
    r.filter = "Text File (*.txt)|*.txt |All Files (*.*)|*.*";
    r.filterIndex = 1;
    r.confirmOverwrite = true;
    r.pathMustExist = true;
    const auto chosen = window_.session.dialogs().saveFile(r);
    // Cancelling the file dialog writes nothing and shows no message.
    if (!chosen)
        return;
    // The blocks are joined without a page plan, as a file has no page height to fill.
    std::vector<std::string> lines;
    for (const auto& block : reportBlocks())
        lines.insert(lines.end(), block.begin(), block.end());
    try {
        // Lives only inside the try, so this busy pointer is gone before either message is shown.
        BusyPointer busy;
        // Written whole, then renamed: a failure leaves no partial report.
        common::writeTextLines(chosen->path, lines, "Print_Logic_To_Text_File");
    } catch (const common::RuntimeException& e) {
        window_.session.dialogs().message(
            common::errorReportText(common::FileAction::Save, e.error()), common::Buttons::Ok,
            common::Icon::Exclamation);
        return;
    }
    window_.session.dialogs().message(
        "The Programmable Logic configuration was saved to the text file: " + chosen->path,
        common::Buttons::Ok, common::Icon::None);
}

// Prints the range as pictures of the main window. On a queue each diagram is a job of its own, to
// a file they are pages of a single job: three units give three jobs of one page, or one document
// with a new page before the second and third. Returns false when a job failed; a run stopped by
// Cancel still returns true.
bool formPrintTembrak::Print_Logic_Graphic(
    std::optional<common::ui::ProgramPrinter::Job>& job,
    const common::ui::ProgramPrinter::PdfFileProposal& proposal)
{
    using Job = common::ui::ProgramPrinter::Job;
    auto& state = window_.session.logic();
    const int group0 = state.CurrentGroup;
    const int unit0 = state.CurrentUnit;
    const PrintRange range = printRange();
    const bool jobPerDiagram = !job->printsToFile();
    std::optional<common::ui::PrinterSurface> surface;
    surface.emplace(*job->printer());

    // The job's end: its document, then the file saved over the old one or
    // the printout sent to the queue.
    const auto endJob = [&](int group, int unit) {
        const bool ended = surface->endDoc();
        // The surface draws on the job's printer, so it goes before the job is finished. Being
        // empty afterwards, it also keeps the abort at the end of the run away from a document
        // that has already ended.
        surface.reset();
        if (!ended) {
            tellPrintFormError(group, unit, graphicFailure());
            return false;
        }
        if (job->finish())
            return true;
        if (const auto& failure = job->finishFailure())
            tellPrintFormError(group, unit, *failure);
        return false;
    };
    // The next diagram's job, on the queue the first one printed to.
    const auto startJob = [&](int group, int unit) {
        // Cleared before the old job is destroyed, so job_ does not dangle while the next job is
        // being made. The old surface has already been dropped by endJob.
        job_ = nullptr;
        job.reset();
        job.emplace(window_.printer, window_.session.dialogs(), proposal,
                    Job::StartFailures::CallerTells);
        job_ = &*job;
        if (!*job) {
            if (const auto& failure = job->startFailure())
                tellPrintFormError(group, unit, *failure);
            return false;
        }
        surface.emplace(*job->printer());
        return true;
    };
    // A queue that stops taking jobs would drop the job, a disk that fills
    // cuts it short: the run stops at the diagram during which it happened,
    // and names it.
    const auto runStopped = [this](int group, int unit) {
        const auto failure = jobStopped();
        if (failure)
            tellPrintFormError(group, unit, *failure);
        return failure.has_value();
    };
    // The first diagram uses the job that cmdPrint_Click started. Print_Current_Form reports its
    // own failure, and runStopped is asked only when it succeeded, so one failure does not give
    // two messages.
    const auto printDiagram = [&](int group, int unit, bool firstOfRun) {
        if (jobPerDiagram && !firstOfRun && !startJob(group, unit))
            return false;
        if (!Print_Current_Form(*surface, group, unit, jobPerDiagram || firstOfRun) ||
            runStopped(group, unit))
            return false;
        return !jobPerDiagram || endJob(group, unit);
    };

    bool ok = true;
    int lastGroup = group0;
    int lastUnit = unit0;
    if (range.kind == PrintRange::Kind::CurrentForm) {
        // The window already shows this unit, so nothing is selected and no pause is needed.
        ok = printDiagram(group0, unit0, true);
    } else {
        const int pause = graphicPause(range);
        bool first = true;
        // No group is numbered 0, so the first unit always selects its group. After that showGroup
        // runs only when the group changes: units 1/1, 1/2 and 2/1 call it twice and showUnit
        // three times.
        int shownGroup = 0;
        for (const UnitRef& u : unitsOfRange(state, range)) {
            if (u.group != shownGroup) {
                context_.showGroup(u.group);
                shownGroup = u.group;
            }
            context_.showUnit(u.unit);
            // The picture is taken from the window, so the window needs this time to show the unit
            // first. The printing mark is set only afterwards and taken off right after the
            // diagram, so it is not on during the pauses.
            Pause_For_Events(pause);
            context_.setPrintingForm(true);
            ok = printDiagram(u.group, u.unit, first);
            context_.setPrintingForm(false);
            // Remembered for endJob after the loop, whose failure message names the last diagram
            // printed. A cancelled run to a file also ends there and keeps the pages done so far.
            lastGroup = u.group;
            lastUnit = u.unit;
            first = false;
            // Cancel or Close during the pause: the unit it showed is printed,
            // then the run stops.
            if (!ok || PrintCancelled)
                break;
        }
    }
    // The run to a file is one job, ended after its last diagram.
    if (ok && !jobPerDiagram)
        ok = endJob(lastGroup, lastUnit);
    // A failure abandons the job that was running: nothing of it is sent.
    if (!ok && surface)
        surface->abortDoc();
    // Must be gone before the caller destroys the job whose printer it draws on. It may be empty
    // already, when endJob has dropped it.
    surface.reset();
    // The run has moved the main window's selection, so the group and unit shown before it are
    // selected again, after a failure or Cancel too.
    if (range.kind != PrintRange::Kind::CurrentForm) {
        context_.showGroup(group0);
        context_.showUnit(unit0);
    }
    context_.setPrintingForm(false);
    return ok;
}

// Prints the window as it looks now; group and unit serve only to name the diagram in an error
// message. With first set, the picture goes on the page the job already has.
bool formPrintTembrak::Print_Current_Form(common::ui::PrinterSurface& surface, int group, int unit,
                                          bool first)
{
    const QImage picture = context_.windowPicture();
    bool ok = first || surface.newPage();
    if (ok) {
        surface.resetScale();
        // The picture is fitted to the page of the current printer, so its place and size follow
        // from the paper and orientation chosen.
        const PictureRect r = fitPicture(picture.width(), picture.height(), surface.widthTwips(),
                                         surface.heightTwips());
        surface.drawImage(r.left, r.top, r.width, r.height, picture);
        ok = surface.isPrinting();
    }
    if (!ok)
        tellPrintFormError(group, unit, graphicFailure());
    return ok;
}

void formPrintTembrak::tellPrintFormError(int group, int unit, common::RuntimeError error)
{
    // Every failure of a graphic print is the diagram's print routine's.
    error.source = "Print_Current_Form";
    window_.session.dialogs().message(printFormErrorText(group, unit, error), common::Buttons::Ok,
                                      common::Icon::Exclamation, "Print Error");
}

// Gives the reason the running job can no longer succeed, or nothing while it can go on or no job
// is set. A refusal by the queue is reported ahead of a file cut short.
std::optional<common::RuntimeError> formPrintTembrak::jobStopped() const
{
    if (job_ == nullptr)
        return std::nullopt;
    auto failure = job_->refusedSinceStart();
    if (!failure)
        failure = job_->fileCutShort();
    return failure;
}

// A known reason from the job is preferred; the general printer error, with the name of what the
// job prints to, is used only when there is none.
common::RuntimeError formPrintTembrak::graphicFailure() const
{
    if (auto failure = jobStopped())
        return *failure;
    return printerError("Print_Current_Form", job_ ? job_->printsTo() : "");
}

bool formPrintTembrak::toldFileCutShort()
{
    return job_ != nullptr && job_->toldFileCutShort();
}

} // namespace tembrak::editor::ui
