/*
 * Runs the print window: it shows the printer, font, orientation and page choices, and prints the
 * ticked parts of the session's records and notes. Every change of orientation or printer goes
 * through applyOrientation and applyChoice into the shared printer selection, with the option
 * buttons as the source of the orientation. Print starts a job on that printer, runPrint draws the
 * pages from what sources() gathers, and the window closes only if that succeeds or nothing is
 * ticked. Cancel, Escape and the close box meet in Form_Unload, which saves the window's placement
 * once.
 */
#include "quelvor/export/ui/Form1.h"

#include "common/ModUtilLib.h"
#include "common/PrinterSelection.h"
#include "common/RuntimeError.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/PrinterFontLists.h"
#include "common/ui/PrinterFontPanel.h"
#include "common/ui/PrinterSurface.h"
#include "common/ui/ProgramPrinter.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/WidgetPlacement.h"
#include "common/ui/WindowActivation.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quelvor::exporting::ui {

namespace {

using common::ui::px;

// A partially checked box counts as not ticked.
bool ticked(const QCheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

} // namespace

// Builds the controls, lays them out and connects them before Form_Load, which already sets the
// options and passes the orientation to the printer. The printerChosen callback reads
// optPrintLandscape, so it must not run before that button exists.
Form1::Form1(const quelvor::session::ui::WindowContext& context)
    : QDialog(&context.owner), context_(context)
{
    setObjectName("Form1");
    setWindowTitle("Printer");
    setModal(true);

    // After the lists' own handling of a choice: the new printer takes the
    // options' orientation.
    const auto printerPanel = common::ui::makePrinterFontPanel(
        *this, context_.printer.selection(),
        {.printerChosen = [this] { applyOrientation(); }, .fontChosen = [this] { applyChoice(); }});
    lblPrinter = printerPanel.lblPrinter;
    cmbPrinterList = printerPanel.cmbPrinterList;
    lblFont = printerPanel.lblFont;
    cmbFontList = printerPanel.cmbFontList;
    printerLists = printerPanel.lists;
    fraPrinterOrientation = new QGroupBox("Printer Orientation", this);
    // The two buttons share a parent, so Qt lets only one be checked; applyOrientation relies on
    // this and looks at Landscape alone.
    optPrintPortrait = new QRadioButton("Portrait", fraPrinterOrientation);
    optPrintLandscape = new QRadioButton("Landscape", fraPrinterOrientation);
    Frame1 = new QGroupBox("Print Options", this);
    PrintAnalogCB = new QCheckBox("Print Analog Plots", Frame1);
    PrintDigitalCB = new QCheckBox("Print Digital Plots", Frame1);
    PrintNoteTextCB = new QCheckBox("Print Note Page", Frame1);
    Color = new QCheckBox("Color", Frame1);
    Command1 = new QPushButton("Setup", this);
    PrintAllCommand = new QPushButton("Print", this);
    Command3 = new QPushButton("Cancel", this);

    // The design's arrangement and its sizes in twips as the least, laid
    // out by layouts so that every control grows to its text in the font the
    // window shows and none covers another: the lists at the top, Setup
    // beside the font list, the orientation above Print and Cancel, the
    // print options beside them.
    const auto atLeast = [](QWidget* w, double width, double height) {
        w->setMinimumSize(px(width), px(height));
    };
    atLeast(lblPrinter, 1000, 285);
    atLeast(cmbPrinterList, 4500, 315);
    atLeast(lblFont, 1000, 285);
    atLeast(cmbFontList, 3300, 315);
    atLeast(Command1, 1080, 375);
    atLeast(fraPrinterOrientation, 2200, 1050);
    atLeast(Frame1, 3200, 1740);
    atLeast(PrintAllCommand, 1200, 435);
    atLeast(Command3, 1200, 435);

    const int gap = px(120);
    auto* orientation = new QVBoxLayout(fraPrinterOrientation);
    orientation->addWidget(optPrintPortrait);
    orientation->addWidget(optPrintLandscape);
    orientation->addStretch();
    auto* options = new QVBoxLayout(Frame1);
    for (QWidget* box : {PrintAnalogCB, PrintDigitalCB, PrintNoteTextCB, Color})
        options->addWidget(box);
    options->addStretch();

    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(gap);
    lists->addWidget(lblPrinter, 0, 0);
    lists->addWidget(cmbPrinterList, 0, 1, 1, 2);
    lists->addWidget(lblFont, 1, 0);
    lists->addWidget(cmbFontList, 1, 1);
    lists->addWidget(Command1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(gap);
    buttons->addWidget(PrintAllCommand);
    buttons->addWidget(Command3);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->setSpacing(gap);
    left->addWidget(fraPrinterOrientation);
    left->addStretch();
    left->addLayout(buttons);
    auto* parts = new QHBoxLayout;
    parts->setSpacing(gap);
    parts->addLayout(left);
    parts->addWidget(Frame1, 0, Qt::AlignTop);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(gap, gap, gap, gap);
    window->setSpacing(gap);
    window->addLayout(lists);
    window->addLayout(parts);
    // A fixed window, of the size its controls need in its font.
    window->setSizeConstraint(QLayout::SetFixedSize);
    // Lays the controls out now, so that the window has its size before Form_Load restores its
    // placement.
    window->activate();

    connect(optPrintPortrait, &QRadioButton::clicked, this, &Form1::optPrintPortrait_Click);
    connect(optPrintLandscape, &QRadioButton::clicked, this, &Form1::optPrintLandscape_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(PrintAllCommand, &QPushButton::clicked, this, &Form1::PrintAllCommand_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    Form_Load();
}

Form1::~Form1() = default;

// Restores the placement and sets the starting choices: portrait and all three parts. setChecked
// does not emit clicked, so the click handler is called directly to bring the orientation to the
// printer.
void Form1::Form_Load()
{
    common::ui::restorePlacement(*this, context_.session.config(), common::quelvorkeys::Form1());
    optPrintPortrait->setChecked(true);
    optPrintPortrait_Click();
    PrintAnalogCB->setChecked(true);
    PrintDigitalCB->setChecked(true);
    PrintNoteTextCB->setChecked(true);
}

// Runs at each activation and after Setup. The orientation is applied after the printers are
// listed, so that whatever selection the listing leaves takes the options' orientation.
void Form1::Form_Activate()
{
    printerLists->listPrinters();
    applyOrientation();
}

void Form1::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (common::ui::isActivation(*this, *event))
        Form_Activate();
}

// Writes the option's orientation into the selection first, because applyChoice then has the
// printer follow the selection. Anything but Landscape counts as portrait.
void Form1::applyOrientation()
{
    context_.printer.selection().setOrientation(optPrintLandscape->isChecked()
                                                    ? common::PageOrientation::Landscape
                                                    : common::PageOrientation::Portrait);
    applyChoice();
}

// Called for its effect on the shared printer; the printer it returns is not needed here.
void Form1::applyChoice()
{
    context_.printer.printerForJob();
}

void Form1::optPrintPortrait_Click()
{
    applyOrientation();
}

void Form1::optPrintLandscape_Click()
{
    applyOrientation();
}

// The orientation from Setup must reach the option buttons before Form_Activate runs, since that
// writes the buttons' orientation back into the selection and would otherwise undo the choice made
// in Setup.
void Form1::Command1_Click()
{
    if (!context_.printer.setup(context_.session.dialogs()))
        return;
    // The orientation chosen in Setup shows in the options, which every
    // activation hands to the printer; the printer or file chosen there, in
    // the printer list.
    const bool landscape =
        context_.printer.selection().orientation() == common::PageOrientation::Landscape;
    (landscape ? optPrintLandscape : optPrintPortrait)->setChecked(true);
    Form_Activate();
}

// Gathered afresh for each run. Records, display, setup choices and plot options are held by
// reference and must outlive the printing, while the notes' text and the flags are copied.
PrintSources Form1::sources() const
{
    const auto& context = context_;
    PrintSources in(context.session.records(), context.session.display(),
                    context.session.setupChoices(), context.session.plotOptions());
    in.SecondaryFileOpen = context.session.secondaryFileOpen();
    in.ActiveFileIndex = context.session.activeFileIndex();
    in.notesTitle = context.session.notes().text.title;
    in.notesText = context.session.notes().text.note;
    in.FaultInfoInNotes = context.session.notes().FaultInfoInNotes;
    in.NotesLoaded = context.session.notes().NotesLoaded;
    in.NotesPageShown = context.session.notes().NotesPageShown;
    return in;
}

// True only when every page was drawn and the document ended well. A document that never started
// has nothing to abort, so that case returns at once.
bool Form1::runPrint(QPrinter& printer, const PrintParts& parts)
{
    common::ui::PrinterSurface job(printer);
    // The pages leave the font name to their caller, so the chosen font is set before anything is
    // drawn.
    job.setFont(context_.printer.jobFont());
    if (!job.startDoc())
        return false;
    bool drawn = false;
    try {
        // A false from newPage makes PrintAll throw PrinterRefused, which skips the next line and
        // leaves drawn false. The temporary from sources() lives until PrintAll returns.
        pages_.PrintAll(job, sources(), parts, ticked(Color), [&job] { return job.newPage(); });
        drawn = true;
    } catch (const PrinterRefused&) {
    } catch (const common::RuntimeException&) {
    }
    // endDoc is tried only on a complete drawing; if it fails, control falls through to the abort
    // below.
    if (drawn && job.endDoc())
        return true;
    // A failed endDoc may already have closed the document, so abort only one still open.
    if (job.isPrinting())
        job.abortDoc();
    return false;
}

// A job that does not start, a failed print or an unsaved file leaves the window open for another
// try.
void Form1::PrintAllCommand_Click()
{
    // The values are matched by position, so their order must stay that of PrintParts' fields:
    // analog, digital, notes.
    const PrintParts parts{ticked(PrintAnalogCB), ticked(PrintDigitalCB), ticked(PrintNoteTextCB)};
    // Nothing ticked: an empty document, which sends nothing.
    if (parts.analog || parts.digital || parts.notes) {
        bool printed = false;
        bool saved = true;
        bool told = false;
        {
            // The job lives only in this block, so it is gone before applyChoice resets the
            // printer below.
            auto started = quelvor::session::ui::startPrintJob(context_);
            if (!started)
                return;
            common::ui::BusyPointer busy;
            printed = runPrint(*started.printer(), parts);
            // Taken down before the job is finished, as that can bring up a message of its own.
            busy.takeDown();
            // A printout to a file that could not be saved has said so.
            if (printed)
                saved = started.finish();
            else
                told = started.toldFileCutShort();
        }
        // The printer back in line with the choice: a file asked for was
        // this run's only.
        applyChoice();
        if (!printed) {
            // The general message is left out when the job has already reported a file cut short,
            // so the user is told once.
            if (!told)
                context_.session.dialogs().message(quelvor::session::ui::kPrintFailedMessage,
                                                   common::Buttons::Ok, common::Icon::Exclamation);
            return;
        }
        if (!saved)
            return;
    }
    hide();
    done(QDialog::Accepted);
}

void Form1::Command3_Click()
{
    Form_Unload();
}

// Reached from Cancel, reject and closeEvent, possibly more than once; only the first pass does
// the work. deleteLater frees the window once control is back in the event loop, so it must have
// been created with new.
void Form1::Form_Unload()
{
    if (!unloaded_.firstUnload())
        return;
    common::ui::savePlacement(*this, context_.session.config(), common::quelvorkeys::Form1());
    done(QDialog::Rejected);
    hide();
    deleteLater();
}

// Qt calls this for Escape; sending it through Cancel saves the placement there too.
void Form1::reject()
{
    Command3_Click();
}

void Form1::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

} // namespace quelvor::exporting::ui
