// Comments files: any bytes give comments for groups 0-8 and entries 0-380,
// and those comments written out read back unchanged.

#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "ListingFuzzSetup.h"

#include "dandrix/checking/CommentsFile.h"

#include <string>

namespace fuzz {

int commentsFileTarget(const uint8_t* data, size_t size)
{
    using namespace dandrix;
    const checking::SlotComments read =
        checking::parseCommentsFile(std::span<const uint8_t>(data, size));
    DandrixModel built;
    model::ParameterModel& m = built.model;
    checking::CommentTables tables;
    tables.SettingComments[0] = read.settings;
    tables.GroupComments[0] = read.groups;
    m.CurrentSlot = 1;
    const int last = m.current().slotCount;
    for (int i = last + 1; i < model::kTableSize; ++i)
        tables.SettingComments[0][static_cast<size_t>(i)].clear();
    checking::CommentsFile file(m, tables);
    const std::string text = file.commentsText();
    const checking::SlotComments again = checking::parseCommentsFile(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    FUZZ_CHECK(again.groups == tables.GroupComments[0] &&
                   again.settings == tables.SettingComments[0],
               "comments written out read back unchanged");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::commentsFileTarget(data, size);
}
#endif
