#include "tembrak/logic/PlLogicFile.h"

#include "common/FileIo.h"
#include "common/NumberParse.h"
#include "common/PathSplit.h"
#include "common/UtilLib.h"
#include "tembrak/logic/Krv710LogicFile.h"
#include "tembrak/logic/LogicCategories.h"
#include "tembrak/logic/LogicFileErrors.h"
#include "tembrak/logic/SignalLabels.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tembrak::logic {

namespace {
int groupsInRecord(const LogicState& state)
{
    return std::clamp<int>(state.NumberOfGroups, 0, kMaxGroups);
}
} // namespace

int32_t FormatToIntelLong(int32_t value)
{
    return common::Swap_Bytes_Long(value, common::kRelayModelKrv720);
}

PlcFileRecord Logic_Data_To_File_Record(const LogicState& state)
{
    const PlcLogicData& data = state.LogicData;
    PlcFileRecord file;
    file.Magic = data.Magic;
    file.VersionText = data.VersionText;
    file.HeaderValue = data.HeaderValue;
    file.Text1 = data.Text1;
    file.Text2 = data.Text2;
    for (int g = 1; g <= groupsInRecord(state); ++g) {
        const PlcLogicGroup& from = data.group(g);
        common::PlcGroupRecord& to = file.Groups[static_cast<std::size_t>(g - 1)];
        for (int u = 1; u <= kUnits; ++u)
            for (int i = 1; i <= kInputsPerUnit; ++i) {
                const int32_t code = from.input(i, u);
                if (code < 0 || code > 255)
                    throw common::RuntimeException(common::runtimeError(common::err::Overflow));
                to.setInput(i, u, static_cast<uint8_t>(code));
            }
        for (int t = 1; t <= kTimers; ++t) {
            to.setTimer(2, t, from.timer(2, t));
            to.setTimer(1, t, from.timer(1, t));
        }
        for (int k = 1; k <= kOutputSlots; ++k)
            to.setOutputMap(k, from.outputMap(k, 1));
    }
    return file;
}

float versionOfText(const std::string& text)
{
    const auto value = common::parseSingle(text);
    return value && *value == *value ? *value : 1.0f;
}

void File_Record_To_Logic_Data(const PlcFileRecord& file, LogicState& state)
{
    PlcLogicData& data = state.LogicData;
    data.Magic = file.Magic;
    data.VersionText = file.VersionText;
    state.PlcVersion = versionOfText(fieldText(file.VersionText));
    data.HeaderValue = file.HeaderValue;
    data.Text1 = file.Text1;
    data.Text2 = file.Text2;
    for (int g = 1; g <= groupsInRecord(state); ++g) {
        const common::PlcGroupRecord& from = file.Groups[static_cast<std::size_t>(g - 1)];
        PlcLogicGroup& to = data.group(g);
        for (int u = 1; u <= kUnits; ++u)
            for (int i = 1; i <= kInputsPerUnit; ++i)
                to.input(i, u) = from.input(i, u);
        for (int t = 1; t <= kTimers; ++t) {
            to.timer(1, t) = from.timer(1, t);
            to.timer(2, t) = from.timer(2, t);
        }
        for (int k = 1; k <= kOutputSlots; ++k)
            to.outputMap(k, 1) = from.outputMap(k);
    }
}

void readPlLogicBytes(std::span<const uint8_t> bytes, LogicState& state)
{
    const PlcFileRecord file = PlcFileRecord::fromBytes(bytes);
    state.PlcModel = plcmodel::Krv720;
    state.NumberOfGroups = kMaxGroups;
    File_Record_To_Logic_Data(file, state);
    Init_Logic_Signal_Labels(state);
    Init_Logic_Categories(state);
    state.FirstRelayOutput = 2;
    state.LastRelayOutput = state.PlcVersion < kVersion230 ? 9 : 13;
}

void readPlLogicFile(const std::string& path, LogicState& state)
{
    // The original created a missing file empty; opening one is refused here.
    const std::vector<uint8_t> bytes = common::readFileBytes(path, "Tembrak32");
    LogicState next = state;
    readPlLogicBytes(bytes, next);
    next.LogicFilePath = path;
    next.LogicFileName = common::lastPathComponent(path);
    next.LogicChanged = 0;
    state = std::move(next);
}

std::vector<uint8_t> plLogicBytes(const LogicState& state)
{
    return Logic_Data_To_File_Record(state).toBytes();
}

void writeLogicFile(const std::string& path, const LogicState& state)
{
    if (state.PlcModel == plcmodel::Krv710) {
        Write_Krv710_Logic_File(path, state);
        return;
    }
    const std::vector<uint8_t> bytes = plLogicBytes(state);
    common::writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        "Tembrak32");
}

bool openPlLogicFile(const std::string& path, LogicState& state, common::DialogService& dialogs)
{
    return runWithFileErrors(common::FileAction::Open, dialogs,
                             [&] { readPlLogicFile(path, state); });
}

bool saveLogicFile(const std::string& path, LogicState& state, common::DialogService& dialogs)
{
    if (!runWithFileErrors(common::FileAction::Save, dialogs, [&] { writeLogicFile(path, state); }))
        return false;
    state.LogicChanged = 0;
    return true;
}

} // namespace tembrak::logic
