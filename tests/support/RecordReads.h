#pragma once
// The read and commit steps of the open command, without its dialogs and
// window: the table prepared from the one on show, the read, its messages
// shown, the commit unless the read was refused, and the settings hand-off.
// Not the rest of the open (labels, kA/kV scale, time zero, notes). `read` takes
// the prepared table and returns the RecordRead (a reader with its bytes or
// path and context bound).

#include "common/DialogService.h"
#include "quelvor/record/OpenDataFile.h"
#include "quelvor/record/RecordModel.h"
#include "quelvor/record/RecordRead.h"

#include <string>
#include <utility>

namespace testsupport {

struct ReadOptions
{
    common::DialogService* dialogs = nullptr; // shows the read's messages when given
    quelvor::record::SettingsHandOff* handOff = nullptr;
    std::bitset<quelvor::record::kAnalogChannels> ticked = quelvor::record::kDefaultTickedChannels;
};

// The read's result; its table has been committed into state unless refused
// (and is then no longer in the result).
template <typename Read>
quelvor::record::RecordRead readRecordInto(quelvor::record::RecordState& state, int slot,
                                           const std::string& path, Read read,
                                           const ReadOptions& options = {})
{
    using namespace quelvor::record;
    RecordRead result =
        read(RecordRead(prepareSlotForRead(state, slot, path, options.ticked), slot));
    if (options.dialogs)
        showReadMessages(*options.dialogs, result.messages);
    if (!result.refused) {
        commitRecord(state, std::move(result.record));
        if (options.handOff)
            applySettingsHandOff(state, slot, result, *options.handOff);
    }
    return result;
}

} // namespace testsupport
