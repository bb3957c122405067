// helpinfo.txt: any bytes fill column 1 of the help texts for the table's
// entries only, and leave column 0 alone.

#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "ListingFuzzSetup.h"

#include "dandrix/checking/HelpTexts.h"

namespace fuzz {

int helpTextsTarget(const uint8_t* data, size_t size)
{
    using namespace dandrix;
    DandrixModel built;
    model::ParameterModel& m = built.model;
    checking::HelpTextTable table;
    checking::CommentTables comments;
    checking::HelpTexts help(m, table, comments);
    table.HelpTexts[0][0][0] = "kept";
    table.HelpTexts[0][380][1] = "spare";
    help.parseHelpInfo(std::span<const uint8_t>(data, size));
    FUZZ_CHECK(table.HelpTexts[0][0][0] == "kept" && table.HelpTexts[0][380][1] == "spare" &&
                   table.HelpTexts[1][0][1].empty(),
               "column 0, the entries past the table and the other slot are left alone");
    for (const auto& row : table.HelpTexts[0])
        FUZZ_CHECK(row[1].empty() || row[1] == "spare" || row[1].ends_with("\r\n"),
                   "every help text read ends in CR LF");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::helpTextsTarget(data, size);
}
#endif
