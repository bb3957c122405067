// The print commands of the three programs against a real print server, the
// test run's own (tools/print-server.sh), on a queue of the test's own, as the
// programs print on a user's desktop: the printing system's own printer list
// and queues, no fake between. A queue that takes jobs gets the printout under
// the program's and the file's name (as one job; Tembrak32's graphic print as
// a job a diagram); one that refuses jobs gets
// nothing and the refusal is told; one that stops taking jobs during the run,
// and takes them again while the failure is told, gets nothing of it, ever.
// Each printout comes on the paper of the printer it goes to, chosen in the
// print dialog's PRINTER list or in Qt's own printer dialog behind Setup.
// Skipped where the run has no print server (a plain ctest run).

#include "common/ScriptedDialogService.h"
#include "common/ui/ProgramPrinter.h"
#include "common/ui/QtDialogService.h"
#include "common/ui/QtInstalledPrinters.h"
#include "dandrix/editing/ui/formPrint.h"
#include "dandrix/program/ui/DandrixProgram.h"
#include "dandrix/shell/ui/FormSEA.h"
#include "quelvor/export/ui/Form1.h"
#include "quelvor/export/ui/OutputCommandSet.h"
#include "quelvor/program/ui/QuelvorProgram.h"
#include "tembrak/editor/ui/formPLG.h"
#include "tembrak/editor/ui/formPrintTembrak.h"
#include "tembrak/logic/LogicCategories.h"
#include "tembrak/logic/LogicRecord.h"
#include "tembrak/logic/PlLogicFile.h"
#include "tembrak/logic/SignalLabels.h"
#include "tembrak/program/ui/TembrakProgram.h"
#include "tools/fixtures/dandrix/SampleKrvSettings.h"

#include "support/Artefacts.h"
#include "support/PdfPages.h"
#include "support/PdfPrintableArea.h"
#include "support/WindowTestFolder.h"
#ifdef SUITE_HAS_CUPS
#include "support/RunPrintQueue.h"
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#ifdef SUITE_HAS_CUPS

namespace {

using testsupport::RunPrintQueue;

// The printing system's printers, as the programs take them, with a look at
// the moment a printout asks whether its queue takes jobs (as its job
// starts, and again before it is sent).
struct SystemPrinters : common::ui::QtInstalledPrinters
{
    bool acceptsJobs(const std::string& printerName) const override
    {
        const bool takes = QtInstalledPrinters::acceptsJobs(printerName);
        if (afterAsked)
            afterAsked();
        return takes;
    }
    mutable std::function<void()> afterAsked;
};

// Scripted answers; `whileUp` runs while a message box is up. With
// qtPrinterDialog the printer dialog is Qt's own, on the printing system's
// queues; with printoutFile the question for a PDF file is answered with it.
class Dialogs : public common::ScriptedDialogService
{
public:
    using ScriptedDialogService::ScriptedDialogService;
    std::function<void()> whileUp;
    std::unique_ptr<common::ui::QtDialogService> qtPrinterDialog;
    std::string printoutFile;

protected:
    common::Answer doMessage(const common::MessageRequest& request) override
    {
        if (whileUp)
            whileUp();
        return ScriptedDialogService::doMessage(request);
    }
    std::optional<common::PrinterChoice> doChoosePrinter(const common::PrinterRequest& r) override
    {
        if (qtPrinterDialog)
            return qtPrinterDialog->choosePrinter(r);
        return ScriptedDialogService::doChoosePrinter(r);
    }
    std::optional<common::FileDialogResult> doSaveFile(const common::FileDialogRequest& r) override
    {
        if (r.title == "Print to PDF File" && !printoutFile.empty())
            return common::FileDialogResult{printoutFile, 1};
        return ScriptedDialogService::doSaveFile(r);
    }
};

// Runs `act` on the modal dialog once it is up (a zero-delay timer each
// try), so that a step can click a button whose dialog runs exec().
template <class T>
void whenUp(QObject& guard, std::function<void(T*)> act, int tries = 200)
{
    QTimer::singleShot(0, &guard, [&guard, act, tries] {
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()); d && d->isVisible())
            act(d);
        else if (tries > 0)
            whenUp<T>(guard, act, tries - 1);
    });
}

