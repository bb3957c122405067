// The analysis windows' print commands on a machine without printers, as the
// user meets them: each asks once for the PDF file, proposed beside the
// record, and the PDF's pages, read back with poppler, hold what each page
// prints; a cancelled question prints nothing and tells nothing.

#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/program/analysis/ui/VectorForm.h"
#include "quelvor/program/analysis/ui/formHarmonic.h"
#include "quelvor/program/analysis/ui/formImpedance.h"
#include "quelvor/program/analysis/ui/formRelayTargetData.h"

#include "common/ScriptedDialogService.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/SampleMainWindow.h"

#include "support/Artefacts.h"
#include "support/FakeInstalledPrinters.h"
#include "support/PdfPages.h"
#include "support/PdfPrintableArea.h"
#include "support/PlainNumber.h"
#include "support/WindowTestFolder.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

using quelvor::program::analysis::ui::AnalysisWindowSet;
using quelvor::program::ui::ControlForm;

namespace {

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

struct PrintCommand
{
    std::string name;
    // Opens the window from the main window and presses its print button.
    std::function<void(ControlForm&, AnalysisWindowSet&)> press;
    // Texts each page of the printout holds, page by page.
    std::vector<std::vector<std::string>> pages;
    // What the window tells after a print that went to the printer.
    std::function<std::vector<std::string>(AnalysisWindowSet&)> told;
};

void PrintTo(const PrintCommand& command, std::ostream* os)
{
    *os << command.name;
}

class AnalysisPrintout : public ::testing::TestWithParam<PrintCommand>
{
protected:
    void SetUp() override
    {
        ControlForm::Options options;
        options.installedPrinters = &noPrinters;
        main = testsupport::openSampleMainWindow(
            window, dialogs, {"Sample.krv"},
            [this](quelvor::program::ui::QuelvorProgram& p) { analysis = &p.analysis(); }, options);
        settle();
        dialogs.clear();
    }
    void TearDown() override
    {
        if (main)
            main->close();
    }

    testsupport::FakeInstalledPrinters noPrinters;
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest main;
    AnalysisWindowSet* analysis = nullptr;
};

// Runs of blanks as one: pdftotext sets blanks by the glyphs' places.
std::string singleBlanks(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    return out;
}

bool holds(const std::string& page, const std::string& text)
{
    return singleBlanks(page).find(singleBlanks(text)) != std::string::npos;
}

// The paper a queue's "media" option names, upright, in points: a standard
// paper by its name, or "Custom.<width>x<height>" with the unit after it
// (points when none), as the printing system reads it.
QSizeF mediaPoints(const std::string& media)
{
    static const std::regex custom(R"(Custom\.([0-9.]+)x([0-9.]+)(in|mm|cm|pt)?)");
    std::smatch m;
    if (std::regex_match(media, m, custom)) {
        const std::string unit = m[3];
        const double scale = unit == "in"   ? 72
                             : unit == "mm" ? 72 / 25.4
                             : unit == "cm" ? 72 / 2.54
                                            : 1;
        return QSizeF(testsupport::plainNumber(m[1]) * scale,
                      testsupport::plainNumber(m[2]) * scale);
    }
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto standard = static_cast<QPageSize::PageSizeId>(id);
        if (QPageSize::key(standard).toStdString() == media)
            return QPageSize::size(standard, QPageSize::Point);
    }
    return {};
}

} // namespace

TEST_P(AnalysisPrintout, AsksForThePdfFileOnceAndPrintsItsPages)
{
    const PrintCommand& command = GetParam();
    const std::string pdf = testsupport::artefactPath("Analysis" + command.name + ".pdf");
    std::filesystem::remove(pdf);
    dialogs.answerSave(pdf);
    command.press(*main, *analysis);
    settle();

    ASSERT_FALSE(dialogs.shown().empty());
    const auto& asked = dialogs.shown()[0];
    EXPECT_EQ(asked.kind, common::DialogKind::SaveFile);
    EXPECT_EQ(asked.file.title, "Print to PDF File");
    EXPECT_EQ(asked.file.fileName, "Sample.pdf");
    EXPECT_TRUE(std::filesystem::equivalent(
        asked.file.initialFolder,
        std::filesystem::path(window.folder.file("Sample.krv")).parent_path()));
    int questions = 0;
    for (const auto& d : dialogs.shown())
        questions += d.kind == common::DialogKind::SaveFile ? 1 : 0;
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(dialogs.messageTexts(), command.told(*analysis));

    const std::vector<std::string> pages = testsupport::pdfPagesText(pdf);
    ASSERT_EQ(pages.size(), command.pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const std::string& text : command.pages[p])
            EXPECT_TRUE(holds(pages[p], text)) << "page " << p + 1 << " lacks \"" << text << "\":\n"
                                               << pages[p];

    // The question cancelled: no job, no message, no file written.
    std::filesystem::remove(pdf);
    dialogs.clear();
    dialogs.answerSave(std::nullopt);
    command.press(*main, *analysis);
    settle();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, common::DialogKind::SaveFile);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// Across the page: each printout's pages hold every word (the page reader
