#include "common/ui/ProgramPrinter.h"
#include "common/ui/PrinterSurface.h"

#include "support/Artefacts.h"
#include "support/FakeInstalledPrinters.h"
#include "support/PdfPages.h"

#include "common/ScriptedDialogService.h"

#include <QFile>
#include <QPrinter>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
            common::ui::ProgramPrinter::Job cancelled(program, dialogs, {"Record.pdf", "/tmp"});
            EXPECT_FALSE(cancelled);
        }
        common::ui::ProgramPrinter::Job job(program, dialogs, {"Record.pdf", "/tmp"});
        ASSERT_TRUE(job);
        common::ui::PrinterSurface surface(*job.printer());
        surface.setFont(program.jobFont());
        surface.print(page);
        ASSERT_TRUE(surface.endDoc());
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

} // namespace
