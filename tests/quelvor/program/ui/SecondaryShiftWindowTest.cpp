// Edit > "Shift Osc2 relative to Osc1" on two real records: the menu items
// reach the shift, the plot follows, and the copy of the unshifted samples
// goes with the secondary record.

#include "quelvor/display/PlotComposer.h"
#include "quelvor/display/PlotOverlays.h"
#include "quelvor/program/ui/ControlForm.h"

#include "common/ScriptedDialogService.h"

#include "support/WindowTestFolder.h"

#include "SampleMainWindow.h"

#include <QAction>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using quelvor::display::Bar;
using quelvor::program::ui::ControlForm;

namespace {

// Picks a sample, shifts the secondary record through the menu, and compares its samples, time
// zero and the selection bars before and after. SetUp opens both records, copies the secondary's
// samples while they are still unshifted, and hooks the composer so that each picture drawn raises
// a counter. The test judges the shift and its undoing against that copy, and a redraw by the
// counter.
struct ShiftWindow : ::testing::Test
{
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest form;
    quelvor::record::Matrix<float> unshifted;
    int passes = 0;

    void SetUp() override
    {
        form = testsupport::openSampleMainWindow(window, dialogs, {"Ref.krv", "Other.krv"});
        ASSERT_EQ(form->session().records().OscFile[1].FileName, "Other.KRV");
        unshifted = secondary().AnalogSamples;
        auto& hooks = form->composer().hooks();
        // The capture copies the installed handler before this one replaces it; calling it keeps
        // its work going while the pass is counted.
        hooks.pictureDrawn = [this, drawn = hooks.pictureDrawn](int index) {
            ++passes;
            drawn(index);
        };
    }
    void TearDown() override { form->close(); }

    quelvor::record::OscFileRecord& secondary() { return form->session().records().OscFile[1]; }
};

} // namespace

TEST_F(ShiftWindow, MenuShiftsAndRestoresTheSecondaryWithTheBarsKept)
{
    auto& d = form->session().display();
    ASSERT_EQ(form->session().records().OscFile[0].TimeZeroSample, 40);
    form->Move_Vertical_Line(Bar::Left, 100);
    form->Move_Vertical_Line(Bar::Right, 200);
    d.PickedSample = 50;
    form->mnuShiftOsc2ToSelectedPoint->trigger();
    EXPECT_EQ(secondary().TimeZeroSample, 50);
    // The time zero was at 40 and sample 50 was picked, so the samples move 50 - 40 = 10 places
    // down.
    EXPECT_EQ(secondary().AnalogSamples.at(0, 40), unshifted.at(0, 50));
    // The last place would need a sample ten beyond the record's end, so it holds 0.
    EXPECT_EQ(secondary().AnalogSamples.at(6, form->session().records().SampleCount), 0.0f);
    EXPECT_GT(passes, 0);
    EXPECT_EQ(d.SelectionBar1Sample, 100);
    EXPECT_EQ(d.SelectionBar2Sample, 200);
    EXPECT_TRUE(form->overlays().barOnScreen(Bar::Left, 0));

    form->mnuShiftOsc2Default->trigger();
    EXPECT_EQ(secondary().AnalogSamples, unshifted);
    EXPECT_EQ(secondary().TimeZeroSample, 40);

    // Closed: the copy goes; Default does nothing, not even a replot.
    form->mnuShiftOsc2ToSelectedPoint->trigger();
    form->mnuCloseOsc2->trigger();
    EXPECT_EQ(form->session().records().UnshiftedSecondarySaved, 0);
    // Count from here, so that a redraw during the shift or the close is not taken for one by
    // Default.
    passes = 0;
    form->mnuShiftOsc2Default->trigger();
    EXPECT_EQ(passes, 0);
}
