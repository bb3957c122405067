// The sample under the pointer on records as the open command leaves them:
// COMTRADE records of every rate, whose time zero follows their rate and
// trigger, and the time zero the user moves afterwards.

#include "quelvor/display/PlotInteraction.h"
#include "quelvor/display/PlotOverlays.h"

#include "common/RecordingSurface.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"

#include "support/OpenCommand.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace quelvor::display;
using quelvor::record::RecordState;

namespace {

struct NoHost : InteractionHost
{
    std::string cursorValueText() const override { return {}; }
    std::string cursorTimeText() const override { return {}; }
    void setCursorValueText(const std::string&) override {}
    void setCursorTimeText(const std::string&) override {}
    void setCursorCaption(const std::string&) override {}
    void setBarTimes(const std::string&, const std::string&) override {}
    void setBarSamples(const std::string&) override {}
    void hideSetupWindows() override {}
    void Hide_Popup_Tip() override {}
    void CommandPlot_Click() override {}
    int analogScrollValue() const override { return 0; }
    int analogScrollMinimum() const override { return 0; }
    int analogScrollMaximum() const override { return 0; }
    void setAnalogScrollValue(int) override {}
    void cmdPlotImpedance_Click() override {}
    void hideBanner() override {}
    void setBusy(bool) override {}
    void setAnalogScrollToMinimum() override {}
    void setAnalogScrollBar(bool, int16_t) override {}
    int digitalScrollValue() const override { return 0; }
    void enablePlotButtons() override {}
    void Show_Plot_Time_Range() override {}
};

struct OpenedRecordPointer : ::testing::Test
{
    testsupport::TempFolder folder;
    testsupport::OpenCommand command{folder.path()};
    RecordState state;

    // The sample a press gives where sample s is drawn (its time on the axis).
    int pressed(int s)
    {
        DisplayState display;
        AnalogSetupChoices setup;
        PlotOptions options;
        common::RecordingSurface analog{640, 400}, digital{640, 200};
        PlotOverlays overlays{state, display, analog, digital};
        NoHost noHost;
        const PlotInteraction interaction{state,    display, setup,           options,
                                          overlays, noHost,  command.dialogs, [] { return 0; }};
        const auto p = interaction.pointerSample(state.SampleTimeAxis[static_cast<size_t>(s)]);
        return p ? p->sample : -1;
    }

    // A record of one cycle's sine per channel, 0.2 s long.
    void open(const std::string& name, int rate, int frequency, const std::string& trigger,
              int slot = 0)
    {
        fixtures::ComtradeRecordSpec written;
        written.frequency = std::to_string(frequency);
        written.rate = std::to_string(rate);
        written.triggerStamp = trigger;
        written.analogs = {{"IA", "A", "0.01", "0"}, {"VA", "V", "0.01", "0"}};
        const int samples = rate / 5;
        for (int n = 1; n <= samples; ++n) {
            const double phase = 2 * 3.14159265358979 * frequency * n / rate;
            written.samples.push_back({n,
                                       {static_cast<int32_t>(1000 * std::sin(phase)),
                                        static_cast<int32_t>(6000 * std::cos(phase))},
                                       {}});
        }
        folder.write(name + ".cfg", fixtures::comtradeConfigText(written));
        folder.write(name + ".dat", fixtures::comtradeDataBytes(written));
        ASSERT_TRUE(command.open(state, folder.file(name + ".cfg"), slot));
    }
};

} // namespace

// A press on the trace where sample s is drawn (its time on the axis) gives
// s, at every rate, before and after the user moves the time zero.
TEST_F(OpenedRecordPointer, PressLandsOnTheSampleDrawnThere)
{
    struct Case
    {
        int rate, frequency;
        const char* trigger; // empty: the relays' 37.5 ms of prefault
        int timeZero;
    };
    const Case cases[] = {
        {960, 60, "", 36},
        {1000, 50, "", 38},
        {1200, 60, "", 45},
        {1600, 50, "", 60},
        {4800, 50, "", 180},
        {4800, 60, "01/02/2024,10:00:00.050000", 241},
        {1000, 50, "01/02/2024,10:00:00.100000", 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + "/s, trigger \"" + c.trigger + "\"");
        open("r" + std::to_string(c.rate), c.rate, c.frequency, c.trigger);
        ASSERT_EQ(state.OscFile[0].TimeZeroSample, c.timeZero);
        EXPECT_EQ(state.DefaultTimeZeroSample, c.timeZero);

        const int cycle = c.rate / c.frequency;
        // The second fault cycle, its start and sample 1.
        for (int s : {c.timeZero + 2 * cycle - 1, c.timeZero + cycle, 1})
            EXPECT_EQ(pressed(s), s);

        // A new fault location moves both records' time zero; the axis stays.
        state.OscFile[0].TimeZeroSample = state.OscFile[1].TimeZeroSample =
            static_cast<int16_t>(c.timeZero + cycle / 2);
        for (int s : {c.timeZero + 2 * cycle - 1, c.timeZero + cycle, 1})
            EXPECT_EQ(pressed(s), s);
    }
}

// A secondary record whose trigger lies elsewhere: the axis is built on its
// time zero, the reference keeps the time zero it was opened with, which the
// default fault location brings back and the export's trigger is measured
// from.
TEST_F(OpenedRecordPointer, SecondaryRecordLeavesTheReferencesTimeZero)
{
    open("ref", 1200, 60, "");
    ASSERT_EQ(state.OscFile[0].TimeZeroSample, 45);
    open("sec", 1200, 60, "01/02/2024,10:00:00.050000", 1);
    ASSERT_EQ(state.OscFile[1].TimeZeroSample, 61);
    EXPECT_EQ(state.DefaultTimeZeroSample, 45);
    EXPECT_EQ(state.OscFile[0].TimeZeroSample, 45);
    for (int s : {1, 61, 100})
        EXPECT_EQ(pressed(s), s);
    state.OscFile[0].TimeZeroSample = state.OscFile[1].TimeZeroSample = 70;
    for (int s : {1, 61, 100})
        EXPECT_EQ(pressed(s), s);
}
