// Dandrix32 text settings listings: any bytes give a listing of at most 3421
// lines ending in END, with problem records that point inside it, or are
// refused and leave the listing as it was; the slot's values are never changed.

#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "ListingFuzzSetup.h"

#include "common/RuntimeError.h"
#include "dandrix/checking/SettingsListing.h"

namespace fuzz {

int settingsListingTarget(const uint8_t* data, size_t size)
{
    using namespace dandrix;
    DandrixModel built;
    model::ParameterModel& m = built.model;
    checking::CheckingState state;
    checking::SettingsChecker checker(m, state);
    checking::SettingsListing listing(checker);
    auto& s = m.current();
    for (auto& e : s.table)
        e.setCounts.fill(0);
    const auto before = s.table[20].values;
    const int16_t linesBefore = m.TextLineCount;
    const std::string firstLineBefore = m.TextLines[0];
    try {
        listing.readListing(std::span<const uint8_t>(data, size));
    } catch (const common::RuntimeException&) {
        // Refused (too many lines, or more problems than a list holds): the
        // listing and the problem lists stay as they were.
        FUZZ_CHECK(m.TextLineCount == linesBefore && m.TextLines[0] == firstLineBefore &&
                       state.NameProblemCount == 0 && state.ValueProblemCount == 0 &&
                       s.table[20].values == before,
                   "a refused listing leaves the listing, the problem lists and the values alone");
        return 0;
    }
    FUZZ_CHECK(m.TextLineCount >= 0 && m.TextLineCount < model::kListingSize,
               "the listing's last line is inside the listing");
    FUZZ_CHECK(state.ListingEndFound != 0 ||
                   m.TextLines[static_cast<size_t>(m.TextLineCount)] == "END",
               "a listing without its own END gets one as its last line");
    FUZZ_CHECK(s.table[20].values == before, "reading a listing leaves the slot's values alone");
    for (int k = 0; k < state.ValueProblemCount; ++k) {
        const auto& p = state.ValueProblemList.at(static_cast<size_t>(k));
        FUZZ_CHECK(p.line >= 0 && p.line <= m.TextLineCount && p.group >= 0 && p.group <= 8,
                   "a value problem points at a listing line and a group 0-8");
    }
    for (int k = 0; k < state.NameProblemCount; ++k) {
        const auto& p = state.NameProblemList.at(static_cast<size_t>(k));
        FUZZ_CHECK(p.line >= 0 && p.line <= m.TextLineCount && p.group >= 0 && p.group <= 8,
                   "a name problem points at a listing line and a group 0-8");
    }
    FUZZ_CHECK(state.ValueProblemCount == 0 || state.ValueProblemList.size() ==
                                                   static_cast<size_t>(state.ValueProblemCount) + 1,
               "the value problem list holds its count of problems");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::settingsListingTarget(data, size);
}
#endif
