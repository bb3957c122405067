// Loading a long COMTRADE record (21 analog and 32 digital channels,
// 2,000,000 samples), ASCII and binary, against a baseline that only reads
// the same data file into a buffer allocated beforehand. The files are made
// once, in a temporary folder, when the first benchmark starts.
// The same record, all twelve exportable channels ticked, exported as a
// COMTRADE pair in each data form, and as the File menu's text table: what
// the user waits for after the save dialogs, to set against the open.
// Side by side (SideBySide.h):
//   OpenRatio     the open as the open command runs it (a fresh table)
//                 against a read into the table of the last one (bound 2);
//   ExportRatio   the text table against the COMTRADE ASCII pair of the same
//                 samples, each into a new file:
//                 InMemory  in a memory file system (/dev/shm where there is
//                           one): the making of the files (bound 2.5: the
//                           table is made on several cores, so it is as fast
//                           as the pair with eight free cores and up to twice
//                           as slow with two, one of them busy);
//                 OnDisk    in the temporary folder: there the disk sets the
//                           pace, and the table is 2.2 times the pair's bytes,
//                           so the bound (1.5) is on the time per byte written;
//                           "ratio_whole" is the plain time ratio.
// SecondaryOpenPeak: the record opened as the secondary over itself as the
// reference, as the open command does it; "peak_MB" is how far the memory in
// use rose above what the program keeps once the open is done, and the ratio
// is that rise against the reference's samples (bound 0.25: the open must not
// copy the record on show).
#include "quelvor/export/ComtradeWriter.h"
#include "quelvor/export/TextExport.h"
#include "quelvor/record/ComtradeRecordReader.h"
#include "quelvor/record/RecordModel.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"

#include "ScratchFolder.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kAnalogs = 21;
constexpr int kDigitals = 32;
constexpr int kSamples = 2000000;

class Records
{
public:
    static const Records& get()
    {
        static Records records;
        return records;
    }
    std::string path(bool binary, const char* extension) const
    {
        return (folder_ / ((binary ? "binary" : "ascii") + std::string(extension))).string();
    }

private:
    Records()
    {
        folder_ = bench::scratchFolder("comtrade");
        std::filesystem::create_directories(folder_);
        fixtures::writeGeneratedComtrade(folder_.string(), "ascii", kAnalogs, kDigitals, kSamples,
                                         false);
        fixtures::writeGeneratedComtrade(folder_.string(), "binary", kAnalogs, kDigitals, kSamples,
                                         true);
    }
    ~Records()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path folder_;
};

// One read of the record into the table on show. cold: a table whose
// arrays are made anew, as the open command's is (the table on show keeps
// its own until the commit); otherwise the table is handed the arrays of the
// last read, which the reader gives back as it makes its own: no read has
// the last one's pages.
void readRecord(quelvor::record::RecordState& state, const std::string& path, bool cold)
{
    using namespace quelvor::record;
    RecordState table = prepareSlotForRead(state, 0, path);
    if (!cold) {
        OscFileRecord& slot = table.OscFile[0];
        slot.AnalogSamples = std::move(state.OscFile[0].AnalogSamples);
        slot.DigitalWords = std::move(state.OscFile[0].DigitalWords);
        table.SampleTimeAxis = std::move(state.SampleTimeAxis);
    }
    RecordRead result = Open_COMTRADE_File(path, RecordRead(std::move(table), 0));
    if (result.refused || result.record.SampleCount != kSamples)
        throw std::runtime_error("the generated record did not open");
    commitRecord(state, std::move(result.record));
}

void load(benchmark::State& bench, bool binary, bool cold)
{
    using namespace quelvor::record;
    const std::string path = Records::get().path(binary, ".cfg");
    // One table for every run, as the program keeps one.
    static RecordState state;
    auto read = [&] { readRecord(state, path, cold); };
    read(); // the first read gives the arrays their memory
    for (auto _ : bench) {
        read();
        benchmark::DoNotOptimize(state.OscFile[0].AnalogSamples.at(20, kSamples));
    }
    bench.SetBytesProcessed(
        static_cast<int64_t>(bench.iterations()) *
        static_cast<int64_t>(std::filesystem::file_size(Records::get().path(binary, ".dat"))));
}

