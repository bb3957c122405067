// KRV720 binary settings files: any bytes are either refused, leaving the
// slot as it was, or read into a slot of one of the ten versions that writes
// back as a file of its version's length and reads again.

#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "common/RuntimeError.h"
#include "common/ScriptedDialogService.h"
#include "dandrix/model/BinarySettingsFile.h"
#include "dandrix/model/SettingsVersion.h"

#include <span>

namespace fuzz {

namespace {

using namespace dandrix::model;

struct Editor
{
    common::ScriptedDialogService dialogs; // every box takes its default button
    ParameterModel model{dialogs};
    SettingsFileState state;
    Editor() { model.Define_All_Parameters(); }
};

// What a refused read must leave alone.
struct Digest
{
    float version;
    int16_t versionIndex, oneAmpFlag, fiftyHzFlag, slotCount, updateFlag, outputMapCount;
    ParamValue firstValue;
    std::array<int32_t, 33> outputMap;
    common::PlcGroupRecord logic;
    std::string listingLine;

    explicit Digest(ParameterModel& m)
    {
        const SettingsSlot& s = m.current();
        version = s.version;
        versionIndex = s.versionIndex;
        oneAmpFlag = s.oneAmpFlag;
        fiftyHzFlag = s.fiftyHzFlag;
        slotCount = s.slotCount;
        updateFlag = s.updateFlag;
        outputMapCount = m.OutputMapCount;
        firstValue = s.table[1].values[0];
        outputMap = s.image.groups[1].outputMap;
        logic = s.image.groups[8].logic;
        listingLine = m.TextLines[1];
    }
    bool operator==(const Digest& o) const
    {
        return version == o.version && versionIndex == o.versionIndex &&
               oneAmpFlag == o.oneAmpFlag && fiftyHzFlag == o.fiftyHzFlag &&
               slotCount == o.slotCount && updateFlag == o.updateFlag &&
               outputMapCount == o.outputMapCount && firstValue == o.firstValue &&
               outputMap == o.outputMap && logic.bytes == o.logic.bytes &&
               listingLine == o.listingLine;
    }
};

} // namespace

int settingsBinTarget(const uint8_t* data, size_t size)
{
    Editor e; // afresh for each input, so that no input sees another's
    SettingsSlot& s = e.model.current();
    // Vary the rating and, now and then, open with update.
    s.oneAmpFlag = size % 2 == 0 ? 0 : -1;
    s.updateFlag = size % 3 == 1 ? -1 : 0;
    e.state.UpdateTargetVersion = kSettingsVersions[size % kSettingsVersions.size()];
    const Digest before(e.model);

    const std::span<const uint8_t> input(data, size);
    auto result = readSettingsFile(e.model, e.state, input, 1);
    if (result.status == SettingsReadStatus::Undecided) {
        FUZZ_CHECK(Digest(e.model) == before, "a read that asks first leaves the slot as it was");
        // Both answers, now and then.
        SettingsReadAnswers answers;
        answers.takeFileCurrentType = size % 4 < 2;
        result = readSettingsFile(e.model, e.state, input, 1, answers);
        FUZZ_CHECK(result.status != SettingsReadStatus::Undecided, "an answered read asks no more");
    }
    if (result.status != SettingsReadStatus::Read) {
        FUZZ_CHECK(Digest(e.model) == before, "a refused read leaves the slot as it was");
        FUZZ_CHECK((result.status == SettingsReadStatus::Aborted) == (e.state.FileReadAborted != 0),
                   "FileReadAborted is set when, and only when, the read was aborted");
        return 0;
    }
    FUZZ_CHECK(s.versionIndex >= 0 &&
                   kSettingsVersions[static_cast<size_t>(s.versionIndex)] == s.version,
               "the version index names the version read");
    FUZZ_CHECK(e.model.OutputMapCount == (s.version >= 2.3f ? 23 : 15) ||
                   (s.updateFlag != 0 && e.model.OutputMapCount == 23),
               "the output-map count is the version's, or 23 after an update");
    FUZZ_CHECK(e.model.TextLineCount >= 1 && e.model.TextLineCount <= kListingSize,
               "the listing has 1 to 3421 lines");

    // Written back in its version it has that version's length and reads again.
    s.updateFlag = 0;
    s.targetVersion = s.version;
    std::vector<uint8_t> bytes;
    bool written = true;
    try {
        bytes = writeSettingsFile(e.model, e.state);
    } catch (const common::RuntimeException&) {
        written = false;
    }
    FUZZ_CHECK(written, "a file read writes back in its version");
    FUZZ_CHECK(bytes.size() == settingsFileLength(s.version),
               "a file written has its version's length");
    const float version = s.version;
    FUZZ_CHECK(readSettingsFile(e.model, e.state, bytes, 1).status == SettingsReadStatus::Read &&
                   s.version == version,
               "a file written reads back in its version");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::settingsBinTarget(data, size);
}
#endif
