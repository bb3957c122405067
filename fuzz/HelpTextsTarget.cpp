// helpinfo.txt: any bytes fill column 1 of the help texts for the table's
// entries only, and leave column 0 alone.

#include "FuzzTargets.h"
#include "ListingFuzzSetup.h"

#include "dandrix/checking/HelpTexts.h"

#include <cstdlib>

namespace fuzz {

int helpTextsTarget(const uint8_t* data, size_t size)
{
    using namespace dandrix;
    model::ParameterModel& m = builtDandrixModel();
    checking::HelpTextTable table;
    checking::CommentTables comments;
    checking::HelpTexts help(m, table, comments);
    table.HelpTexts[0][0] = "kept";
    table.HelpTexts[380][1] = "spare";
    help.parseHelpInfo(std::span<const uint8_t>(data, size));
    if (table.HelpTexts[0][0] != "kept" || table.HelpTexts[380][1] != "spare")
        std::abort();
    for (const auto& row : table.HelpTexts) {
        if (!row[1].empty() && row[1] != "spare" && !row[1].ends_with("\r\n"))
            std::abort();
    }
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::helpTextsTarget(data, size);
}
#endif