// Reading the data file whole into memory that is already there: what no
// reader of the file can beat.
void baseline(benchmark::State& bench, bool binary)
{
    const std::string path = Records::get().path(binary, ".dat");
    std::vector<char> buffer(std::filesystem::file_size(path));
    for (auto _ : bench) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f)
            throw std::runtime_error("cannot open " + path);
        std::setvbuf(f, nullptr, _IONBF, 0);
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
        if (got != buffer.size())
            throw std::runtime_error("short read of " + path);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations()) *
                            static_cast<int64_t>(buffer.size()));
}

// The binary record opened once, with converter factors that give back the
// file's own counts at full scale.
const quelvor::record::RecordState& exportRecord()
{
    using namespace quelvor::record;
    static const RecordState state = [] {
        RecordState empty;
        const std::string path = Records::get().path(true, ".cfg");
        RecordRead read =
            Open_COMTRADE_File(path, RecordRead(prepareSlotForRead(empty, 0, path), 0));
        if (read.refused || read.record.SampleCount != kSamples)
            throw std::runtime_error("the generated record did not open");
        read.record.CurrentScaleFactor = 0.01;
        read.record.VoltageScaleFactor = 0.01;
        // As the open command sets it.
        read.record.DefaultTimeZeroSample = read.record.OscFile[0].TimeZeroSample;
        return std::move(read.record);
    }();
    return state;
}

void exportPair(benchmark::State& bench, bool binary)
{
    using namespace quelvor::exporting;
    const auto& state = exportRecord();
    std::array<bool, 12> ticked{};
    ticked.fill(true);
    const auto folder = bench::scratchFolder("comtrade-export");
    std::filesystem::create_directories(folder);
    const ComtradeTargets targets = comtradeTargets((folder / "export").string());
    const ComtradeForm form = binary ? ComtradeForm::Binary1998 : ComtradeForm::Ascii1998;
    for (auto _ : bench) {
        const ComtradePlan plan =
            planComtradeExport(state, ticked, ComtradeScale{-32768, 32767}, form);
        Save_COMTRADE_Files(state, plan, form, targets);
    }
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(targets.dataPath)));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// Its first twenty analog channels, one line of 300 characters per sample.
void exportText(benchmark::State& bench)
{
    const auto& state = exportRecord();
    const auto folder = bench::scratchFolder("text-export");
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "export.txt").string();
    for (auto _ : bench)
        quelvor::exporting::Write_Text_File(path, state);
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void openRatio(benchmark::State& bench, bool binary)
{
    using namespace quelvor::record;
    const std::string path = Records::get().path(binary, ".cfg");
    RecordState state;
    auto read = [&](bool cold) { readRecord(state, path, cold); };
    read(true);
    bench::SideBySide times;
    for (auto _ : bench) {
        times.against([&] { read(false); });
        times.measure([&] { read(true); });
    }
    times.report(bench, 2);
}