// checks that each lies on its page); the impedance and relay target pages
// keep their own upright paper.
TEST_P(AnalysisPrintout, EveryWordLiesOnItsPageAcrossThePage)
{
    const PrintCommand& command = GetParam();
    main->programPrinter().selection().setOrientation(common::PageOrientation::Landscape);
    const std::string pdf = testsupport::artefactPath("Analysis" + command.name + "Landscape.pdf");
    std::filesystem::remove(pdf);
    dialogs.answerSave(pdf);
    command.press(*main, *analysis);
    settle();
    const std::vector<std::string> pages = testsupport::pdfPagesText(pdf);
    ASSERT_EQ(pages.size(), command.pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const std::string& text : command.pages[p])
            EXPECT_TRUE(holds(pages[p], text)) << "page " << p + 1 << " lacks \"" << text << "\"";
}

// A queue prints a job on one paper, the last page's: each printout keeps
// one, and every word stays off the margins the printer cannot print.
TEST_P(AnalysisPrintout, KeepsOnePaperAndItsWordsInsideThePrintableArea)
{
    const PrintCommand& command = GetParam();
    const std::string pdf = testsupport::artefactPath("Area" + command.name + ".pdf");
    std::filesystem::remove(pdf);
    dialogs.answerSave(pdf);
    command.press(*main, *analysis);
    settle();

    const auto sizes = testsupport::pdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), command.pages.size());
    for (std::size_t p = 1; p < sizes.size(); ++p)
        EXPECT_TRUE(testsupport::samePaper(sizes[p], sizes[0]))
            << "page " << p + 1 << " is " << sizes[p].width << " x " << sizes[p].height
            << ", page 1 " << sizes[0].width << " x " << sizes[0].height;
    const QMarginsF m = main->printer().pageLayout().margins(QPageLayout::Point);
    ASSERT_GT(m.left(), 0);
    EXPECT_EQ(
        testsupport::wordsOutsidePrintableArea(pdf, {m.left(), m.top(), m.right(), m.bottom()}),
        std::vector<std::string>{});
}

// To a queue: the job asks for the paper its pages were drawn on (the
// impedance plot's square page, the relay target page's Letter), not the
// paper the printer is set to for the next printout; the queue would fit
// the pages to that and cut their edges.
TEST_P(AnalysisPrintout, ToAQueueAsksForThePaperItsPagesHold)
{
    const PrintCommand& command = GetParam();
    noPrinters.printers = {{"Laser", {"Arial"}}};
    main->programPrinter().selection().choosePrinter("Laser");
    command.press(*main, *analysis);
    settle();
    ASSERT_EQ(noPrinters.sent.size(), 1u)
        << (dialogs.messageTexts().empty() ? std::string() : dialogs.messageTexts().front());
    const auto& job = noPrinters.sent[0];
    const std::string pdf = testsupport::artefactPath("Queue" + command.name + ".pdf");
    std::ofstream(pdf, std::ios::binary) << job.document;
    const auto sizes = testsupport::pdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), command.pages.size());
    const auto& last = sizes.back(); // a queue takes one paper, the last page's
    std::string media;
    for (const auto& [name, value] : job.printout.options)
        if (name == "media")
            media = value;
    const QSizeF asked = mediaPoints(media);
    EXPECT_NEAR(asked.width(), std::min(last.width, last.height), 1) << media;
    EXPECT_NEAR(asked.height(), std::max(last.width, last.height), 1) << media;
}

std::vector<std::string> nothingTold(AnalysisWindowSet&)
{
    return {};
}

