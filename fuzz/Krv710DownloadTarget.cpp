// KRV710 download files: any bytes are refused with a message or give a table
// whose runs, references and map words stay inside it; such a table goes into
// a settings slot and back unchanged, and its upload file is written.

#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "common/ScriptedDialogService.h"
#include "dandrix/shell/Krv710Conversion.h"
#include "dandrix/shell/Krv710SettingsFile.h"

namespace fuzz {

namespace {

void checkTable(const dandrix::shell::Krv710Table& t)
{
    using namespace dandrix::shell;
    const Krv710HeaderRecord& h = t.header;
    FUZZ_CHECK(h.TotalParams >= 0 && h.TotalParams <= kKrv710TableSize, "at most 381 parameters");
    FUZZ_CHECK(h.SystemStart == 0 && h.GroupParamStart == h.SystemCount &&
                   h.InputParamStart == h.GroupParamStart + h.GroupParamCount &&
                   h.OutputParamStart == h.InputParamStart + h.InputParamCount &&
                   h.TotalParams == h.OutputParamStart + h.OutputParamCount,
               "the runs follow each other and make up the table");
    FUZZ_CHECK(h.GroupsInFile >= 1 && h.GroupsInFile <= kKrv710MaxGroups, "1 to 6 groups");
    for (int32_t i = 0; i < h.TotalParams; ++i) {
        const Krv710ParamRecord& r = t.params[static_cast<std::size_t>(i)];
        FUZZ_CHECK(r.ParamType != kKrv710Numeric || r.ScaleDivisor != 0, "no divisor is 0");
        for (const int32_t ref : r.RefIndex)
            FUZZ_CHECK(ref == -1 || ref == kKrv710Unresolved ||
                           (ref % 100000 < h.TotalParams && ref / 100000 <= 5),
                       "a resolved reference names an entry in use");
        if (r.ParamType == kKrv710InputMap)
            FUZZ_CHECK(r.InputMapWords.size() == static_cast<std::size_t>(h.GroupsInFile) + 1,
                       "input map words for every group");
    }
}

} // namespace

int krv710DownloadTarget(const uint8_t* data, size_t size)
{
    using namespace dandrix::shell;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Krv710ReadResult read = Read_Krv710_Settings_File(bytes);
    if (read.refused) {
        FUZZ_CHECK(!read.message.empty(), "a refusal says why");
        return 0;
    }
    checkTable(read.table);

    common::ScriptedDialogService dialogs("Dandrix32");
    dandrix::model::ParameterModel model(dialogs);
    FillDandrixStructure(model, read.table);
    Krv710Table back = read.table;
    const std::string problem = FillKrv710Structure(model, back);
    FUZZ_CHECK(problem.empty(), "the values of a file read can be saved");
    const Krv710WriteResult before = Write_Krv710_Settings_File(read.table, false);
    const Krv710WriteResult after = Write_Krv710_Settings_File(back, false);
    FUZZ_CHECK(!before.refused, "a table read can be written");
    FUZZ_CHECK(before.bytes == after.bytes, "a table goes into a slot and back unchanged");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::krv710DownloadTarget(data, size);
}
#endif
