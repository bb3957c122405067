// Loading a long COMTRADE record (21 analog and 32 digital channels,
// 2,000,000 samples), ASCII and binary, against a baseline that only reads
// the same data file into a buffer allocated beforehand. The files are made
// once, in a temporary folder, when the first benchmark starts.
#include "quelvor/record/ComtradeRecordReader.h"
#include "quelvor/record/RecordModel.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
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
        folder_ = std::filesystem::temp_directory_path() / "suite-bench-comtrade";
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

// cold: every read makes its arrays anew, as the open command's does (the
// table on show keeps its own until the commit); otherwise the arrays keep
// their memory from one read to the next, as the baseline's buffer does.
void load(benchmark::State& bench, bool binary, bool cold)
{
    using namespace quelvor::record;
    const std::string path = Records::get().path(binary, ".cfg");
    // One table for every run, as the program keeps one.
    static RecordState state;
    auto read = [&] {
        RecordState table = prepareSlotForRead(state, 0, path);
        if (!cold) {
            OscFileRecord& slot = table.OscFile[0];
            slot.AnalogSamples = std::move(state.OscFile[0].AnalogSamples);
            slot.DigitalWords = std::move(state.OscFile[0].DigitalWords);
            table.SampleTimeAxis = std::move(state.SampleTimeAxis);
        }
        RecordRead result = Open_COMTRADE_File(path, std::move(table));
        if (result.refused || result.record.SampleCount != kSamples)
            throw std::runtime_error("the generated record did not open");
        commitRecord(state, std::move(result.record));
    };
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

BENCHMARK_CAPTURE(baseline, ComtradeAsciiReadOnly, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, ComtradeAsciiLoad, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, ComtradeAsciiOpen, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(baseline, ComtradeBinaryReadOnly, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, ComtradeBinaryLoad, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, ComtradeBinaryOpen, true, true)->Unit(benchmark::kMillisecond);

} // namespace
