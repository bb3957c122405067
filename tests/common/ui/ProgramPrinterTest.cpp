#include "common/ui/ProgramPrinter.h"
#include "common/ui/PrinterSurface.h"

#include "support/Artefacts.h"
#include "support/FakeInstalledPrinters.h"
#include "support/FullMount.h"
#include "support/PdfPages.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempFolder.h"

#include "common/FileIo.h"
#include "common/ScriptedDialogService.h"

#include <QFile>
#include <QPrinter>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// A job that could not start leaves Qt's printer stuck (on a machine without
// printers, the printer as it stands; on any machine, a PDF file that cannot
// be made); the next job, to a PDF file, still prints, on the page the user
// had set.
TEST(ProgramPrinter, AJobThatCouldNotStartLeavesThePrinterReady)
{
    testsupport::FakeInstalledPrinters none;
    common::ui::ProgramPrinter program(&none, true);
    program.printer().setPageOrientation(QPageLayout::Landscape);
    {
        QPrinter& stuck = program.printer();
        stuck.setOutputFormat(QPrinter::PdfFormat);
        const std::string missingFolder = testsupport::artefactPath("no such folder");
        std::filesystem::remove_all(missingFolder);
        stuck.setOutputFileName(QString::fromStdString(missingFolder + "/Failed.pdf"));
        common::ui::PrinterSurface failed(stuck);
        EXPECT_FALSE(failed.startDoc());
        failed.abortDoc();
        EXPECT_NE(stuck.printerState(), QPrinter::Idle);
    }
    const std::string path = testsupport::artefactPath("AfterFailedJob.pdf");
    std::filesystem::remove(path);
    program.selection().setOutputFile(path);
    program.selection().setOrientation(common::PageOrientation::Landscape);
    QPrinter& printer = program.printerForJob();
    EXPECT_EQ(printer.printerState(), QPrinter::Idle);
    common::ui::PrinterSurface job(printer);
    ASSERT_TRUE(job.startDoc());
    // While a job paints, the printer stays the one it paints on.
    EXPECT_EQ(&program.printer(), &printer);
    job.line(0, 0, 1000, 1000);
    ASSERT_TRUE(job.endDoc());
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    EXPECT_EQ(program.printer().pageLayout().orientation(), QPageLayout::Landscape);
}

// Every print command starts its job the same way: on a machine without
// printers the PDF file entry asks for the file, once for each job; a
// cancelled question runs no job; a program without the entry says so.
TEST(ProgramPrinter, AJobToThePdfFileEntryAsksForItsFileEachTime)
{
    testsupport::FakeInstalledPrinters none;
    common::ui::ProgramPrinter program(&none, true);
    common::ScriptedDialogService dialogs;
    const std::string first = testsupport::artefactPath("JobFirst.pdf");
    const std::string second = testsupport::artefactPath("JobSecond.pdf");
    std::filesystem::remove(first);
    std::filesystem::remove(second);
    dialogs.answerSave(first).answerSave(std::nullopt).answerSave(second);

    for (const std::string& page : {std::string("First job"), std::string("Second job")}) {
        if (page == "Second job") {
            common::ui::ProgramPrinter::Job cancelled(program, dialogs, {"Record.pdf", "/tmp", {}});
            EXPECT_FALSE(cancelled);
        }
        common::ui::ProgramPrinter::Job job(program, dialogs, {"Record.pdf", "/tmp", {}});
        ASSERT_TRUE(job);
        common::ui::PrinterSurface surface(*job.printer());
        surface.setFont(program.jobFont());
        surface.print(page);
        ASSERT_TRUE(surface.endDoc());
        ASSERT_TRUE(job.finish());
    }
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[0].file.title, "Print to PDF File");
    EXPECT_EQ(dialogs.shown()[0].file.fileName, "Record.pdf");
    EXPECT_EQ(dialogs.shown()[0].file.initialFolder, "/tmp");
    EXPECT_TRUE(program.selection().outputFile().empty());
    EXPECT_EQ(testsupport::nonBlankLines(testsupport::pdfPagesText(first).at(0)).at(0),
              "First job");
    EXPECT_EQ(testsupport::nonBlankLines(testsupport::pdfPagesText(second).at(0)).at(0),
              "Second job");

    common::ui::ProgramPrinter noEntry(&none, false);
    common::ScriptedDialogService refused;
    EXPECT_FALSE(common::ui::ProgramPrinter::Job(noEntry, refused));
    EXPECT_EQ(refused.messageTexts(), std::vector<std::string>{common::kNoPrinterMessage});
}

