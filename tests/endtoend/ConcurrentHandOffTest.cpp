// Two Quelvor32 windows of one user open KRV720 records at the same time
// from one program folder: each record must get its own relay's settings
// back from the real Dandrix32, never the other's.

#include "common/FileIo.h"
#include "common/ModUtilLib.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"
#include "quelvor/record/OpenDataFile.h"
#include "tools/fixtures/dandrix/SampleKrvSettings.h"
#include "tools/fixtures/quelvor/KrvFixture.h"
#include "tools/fixtures/quelvor/SampleKrvRecord.h"

#include "support/FakeOpenHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <thread>

using namespace quelvor::record;
namespace fs = std::filesystem;

namespace {

// The sample record carrying the settings of a relay of station `station`.
std::string writeRecord(const std::string& folder, const std::string& station)
{
    fixtures::KrvRecordSpec spec = fixtures::makeSampleKrvRecord();
    fixtures::SampleKrvSettings settings;
    settings.stationName = station;
    spec.images->settings1 = fixtures::writeSampleKrvSettings(settings);
    spec.stationName = fixtures::krvName("HEADER");
    const std::vector<uint8_t> bytes = fixtures::writeKrvRecord(spec);
    const std::string path = folder + "/" + station + ".krv";
    common::writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return path;
}

// One window's open of the record at path; its station name as read.
std::string openRecord(const std::string& path)
{
    common::ScriptedDialogService dialogs("Quelvor32");
    common::ModUtilLib config(dialogs);
    SettingsHandOff handOff(dialogs, config, std::chrono::seconds(20));
    testsupport::FakeOpenHost host;
    OpenServices services{dialogs, handOff};
    RecordState state;
    state.SelectedFilePath = path;
    OpenRequest request;
    if (!Open_Data_File(state, host, services, request).opened || !dialogs.shown().empty())
        return "<not opened cleanly>";
    return state.OscFile[0].StationName;
}

} // namespace

TEST(ConcurrentHandOff, EachRecordGetsItsOwnRelaysSettings)
{
    testsupport::TempFolder root;
    const std::string folder = root.file("Programs");
    fs::create_directory(folder);
    for (const char* program : {"Quelvor32", "Dandrix32"})
        fs::copy_file(fs::path(SUITE_PROGRAM_DIR) / program, fs::path(folder) / program);
    common::setProgramFolder(folder);
    const std::array<std::string, 2> paths{writeRecord(folder, "EAST SUB"),
                                           writeRecord(folder, "WEST SUB")};
    for (int round = 0; round < 4; ++round) {
        std::array<std::string, 2> stations;
        std::thread other([&] { stations[1] = openRecord(paths[1]); });
        stations[0] = openRecord(paths[0]);
        other.join();
        EXPECT_EQ(stations[0], "EAST SUB        ") << "round " << round;
        EXPECT_EQ(stations[1], "WEST SUB        ") << "round " << round;
    }
    common::setProgramFolder("");
}