// What a step does in a print dialog before its Print: with its PRINTER
// list and its Setup button.
using DialogSteps = std::function<void(QComboBox& printers, QAbstractButton& setup)>;

// One program with a file open, printing it with one of its print commands.
struct ProgramPrint
{
    virtual ~ProgramPrint() = default;
    virtual common::ui::ProgramPrinter& printer() = 0;
    virtual void print() = 0;
    // The name the queue lists the job under.
    virtual std::string jobName() const = 0;
    // The jobs of one printout: one, or one a page.
    virtual std::size_t jobsOfAPrintout() const { return 1; }
    // The jobs sent before the queue stops during the run.
    virtual std::size_t jobsBeforeTheStop() const { return 0; }
    // Makes `stop` run during the printout, once: by default as its job
    // starts, right after the queue said it takes jobs.
    virtual void stopDuringRun(std::function<void()> stop)
    {
        auto done = std::make_shared<bool>(false);
        printers.afterAsked = [stop, done] {
            if (!std::exchange(*done, true))
                stop();
        };
    }
    // The message that tells a queue refusing the job; `during`: the queue
    // stopped during the run, else at its start.
    virtual std::string refusal(const std::string& queue, bool during) const
    {
        (void)during;
        return common::notAcceptingJobsMessage(queue);
    }
    // Opens the program's print dialog as Print does, lets `steps` work in
    // it, then prints what the dialog offers as it opens (one job) with its
    // Print button.
    virtual void printFromDialog(const DialogSteps& steps) = 0;

    testsupport::WindowTestFolder window;
    SystemPrinters printers;
    std::unique_ptr<Dialogs> dialogs;
};

struct Quelvor : ProgramPrint
{
    Quelvor()
    {
        dialogs = std::make_unique<Dialogs>("Quelvor32");
        const auto sample = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv";
        std::filesystem::copy_file(sample, window.folder.file("Sample.krv"));
        quelvor::program::ui::ControlForm::Options o;
        o.dialogs = dialogs.get();
        o.installedPrinters = &printers;
        o.printerReady = [] { return true; };
        o.openUrl = [](const std::string&) { return false; };
        o.arguments = {window.folder.file("Sample.krv")};
        program = std::make_unique<quelvor::program::ui::QuelvorProgram>(o);
        program->mainWindow().Form_Load();
        program->mainWindow().CommandPlot_Click();
        dialogs->clear();
    }
    common::ui::ProgramPrinter& printer() override
    {
        return program->mainWindow().programPrinter();
    }
    void print() override
    {
        auto& f = program->output().printWindow();
        f.Form_Activate();
        f.PrintAllCommand_Click();
        if (f.isVisible())
            static_cast<QDialog&>(f).reject();
    }
    std::string jobName() const override { return "Quelvor32 - Sample.KRV"; }
    void printFromDialog(const DialogSteps& steps) override
    {
        auto& f = program->output().printWindow();
        f.Form_Activate();
        steps(*f.cmbPrinterList, *f.Command1);
        f.PrintAllCommand_Click();
        if (f.isVisible())
            static_cast<QDialog&>(f).reject();
    }
    std::unique_ptr<quelvor::program::ui::QuelvorProgram> program;
};

