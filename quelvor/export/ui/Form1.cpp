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

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

namespace quelvor::exporting::ui {

namespace {

using common::ui::ScreenMetrics;

void place(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(ScreenMetrics::twipsToPixels(left), ScreenMetrics::twipsToPixels(top),
                   ScreenMetrics::twipsToPixels(width), ScreenMetrics::twipsToPixels(height));
}

bool ticked(const QCheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

} // namespace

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

    // Twips of the design.
    place(lblPrinter, 120, 150, 1000, 285);
    place(cmbPrinterList, 1140, 120, 4500, 315);
    place(lblFont, 120, 570, 1000, 285);
    place(cmbFontList, 1140, 540, 3300, 315);
    place(Command1, 4560, 510, 1080, 375);
    place(fraPrinterOrientation, 120, 1020, 2200, 1050);
    place(optPrintPortrait, 120, 300, 1900, 285);
    place(optPrintLandscape, 120, 630, 1900, 285);
    place(Frame1, 2440, 1020, 3200, 1740);
    place(PrintAnalogCB, 120, 300, 2900, 285);
    place(PrintDigitalCB, 120, 630, 2900, 285);
    place(PrintNoteTextCB, 120, 960, 2900, 285);
    place(Color, 120, 1290, 2900, 285);
    place(PrintAllCommand, 120, 2280, 1200, 435);
    place(Command3, 1440, 2280, 1200, 435);
    setFixedSize(ScreenMetrics::twipsToPixels(5760), ScreenMetrics::twipsToPixels(2900));

    connect(optPrintPortrait, &QRadioButton::clicked, this, &Form1::optPrintPortrait_Click);
    connect(optPrintLandscape, &QRadioButton::clicked, this, &Form1::optPrintLandscape_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(PrintAllCommand, &QPushButton::clicked, this, &Form1::PrintAllCommand_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    Form_Load();
}

Form1::~Form1() = default;

void Form1::Form_Load()
{
    common::ui::restorePlacement(*this, context_.session.config(), common::quelvorkeys::Form1());
    optPrintPortrait->setChecked(true);
    optPrintPortrait_Click();
    PrintAnalogCB->setChecked(true);
    PrintDigitalCB->setChecked(true);
    PrintNoteTextCB->setChecked(true);
}

void Form1::Form_Activate()
{
    printerLists->listPrinters();
    applyOrientation();
}

void Form1::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void Form1::applyOrientation()
{
    context_.printer.selection().setOrientation(optPrintLandscape->isChecked()
                                                    ? common::PageOrientation::Landscape
                                                    : common::PageOrientation::Portrait);
    applyChoice();
}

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

void Form1::Command1_Click()
{
    if (!context_.printer.setup(context_.session.dialogs()))
        return;
    // The orientation chosen in Setup shows in the options, which every
    // activation hands to the printer.
    const bool landscape =
        context_.printer.selection().orientation() == common::PageOrientation::Landscape;
    (landscape ? optPrintLandscape : optPrintPortrait)->setChecked(true);
    applyChoice();
}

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

bool Form1::choosePdfFile()
{
    common::FileDialogRequest request;
    request.title = "Print to PDF File";
    request.filter = "PDF File (*.pdf)|*.pdf|All Files (*.*)|*.*";
    request.fileName = context_.session.records().DataFileBaseName + ".pdf";
    request.initialFolder = context_.session.records().DataFileFolder;
    request.defaultExtension = "pdf";
    request.confirmOverwrite = true;
    request.pathMustExist = true;
    const auto answer = context_.session.dialogs().saveFile(request);
    if (!answer)
        return false;
    context_.printer.selection().setOutputFile(answer->path);
    return true;
}

bool Form1::runPrint(const PrintParts& parts)
{
    auto& program = context_.printer;
    common::ui::PrinterSurface job(program.printerForJob());
    job.setFont(program.jobFont());
    if (!job.startDoc())
        return false;
    bool drawn = false;
    try {
        pages_.PrintAll(job, sources(), parts, ticked(Color), [&job] { return job.newPage(); });
        drawn = true;
    } catch (const PrinterRefused&) {
    } catch (const common::RuntimeException&) {
    }
    if (drawn && job.endDoc())
        return true;
    if (job.isPrinting())
        job.abortDoc();
    return false;
}

void Form1::PrintAllCommand_Click()
{
    const PrintParts parts{ticked(PrintAnalogCB), ticked(PrintDigitalCB), ticked(PrintNoteTextCB)};
    // Nothing ticked: an empty document, which sends nothing.
    if (parts.analog || parts.digital || parts.notes) {
        const auto& selection = context_.printer.selection();
        if (!selection.canPrint()) {
            context_.session.dialogs().message(common::kNoPrinterMessage, common::Buttons::Ok,
                                               common::Icon::Exclamation);
            return;
        }
        const bool pdfEntry = selection.printsToPdfEntry();
        if (pdfEntry && !choosePdfFile())
            return;
        common::ui::BusyPointer busy;
        const bool printed = runPrint(parts);
        busy.takeDown();
        if (pdfEntry) {
            // Each run asks anew: no later printout writes over this file.
            context_.printer.selection().setOutputFile({});
            applyChoice();
        }
        if (!printed) {
            context_.session.dialogs().message("The printer could not print the page.\r\n"
                                               "Check that a printer is available and try again.",
                                               common::Buttons::Ok, common::Icon::Exclamation);
            return;
        }
    }
    hide();
    done(QDialog::Accepted);
}

void Form1::Command3_Click()
{
    Form_Unload();
}

void Form1::Form_Unload()
{
    if (!unloaded_.firstUnload())
        return;
    common::ui::savePlacement(*this, context_.session.config(), common::quelvorkeys::Form1());
    done(QDialog::Rejected);
    hide();
    deleteLater();
}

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
