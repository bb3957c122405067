// Opening the sample KRV720 record with its settings hand-off: the settings
// image is cut into Temp.bin, the real Dandrix32 writes its batch report and
// Quelvor32 reads it back. The baseline reads the same record without the
// hand-off. Dandrix32 is taken from the build's program folder (bin/ beside
// bench/); the temporary files go to a folder of their own.
#include "common/FileIo.h"
#include "common/ModUtilLib.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"
#include "quelvor/record/KrvRecordReader.h"
#include "quelvor/record/OpenDataFile.h"
#include "quelvor/record/RecordModel.h"
#include "quelvor/record/SettingsHandOff.h"
#include "tools/fixtures/quelvor/KrvFixture.h"
#include "tools/fixtures/quelvor/SampleKrvRecord.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void openSample(benchmark::State& bench, bool handOffToDandrix)
{
    const std::string dandrix =
        (fs::path(common::programFolder()).parent_path() / "bin" / "Dandrix32").string();
    if (handOffToDandrix && !common::fileExists(dandrix)) {
        bench.SkipWithError("Dandrix32 is not built beside the benchmarks");
        return;
    }
    const fs::path folder =
        fs::temp_directory_path() / ("suite-bench-handoff-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    common::setProgramFolder(folder.string());
    {
        const std::vector<uint8_t> bytes =
            fixtures::writeKrvRecord(fixtures::makeSampleKrvRecord());
        common::BatchDialogService dialogs("Quelvor32");
        common::ModUtilLib config(dialogs);
        config.Put_Ini_String(std::string("DandrixLoc"), dandrix, common::ModUtilLib::kSection);
        quelvor::record::SettingsHandOff handOff(dialogs, config);
        using namespace quelvor::record;
        RecordState state;
        ReadContext ctx;
        ctx.ticked = 0b111'1111'1111;
        for (auto _ : bench) {
            // As the open command reads, commits and hands the settings on.
            if (handOffToDandrix)
                SettingsHandOff::deleteTemporaryFiles();
            RecordRead read = readKrvRecord(
                bytes, RecordRead(prepareSlotForRead(state, 0, "Sample.krv", ctx.ticked), 0), ctx);
            commitRecord(state, std::move(read.record));
            if (handOffToDandrix)
                applySettingsHandOff(state, 0, read, handOff);
            benchmark::DoNotOptimize(state.OscFile[0].StationName);
        }
        if (handOffToDandrix && state.OscFile[0].StationName != "SPRINGFIELD SUB ")
            bench.SkipWithError("the hand-off gave no report");
    }
    common::setProgramFolder("");
    fs::remove_all(folder);
}

void BM_OpenSampleKrvWithSettingsHandOff(benchmark::State& bench)
{
    openSample(bench, true);
}
BENCHMARK(BM_OpenSampleKrvWithSettingsHandOff)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenSampleKrvWithoutHandOff(benchmark::State& bench)
{
    openSample(bench, false);
}
BENCHMARK(BM_OpenSampleKrvWithoutHandOff)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
