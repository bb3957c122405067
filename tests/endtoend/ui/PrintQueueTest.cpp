// The print commands of the three programs against a real print server, the
// test run's own (tools/print-server.sh), on a queue of the test's own, as the
// programs print on a user's desktop: the printing system's own printer list
// and queues, no fake between. A queue that takes jobs gets the printout under
// the program's and the file's name (as one job; Tembrak32's graphic print as
// a job a diagram); one that refuses jobs gets
// nothing and the refusal is told; one that stops taking jobs during the run,
// and takes them again while the failure is told, gets nothing of it, ever.
// Skipped where the run has no print server (a plain ctest run).

#include "common/ScriptedDialogService.h"
#include "common/ui/ProgramPrinter.h"
#include "common/ui/QtInstalledPrinters.h"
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

#include <QCheckBox>
#include <QComboBox>
#include <QPageSize>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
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

// Scripted answers; `whileUp` runs while a message box is up.
class Dialogs : public common::ScriptedDialogService
{
public:
    using ScriptedDialogService::ScriptedDialogService;
    std::function<void()> whileUp;

protected:
    common::Answer doMessage(const common::MessageRequest& request) override
    {
        if (whileUp)
            whileUp();
        return ScriptedDialogService::doMessage(request);
    }
};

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
        // Graphic, the diagrams of group 1, Print.
        o.runDialog = [](QDialog& d) {
            auto* f = dynamic_cast<tembrak::editor::ui::formPrintTembrak*>(&d);
            if (f == nullptr)
                return;
            f->Form_Activate();
            f->optPrintGraphic->setChecked(true);
            f->optPrintGraphic_Click();
            f->optPrintSelected->setChecked(true);
            f->optPrintSelected_Click();
            for (int g = 1; g <= 8; ++g)
                f->chkPrintGroup[g]->setChecked(g == 1);
            f->cmdPrint_Click();
            if (!f->closed())
                f->cmdClose_Click();
        };
        program = std::make_unique<tembrak::program::ui::TembrakProgram>(o);
        program->mainWindow().Form_Load();
        dialogs->clear();
    }
    common::ui::ProgramPrinter& printer() override { return program->mainWindow().printer(); }
    void print() override { program->mainWindow().mnuPrint_Click(); }
    std::string jobName() const override { return "Tembrak32 - Feeder.pl"; }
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