void exportRatio(benchmark::State& bench, bool inMemory)
{
    using namespace quelvor::exporting;
    const auto& state = exportRecord();
    std::array<bool, 12> ticked{};
    ticked.fill(true);
    std::error_code ec;
    const bool shm = inMemory && std::filesystem::is_directory("/dev/shm", ec);
    const auto folder = shm ? std::filesystem::path("/dev/shm") /
                                  ("suite-bench-export-ratio-" + std::to_string(::getpid()))
                            : bench::scratchFolder("export-ratio");
    std::filesystem::create_directories(folder);
    const ComtradeTargets targets = comtradeTargets((folder / "export").string());
    const std::string text = (folder / "export.txt").string();
    bench::SideBySide times;
    for (auto _ : bench) {
        // Into new files: taking the last run's files away is not the save's.
        bench.PauseTiming();
        std::filesystem::remove(targets.dataPath);
        std::filesystem::remove(targets.configPath);
        std::filesystem::remove(text);
        bench.ResumeTiming();
        times.against([&] {
            const ComtradePlan plan = planComtradeExport(
                state, ticked, ComtradeScale{-32768, 32767}, ComtradeForm::Ascii1998);
            Save_COMTRADE_Files(state, plan, ComtradeForm::Ascii1998, targets);
        });
        times.measure([&] { Write_Text_File(text, state); });
    }
    const double pairBytes = static_cast<double>(std::filesystem::file_size(targets.dataPath) +
                                                 std::filesystem::file_size(targets.configPath));
    const double tableBytes = static_cast<double>(std::filesystem::file_size(text));
    if (inMemory) {
        times.report(bench, 2.5);
        if (!shm)
            bench.SetLabel("no memory file system: in the temporary folder");
    } else {
        times.report(bench, 1.5, tableBytes, pairBytes);
        bench.counters["ratio_whole"] = times.measuredSeconds() / times.againstSeconds();
    }
    bench.counters["bytes_ratio"] = tableBytes / pairBytes;
    std::filesystem::remove_all(folder, ec);
}

// The process's resident memory ("VmRSS") or its peak since the last reset
// ("VmHWM"), in bytes; -1 where /proc does not tell.
double residentBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return static_cast<double>(std::stoll(line.substr(line.find(':') + 1))) * 1024.0;
    return -1;
}

bool resetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

void secondaryOpenPeak(benchmark::State& bench)
{
    using namespace quelvor::record;
    const std::string path = Records::get().path(true, ".cfg");
    RecordState state;
    auto open = [&](int slot) {
        RecordRead read =
            Open_COMTRADE_File(path, RecordRead(prepareSlotForRead(state, slot, path), slot));
        if (read.refused || read.record.SampleCount != kSamples)
            throw std::runtime_error("the generated record did not open");
        commitRecord(state, std::move(read.record));
    };
    open(0);
    const Matrix<float>& reference = state.OscFile[0].AnalogSamples;
    const double referenceBytes =
        static_cast<double>(reference.rows()) * reference.columns() * sizeof(float) +
        static_cast<double>(state.OscFile[0].DigitalWords.rows()) *
            state.OscFile[0].DigitalWords.columns() * sizeof(int16_t);
    double worstRise = 0;
    for (auto _ : bench) {
        releaseSecondarySamples(state);
        if (!resetPeakResident() || residentBytes("VmHWM") < 0) {
            bench.SkipWithError("the peak of resident memory cannot be read here");
            return;
        }
        open(1);
        worstRise = std::max(worstRise, residentBytes("VmHWM") - residentBytes("VmRSS"));
    }
    bench.counters["peak_MB"] = worstRise / 1e6;
    bench.counters["ratio"] = worstRise / referenceBytes;
    bench.counters["bound"] = 0.25;
}

BENCHMARK(secondaryOpenPeak)
    ->Name("SecondaryOpenPeak/Comtrade2M")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(openRatio, ComtradeAscii, false)
    ->Name("OpenRatio/ComtradeAscii")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(openRatio, ComtradeBinary, true)
    ->Name("OpenRatio/ComtradeBinary")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(exportRatio, InMemory, true)
    ->Name("ExportRatio/TextAgainstComtradeAscii/InMemory")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(exportRatio, OnDisk, false)
    ->Name("ExportRatio/TextAgainstComtradeAscii/OnDisk")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(baseline, ComtradeAsciiReadOnly, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, ComtradeAsciiLoad, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, ComtradeAsciiOpen, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(baseline, ComtradeBinaryReadOnly, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, ComtradeBinaryLoad, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, ComtradeBinaryOpen, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportPair, ComtradeAsciiExport, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportPair, ComtradeBinaryExport, true)->Unit(benchmark::kMillisecond);
BENCHMARK(exportText)->Name("exportText/TextExport")->Unit(benchmark::kMillisecond);

} // namespace
