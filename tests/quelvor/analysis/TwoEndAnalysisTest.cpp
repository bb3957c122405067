// The two ends of one fault as two recorders keep them (other channel names
// and counts, digital channels and units), opened through the open command
// beside each other in both orders: the vector window's targets and phasors
// and the harmonic analysis of each record are what they are with it open
// alone, its names and digital channels those its file gives, its figures
// the fault model's in its own units.

#include "quelvor/analysis/FaultComputation.h"
#include "quelvor/analysis/HarmonicAnalysis.h"
#include "quelvor/analysis/ImpedancePlane.h"
#include "quelvor/analysis/VectorPhasors.h"

#include "common/RecordingSurface.h"
#include "common/ScriptedDialogService.h"

#include "support/OpenCommand.h"
#include "support/PlainNumber.h"
#include "support/TempFolder.h"
#include "support/TwoEndRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace quelvor::analysis;
using quelvor::record::RecordState;
using testsupport::EndRecord;

namespace {

struct TwoEnds : ::testing::Test
{
    testsupport::TempFolder folder;
    testsupport::OpenCommand command{folder.path()};
    const EndRecord local = testsupport::writeEndRecord(folder.path(), true);
    const EndRecord remote = testsupport::writeEndRecord(folder.path(), false);

    // The records opened into slots 0 and 1 in turn; every channel plotted
    // in channel order.
    std::unique_ptr<RecordState> opened(const std::vector<const EndRecord*>& ends)
    {
        auto state = std::make_unique<RecordState>();
        for (size_t slot = 0; slot < ends.size(); ++slot)
            EXPECT_TRUE(command.open(*state, ends[slot]->path, static_cast<int>(slot)))
                << ends[slot]->path;
        state->AnalogPlotList.clear();
        for (int16_t c = 0; c < 21; ++c)
            state->AnalogPlotList.push_back(c);
        return state;
    }

    struct Orders
    {
        const char* name;
        const EndRecord* reference;
        const EndRecord* secondary;
    };
    std::vector<Orders> orders() const
    {
        return {{"local, then remote", &local, &remote}, {"remote, then local", &remote, &local}};
    }
};

HarmonicAnalysis harmonics(const RecordState& r, HarmonicFile file, int channel)
{
    common::ScriptedDialogService dialogs{"Quelvor32"};
    HarmonicChoices c;
    c.file = file;
    c.listIndex = channel + 1; // every channel plotted, in order
    HarmonicBars bars{70, 0};  // a cycle of the steady fault
    HarmonicAnalysis a;
    EXPECT_EQ(computeHarmonics(r, bars, c, a, dialogs), HarmonicOutcome::Computed)
        << (dialogs.messageTexts().empty() ? std::string() : dialogs.messageTexts().front());
    return a;
}

// "m  unit" of a harmonic line's value part.
struct Value
{
    double magnitude;
    std::string unit;
};
std::vector<Value> valuesOf(const std::string& line)
{
    std::vector<Value> values;
    std::string rest = line.substr(line.find(" = ") + 3);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string part = rest.substr(0, comma);
        const size_t gap = part.find("  ");
        values.push_back({testsupport::plainNumber(part.substr(0, gap)), part.substr(gap + 2)});
        rest = comma == std::string::npos ? "" : rest.substr(rest.find_first_not_of(", ", comma));
    }
    return values;
}

std::string drawnTitle(const HarmonicAnalysis& a, HarmonicFile file, const RecordState& r)
{
    common::RecordingSurface s(600, 300);
    HarmonicChoices c;
    c.file = file;
    drawHarmonicResults(s, a, c, true, r);
    for (const auto& p : s.primitivesOf(common::PrimitiveKind::Text))
        if (p.text.rfind("Harmonics of ", 0) == 0)
            return p.text;
    return {};
}

} // namespace

