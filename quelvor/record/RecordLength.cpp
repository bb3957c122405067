/*
 * Finds a record's last sample; the slot form checks the slot number and leaves the count to the
 * record form.
 */
#include "quelvor/record/RecordLength.h"

#include <algorithm>
#include <cstddef>

namespace quelvor::record {

int lastSampleOfSlot(const RecordState& state, int slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= state.OscFile.size())
        return 0;
    return lastSampleOfRecord(state, state.OscFile[static_cast<std::size_t>(slot)]);
}

int lastSampleOfRecord(const RecordState& state, const OscFileRecord& record)
{
    const int own = record.SampleCount > 0 ? record.SampleCount : state.SampleCount;
    // A negative program-wide count becomes 0.
    return std::max(own, 0);
}

} // namespace quelvor::record
