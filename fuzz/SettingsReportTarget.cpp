// The relay settings report (Temp.txt): any bytes must read without a crash,
// and a report that reads leaves complete tables and contact names.

#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "common/TextCodec.h"
#include "quelvor/record/RelaySettingsReport.h"

#include <string>

namespace fuzz {

int settingsReportTarget(const uint8_t* data, size_t size)
{
    using namespace quelvor::record;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto lines = common::splitLines(common::cp1252ToUtf8(bytes));

    RelaySettings settings;
    if (!parseRelaySettingsText(settings, lines)) {
        // A refused report stops before the group table and the names.
        FUZZ_CHECK(!settings.Group1ParameterTable && settings.InputNames[1].empty() &&
                       settings.OutputNames[1].empty(),
                   "a refused report stops before the group table and the names");
        return 0;
    }

    for (const auto* table : {&settings.SystemParameterTable, &settings.Group1ParameterTable}) {
        FUZZ_CHECK(*table, "a report read has its system and group tables");
        bool ended = false;
        for (const SettingsRecord& r : **table) {
            if (r.Name == "END") {
                ended = true;
                break;
            }
            // Every record before END is found, unless a namesake comes first.
            FUZZ_CHECK(Get_Setting_Value(settings, r.Name, false),
                       "every setting before END is found by its name");
        }
        FUZZ_CHECK(ended, "a settings table ends in END");
    }
    for (size_t k = 1; k < settings.InputNames.size(); ++k)
        FUZZ_CHECK(!settings.InputNames[k].empty(), "every input has a name");
    for (size_t k = 1; k < settings.OutputNames.size(); ++k)
        FUZZ_CHECK(!settings.OutputNames[k].empty(), "every output has a name");
    FUZZ_CHECK(settings.OutputNames[1] == "In Service" && settings.OutputNames[18] == "Trip (C)",
               "the fixed output names are in place");

    // A second read replaces everything, so it gives the same state.
    RelaySettings again = settings;
    FUZZ_CHECK(parseRelaySettingsText(again, lines) && again == settings,
               "a second read gives the same settings");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::settingsReportTarget(data, size);
}
#endif
