// Records of two sample rates in Quelvor32 as it is built: one sample axis
// and one cycle length serve both records, so a record of another rate than
// the one open is refused at its open, from the command line, the open
// dialog or the recent list, with one box naming both rates. The records on
// show stay, and so does their plot; no run-time error is reached.

#include "quelvor/program/ui/ControlForm.h"

#include "common/ScriptedDialogService.h"
#include "common/ui/SurfaceWidget.h"

#include "support/WindowTestFolder.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"

#include "SampleMainWindow.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using quelvor::program::ui::ControlForm;

namespace {

struct RecordRates : ::testing::Test
{
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};

    // Ten cycles of a 60 Hz line at `rate` samples per second: phase-A
    // current and voltage, the current stepping up fivefold at the fourth
    // cycle, so that a record drawn at another rate shows it elsewhere.
    std::string record(const std::string& base, int rate)
    {
        fixtures::ComtradeRecordSpec spec;
        spec.rate = std::to_string(rate);
        spec.frequency = "60";
        spec.analogs = {{"IA", "A"}, {"VA", "V"}};
        const int perCycle = rate / 60;
        for (int n = 1; n <= 10 * perCycle; ++n) {
            const double angle = 2 * std::numbers::pi * n / perCycle;
            const double amps = n < 4 * perCycle ? 200 : 1000;
            spec.samples.push_back({n,
                                    {static_cast<int32_t>(std::lround(amps * std::sin(angle))),
                                     static_cast<int32_t>(std::lround(6000 * std::cos(angle)))},
                                    {}});
        }
        window.folder.write(base + ".cfg", fixtures::comtradeConfigText(spec));
        window.folder.write(base + ".dat", fixtures::comtradeDataBytes(spec));
        return window.folder.file(base + ".cfg");
    }

    testsupport::MainWindowUnderTest start(std::vector<std::string> arguments)
    {
        ControlForm::Options options;
        options.arguments = std::move(arguments);
        options.dialogs = &dialogs;
        testsupport::MainWindowUnderTest program(options);
        program->Form_Load();
        program->show();
        return program;
    }

    // The analog plot and its time scale as the window shows them.
    static std::vector<QImage> plot(ControlForm& form)
    {
        std::vector<QImage> images;
        for (common::ui::SurfaceWidget* w : {form.PicturePlot[0], form.PictureHScale})
            images.push_back(w->surface().image().convertToFormat(QImage::Format_RGB32));
        return images;
    }

    void expectNoRunTimeError()
    {
        for (const std::string& text : dialogs.messageTexts())
            EXPECT_EQ(text.find("There was an error"), std::string::npos) << text;
    }
};

std::string refusal(int secondary, int primary)
{
    return "The secondary data file has " + std::to_string(secondary) + " samples per second (" +
           std::to_string(secondary / 60) +
           " samples per cycle at 60 Hz) and the primary data file currently open has " +
           std::to_string(primary) + " samples per second (" + std::to_string(primary / 60) +
           " samples per cycle at 60 Hz).  Only data files with the same sampling rate can be "
           "viewed together.  The File Open operation will be aborted.";
}

} // namespace

