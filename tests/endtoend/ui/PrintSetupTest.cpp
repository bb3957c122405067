// The Setup button of every print dialog of the three programs against its
// PRINTER list, with Qt's own printer dialog driven through its widgets as a
// user would, on a print queue of the test's own: the Setup dialog opens on
// what PRINTER says, and what is accepted there is what PRINTER says after.

#include "common/ScriptedDialogService.h"
#include "common/ui/PrinterSurface.h"
#include "common/ui/ProgramPrinter.h"
#include "common/ui/QtDialogService.h"
#include "dandrix/editing/ui/formPrint.h"
#include "dandrix/program/ui/DandrixProgram.h"
#include "quelvor/export/ui/Form1.h"
#include "quelvor/export/ui/OutputCommandSet.h"
#include "quelvor/program/ui/QuelvorProgram.h"
#include "tembrak/editor/ui/formPrintTembrak.h"
#include "tembrak/program/ui/TembrakProgram.h"

#include "support/PdfPages.h"
#include "support/PdfPrintableArea.h"
#include "support/WindowTestFolder.h"
#ifdef SUITE_HAS_CUPS
#include "support/FakeCupsServer.h"
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#ifdef SUITE_HAS_CUPS

namespace {

using testsupport::FakeCupsServer;

// Scripted answers for every dialog but the printer dialog, which is Qt's.
class QtPrinterDialogService : public common::ScriptedDialogService
{
public:
    explicit QtPrinterDialogService(const std::string& title)
        : ScriptedDialogService(title), qt_(title)
    {
    }

protected:
    std::optional<common::PrinterChoice> doChoosePrinter(const common::PrinterRequest& r) override
    {
        return qt_.choosePrinter(r);
    }

private:
    common::ui::QtDialogService qt_;
};

// A print dialog as the steps see it: its PRINTER list and its Setup button.
struct PrintDialogControls
{
    QComboBox* printers = nullptr;
    QAbstractButton* setup = nullptr;
};
using Drive = std::function<void(PrintDialogControls)>;

// One program, made on the dialog service; open() runs its print dialog as
// the program shows it, with `drive` working in it.
struct ProgramUnderTest
{
    virtual ~ProgramUnderTest() = default;
    virtual common::ui::ProgramPrinter& printer() = 0;
    virtual void open(const Drive& drive) = 0;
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

struct Quelvor : ProgramUnderTest
{
    explicit Quelvor(common::DialogService& dialogs)
    {
        quelvor::program::ui::ControlForm::Options o;
        o.dialogs = &dialogs;
        o.printerReady = [] { return true; };
        o.openUrl = [](const std::string&) { return false; };
        program = std::make_unique<quelvor::program::ui::QuelvorProgram>(o);
    }
    common::ui::ProgramPrinter& printer() override
    {
        return program->mainWindow().programPrinter();
    }
    void open(const Drive& drive) override
    {
        QObject guard;
        bool driven = false;
        whenUp<quelvor::exporting::ui::Form1>(guard, [&](quelvor::exporting::ui::Form1* f) {
            driven = true;
            f->Form_Activate();
            drive(PrintDialogControls{f->cmbPrinterList, f->Command1});
            f->Command3->click();
        });
        program->output().showPrintWindow();
        EXPECT_TRUE(driven);
    }
    std::unique_ptr<quelvor::program::ui::QuelvorProgram> program;
};

struct Dandrix : ProgramUnderTest
{
    explicit Dandrix(common::DialogService& dialogs)
    {
        dandrix::shell::ui::FormSEA::Options o;
        o.dialogs = &dialogs;
        o.openExternal = [](const std::string&) { return false; };
        program = std::make_unique<dandrix::program::ui::DandrixProgram>(o);
        program->mainWindow().Form_Load();
    }
    common::ui::ProgramPrinter& printer() override { return program->mainWindow().printer(); }
    void open(const Drive& drive) override
    {
        QObject guard;
        bool driven = false;
        whenUp<dandrix::editing::ui::formPrint>(guard, [&](dandrix::editing::ui::formPrint* f) {
            driven = true;
            f->Form_Activate();
            drive(PrintDialogControls{f->cmbPrinterList, f->cmdSetup});
            f->cmdCancel->click();
        });
        program->mainWindow().commands().FilePrint_Click();
        EXPECT_TRUE(driven);
    }
    std::unique_ptr<dandrix::program::ui::DandrixProgram> program;
};

struct Tembrak : ProgramUnderTest
{
    explicit Tembrak(common::DialogService& dialogs)
    {
        tembrak::editor::ui::formPLG::Options o;
        o.dialogs = &dialogs;
        o.openExternal = [](const std::string&) { return false; };
        o.pause = [](int) {};
        o.runDialog = [this](QDialog& d) {
            if (auto* f = dynamic_cast<tembrak::editor::ui::formPrintTembrak*>(&d)) {
                driven = true;
                f->Form_Activate();
                drive(PrintDialogControls{f->cmbPrinterList, f->cmdSetup});
                f->cmdClose_Click();
            }
        };
        program = std::make_unique<tembrak::program::ui::TembrakProgram>(o);
        program->mainWindow().Form_Load();
    }
    common::ui::ProgramPrinter& printer() override { return program->mainWindow().printer(); }
    void open(const Drive& d) override
    {
        drive = d;
        driven = false;
        program->mainWindow().mnuPrint_Click(); // its save question is cancelled
        EXPECT_TRUE(driven);
    }
    Drive drive;
    bool driven = false;
    std::unique_ptr<tembrak::program::ui::TembrakProgram> program;
};

// What Qt's dialog shows and does in one Setup.
struct SetupStep
{
    std::string shown;         // the printer or file entry it opens on
    std::optional<int> choose; // the entry then chosen; none: left as shown
    std::string paper;         // chosen in its page set-up; empty: none
};

constexpr const char* kQtFileEntry = "Print to File (PDF)";

// Names `file` in Qt's file entry, so that nothing is proposed in the home
// folder (the dialog tries the file there when it is accepted).
void nameFile(QPrintDialog& d, const std::string& file)
{
    auto* name = d.findChild<QLineEdit*>("filename");
    ASSERT_TRUE(name);
    name->setText(QString::fromStdString(file));
}

// Opens Setup, notes what its printer list shows, makes the step's choices
// through the dialog's widgets and presses OK; Qt's file entry names `file`.
std::string runSetup(QObject& guard, QAbstractButton& setup, const SetupStep& step,
                     const std::string& file)
{
    std::string shown;
    whenUp<QPrintDialog>(guard, [&](QPrintDialog* d) {
        auto* list = d->findChild<QComboBox*>("printers");
        auto* properties = d->findChild<QAbstractButton*>("properties");
        if (!list || !properties) {
            ADD_FAILURE() << "Qt's printer dialog has no printer list";
            d->reject();
            return;
        }
        shown = list->currentText().toStdString();
        if (step.choose)
            list->setCurrentIndex(*step.choose < 0 ? list->count() + *step.choose : *step.choose);
        nameFile(*d, file);
        if (!step.paper.empty()) {
            whenUp<QDialog>(guard, [&](QDialog* pageSetup) {
                auto* sizes = pageSetup->findChild<QComboBox*>("pageSizeCombo");
                const int at = sizes ? sizes->findText(QString::fromStdString(step.paper)) : -1;
                EXPECT_GE(at, 0) << step.paper;
                if (at >= 0)
                    sizes->setCurrentIndex(at);
                pageSetup->accept();
            });
            properties->click();
        }
        d->accept();
    });
    setup.click();
    return shown;
}

void choosePrinter(QComboBox& printers, const std::string& name)
{
    const int at = printers.findText(QString::fromStdString(name));
    ASSERT_GE(at, 0) << name;
    printers.setCurrentIndex(at);
    emit printers.activated(at);
}

// Prints one page as every print command does: through a job on the
// program's printer.
void printOnePage(common::ui::ProgramPrinter& printer, common::DialogService& dialogs)
{
    common::ui::ProgramPrinter::Job job(printer, dialogs, {{}, {}, "Setup test"});
    ASSERT_TRUE(job);
    common::ui::PrinterSurface page(*job.printer());
    ASSERT_TRUE(page.startDoc());
    page.line(0, 0, 1000, 1000);
    ASSERT_TRUE(page.endDoc());
    EXPECT_TRUE(job.finish());
}

struct ProgramCase
{
    const char* name;
    std::function<std::unique_ptr<ProgramUnderTest>(common::DialogService&)> make;
};

class PrintSetupAgreesWithPrinter : public ::testing::TestWithParam<ProgramCase>
{
};

// PRINTER "PDF file": Setup opens on Qt's file entry, and its OK keeps
// PRINTER on the file with the paper chosen there. PRINTER the queue: Setup
// opens on it; choosing Qt's file entry there turns PRINTER to "PDF file",
// choosing the queue again turns it back. Each time the next printout goes
// where PRINTER says: the queue gets the job, on its own paper (the paper
// Setup chose was the file's), or the file asked for (proposing the one
// named in Setup) gets it, on the paper chosen for the file.
TEST_P(PrintSetupAgreesWithPrinter, BothWays)
{
    FakeCupsServer queue;
    testsupport::WindowTestFolder window;
    QtPrinterDialogService dialogs(GetParam().name);
    auto program = GetParam().make(dialogs);
    QObject guard;
    // The Setup dialog's file, and the file a job is answered with.
    const std::string setupFile = window.folder.file("Setup.pdf");
    const std::string printed = window.folder.file("Printed.pdf");

    struct Row
    {
        const char* what;
        std::optional<std::string> chooseFirst; // in PRINTER before Setup
        SetupStep step;
        std::string printerAfter;
    };
    const std::string q = FakeCupsServer::kName;
    const std::string pdf = common::kPdfFileEntry;
    const Row rows[] = {
        {"PDF file, A5 in Setup", pdf, {kQtFileEntry, std::nullopt, "A5"}, pdf},
        {"the queue, Qt's file chosen", q, {q, -1, ""}, pdf},
        {"PDF file, the queue chosen", std::nullopt, {kQtFileEntry, 0, ""}, q},
        {"the queue, kept", std::nullopt, {q, std::nullopt, ""}, q},
    };
    std::vector<std::string> shown, after;
    program->open([&](PrintDialogControls c) {
        ASSERT_TRUE(c.printers && c.setup);
        for (const Row& row : rows) {
            if (row.chooseFirst)
                choosePrinter(*c.printers, *row.chooseFirst);
            shown.push_back(runSetup(guard, *c.setup, row.step, setupFile));
            after.push_back(c.printers->currentText().toStdString());
        }
    });
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].what);
        ASSERT_LT(i, shown.size());
        EXPECT_EQ(shown[i], rows[i].step.shown) << "what Setup opened on";
        EXPECT_EQ(after[i], rows[i].printerAfter) << "PRINTER after Setup's OK";
    }
    const auto& selection = program->printer().selection();
    EXPECT_EQ(selection.deviceName(), q);
    EXPECT_EQ(selection.options().paper.name, "A4") << "the queue's own paper";
    EXPECT_EQ(selection.optionsFor(pdf).paper.name, "A5") << "the paper chosen for the file stays";

    // PRINTER the queue: the job reaches it, on its own A4.
    dialogs.clear();
    printOnePage(program->printer(), dialogs);
    ASSERT_EQ(queue.jobs().size(), 1u);
    const auto attributes = queue.jobs()[0].attributes;
    EXPECT_EQ(attributes.count("media") ? attributes.at("media") : "", "A4");
    EXPECT_EQ(dialogs.shown().size(), 0u) << "a queue asks for no file";

    // Setup's file entry again: PRINTER "PDF file", and the job asks for the
    // file, proposing the one named in Setup; the queue gets nothing more.
    program->open([&](PrintDialogControls c) {
        QObject stepGuard;
        whenUp<QPrintDialog>(stepGuard, [&](QPrintDialog* d) {
            auto* list = d->findChild<QComboBox*>("printers");
            ASSERT_TRUE(list);
            list->setCurrentIndex(list->count() - 1);
            nameFile(*d, setupFile);
            d->accept();
        });
        c.setup->click();
        EXPECT_EQ(c.printers->currentText().toStdString(), pdf);
    });
    dialogs.clear();
    dialogs.answerSave(printed);
    printOnePage(program->printer(), dialogs);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, common::DialogKind::SaveFile);
    EXPECT_EQ(dialogs.last().file.fileName, "Setup.pdf");
    EXPECT_EQ(dialogs.last().file.initialFolder, window.folder.path());
    EXPECT_EQ(testsupport::pdfPageCount(printed), 1);
    const auto pages = testsupport::pdfPageSizes(printed);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, 420, 1) << "A5, chosen for the file";
    EXPECT_NEAR(pages[0].height, 595, 1);
    EXPECT_FALSE(std::filesystem::exists(setupFile));
    EXPECT_EQ(queue.jobs().size(), 1u);
}

template <class Program>
std::unique_ptr<ProgramUnderTest> make(common::DialogService& dialogs)
{
    return std::make_unique<Program>(dialogs);
}

INSTANTIATE_TEST_SUITE_P(AllPrintDialogs, PrintSetupAgreesWithPrinter,
                         ::testing::Values(ProgramCase{"Quelvor32", make<Quelvor>},
                                           ProgramCase{"Dandrix32", make<Dandrix>},
                                           ProgramCase{"Tembrak32", make<Tembrak>}),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

#endif // SUITE_HAS_CUPS
