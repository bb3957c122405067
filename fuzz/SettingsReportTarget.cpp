// The relay settings report (Temp.txt): any bytes must read without a crash,
// and a report that reads leaves complete tables and contact names.

#include "FuzzTargets.h"

#include "common/TextCodec.h"
#include "quelvor/record/RelaySettingsReport.h"

#include <cstdlib>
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
        if (settings.Group1ParameterTable || !settings.InputNames[1].empty() ||
            !settings.OutputNames[1].empty())
            std::abort();
        return 0;
    }

    for (const auto* table : {&settings.SystemParameterTable, &settings.Group1ParameterTable}) {
        if (!*table)
            std::abort();
        bool ended = false;
        for (const SettingsRecord& r : **table) {
            if (r.Name == "END") {
                ended = true;
                break;
            }
            // Every record before END is found, unless a namesake comes first.
            if (!Get_Setting_Value(settings, r.Name, false))
                std::abort();
        }
        if (!ended)
            std::abort();
    }
    for (size_t k = 1; k < settings.InputNames.size(); ++k)
        if (settings.InputNames[k].empty())
            std::abort();
    for (size_t k = 1; k < settings.OutputNames.size(); ++k)
        if (settings.OutputNames[k].empty())
            std::abort();
    if (settings.OutputNames[1] != "In Service" || settings.OutputNames[18] != "Trip (C)")
        std::abort();

    // A second read replaces everything, so it gives the same state.
    RelaySettings again = settings;
    if (!parseRelaySettingsText(again, lines) || !(again == settings))
        std::abort();
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::settingsReportTarget(data, size);
}
#endif
