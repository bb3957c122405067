// A long record's time scale on the screen image: marks with blank columns
// between them, not the solid band that a tick per sample gave.
#include "quelvor/display/PlotGeometry.h"
#include "quelvor/display/TimeScales.h"

#include "common/ui/ImageSurface.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace quelvor::display;
using common::ui::ImageSurface;

namespace {

// A record of 20 samples per cycle at 60 Hz, time zero at sample 40.
quelvor::record::RecordState cyclesOf20(int samples)
{
    quelvor::record::RecordState record;
    record.SampleCount = samples;
    record.SamplesPerCycle = 20;
    record.OscFile[0].TimeZeroSample = 40;
    record.SampleTimeAxis.resize(static_cast<std::size_t>(samples) + 1);
    for (int s = 0; s <= samples; ++s)
        record.SampleTimeAxis[static_cast<std::size_t>(s)] = static_cast<float>((s - 40) / 1.2);
    return record;
}

} // namespace

TEST(TimeScalePixels, LongRecordLeavesBlankColumnsBetweenMarks)
{
    // 550 cycles.
    constexpr int kSamples = 11040;
    const quelvor::record::RecordState record = cyclesOf20(kSamples);
    DisplayState display;
    display.PlotRange = {1, kSamples, 1};
    for (const bool ms : {false, true}) {
        SCOPED_TRACE(ms ? "milliseconds" : "cycles");
        ImageSurface s(900, 40);
        s.cls();
        // As the plot pass scales the time-scale picture.
        const HorizontalWindow window =
            plotHorizontalWindow(record.SampleTimeAxis[1], record.SampleTimeAxis[kSamples]);
        s.setScale(window.xLeft, 0, window.xWidth * 0.58 / 0.8, 400);
        display.LabelLeft = static_cast<float>(window.xLeft);
        if (ms)
            Draw_Time_Scale_Ms(s, record, display);
        else
            Draw_Time_Scale(s, record, display);
        const QImage image = s.image().copy();
        const int from = static_cast<int>(s.toDeviceX(record.SampleTimeAxis[1])) + 1;
        const int to = static_cast<int>(s.toDeviceX(record.SampleTimeAxis[kSamples]));
        // Rows clear of the rules and the labels: the sample ticks' and the
        // marks'.
        for (const double y : {50.0, ms ? 150.0 : 350.0}) {
            const int row = static_cast<int>(s.toDeviceY(y));
            int dark = 0;
            for (int x = from; x <= to; ++x) {
                const bool here = qGray(image.pixel(x, row)) < 128;
                dark += here ? 1 : 0;
                if (here) {
                    ASSERT_GT(qGray(image.pixel(x - 1, row)), 127)
                        << "neighbouring dark columns at " << x << ", row " << row;
                }
            }
            if (y > 100) {
                EXPECT_GT(dark, 20) << "the marks carry the scale";
            }
        }
    }
}

// The lower rule stays on the image however low the picture: a time scale
// under 21 pixels high (a small screen or window size) put it one row past
// the last, at the screen's ratio 1 and 2 alike.
TEST(TimeScalePixels, LowerRuleOnTheImageAtEveryHeight)
{
    constexpr int kSamples = 200;
    const quelvor::record::RecordState record = cyclesOf20(kSamples);
    DisplayState display;
    display.PlotRange = {1, kSamples, 1};
    for (const double ratio : {1.0, 2.0})
        for (int height = 8; height <= 40; ++height) {
            SCOPED_TRACE("height " + std::to_string(height) + " ratio " + std::to_string(ratio));
            ImageSurface s(600, height, 96, ratio);
            s.cls();
            const HorizontalWindow window =
                plotHorizontalWindow(record.SampleTimeAxis[1], record.SampleTimeAxis[kSamples]);
            s.setScale(window.xLeft, 0, window.xWidth, 400);
            display.LabelLeft = static_cast<float>(window.xLeft);
            Draw_Time_Scale(s, record, display);
            const QImage image = s.image().copy();
            const int from =
                static_cast<int>(std::ceil(s.toDeviceX(record.SampleTimeAxis[1]) * ratio));
            const int to = static_cast<int>(s.toDeviceX(record.SampleTimeAxis[kSamples]) * ratio);
            // The lower half's rows: only a rule is dark across the range.
            int best = 0;
            for (int y = image.height() / 2; y < image.height(); ++y) {
                int dark = 0;
                for (int x = from; x < to; ++x)
                    dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
                best = std::max(best, dark);
            }
            EXPECT_GE(best, (to - from) * 9 / 10);
        }
}
