// The impedance plane's pieces: the fault-type list, the boxes' numbers, the
// plot's scale and clipping, the path of generated faults against the
// fault computation itself, the drawn path with its marks, the reference
// circle's figures and the printed page.

#include "quelvor/analysis/ImpedancePlane.h"

#include "quelvor/analysis/FaultComputation.h"
#include "quelvor/record/KrvRecordReader.h"

#include "common/FileIo.h"
#include "common/RecordingSurface.h"
#include "common/ScriptedDialogService.h"
#include "tools/fixtures/quelvor/FaultRecordGenerator.h"

#include "support/RecordReads.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

using namespace quelvor::analysis;
using quelvor::record::RecordState;

namespace {

// A separator goes in only once some text has been gathered, so the list comes out as one string
// with no leading comma. A single comparison then checks the names and their order together.
std::string joined(const std::array<std::string, 11>& list)
{
    std::string s;
    for (const auto& name : list)
        s += (s.empty() ? "" : ", ") + name;
    return s;
}

// A fault that lasts the whole record, recorded at the local end.
RecordState generatedFault(fixtures::FaultType type, double place,
                           fixtures::FaultRecordFacts* facts = nullptr)
{
    testsupport::TempFolder folder;
    fixtures::FaultRecordSpec spec;
    spec.type = type;
    spec.distance = place;
    spec.lineZ1PerUnit = {0.02, 0.1};
    spec.remoteLagDeg = 10;
    spec.faultCycles = 20;
    // The facts are taken once every field of the spec is set, so they describe the same fault
    // that is written to the file below. Changing the spec after this point would leave the two
    // apart.
    if (facts)
        *facts = fixtures::faultRecordFacts(spec);
    const std::string path = fixtures::writeFaultKrvRecord(spec, folder.path(), "f.krv");
    const std::vector<uint8_t> bytes = common::readFileBytes(path);
    RecordState records;
    const auto read =
        testsupport::readRecordInto(records, 0, path, [&](quelvor::record::RecordRead t) {
            return quelvor::record::readKrvRecord(bytes, std::move(t), {});
        });
    // This has to be an EXPECT: GoogleTest's ASSERT macros return without a value, which a
    // function returning a RecordState cannot do. A refused read therefore marks the test failed,
    // but the caller still goes on with the record it gets.
    EXPECT_FALSE(read.refused);
    return records;
}

// Base options for the path tests, with relay phasors off. Callers change single fields
// afterwards: one test switches the relay phasors on, another adds optDualData while optOsc1Data
// stays set.
FaultOptions samplesOfFile1(bool prefault = true)
{
    FaultOptions o;
    o.optOsc1Data = true;
    o.cbxUseRelayPhasors = 0;
    o.CheckPFL = prefault ? 1 : 0;
    return o;
}

} // namespace

TEST(ImpedancePlane, FaultTypeListAndTheRelaysEntry)
{
    EXPECT_EQ(joined(impedanceFaultTypeList("ABC")),
              "AG, BG, CG, AB, BC, CA, ABG, BCG, CAG, ABC, Auto");
    // Under ACB rotation the entries change places, so an index has no meaning without the
    // rotation: index 3 is AB in the first list and CA in this one. The first entry, ABC and Auto
    // keep their places.
    EXPECT_EQ(joined(impedanceFaultTypeList("ACB")),
              "AG, CG, BG, CA, BC, AB, CAG, BCG, ABG, ABC, Auto");
    // Codes 1, 4 and 9 give the entry one below them, since the list counts from zero. Code 10
    // does not follow that rule: it gives 10, which is Auto, and not 9, which is ABC. Zero,
    // negative codes and codes past 10 give Auto too.
    const std::pair<int32_t, int16_t> codes[] = {{0, 10},  {1, 0},   {4, 3},   {9, 8},
                                                 {10, 10}, {11, 10}, {16, 10}, {-3, 10}};
    for (const auto& [code, entry] : codes)
        EXPECT_EQ(relaysImpedanceTypeIndex(code), entry) << code;
}

