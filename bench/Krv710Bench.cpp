// Reading a KRV710 download file of 381 parameters and 100,000 value lines,
// against a baseline that only splits the same bytes into lines and fields.
// The reader is meant to stay within three times the baseline.
#include "common/TextCodec.h"
#include "dandrix/shell/Krv710SettingsFile.h"
#include "tools/fixtures/dandrix/Krv710DownloadFile.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

const std::string& largeFile()
{
    static const std::string bytes = [] {
        fixtures::Krv710Download file;
        file.extraGroupSettings = 381 - 12; // the fixture's own twelve and these
        file.valueLines = 100000;
        return fixtures::krv710DownloadFile(file);
    }();
    return bytes;
}

void BM_Krv710SplitIntoFields(benchmark::State& state)
{
    const std::string& bytes = largeFile();
    for (auto _ : state) {
        const std::string text = common::cp1252ToUtf8(bytes);
        std::size_t fields = 0;
        for (const std::string& line : common::splitLines(text))
            fields += dandrix::shell::splitKrv710Fields(line).size();
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Krv710SplitIntoFields)->Unit(benchmark::kMillisecond);

void BM_Krv710ReadDownloadFile(benchmark::State& state)
{
    const std::string& bytes = largeFile();
    for (auto _ : state) {
        const auto read = dandrix::shell::Read_Krv710_Settings_File(bytes);
        if (read.refused || read.table.header.TotalParams != 381)
            throw std::logic_error("the generated file was not read: " + read.message);
        benchmark::DoNotOptimize(read.table.params[380].Values[6]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Krv710ReadDownloadFile)->Unit(benchmark::kMillisecond);

} // namespace