struct Dandrix : ProgramPrint
{
    Dandrix()
    {
        dialogs = std::make_unique<Dialogs>("Dandrix32");
        const auto bytes = fixtures::writeSampleKrvSettings({});
        window.folder.write("Line1.bin", std::string(bytes.begin(), bytes.end()));
        dandrix::shell::ui::FormSEA::Options o;
        o.startFolder = window.folder.path();
        o.dialogs = dialogs.get();
        o.printers = &printers;
        o.openExternal = [](const std::string&) { return false; };
        o.runEditSettings = [](QDialog& w) { w.hide(); };
        program = std::make_unique<dandrix::program::ui::DandrixProgram>(o);
        program->mainWindow().Form_Load();
        const auto opened = program->mainWindow().commands().OpenDownLoadFile(
            false, window.folder.file("Line1.bin"), "Line1.bin");
        EXPECT_EQ(opened, dandrix::shell::OpenResult::Opened);
        dialogs->clear();
    }
    common::ui::ProgramPrinter& printer() override { return program->mainWindow().printer(); }
    void print() override { program->mainWindow().printLimits(); }
    std::string jobName() const override { return "Dandrix32 - Line1.bin"; }
    // Ctrl+P: the settings report.
    void printFromDialog(const DialogSteps& steps) override
    {
        QObject guard;
        bool driven = false;
        whenUp<dandrix::editing::ui::formPrint>(guard, [&](dandrix::editing::ui::formPrint* f) {
            driven = true;
            f->Form_Activate();
            steps(*f->cmbPrinterList, *f->cmdSetup);
            f->cmdPrint_Click();
        });
        program->mainWindow().commands().FilePrint_Click();
        EXPECT_TRUE(driven);
    }
    std::unique_ptr<dandrix::program::ui::DandrixProgram> program;
};

struct Tembrak : ProgramPrint
{
    Tembrak()
    {
        using namespace tembrak::logic;
        dialogs = std::make_unique<Dialogs>("Tembrak32");
        LogicState logic;
        logic.PlcVersion = kVersion230;
        Init_Logic_Signal_Labels(logic);
        Init_Logic_Categories(logic);
        Clear_Logic_Data(logic);
        writeLogicFile(window.folder.file("Feeder.pl"), logic);
        tembrak::editor::ui::formPLG::Options o;
        o.arguments = {window.folder.file("Feeder.pl")};
        o.dialogs = dialogs.get();
        o.printers = &printers;
        o.openExternal = [](const std::string&) { return false; };
        o.pause = [this](int) {
            if (++pauses == 3 && stop_)
                std::exchange(stop_, nullptr)();
        };
        o.runDialog = [this](QDialog& d) {
            if (auto* f = dynamic_cast<tembrak::editor::ui::formPrintTembrak*>(&d))
                inDialog ? inDialog(*f) : printGroupOneDiagrams(*f);
        };
        program = std::make_unique<tembrak::program::ui::TembrakProgram>(o);
        program->mainWindow().Form_Load();
        dialogs->clear();
    }
    common::ui::ProgramPrinter& printer() override { return program->mainWindow().printer(); }
    void print() override { program->mainWindow().mnuPrint_Click(); }
    std::string jobName() const override { return "Tembrak32 - Feeder.pl"; }
    // Graphic, the diagrams of group 1, Print.
    static void printGroupOneDiagrams(tembrak::editor::ui::formPrintTembrak& f)
    {
        f.Form_Activate();
        f.optPrintGraphic->setChecked(true);
        f.optPrintGraphic_Click();
        f.optPrintSelected->setChecked(true);
        f.optPrintSelected_Click();
        for (int g = 1; g <= 8; ++g)
            f.chkPrintGroup[g]->setChecked(g == 1);
        f.cmdPrint_Click();
        if (!f.closed())
            f.cmdClose_Click();
    }
    // The text report of the unit on view.
    void printFromDialog(const DialogSteps& steps) override
    {
        inDialog = [&steps](tembrak::editor::ui::formPrintTembrak& f) {
            f.Form_Activate();
            steps(*f.cmbPrinterList, *f.cmdSetup);
            f.cmdPrint_Click();
            if (!f.closed())
                f.cmdClose_Click();
        };
        program->mainWindow().mnuPrint_Click(); // its save question is cancelled
        inDialog = nullptr;
    }
    std::function<void(tembrak::editor::ui::formPrintTembrak&)> inDialog;
    // A job a diagram: the ten of group 1; T1 and T2 before the stop.
    std::size_t jobsOfAPrintout() const override { return 10; }
    std::size_t jobsBeforeTheStop() const override { return 2; }
    // During the pause before the third diagram.
    void stopDuringRun(std::function<void()> stop) override { stop_ = std::move(stop); }
    std::string refusal(const std::string& queue, bool during) const override
    {
        return std::string("There was an error trying to Print the Form.\r\nGroup: 1\r\n") +
               "T/L Unit: " + (during ? "T3" : "T1") +
               "\r\nError number: 482\r\nError description: " +
               common::notAcceptingJobsMessage(queue) + "\r\nError Source: Print_Current_Form";
    }
    int pauses = 0;
    std::function<void()> stop_;
    std::unique_ptr<tembrak::program::ui::TembrakProgram> program;
};