// "Quelvor32 ref.cfg sec.cfg" with the secondary at 960 or 4800 samples per
// second beside a reference at 1200: the reference opens and is drawn as
// when it is opened alone, the secondary is refused.
TEST_F(RecordRates, CommandLineSecondaryOfAnotherRateIsRefused)
{
    const std::string reference = record("ref1200", 1200);
    std::vector<QImage> alone;
    {
        auto program = start({reference});
        ASSERT_TRUE(dialogs.shown().empty());
        alone = plot(*program);
        program->close();
    }
    for (const int rate : {960, 4800}) {
        SCOPED_TRACE(rate);
        const std::string secondary = record("sec" + std::to_string(rate), rate);
        dialogs.clear();
        auto program = start({reference, secondary});
        const auto& records = program->session().records();
        EXPECT_EQ(records.OscFile[0].FileName, "ref1200.dat");
        EXPECT_TRUE(records.OscFile[1].isEmpty());
        EXPECT_EQ(records.SampleRate, 1200.0f);
        EXPECT_EQ(records.SamplesPerCycle, 20);
        EXPECT_EQ(records.SampleCount, 200);
        EXPECT_FALSE(program->session().secondaryFileOpen());
        EXPECT_FALSE(program->mnuCloseOsc2->isEnabled());
        EXPECT_EQ(plot(*program), alone);
        ASSERT_EQ(dialogs.messageTexts(), std::vector<std::string>{refusal(rate, 1200)});
        EXPECT_EQ(dialogs.last().message.title, "Warning");
        program->close();
    }

    // Two records of one rate still open together.
    dialogs.clear();
    auto program = start({reference, record("sec1200", 1200)});
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(program->session().records().OscFile[1].FileName, "sec1200.dat");
    EXPECT_TRUE(program->session().secondaryFileOpen());
    EXPECT_NE(plot(*program), alone) << "the secondary's traces are drawn";
    program->close();
}

// With two records of 1200 samples per second open, a record of 960 chosen
// as the reference (open dialog, recent list) or the secondary (open dialog)
// is refused; both records and their plot stay.
TEST_F(RecordRates, ReferenceOrSecondaryOfAnotherRateLeavesBothRecords)
{
    const std::string other = record("other960", 960);
    {
        // Into the recent list.
        auto program = start({other});
        program->close();
    }
    dialogs.clear();
    auto program = start({record("ref1200", 1200), record("sec1200", 1200)});
    ASSERT_TRUE(dialogs.shown().empty());
    const auto& records = program->session().records();
    const auto referenceSamples = records.OscFile[0].AnalogSamples;
    const auto secondarySamples = records.OscFile[1].AnalogSamples;
    const std::vector<QImage> before = plot(*program);

    const std::string asReference =
        "The primary data file has 960 samples per second (16 samples per cycle at 60 Hz) and the "
        "secondary data file currently open has 1200 samples per second (20 samples per cycle at "
        "60 Hz).  Only data files with the same sampling rate can be viewed together.  You may "
        "need to close the secondary data file before opening a new primary file.  The File Open "
        "operation will be aborted.";
    struct Way
    {
        const char* name;
        std::function<void()> open;
        std::string text;
    };
    const Way ways[] = {
        {"recent list", [&] { program->mnuFileRecentFiles_Click(2); }, asReference},
        {"open dialog, reference",
         [&] {
             dialogs.answerOpen(other);
             program->OpenFileMenu_Click();
         },
         asReference},
        {"open dialog, secondary",
         [&] {
             dialogs.answerOpen(other);
             program->mnuOpenOsc2_Click();
         },
         refusal(960, 1200)},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        dialogs.clear();
        way.open();
        EXPECT_EQ(dialogs.messageTexts(), std::vector<std::string>{way.text});
        EXPECT_EQ(records.OscFile[0].FileName, "ref1200.dat");
        EXPECT_EQ(records.OscFile[1].FileName, "sec1200.dat");
        EXPECT_EQ(records.OscFile[0].AnalogSamples, referenceSamples);
        EXPECT_EQ(records.OscFile[1].AnalogSamples, secondarySamples);
        EXPECT_EQ(records.SampleRate, 1200.0f);
        EXPECT_EQ(records.SamplesPerCycle, 20);
        EXPECT_TRUE(program->session().secondaryFileOpen());
        EXPECT_TRUE(program->mnuCloseOsc2->isEnabled());
        EXPECT_EQ(plot(*program), before);
    }
    expectNoRunTimeError();

    // The secondary closed, the same record opens as the reference.
    program->mnuCloseOsc2_Click();
    dialogs.clear();
    program->mnuFileRecentFiles_Click(2);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(records.OscFile[0].FileName, "other960.dat");
    EXPECT_EQ(records.SampleRate, 960.0f);
    program->close();
}
