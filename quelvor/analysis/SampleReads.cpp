/*
 * Guards a computation's sample reads: the caller gets each array's upper limit here, builds its
 * list of reads and has them checked together before using any. A failed check has already told
 * the user why, so the caller need only stop.
 */
#include "quelvor/analysis/SampleReads.h"

#include "quelvor/record/RecordLength.h"

#include <algorithm>

namespace quelvor::analysis {

int lastSampleOf(const record::RecordState& records, const record::OscFileRecord& record,
                 int columns)
{
    // Columns count from 0, so an array of 900 columns ends at 899, even if the record runs to
    // 960.
    return std::min(record::lastSampleOfRecord(records, record), columns - 1);
}

void showFaultCalculationStop(common::DialogService& dialogs, const std::string& detail)
{
    dialogs.message("No fault calculation could be performed for this fault location.\r\n" + detail,
                    common::Buttons::Ok, common::Icon::Exclamation);
}

void showVectorStop(common::DialogService& dialogs, const std::string& detail)
{
    dialogs.message("The phasor vectors of this record cannot be shown.\r\n" + detail,
                    common::Buttons::Ok, common::Icon::Exclamation);
}

bool readsInsideRecord(std::span<const SampleRead> reads, common::DialogService& dialogs)
{
    for (const SampleRead& r : reads) {
        // Only the two ends are tested, which covers the samples between them as long as first is
        // not above last.
        if (r.first >= 1 && r.last <= r.recordLast)
            continue;
        showFaultCalculationStop(dialogs, "It needs sample " +
                                              std::to_string(r.first < 1 ? r.first : r.last) +
                                              ", which lies outside the record (samples 1 to " +
                                              std::to_string(r.recordLast) + ").");
        return false;
    }
    // An empty list also passes, without a message.
    return true;
}

} // namespace quelvor::analysis