struct ProgramCase
{
    const char* name;
    std::function<std::unique_ptr<ProgramPrint>()> make;
};

class PrintOnTheRunsServer : public ::testing::TestWithParam<ProgramCase>
{
protected:
    void SetUp() override
    {
        if (!RunPrintQueue::available())
            GTEST_SKIP() << "the run has no print server (tools/test.sh starts one)";
        queue = std::make_unique<RunPrintQueue>();
        program = GetParam().make();
        // The queue as the user chooses it from the printing system's list.
        const auto names = program->printers.printerNames();
        ASSERT_NE(std::find(names.begin(), names.end(), queue->name()), names.end());
        program->printer().selection().choosePrinter(queue->name());
    }
    std::unique_ptr<RunPrintQueue> queue;
    std::unique_ptr<ProgramPrint> program;
};

TEST_P(PrintOnTheRunsServer, AQueueThatTakesJobsGetsThePrintout)
{
    program->print();
    EXPECT_TRUE(program->dialogs->messageTexts().empty())
        << program->dialogs->messageTexts().front();
    const auto jobs = queue->jobs();
    ASSERT_EQ(jobs.size(), program->jobsOfAPrintout());
    int pages = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_EQ(jobs[i].attributes.at("job-name"), program->jobName());
        // Read back without the programs' code: poppler counts its pages.
        const std::string pdf = testsupport::artefactPath(std::string(GetParam().name) + "-" +
                                                          std::to_string(i + 1) + ".pdf");
        std::ofstream(pdf, std::ios::binary) << queue->document(jobs[i].id);
        const int jobPages = testsupport::pdfPageCount(pdf);
        EXPECT_GE(jobPages, 1) << "job " << i + 1;
        pages += jobPages;
    }
    if (jobs.size() > 1) {
        EXPECT_EQ(pages, static_cast<int>(jobs.size())) << "one page a job";
    }
}

// Without a paper chosen in Setup a printout comes on the queue's own paper,
// whatever paper the printer chosen before had.
TEST_P(PrintOnTheRunsServer, AQueueGetsThePrintoutOnItsOwnPaper)
{
    for (const std::string paper : {"A5", "Letter"}) {
        SCOPED_TRACE(paper);
        const RunPrintQueue own(paper);
        program->print(); // to the queue chosen before
        program->printer().selection().choosePrinter(own.name());
        program->dialogs->clear();
        program->print();
        EXPECT_TRUE(program->dialogs->messageTexts().empty());
        const auto jobs = own.jobs();
        ASSERT_EQ(jobs.size(), program->jobsOfAPrintout());
        const QSizeF expected =
            QPageSize::size(paper == "A5" ? QPageSize::A5 : QPageSize::Letter, QPageSize::Point);
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            const std::string pdf =
                testsupport::artefactPath(std::string(GetParam().name) + "-" + paper + ".pdf");
            std::ofstream(pdf, std::ios::binary) << own.document(jobs[i].id);
            for (const auto& page : testsupport::pdfPageSizes(pdf)) {
                EXPECT_NEAR(std::min(page.width, page.height), expected.width(), 1)
                    << "job " << i + 1;
                EXPECT_NEAR(std::max(page.width, page.height), expected.height(), 1)
                    << "job " << i + 1;
            }
        }
        program->printer().selection().choosePrinter(queue->name());
    }
}

