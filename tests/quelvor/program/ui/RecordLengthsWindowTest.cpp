// Two records of one rate and different lengths in Quelvor32 as it is built.
// One sample count served both records: with a 10-cycle reference opened
// over two 5-cycle records, the plot read the shorter secondary past its end
// (run-time error 9, its trace missing) or, in a relay record's longer
// arrays, drew samples the relay never recorded. Each record is drawn over
// its own samples: the shorter one ends where they end, the longer one fills
// the window, whichever slot each is in and whichever was read last; no box
// appears. Once the secondary is closed, the window is the reference's.

#include "quelvor/program/ui/ControlForm.h"

#include "common/ScriptedDialogService.h"
#include "common/ui/SurfaceWidget.h"

#include "support/WindowTestFolder.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"
#include "tools/fixtures/quelvor/FaultRecordGenerator.h"

#include "SampleMainWindow.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using quelvor::program::ui::ControlForm;

namespace {

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

struct RecordLengths : ::testing::TestWithParam<bool> // relay (KRV720) records, else COMTRADE
{
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};

    // `cycles` cycles at 1200 samples per second of a faulted 60 Hz line;
    // records of other lengths show other faults, so that one trace does
    // not cover the other.
    std::string record(const std::string& base, int cycles)
    {
        const int samples = 20 * cycles;
        if (GetParam()) {
            fixtures::FaultRecordSpec spec;
            spec.sampleCount = samples;
            spec.type = cycles == 10 ? fixtures::FaultType::ABC : fixtures::FaultType::AG;
            return fixtures::writeFaultKrvRecord(spec, window.folder.path(), base + ".krv");
        }
        fixtures::ComtradeRecordSpec spec;
        spec.rate = "1200";
        spec.frequency = "60";
        spec.analogs = {{"IA", "A"}, {"VA", "V"}};
        spec.digitals = {{"TRIP"}};
        for (int n = 1; n <= samples; ++n) {
            const double angle = 2 * std::numbers::pi * n / 20;
            spec.samples.push_back(
                {n,
                 {static_cast<int32_t>(std::lround(90 * cycles * std::sin(angle))),
                  static_cast<int32_t>(std::lround(6000 * std::cos(angle)))},
                 {n > 30 ? 1 : 0}});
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
        settle();
        return program;
    }

    static QImage plot(ControlForm& form)
    {
        return form.PicturePlot[0]->surface().image().convertToFormat(QImage::Format_RGB32);
    }
    // The pixel column of a sample on the plot.
    static int column(ControlForm& form, int sample)
    {
        const auto& axis = form.session().records().SampleTimeAxis;
        return static_cast<int>(std::lround(
            form.PicturePlot[0]->surface().toDeviceX(axis[static_cast<std::size_t>(sample)])));
    }
    // The plot with one record's traces hidden and shown again.
    static QImage without(ControlForm& form, int slot)
    {
        QAction* shown = slot == 0 ? form.mnuDisplayOsc1 : form.mnuDisplayOsc2;
        shown->trigger();
        settle();
        QImage image = plot(form);
        shown->trigger();
        settle();
        return image;
    }
    // Whether two pictures differ in columns from..to.
    static bool differ(const QImage& a, const QImage& b, int from, int to)
    {
        for (int y = 0; y < a.height(); ++y)
            for (int x = std::max(from, 0); x <= std::min(to, a.width() - 1); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return true;
        return false;
    }
};

} // namespace

TEST_P(RecordLengths, TheShorterRecordEndsWithItsSamplesTheLongerFillsTheWindow)
{
    const std::string shortRef = record("ShortRef", 5), shortSec = record("ShortSec", 5);
    const std::string longRecord = record("Long", 10);
    struct Order
    {
        const char* name;
        std::vector<std::string> arguments;
        std::function<void(ControlForm&)> then;
        int shortSlot;
        int referenceSamples; // what the window shows once the secondary is closed
    };
    const Order orders[] = {
        {"10-cycle reference opened over two 5-cycle records",
         {shortRef, shortSec},
         [&](ControlForm& form) {
             dialogs.answerOpen(longRecord);
             form.OpenFileMenu_Click();
         },
         1,
         200},
        {"10-cycle secondary beside a 5-cycle reference",
         {shortRef},
         [&](ControlForm& form) {
             dialogs.answerOpen(longRecord);
             form.mnuOpenOsc2_Click();
         },
         0,
         100},
        // Read last, the shorter record set the window's end: the
        // reference's second half could not be reached.
        {"5-cycle secondary beside a 10-cycle reference",
         {longRecord},
         [&](ControlForm& form) {
             dialogs.answerOpen(shortSec);
             form.mnuOpenOsc2_Click();
         },
         1,
         200},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        dialogs.clear();
        auto program = start(order.arguments);
        order.then(*program);
        settle();
        EXPECT_TRUE(dialogs.messageTexts().empty()) << dialogs.messageTexts().front();
        const auto& records = program->session().records();
        ASSERT_TRUE(program->session().secondaryFileOpen());
        ASSERT_EQ(records.SampleCount, 200);
        ASSERT_EQ(program->session().display().PlotEndSample, 200);
        const QImage both = plot(*program);
        const int end = column(*program, 100), last = column(*program, 200);
        // Right of the shorter record's last sample, the picture is the
        // longer record's alone; left of it, the shorter one is drawn.
        const QImage longOnly = without(*program, order.shortSlot);
        EXPECT_FALSE(differ(both, longOnly, end + 2, last + 10)) << "drawn past its end";
        EXPECT_TRUE(differ(both, longOnly, column(*program, 2), end - 2)) << "not drawn";
        // The longer one reaches the window's end.
        const QImage shortOnly = without(*program, 1 - order.shortSlot);
        EXPECT_TRUE(differ(both, shortOnly, column(*program, 190), last - 2)) << "cut short";

        // The cursor over the part where only the longer record has
        // samples, and the secondary shifted there and back.
        auto& display = program->session().display();
        display.CursorSample = 150;
        display.CursorTrace = 0;
        program->interaction().Show_Cursor_Values();
        display.PickedSample = 150;
        program->mnuShiftOsc2ToSelectedPoint_Click();
        settle();
        display.PickedSample = 20;
        program->mnuShiftOsc2ToSelectedPoint_Click();
        settle();
        program->mnuShiftOsc2Default_Click();
        settle();
        EXPECT_TRUE(dialogs.messageTexts().empty()) << dialogs.messageTexts().front();

        // The secondary closed: the window is the reference's own length,
        // and no bar stands past its end.
        program->Move_Vertical_Line(quelvor::display::Bar::Left, 150);
        program->Move_Vertical_Line(quelvor::display::Bar::Right, 180);
        program->mnuCloseOsc2_Click();
        settle();
        EXPECT_EQ(records.SampleCount, order.referenceSamples);
        EXPECT_EQ(display.PlotEndSample, order.referenceSamples);
        EXPECT_LE(display.SelectionBar1Sample, order.referenceSamples);
        EXPECT_LE(display.SelectionBar2Sample, order.referenceSamples);
        EXPECT_TRUE(dialogs.messageTexts().empty()) << dialogs.messageTexts().front();
        program->close();
    }
}

INSTANTIATE_TEST_SUITE_P(Records, RecordLengths, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Krv720" : "Comtrade";
                         });
