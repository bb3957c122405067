// The two ends of one fault as two recorders keep them (other channel names
// and counts, digital channels and units), opened through the open command
// beside each other in both orders: the vector window's targets and phasors
// and the harmonic analysis of each record are what they are with it open
// alone, its names and digital channels those its file gives, its figures
// the fault model's in its own units.

#include "quelvor/analysis/HarmonicAnalysis.h"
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