// The options the user chose for a queue or an instance of it (lpoptions -p,
// in the home the test's main gave the process) go with the job, as with the
// printing system's own commands.
TEST_P(PrintOnTheRunsServer, TheUsersOwnOptionsOfAQueueGoWithTheJob)
{
    const std::filesystem::path settings =
        std::filesystem::path(std::getenv("HOME")) / ".cups" / "lpoptions";
    std::filesystem::create_directories(settings.parent_path());
    std::ofstream(settings) << "Dest " << queue->name() << " number-up=2\n"
                            << "Dest " << queue->name() << "/draft number-up=4\n";
    for (const std::string& device : {queue->name(), queue->name() + "/draft"}) {
        SCOPED_TRACE(device);
        program->printer().selection().choosePrinter(device);
        program->dialogs->clear();
        program->print();
        EXPECT_TRUE(program->dialogs->messageTexts().empty());
    }
    std::filesystem::remove(settings);
    const auto jobs = queue->jobs();
    ASSERT_EQ(jobs.size(), 2 * program->jobsOfAPrintout());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const bool draft = i >= program->jobsOfAPrintout();
        EXPECT_EQ(jobs[i].attributes.count("number-up") ? jobs[i].attributes.at("number-up") : "",
                  draft ? "4" : "2")
            << "job " << i + 1;
    }
}

// The machine's paper setting, as the printing tools read it, for the
// test's own process while the object lives.
class MachinePaper
{
public:
    explicit MachinePaper(const char* name)
    {
        if (const char* value = std::getenv("PAPERSIZE"))
            saved_ = value;
        ::setenv("PAPERSIZE", name, 1);
    }
    ~MachinePaper()
    {
        saved_ ? ::setenv("PAPERSIZE", saved_->c_str(), 1) : ::unsetenv("PAPERSIZE");
    }
    MachinePaper(const MachinePaper&) = delete;
    MachinePaper& operator=(const MachinePaper&) = delete;

private:
    std::optional<std::string> saved_;
};

// Qt's printer dialog lists its PDF file entry last.
constexpr const char* kQtFileEntry = "Print to File (PDF)";

// Setup, then in Qt's printer dialog the entry `entry` (a queue's name, or
// kQtFileEntry naming `file`), in its page set-up the paper `paper` (empty:
// not opened), and OK.
void setupChoosing(QAbstractButton& setup, const std::string& entry, const std::string& paper,
                   const std::string& file)
{
    QObject guard;
    bool up = false;
    whenUp<QPrintDialog>(guard, [&](QPrintDialog* d) {
        up = true;
        auto* list = d->findChild<QComboBox*>("printers");
        auto* properties = d->findChild<QAbstractButton*>("properties");
        auto* fileName = d->findChild<QLineEdit*>("filename");
        if (!list || !properties || !fileName) {
            ADD_FAILURE() << "Qt's printer dialog has no printer list";
            d->reject();
            return;
        }
        const int at = entry == kQtFileEntry ? list->count() - 1
                                             : list->findText(QString::fromStdString(entry));
        EXPECT_GE(at, 0) << entry;
        list->setCurrentIndex(at);
        // Nothing proposed in the home folder (the dialog tries the file).
        fileName->setText(QString::fromStdString(file));
        if (!paper.empty()) {
            whenUp<QDialog>(guard, [&](QDialog* pageSetup) {
                auto* sizes = pageSetup->findChild<QComboBox*>("pageSizeCombo");
                const int size = sizes ? sizes->findText(QString::fromStdString(paper)) : -1;
                EXPECT_GE(size, 0) << paper;
                if (size >= 0)
                    sizes->setCurrentIndex(size);
                pageSetup->accept();
            });
            properties->click();
        }
        d->accept();
    });
    setup.click();
    EXPECT_TRUE(up) << "Setup shows Qt's printer dialog";
}