TEST(ImpedancePlane, BoxesScaleAndClipping)
{
    // The whole text must be a number, so a trailing unit is refused, and it must be above zero.
    // 1e40 is a valid number but exceeds the largest float, about 3.4e38.
    for (const char* refused : {"", "abc", "0", "-2.5", "1e40", "3 ohms", "nan"})
        EXPECT_FALSE(impedanceBoxNumber(refused)) << refused;
    EXPECT_EQ(impedanceBoxNumber("25.5"), 25.5f);
    // The screen's half-width: rounded, a half to even; 0 and past 16 bits refused.
    const std::pair<float, std::optional<int16_t>> halves[] = {
        {25.5f, 26}, {30, 30}, {2.5f, 2}, {0.6f, 1}, {0.4f, std::nullopt}, {40000, std::nullopt}};
    for (const auto& [max, half] : halves)
        EXPECT_EQ(impedanceHalfWidth(max), half) << max;
    // The count is the whole number of spacings that fit: 25.5 / 2.5 = 10.2 gives 10, and 30 / 2.5
    // gives 12 with the last circle on the edge. A spacing of 1e-6 would ask for some thirty
    // million circles and is capped; a spacing of 0 gives none.
    EXPECT_EQ(gridCircleCount(25.5f, 2.5f), 10);
    EXPECT_EQ(gridCircleCount(30, 2.5f), 12);
    EXPECT_EQ(gridCircleCount(30, 1e-6f), kMaxGridCircles);
    EXPECT_EQ(gridCircleCount(30, 0), 0);
    EXPECT_EQ(clipToPlot(-120, 30), -30);
    EXPECT_EQ(clipToPlot(12.25, 30), 12.25);
    EXPECT_EQ(clipToPlot(31, 30), 30);
}

