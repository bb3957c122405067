#include "common/ui/ProgramPrinter.h"
#include "common/ui/PrinterSurface.h"

#include "support/Artefacts.h"
#include "support/FakeInstalledPrinters.h"

#include <QFile>
#include <QPrinter>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// On a machine without printers a job that cannot start (here the printer
// as it stands, with no file to write) leaves Qt's printer stuck; the next
// job, to a PDF file, still prints, on the page the user had set.
TEST(ProgramPrinter, AJobThatCouldNotStartLeavesThePrinterReady)
{
    testsupport::FakeInstalledPrinters none;
    common::ui::ProgramPrinter program(&none, true);
    program.printer().setPageOrientation(QPageLayout::Landscape);
    {
        common::ui::PrinterSurface failed(program.printer());
        EXPECT_FALSE(failed.startDoc());
        failed.abortDoc();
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

} // namespace