void choosePrinter(QComboBox& printers, const std::string& name)
{
    const int at = printers.findText(QString::fromStdString(name));
    ASSERT_GE(at, 0) << name;
    printers.setCurrentIndex(at);
    emit printers.activated(at);
}

// A paper chosen in Setup belongs to the printer it was chosen for: a
// printer chosen afterwards, in PRINTER or in Setup, brings its own paper,
// a queue the default of its driver description and "PDF file" the one
// chosen for it, else the machine's (here Legal, a paper no queue has).
// Each printout is read back as the queue got it or as the file holds it.
TEST_P(PrintOnTheRunsServer, APrintoutComesOnThePaperOfThePrinterItGoesTo)
{
    const RunPrintQueue letter("Letter"), a5("A5");
    const MachinePaper machine("legal");
    program->dialogs->qtPrinterDialog =
        std::make_unique<common::ui::QtDialogService>(GetParam().name);
    const std::string pdf = common::kPdfFileEntry;
    struct Row
    {
        const char* what;
        std::string setupEntry; // chosen in Setup's printer dialog; empty: no Setup
        std::string setupPaper; // chosen in its page set-up; empty: not opened
        std::string printer;    // chosen in PRINTER then; empty: none
        std::string printsTo;   // what PRINTER says, where the printout goes
        QPageSize::PageSizeId paper;
    };
    const Row rows[] = {
        {"Setup: the Letter queue, OK", letter.name(), "", "", letter.name(), QPageSize::Letter},
        {"PRINTER: the A5 queue", "", "", a5.name(), a5.name(), QPageSize::A5},
        {"PRINTER: PDF file", "", "", pdf, pdf, QPageSize::Legal},
        {"Setup: the file, A5 in its page set-up", kQtFileEntry, "A5", "", pdf, QPageSize::A5},
        {"PRINTER: the Letter queue", "", "", letter.name(), letter.name(), QPageSize::Letter},
        {"Setup: the A5 queue, OK", a5.name(), "", "", a5.name(), QPageSize::A5},
        {"PRINTER: PDF file again", "", "", pdf, pdf, QPageSize::A5},
        {"Setup on the file: the Letter queue, OK", letter.name(), "", "", letter.name(),
         QPageSize::Letter},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.what);
        const std::size_t letterJobs = letter.jobs().size();
        const std::size_t a5Jobs = a5.jobs().size();
        const std::string printout = testsupport::artefactPath(
            std::string(GetParam().name) + "-paper-" + std::to_string(i + 1) + ".pdf");
        std::filesystem::remove(printout);
        program->dialogs->printoutFile = printout;
        program->dialogs->clear();
        program->printFromDialog([&](QComboBox& printers, QAbstractButton& setup) {
            if (!row.setupEntry.empty())
                setupChoosing(setup, row.setupEntry, row.setupPaper,
                              program->window.folder.file("Setup.pdf"));
            if (!row.printer.empty())
                choosePrinter(printers, row.printer);
            EXPECT_EQ(printers.currentText().toStdString(), row.printsTo) << "PRINTER";
        });
        EXPECT_TRUE(program->dialogs->messageTexts().empty())
            << program->dialogs->messageTexts().front();
        EXPECT_EQ(letter.jobs().size(), letterJobs + (row.printsTo == letter.name() ? 1 : 0));
        EXPECT_EQ(a5.jobs().size(), a5Jobs + (row.printsTo == a5.name() ? 1 : 0));
        if (row.printsTo != pdf) {
            const RunPrintQueue& queue = row.printsTo == letter.name() ? letter : a5;
            const auto jobs = queue.jobs();
            ASSERT_FALSE(jobs.empty());
            std::ofstream(printout, std::ios::binary) << queue.document(jobs.back().id);
        }
        const auto pages = testsupport::pdfPageSizes(printout);
        ASSERT_FALSE(pages.empty()) << printout;
        const QSizeF expected = QPageSize::size(row.paper, QPageSize::Point);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            EXPECT_NEAR(std::min(pages[p].width, pages[p].height), expected.width(), 1)
                << "page " << p + 1;
            EXPECT_NEAR(std::max(pages[p].width, pages[p].height), expected.height(), 1)
                << "page " << p + 1;
        }
    }
}

