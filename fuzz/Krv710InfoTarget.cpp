// KRV710 information files: any bytes are refused or load as a table of four
// runs with every default in place; the same bytes, one name a line, make a
// version table whose keys rise with the version.

#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "common/TextCodec.h"
#include "dandrix/shell/Krv710InfoFiles.h"

namespace fuzz {

int krv710InfoTarget(const uint8_t* data, size_t size)
{
    using namespace dandrix::shell;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Krv710DefinitionsLoad load = Load_Krv710_Version_Definitions(bytes, true);
    if (!load.table) {
        FUZZ_CHECK(!load.problem.empty(), "a refusal says why");
    } else {
        const Krv710HeaderRecord& h = load.table->header;
        FUZZ_CHECK(h.TotalParams >= 0 && h.TotalParams <= kKrv710TableSize,
                   "at most 381 parameters");
        FUZZ_CHECK(h.TotalParams ==
                       h.SystemCount + h.GroupParamCount + h.InputParamCount + h.OutputParamCount,
                   "the runs make up the table");
        for (int32_t i = h.GroupParamStart; i < h.TotalParams; ++i) {
            const Krv710ParamRecord& r = load.table->params[static_cast<std::size_t>(i)];
            if (r.ParamType != kKrv710Text)
                FUZZ_CHECK(r.Values[6] == r.DefaultValue, "group 6 holds the default");
        }
    }

    const Krv710VersionTable table(common::splitLines(bytes));
    const auto& entries = table.entries();
    FUZZ_CHECK(!entries.empty() && entries.back().FileName.empty() &&
                   entries.back().VersionKey == -1,
               "the table ends with its terminator");
    for (int i = 1; i < table.EntryCount(); ++i) {
        const auto& a = entries[static_cast<std::size_t>(i - 1)];
        const auto& b = entries[static_cast<std::size_t>(i)];
        FUZZ_CHECK(a.Version <= b.Version || a.Version != a.Version || b.Version != b.Version,
                   "entries are sorted by version");
        FUZZ_CHECK(b.VersionKey == a.VersionKey || b.VersionKey == a.VersionKey + 1,
                   "keys rise by one");
    }
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::krv710InfoTarget(data, size);
}
#endif