// The targets the vector window lists at a window's first sample are the
// analysed record's own digital channels set there, not those of the record
// read last; its phasors are the model's in its own units.
TEST_F(TwoEnds, EachRecordsTargetsAndPhasorsAreItsOwn)
{
    constexpr int kStart = 70; // a cycle of the steady fault
    for (const auto& order : orders()) {
        SCOPED_TRACE(order.name);
        const auto both = opened({order.reference, order.secondary});
        for (int slot = 0; slot < 2; ++slot) {
            const EndRecord& end = *(slot == 0 ? order.reference : order.secondary);
            SCOPED_TRACE(end.path);
            const auto alone = opened({&end});
            EXPECT_EQ(vectorTargets(*both, slot, kStart), end.setAt(kStart));
            EXPECT_EQ(vectorTargets(*both, slot, kStart), vectorTargets(*alone, 0, kStart));
            for (int channel : {0, 1, 2, 6, 7, 8}) {
                const VectorPhasor p = Compute_Vector_Phasor(*both, slot, channel, kStart, 20);
                const double model = end.faultRms[static_cast<size_t>(channel)];
                EXPECT_NEAR(p.Magnitude, model, 0.011 + model * 2e-3) << channel;
                EXPECT_EQ(p.Magnitude,
                          Compute_Vector_Phasor(*alone, 0, channel, kStart, 20).Magnitude);
            }
        }
    }
}

// One record's harmonics, as the reference or the secondary, beside the
// other in either order: the caption, lines and bar graph's title name its
// own channel in its own unit, as with it open alone, and the fundamental
// is the model's.
TEST_F(TwoEnds, OneRecordsHarmonicsNameItsChannelInItsOwnUnit)
{
    for (const auto& order : orders()) {
        SCOPED_TRACE(order.name);
        const auto both = opened({order.reference, order.secondary});
        for (int slot = 0; slot < 2; ++slot) {
            const EndRecord& end = *(slot == 0 ? order.reference : order.secondary);
            const HarmonicFile file = slot == 0 ? HarmonicFile::Primary : HarmonicFile::Secondary;
            const auto alone = opened({&end});
            for (int channel : {0, 6}) {
                SCOPED_TRACE(end.names[static_cast<size_t>(channel)]);
                const HarmonicAnalysis a = harmonics(*both, file, channel);
                const HarmonicAnalysis own = harmonics(*alone, HarmonicFile::Primary, channel);
                EXPECT_EQ(a.caption, own.caption);
                EXPECT_EQ(a.ResultLines, own.ResultLines);
                EXPECT_EQ(drawnTitle(a, file, *both),
                          drawnTitle(own, HarmonicFile::Primary, *alone));

                const std::string& name = end.names[static_cast<size_t>(channel)];
                EXPECT_EQ(a.ResultLines[1],
                          "Magnitude for Frequency Component of " + name + " at:");
                EXPECT_EQ(drawnTitle(a, file, *both), "Harmonics of " + name);
                const std::vector<Value> v = valuesOf(a.ResultLines[3]);
                ASSERT_EQ(v.size(), 1u) << a.ResultLines[3];
                // The stored unit: kA and kV at the local end, A and V at
                // the remote one.
                const bool atLocal = &end == &local;
                EXPECT_EQ(v[0].unit, channel < 6 ? (atLocal ? "kA" : "A") : (atLocal ? "kV" : "V"));
                const double model = end.faultRms[static_cast<size_t>(channel)];
                EXPECT_NEAR(v[0].magnitude, model, model * 2e-3);
            }
        }
    }
}