TEST_P(PrintOnTheRunsServer, AQueueThatRefusesJobsGetsNothingAndIsTold)
{
    queue->takeJobs(false);
    program->print();
    ASSERT_EQ(program->dialogs->messageTexts().size(), 1u);
    EXPECT_EQ(program->dialogs->messageTexts()[0], program->refusal(queue->name(), false));
    queue->takeJobs(true);
    EXPECT_TRUE(queue->jobs().empty());
}

// The printout told failed is abandoned: the queue, taking jobs again while
// the failure is told, gets nothing of it, ever; only what was sent before
// the queue stopped (Tembrak32's diagrams printed before, each a job of its
// own) stays.
TEST_P(PrintOnTheRunsServer, AQueueThatStopsDuringTheRunGetsNothingAfterTheFailure)
{
    program->stopDuringRun([this] { queue->takeJobs(false); });
    std::size_t whenTold = 0;
    program->dialogs->whileUp = [&] {
        whenTold = queue->jobs().size();
        queue->takeJobs(true);
    };
    program->print();
    ASSERT_EQ(program->dialogs->messageTexts().size(), 1u);
    EXPECT_EQ(program->dialogs->messageTexts()[0], program->refusal(queue->name(), true));
    program->dialogs->whileUp = nullptr;
    EXPECT_EQ(whenTold, program->jobsBeforeTheStop());
    EXPECT_EQ(queue->jobs().size(), program->jobsBeforeTheStop());
    // The next printout, to the queue taking jobs, goes whole.
    program->dialogs->clear();
    program->print();
    EXPECT_TRUE(program->dialogs->messageTexts().empty());
    EXPECT_EQ(queue->jobs().size(), program->jobsBeforeTheStop() + program->jobsOfAPrintout());
}

// A paused queue (cupsdisable) still takes jobs: the printout goes to it
// whole, paused before the run or during it, and waits there until the queue
// is resumed. Only a queue that refuses jobs is told.
TEST_P(PrintOnTheRunsServer, APausedQueueTakesThePrintout)
{
    // Paused during the run,
    program->stopDuringRun([this] { queue->pause(true); });
    program->print();
    EXPECT_TRUE(program->dialogs->messageTexts().empty())
        << program->dialogs->messageTexts().front();
    EXPECT_EQ(queue->jobs().size(), program->jobsOfAPrintout());
    // then before one.
    program->dialogs->clear();
    program->print();
    EXPECT_TRUE(program->dialogs->messageTexts().empty())
        << program->dialogs->messageTexts().front();
    const auto jobs = queue->jobs();
    EXPECT_EQ(jobs.size(), 2 * program->jobsOfAPrintout());
    for (const auto& job : jobs)
        EXPECT_EQ(job.attributes.at("job-name"), program->jobName());
}

// The programs' default printer in a test is the run's own, whatever default
// and options the user chose for themselves (tests/tooling runs this with a
// home whose lpoptions name another).
TEST(PrintOnTheRunsServerDefault, TheDefaultPrinterIsTheRunsOwn)
{
    if (!RunPrintQueue::available())
        GTEST_SKIP() << "the run has no print server (tools/test.sh starts one)";
    EXPECT_EQ(common::ui::QtInstalledPrinters().defaultPrinterName(), "SuiteDefault");
}

template <class Program>
std::unique_ptr<ProgramPrint> make()
{
    return std::make_unique<Program>();
}

INSTANTIATE_TEST_SUITE_P(EachProgram, PrintOnTheRunsServer,
                         ::testing::Values(ProgramCase{"Quelvor32", make<Quelvor>},
                                           ProgramCase{"Dandrix32", make<Dandrix>},
                                           ProgramCase{"Tembrak32", make<Tembrak>}),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

#endif // SUITE_HAS_CUPS