TEST(ImpedancePlane, PathOfGeneratedFaultsEndsAtTheLoopImpedance)
{
    common::ScriptedDialogService dialogs{"Quelvor32"};
    // One type from each family: phase to ground, phase to phase, two phases to ground, and
    // three-phase.
    for (const auto type : {fixtures::FaultType::AG, fixtures::FaultType::BC,
                            fixtures::FaultType::CAG, fixtures::FaultType::ABC}) {
        for (const bool relayPhasors : {false, true}) {
            SCOPED_TRACE(std::string(fixtures::faultTypeName(type)) +
                         (relayPhasors ? " relay phasors" : " samples"));
            fixtures::FaultRecordFacts facts;
            RecordState records = generatedFault(type, 0.6, &facts);
            FaultOptions o = samplesOfFile1();
            o.cbxUseRelayPhasors = relayPhasors ? 1 : 0;
            FaultAnalysisState state;
            state.ImpedanceMode = 1;
            state.ImpedanceFaultTypeIndex = kAutomaticFaultType;
            // The phasor window is one cycle long, so the path starts at the first sample that has
            // a full cycle behind it. Both ends count, hence last - first + 1 points.
            const int first = records.SamplesPerCycle, last = records.SampleCount - 1;
            const auto path = computeImpedancePath(records, first, last, o, state, dialogs);
            // An ASSERT, because back() on an empty path below would be undefined.
            ASSERT_EQ(path.size(), static_cast<std::size_t>(last - first + 1));
            const std::complex<double> z = facts.distance * facts.z1PerUnit;
            // The tolerance on both axes is 2 % of the length of z, not of the component itself,
            // so a small R is held less tightly in proportion than X.
            EXPECT_NEAR(path.back().R, z.real(), 0.02 * std::abs(z));
            EXPECT_NEAR(path.back().X, z.imag(), 0.02 * std::abs(z));
            // The state as the last sample's own computation leaves it.
            EXPECT_EQ(state.ImpedanceR, path.back().R);
            EXPECT_EQ(state.FaultTypeName, fixtures::faultTypeName(type));
        }
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(ImpedancePlane, PathIsTheFaultComputationSampleBySample)
{
    common::ScriptedDialogService dialogs{"Quelvor32"};
    RecordState records = generatedFault(fixtures::FaultType::BCG, 0.3);
    // The fixed types include loops that do not match the BCG fault in the record. The path must
    // agree with the single computation for those as well, not just for the loop that is faulted.
    for (int16_t type = 0; type <= kAutomaticFaultType; ++type) {
        for (const bool prefault : {true, false}) {
            SCOPED_TRACE(std::to_string(type) + (prefault ? " prefault" : ""));
            const FaultOptions o = samplesOfFile1(prefault);
            FaultAnalysisState state;
            state.ImpedanceMode = 1;
            state.ImpedanceFaultTypeIndex = type;
            // From below a cycle (raised to one) to the record's last sample.
            const int first = 5, last = records.SampleCount;
            const auto path = computeImpedancePath(records, first, last, o, state, dialogs);
            for (int s = first; s <= last; ++s) {
                // A fresh state for each sample, while the path carries one state through the
                // whole stretch. A path value that depended on what the sample before it left
                // behind would show up here as a difference.
                FaultAnalysisState one;
                one.ImpedanceMode = 1;
                one.ImpedanceFaultTypeIndex = type;
                Compute_Fault_Info(records, s, o, one, dialogs);
                const ImpedancePoint& p = path[static_cast<std::size_t>(s - first)];
                // The computation's polar forms turn a phasor by the decimal
                // pi's 5e-8 rad; the path keeps the rectangular sums.
                const double tolerance = 1e-6 * (1 + std::hypot(one.ImpedanceR, one.ImpedanceX));
                // The allowance grows with the impedance but never falls below 1e-6, so points
                // near the origin can still be compared: at a magnitude of 9 ohms it is 1e-5.
                ASSERT_NEAR(p.R, one.ImpedanceR, tolerance) << "sample " << s;
                ASSERT_NEAR(p.X, one.ImpedanceX, tolerance) << "sample " << s;
            }
        }
    }
    // "Both Files" leaves R and X as they were: one point throughout.
    FaultOptions dual = samplesOfFile1();
    dual.optDualData = true;
    FaultAnalysisState state;
    state.ImpedanceMode = 1;
    // 3 and 4 are planted here so that a computation writing to R or X would be noticed. Samples
    // 20 to 60, both included, make the 41 points expected.
    state.ImpedanceR = 3;
    state.ImpedanceX = 4;
    const auto path = computeImpedancePath(records, 20, 60, dual, state, dialogs);
    ASSERT_EQ(path.size(), 41u);
    EXPECT_TRUE(std::all_of(path.begin(), path.end(), [](const ImpedancePoint& p) {
        return p == ImpedancePoint{3, 4};
    }));
    // A stretch whose end lies before its start computes its first point only.
    EXPECT_EQ(computeImpedancePath(records, 60, 20, samplesOfFile1(), state, dialogs).size(), 1u);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(ImpedancePlane, DrawnPathColoursMarksAndPixels)
{
    common::RecordingSurface s(400, 400);
    drawImpedanceFrame(s, 30, 2.5f, 12);
    EXPECT_EQ(s.count(common::PrimitiveKind::Arc), 12u);
    EXPECT_EQ(s.scaleLeft(), -30);
    // The negative height makes user y grow upwards, so a positive X lies above the R axis.
    EXPECT_EQ(s.scaleHeight(), -60);
    // The frame's primitives are dropped so that the counts and indexes below concern the path
    // alone.
    s.clearRecording();
    // Samples 10 to 19; bars at 12 and 15; one point far off to the left.
    std::vector<ImpedancePoint> path;
    for (int i = 0; i < 10; ++i)
        path.push_back({2.0 * i, 1.0 * i});
    // Index 4 is sample 14, as the path starts at sample 10. In the same way the bars at 12 and 15
    // fall on indexes 2 and 5, the points (4, 2) and (10, 5).
    path[4] = {-120, 5};
    PathStyle style;
    style.firstSample = 10;
    style.bar1 = 12;
    style.bar2 = 15;
    const DrawnPath drawn = drawImpedancePath(s, path, style);
    ASSERT_TRUE(drawn.bar1 && drawn.bar2);
    EXPECT_EQ(*drawn.bar1, (ImpedancePoint{4, 2}));
    EXPECT_EQ(*drawn.bar2, (ImpedancePoint{10, 5}));
    // Ten points give nine path lines, and two marks of two lines each bring the total to 13.
    const auto lines = s.primitivesOf(common::PrimitiveKind::Line);
    const common::Color blue(0, 0, 255);
    // Lines of samples 13 to 15 and the four mark lines blue, the rest black;
    // sample 14's point clipped at -30.
    ASSERT_EQ(lines.size(), 13u);
    const auto blueLines = std::count_if(lines.begin(), lines.end(),
                                         [&](const auto& l) { return l.pen.color == blue; });
    EXPECT_EQ(blueLines, 7);
    // Lines are recorded in drawing order, and a mark follows the line that reaches its bar:
    // samples 11 and 12, the plus, samples 13 to 15, the cross, then the rest. Index 5 is thus
    // sample 14's line, which starts at its own point and runs back to the one before.
    EXPECT_EQ(lines[5].user.from, (common::PointF{-30, 5}));
    // The plus at the first bar's point, the cross at the second's.
    EXPECT_NEAR(lines[2].user.from.x, 4 - 0.9, 1e-9);
    EXPECT_NEAR(lines[2].user.from.y, 2, 1e-9);
    // The arm of 0.9 ohm is 6 pixels here, with 60 ohms across 400 pixels. The cross starts at its
    // upper left, where the plus starts level with its point.
    EXPECT_NEAR(lines[7].user.from.x, 10 - 0.9, 1e-9);
    EXPECT_NEAR(lines[7].user.from.y, 5 + 0.9, 1e-9);
    // A thousand points in one pixel draw one line.
    s.clearRecording();
    std::vector<ImpedancePoint> still(1000, ImpedancePoint{1, 1});
    // Sample 0 lies before the path's first sample, 10, so neither bar adds mark lines to the
    // count.
    style.bar1 = style.bar2 = 0;
    EXPECT_EQ(drawImpedancePath(s, still, style).lines, 1u);
}

TEST(ImpedancePlane, ReferenceCirclePoints)
{
    struct Case
    {
        double R, X;
        std::string magnitude, angle;
    };
    // Angles run from 0 up to 360 degrees, so (0, -4) reads 270.0 and not -90.0, and the origin is
    // given angle 0. Magnitudes show up to two decimals but keep at least one: the root of 125 is
    // 11.18, while 3 is 3.0.
    const Case cases[] = {{10, 5, "11.18", "26.6"},    {-3, 0, "3.0", "180.0"},
                          {0, -4, "4.0", "270.0"},     {0, 0, "0.0", "0.0"},
                          {0.00005, 2, "2.0", "90.0"}, {2.5, 0, "2.5", "0.0"}};
    for (const Case& k : cases) {
        const PolarValue v = RectToPolar(k.R, k.X);
        EXPECT_EQ(circleMagnitudeText(v.Magnitude), k.magnitude) << k.R << ", " << k.X;
        EXPECT_EQ(circleAngleText(v.Angle), k.angle) << k.R << ", " << k.X;
    }
    const ImpedancePoint typed = PolarToRect(20, 30 * 3.1415927 / 180);
    EXPECT_NEAR(typed.R, 17.32, 0.005);
    EXPECT_NEAR(typed.X, 10.0, 1e-5);
    ReferenceCircle c{{0, 0}, {10, 0}, true, true};
    // The two points are the ends of a diameter, so the centre is their midpoint and the radius
    // half their distance.
    EXPECT_EQ(c.centre(), (ImpedancePoint{5, 0}));
    EXPECT_EQ(c.radius(), 5);
    // Within 1 % of the scale width, edges included.
    EXPECT_TRUE(IsNearCirclePoint({10.6, 4.4}, {10, 5}, 60));
    // The reach is 0.6 for a width of 60, taken on R and X separately: (10.6, 4.4) counts although
    // it is about 0.85 away in a straight line, while 0.61 on one axis is enough to miss.
    EXPECT_FALSE(IsNearCirclePoint({10.61, 5}, {10, 5}, 60));
    // The circle only with both points; each placed point its marker.
    common::RecordingSurface s(400, 400);
    s.setScale(-30, 30, 60, -60);
    drawReferenceCircle(s, c);
    const auto arcs = s.primitivesOf(common::PrimitiveKind::Arc);
    ASSERT_EQ(arcs.size(), 3u);
    EXPECT_EQ(arcs[0].pen.color, kCircleBlue);
    EXPECT_EQ(arcs[0].circle.radius, 5);
    // The marker's radius equals the reach tested above, 1 % of the scale width.
    EXPECT_NEAR(arcs[1].circle.radius, 0.6, 1e-6);
    s.clearRecording();
    c.CirclePoint2Set = false; // a typed point 1 alone draws no circle through the origin
    drawReferenceCircle(s, c);
    ASSERT_EQ(s.count(common::PrimitiveKind::Arc), 1u);
    EXPECT_EQ(s.primitives()[0].pen.color, kPoint1Purple);
}

TEST(ImpedancePlane, PrintedPage)
{
    RecordState records = generatedFault(fixtures::FaultType::AG, 0.5);
    records.OscFile[0].TriggerTimeText = "01/02/2026 10:11:12.345";
    // A page of 8.5 by 8.5 inches.
    common::RecordingSurface page(816, 816);
    ImpedancePrint p;
    p.notesTitle = "Feeder 4";
    p.txtMax = "30";
    p.txtGridSpacing = "2.5";
    p.faultType = "AG";
    // Twenty equal points share one pixel, so the path adds a single line to the count further
    // down.
    std::vector<ImpedancePoint> path(20, ImpedancePoint{3, 4});
    printImpedancePage(page, records, 0, p, path);
    // The page's scale reaches 39 each way, 1.3 times the plot's 30, which leaves room around the
    // plot. The axis letters fall in that margin, X at 31.5 and R at 30.6.
    EXPECT_NEAR(page.scaleLeft(), -39, 1e-4);
    EXPECT_NEAR(page.scaleWidth(), 78, 1e-4);
    std::vector<std::string> texts;
    common::PointF xAt, rAt;
    for (const auto& t : page.primitivesOf(common::PrimitiveKind::Text)) {
        texts.push_back(t.text);
        if (t.text == "X")
            xAt = t.user.from;
        if (t.text == "R")
            rAt = t.user.from;
    }
    EXPECT_NEAR(xAt.y, 31.5, 1e-4);
    EXPECT_NEAR(xAt.x, 0, 1e-9);
    EXPECT_NEAR(rAt.x, 30.6, 1e-4);
    const std::vector<std::string> expected{"Feeder 4",
                                            "File: f.KRV",
                                            "01/02/2026 10:11:12.345",
                                            records.OscFile[0].StationName,
                                            records.OscFile[0].BayName,
                                            records.OscFile[0].LineName,
                                            "X",
                                            "R",
                                            "Max. Impedance magnitude = 30 ohms",
                                            "Grid Lines spaced at increments of 2.5 ohms.",
                                            "Fault Type = AG"};
    EXPECT_EQ(texts, expected);
    // Twelve grid circles of 360 chords, the axes and the frame, the path.
    const auto lines = page.primitivesOf(common::PrimitiveKind::Line);
    EXPECT_EQ(lines.size(), 12u * 360 + 2 + 1);
    EXPECT_EQ(page.count(common::PrimitiveKind::Box), 1u);

    // The second bar's stored figures and the circle's points.
    page.clearRecording();
    p.bar2 = 25;
    // These figures differ from the path's (3, 4), so the printed lines show that the stored
    // values are used and not a point of the path.
    p.storedBar2 = ImpedancePoint{-30, 12.5};
    p.circle = ReferenceCircle{{10, 5}, {0, -4}, true, true};
    printImpedancePage(page, records, 0, p, path);
    texts.clear();
    for (const auto& t : page.primitivesOf(common::PrimitiveKind::Text))
        texts.push_back(t.text);
    const std::vector<std::string> tail{"R = -30.0000 at sample 25", "X = 12.5000 at sample 25",
                                        "Z @ Circle Point 1 = 11.18 < 26.6",
                                        "Z @ Circle Point 2 = 4.0 < 270.0"};
    EXPECT_EQ(std::vector<std::string>(texts.end() - 4, texts.end()), tail);
    // The circle and its two point markers are drawn as 360 chords each, like the grid circles,
    // which raises the twelve to fifteen.
    EXPECT_EQ(page.primitivesOf(common::PrimitiveKind::Line).size(), 15u * 360 + 2 + 1);
}