// Both records side by side: each value in its own record's unit, the
// generator's, as the record alone shows it; the bars stand on the plot's
// one scale (kA and kV, the local end's), so that their heights compare. A
// channel only one record carries is named, and the other record says it
// holds none in place of a figure.
TEST_F(TwoEnds, BothRecordsHarmonicsStandEachInItsOwnUnit)
{
    for (const auto& order : orders()) {
        SCOPED_TRACE(order.name);
        const auto both = opened({order.reference, order.secondary});
        for (int channel : {0, 1, 6}) {
            const HarmonicAnalysis a = harmonics(*both, HarmonicFile::Both, channel);
            const std::vector<Value> v = valuesOf(a.ResultLines[3]);
            ASSERT_EQ(v.size(), 2u) << a.ResultLines[3];
            for (int slot = 0; slot < 2; ++slot) {
                const EndRecord& end = *(slot == 0 ? order.reference : order.secondary);
                const bool atLocal = &end == &local;
                const Value& value = v[static_cast<size_t>(slot)];
                EXPECT_EQ(value.unit, channel < 6 ? (atLocal ? "kA" : "A") : (atLocal ? "kV" : "V"))
                    << a.ResultLines[3];
                const double model = end.faultRms[static_cast<size_t>(channel)];
                EXPECT_NEAR(value.magnitude, model, 0.5e-5 + model * 2e-3) << a.ResultLines[3];
                const std::vector<Value> alone = valuesOf(
                    harmonics(*opened({&end}), HarmonicFile::Primary, channel).ResultLines[3]);
                EXPECT_EQ(value.magnitude, alone[0].magnitude) << a.ResultLines[3];
                const double onPlot = atLocal ? model : model / 1000;
                EXPECT_NEAR(harmonicBarHeight(a, slot, 0), onPlot, onPlot * 2e-3);
            }
            // Each record's own name where the two name the channel otherwise.
            const std::string first = order.reference->names[static_cast<size_t>(channel)];
            const std::string second = order.secondary->names[static_cast<size_t>(channel)];
            const std::string name = first + " / " + second;
            EXPECT_EQ(a.ResultLines[1], "Magnitude for Frequency Component of " + name + " at:");
            EXPECT_EQ(harmonicChannelName(*both, HarmonicFile::Both, channel), name);
        }
        // V2 is the local end's twelfth channel; the remote end has nine.
        const int localSlot = order.reference == &local ? 0 : 1;
        for (const HarmonicFile file :
             {HarmonicFile::Both,
              localSlot == 0 ? HarmonicFile::Secondary : HarmonicFile::Primary}) {
            EXPECT_EQ(harmonicChannelName(*both, file, 11), "V2");
            const HarmonicAnalysis a = harmonics(*both, file, 11);
            EXPECT_EQ(a.ResultLines[1], "Magnitude for Frequency Component of V2 at:");
            // The local end's V2 holds nothing, a true 0.0 kV.
            const std::string none = "File " + std::to_string(2 - localSlot) + " holds no V2";
            const std::string values = file != HarmonicFile::Both ? none
                                       : localSlot == 0           ? "0.0  kV,  " + none
                                                                  : none + ",  0.0  kV";
            EXPECT_EQ(a.ResultLines[3], "Harmonic 1 (60 Hz) = " + values);
        }
    }
}

// A record of the phase channels alone (the nine-channel end) serves "Both
// Files" as either end, and the impedance plane, which read only the three
// phases: neither stops for a channel it does not read.
TEST_F(TwoEnds, APhasesOnlyRecordServesBothFilesAndThePlane)
{
    for (const Orders& o : orders()) {
        SCOPED_TRACE(o.name);
        const auto state = opened({o.reference, o.secondary});
        common::ScriptedDialogService dialogs{"Quelvor32"};
        FaultOptions options;
        options.optDualData = true;
        FaultAnalysisState analysis;
        EXPECT_EQ(Compute_Fault_Info(*state, 70, options, analysis, dialogs).outcome,
                  FaultRunOutcome::BothFiles)
            << (dialogs.messageTexts().empty() ? "" : dialogs.messageTexts().front());
        for (const int16_t second : {0, 1}) {
            FaultOptions plane;
            plane.optOsc2Data = second;
            EXPECT_FALSE(impedancePathProblem(*state, plane)) << "File " << second + 1;
        }
    }
}