INSTANTIATE_TEST_SUITE_P(
    Commands, AnalysisPrintout,
    ::testing::Values(
        PrintCommand{"Vectors",
                     [](ControlForm& main, AnalysisWindowSet& analysis) {
                         main.CommandVector_Click();
                         settle();
                         analysis.vectorForm()->HScroll1->setValue(41); // the fault cycle
                         analysis.vectorForm()->CommandPrint->click();
                     },
                     {{"File: Sample.KRV", "11/07/2002 14:30:05.25000",
                       "Cycle 00.050 to 01.000 (Scale: V x 1, I x 4.2)", "PHASORS",
                       "Ia = 022.7 < 059 Va = 037.7 < 130", "3Io = 023.3 < 055", "330"},
                      {"Sample.KRV", "SPRINGFIELD SUB", "Fault Type: AG", "Fault Distance: 21.7 KM",
                       "LED ON/OFF", "Zone 1 ON", "Pilot OFF", "Trip ON"}},
                     nothingTold},
        PrintCommand{"Impedance",
                     [](ControlForm& main, AnalysisWindowSet& analysis) {
                         main.mnuAnalyzeImpedance_Click();
                         settle();
                         analysis.impedanceForm()->cmdPrint->click();
                     },
                     {{"File: Sample.KRV", "LINE 4 EAST", "Max. Impedance magnitude = 30 ohms",
                       "Grid Lines spaced at increments of 2.5 ohms.", "Fault Type = AG"}},
                     [](AnalysisWindowSet&) {
                         return std::vector<std::string>{
                             "The Impedance plot has been sent to the printer."};
                     }},
        PrintCommand{"Harmonics",
                     [](ControlForm& main, AnalysisWindowSet& analysis) {
                         main.mnuAnalyzeHarmonicContent_Click();
                         settle();
                         analysis.harmonicForm()->optResultsText->click();
                         analysis.harmonicForm()->cmdPrint->click();
                     },
                     {{"Page: 1", "File: Sample.KRV", "SPRINGFIELD SUB",
                       "Harmonic 1 (60 Hz) = 1.68054 A", "Harmonic 7 (420 Hz) = "}},
                     [](AnalysisWindowSet& analysis) {
                         return std::vector<std::string>{
                             "The " + analysis.harmonicForm()->windowTitle().toStdString() +
                             " has been sent to the printer."};
                     }},
        PrintCommand{"HarmonicGraph",
                     [](ControlForm& main, AnalysisWindowSet& analysis) {
                         main.mnuAnalyzeHarmonicContent_Click();
                         settle();
                         analysis.harmonicForm()->optResultsBarGraph->click();
                         analysis.harmonicForm()->cmdPrint->click();
                     },
                     {{"Page: 1", "File: Sample.KRV", "SPRINGFIELD SUB"}},
                     [](AnalysisWindowSet& analysis) {
                         return std::vector<std::string>{
                             "The " + analysis.harmonicForm()->windowTitle().toStdString() +
                             " has been sent to the printer."};
                     }},
        PrintCommand{
            "RelayTargets",
            [](ControlForm& main, AnalysisWindowSet& analysis) {
                main.mnuRelayTargetData_Click();
                settle();
                analysis.relayTargetData()->cmdPrint->click();
            },
            {{"Sample.KRV", "BAY 4", "Fault Type: AG", "Fault Distance: 21.7 KM", "LED ON/OFF",
              "-----------------------", "A Phase ON", "50/51 OFF", "Trip ON"}},
            nothingTold}),
    [](const ::testing::TestParamInfo<PrintCommand>& info) { return info.param.name; });

// The harmonic page's header named the records the plot shows (the
// "Display Secondary" check mark), whichever file's harmonics the page
// printed: File 2's harmonics under the reference's name alone, or File 1's
// under both names. It names the record(s) whose figures it shows.
TEST(HarmonicPrintout, TheHeaderNamesTheRecordsWhoseHarmonicsItPrints)
{
    using quelvor::program::analysis::ui::formHarmonic;
    testsupport::FakeInstalledPrinters noPrinters;
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    ControlForm::Options options;
    options.installedPrinters = &noPrinters;
    AnalysisWindowSet* analysis = nullptr;
    testsupport::MainWindowUnderTest main = testsupport::openSampleMainWindow(
        window, dialogs, {"Sample.krv", "Other.krv"},
        [&](quelvor::program::ui::QuelvorProgram& p) { analysis = &p.analysis(); }, options);
    settle();
    main->mnuAnalyzeHarmonicContent_Click();
    settle();
    formHarmonic& form = *analysis->harmonicForm();
    form.optResultsText->click();
    const struct
    {
        QRadioButton* option;
        bool secondaryOnPlot;
        std::vector<std::string> named, notNamed;
    } cases[] = {
        {form.optPrimaryFile, true, {"File: Sample.KRV"}, {"Other.KRV"}},
        {form.optSecondaryFile, false, {"File: Other.KRV"}, {"Sample.KRV"}},
        {form.optSecondaryFile, true, {"File: Other.KRV"}, {"Sample.KRV"}},
        {form.optBothFiles, false, {"File: Other.KRV", "File: Sample.KRV"}, {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string pdf =
            testsupport::artefactPath("HarmonicHeader" + std::to_string(++n) + ".pdf");
        SCOPED_TRACE(pdf);
        std::filesystem::remove(pdf);
        if (main->mnuDisplayOsc2->isChecked() != c.secondaryOnPlot)
            main->mnuDisplayOsc2->trigger();
        settle();
        ASSERT_EQ(main->session().plotOptions().mnuDisplayOsc2, c.secondaryOnPlot);
        c.option->click();
        settle();
        dialogs.clear();
        dialogs.answerSave(pdf);
        form.cmdPrint->click();
        settle();
        const std::vector<std::string> pages = testsupport::pdfPagesText(pdf);
        ASSERT_EQ(pages.size(), 1u);
        // Both records are copies of one file: the header's other lines agree.
        for (const std::string& text : c.named)
            EXPECT_TRUE(holds(pages[0], text)) << text << "\n" << pages[0];
        for (const std::string& text : c.notNamed)
            EXPECT_FALSE(holds(pages[0], text)) << text << "\n" << pages[0];
        EXPECT_TRUE(holds(pages[0], "SPRINGFIELD SUB")) << pages[0];
        EXPECT_TRUE(holds(pages[0], "Harmonic 1 (60 Hz) = ")) << pages[0];
        std::filesystem::remove(pdf);
    }
    main->close();
}