// Printing over a PDF the user has: a printout that cannot be saved whole
// (a disk that fills while the PDF writer draws it or while the writer saves
// it; a read-only file) tells so with the disk-error message naming
// the file, and the old file stays byte for byte, with nothing left beside it.
TEST(ProgramPrinter, APrintoutThatCannotBeSavedLeavesTheOldPdf)
{
    enum class Fault { WriterBudget, FullMount, ReadOnly };
    for (const Fault fault : {Fault::WriterBudget, Fault::FullMount, Fault::ReadOnly}) {
        SCOPED_TRACE(static_cast<int>(fault));
        testsupport::TempFolder folder;
        std::filesystem::create_directory(folder.file("disk"));
        testsupport::FullMount mount(folder.file("disk"));
        if (fault == Fault::FullMount && !mount.mounted())
            continue; // no mount here: the budget case stands for it
        const std::string path = folder.file("disk") + "/Record.pdf";
        const std::string old = "%PDF-1.4\n% the user's printout\n%%EOF\n";
        {
            std::ofstream(path, std::ios::binary) << old;
        }
        if (fault == Fault::ReadOnly)
            std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::group_read |
                                                   std::filesystem::perms::others_read);
        if (fault == Fault::FullMount)
            mount.fillLeaving(4096);

        testsupport::FakeInstalledPrinters none;
        common::ui::ProgramPrinter program(&none, true);
        common::ScriptedDialogService dialogs;
        dialogs.answerSave(path);
        common::ui::ProgramPrinter::Job job(program, dialogs, {"Record.pdf", folder.path(), {}});
        ASSERT_TRUE(job);
        {
            const std::optional<common::AtomicWriteBudgetForTests> budget =
                fault == Fault::WriterBudget
                    ? std::make_optional<common::AtomicWriteBudgetForTests>(64)
                    : std::nullopt;
            common::ui::PrinterSurface surface(*job.printer());
            surface.setFont(program.jobFont());
            for (int line = 0; line < 40; ++line)
                surface.print("A line of the new printout that fills its page");
            ASSERT_TRUE(surface.endDoc()) << "Qt's PDF writer tells of no failed write";
            EXPECT_FALSE(job.finish());
        }
        ASSERT_EQ(dialogs.messageTexts().size(), 1u);
        const std::string shown = dialogs.messageTexts()[0];
        EXPECT_EQ(shown.rfind("There was an error trying to save the File.", 0), 0u) << shown;
        EXPECT_NE(shown.find("Error Source: " + path), std::string::npos) << shown;
        if (fault != Fault::ReadOnly) {
            EXPECT_NE(shown.find("Error number: 61"), std::string::npos) << shown;
        }
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder.file("disk")))
            if (entry.path().filename() != ".filler")
                left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"Record.pdf"});

        // The next printout, to a folder with room, prints whole.
        const std::string healthy = folder.file("Healthy.pdf");
        dialogs.answerSave(healthy);
        common::ui::ProgramPrinter::Job next(program, dialogs, {"Healthy.pdf", folder.path(), {}});
        ASSERT_TRUE(next);
        {
            common::ui::PrinterSurface surface(*next.printer());
            surface.setFont(program.jobFont());
            surface.print("The next printout");
            ASSERT_TRUE(surface.endDoc());
        }
        EXPECT_TRUE(next.finish());
        EXPECT_EQ(dialogs.messageTexts().size(), 1u) << dialogs.messageTexts().back();
        EXPECT_EQ(testsupport::pdfPageCount(healthy), 1);
    }
}

// Printing over a PDF the user has in a folder that takes no new file: the
// job does not start, the disk-error message names the file and says why,
// once, and the old file stays, with nothing left beside it.
TEST(ProgramPrinter, APrintoutToAReadOnlyFolderIsToldAsASave)
{
    testsupport::TempFolder folder;
    const testsupport::UserFileInReadOnlyFolder pdf(folder.file("locked"), "Record.pdf",
                                                    "%PDF-1.4\n% the user's printout\n%%EOF\n");
    if (!pdf.ready())
        GTEST_SKIP() << "no read-only folder to be had here";
    testsupport::FakeInstalledPrinters none;
    common::ui::ProgramPrinter program(&none, true);
    common::ScriptedDialogService dialogs;
    dialogs.answerSave(pdf.path());
    {
        common::ui::ProgramPrinter::Job job(program, dialogs, {"Record.pdf", folder.path(), {}});
        EXPECT_FALSE(job);
    }
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_TRUE(pdf.toldBy(dialogs.messageTexts()[0])) << dialogs.messageTexts()[0];
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
    EXPECT_TRUE(pdf.keptOld());
    // The file is the job's only: the next job asks again.
    EXPECT_TRUE(program.selection().outputFile().empty());
}

// A queue that refuses jobs, or is stopped, would swallow the printout: the
// job does not start and the user is told; another printer still prints.
TEST(ProgramPrinter, AJobToAQueueThatTakesNoJobsDoesNotStart)
{
    testsupport::FakeInstalledPrinters printers;
    printers.printers = {{"Office", {"Arial"}, false}, {"Draft", {"Arial"}}};
    printers.defaultName = "Office";
    common::ui::ProgramPrinter program(&printers, true);
    common::ScriptedDialogService dialogs;
    EXPECT_FALSE(common::ui::ProgramPrinter::Job(program, dialogs));
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{"The printer Office is not accepting print jobs."});

    program.selection().choosePrinter("Draft");
    dialogs.clear();
    common::ui::ProgramPrinter::Job job(program, dialogs);
    EXPECT_TRUE(job);
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
