#pragma once
// The samples a fault computation is about to read, checked against their
// record before anything changes: the record arrays hold more columns than
// the record has samples, and a read past its end would give figures from
// samples the relay never recorded.

#include "common/DialogService.h"
#include "quelvor/record/RecordState.h"

#include <span>
#include <string>

namespace quelvor::analysis {

// Samples first to last (display numbers) of a record whose last sample is
// recordLast.
struct SampleRead
{
    int first = 0;
    int last = 0;
    int recordLast = 0;
};

// The highest sample of an array of `columns` columns of `record` (one of
// records' table) that a computation may read: the record's own last sample
// (record::lastSampleOfRecord), which the other record's may pass.
int lastSampleOf(const record::RecordState& records, const record::OscFileRecord& record,
                 int columns);

// The message of a fault computation that cannot go on, with the reason on
// its second line.
void showFaultCalculationStop(common::DialogService& dialogs, const std::string& detail);
// The same for the phasor vector window, which computes no fault.
void showVectorStop(common::DialogService& dialogs, const std::string& detail);

// True when every read lies within samples 1 to its recordLast; otherwise
// shows the stop message naming the first sample outside and gives false.
bool readsInsideRecord(std::span<const SampleRead> reads, common::DialogService& dialogs);

} // namespace quelvor::analysis
