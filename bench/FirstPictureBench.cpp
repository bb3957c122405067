// The time from a file chosen to the first picture: the open command as the
// main window runs it (read, messages, settings hand-off, commit), then the
// first plot pass on the main window's screen images at 1024 x 768, which
// builds the summaries of long traces; against the open alone, measured side
// by side (the fastest run of each), for the shipped Sample.krv (bound 1.75) and for a COMTRADE
// record of 2,000,000 samples (21 analog and 32 digital channels, binary) (bound 2.5: the
// summaries are built on several cores; with two the picture takes about twice the open).
// FirstPictureMemory: the process's resident memory at its highest during the first picture of the
// long record, above what it held before, over the record's float samples (bound 1.6).
#include "quelvor/display/PlotComposer.h"
#include "quelvor/record/OpenDataFile.h"
#include "quelvor/record/SettingsHandOff.h"

#include "common/ModUtilLib.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ImageSurface.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"
#include "tools/fixtures/quelvor/SampleKrvRecord.h"

#include "IdlePlotHost.h"
#include "ScratchFolder.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace quelvor::record;
using namespace quelvor::display;

class Files
{
public:
    static const Files& get()
    {
        static Files files;
        return files;
    }
    std::string sample() const { return (folder_ / "Sample.krv").string(); }
    std::string longRecord() const { return (folder_ / "long.cfg").string(); }
    std::string folder() const { return folder_.string(); }

private:
    Files()
    {
        folder_ = bench::scratchFolder("first-picture");
        std::filesystem::create_directories(folder_);
        const auto bytes = fixtures::writeKrvRecord(fixtures::makeSampleKrvRecord());
        std::ofstream(folder_ / "Sample.krv", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        fixtures::writeGeneratedComtrade(folder_.string(), "long", 21, 32, 2000000, true);
    }
    ~Files()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path folder_;
};

struct IdleOpenHost : OpenHost
{
    void setBusy(bool) override {}
    bool Prompt_Save_Notes() override { return true; }
};

using bench::IdlePlotHost;

// A program just started: an empty table, the main window's pictures.
class Program
{
public:
    Program() { common::setProgramFolder(Files::get().folder()); }
    ~Program() { common::setProgramFolder(""); }

    OpenOutcome open(const std::string& path)
    {
        state_.SelectedFilePath = path;
        OpenServices services{dialogs_, handOff_};
        OpenOutcome outcome = Open_Data_File(state_, openHost_, services, {});
        dialogs_.clear();
        if (!outcome.opened)
            throw std::runtime_error("the record did not open: " + path);
        return outcome;
    }

    void firstPicture(const OpenOutcome& outcome)
    {
        for (std::size_t c = 0; c < outcome.analogBoxes.size(); ++c)
            if (outcome.analogBoxes[c].value)
                setup_.AnalogCheckBox[c] = static_cast<int16_t>(*outcome.analogBoxes[c].value);
        display_.PlotStartSample = outcome.visibleStart;
        display_.PlotEndSample = outcome.visibleEnd;
        display_.PlotWindowLength = outcome.visibleLength;
        composer_.runPlotPass();
        analog_.flush();
        digital_.flush();
        scale_.flush();
    }

    const RecordState& state() const { return state_; }

private:
    RecordState state_;
    DisplayState display_;
    AnalogSetupChoices setup_;
    PlotOptions options_;
    common::ScriptedDialogService dialogs_{"Quelvor32"};
    common::ModUtilLib config_{dialogs_};
    SettingsHandOff handOff_{dialogs_, config_};
    IdleOpenHost openHost_;
    IdlePlotHost plotHost_;
    common::ui::ImageSurface analog_{819, 627};
    common::ui::ImageSurface digital_{819, 1};
    common::ui::ImageSurface scale_{594, 38};
    // The window's one composer, which keeps the summaries from pass to pass.
    PlotComposer composer_{state_,    display_, setup_, options_, {&analog_, &digital_, &scale_},
                           plotHost_, dialogs_};
};

void firstPicture(benchmark::State& bench, bool longRecord, double bound)
{
    const std::string path = longRecord ? Files::get().longRecord() : Files::get().sample();
    { // the file in the page cache, as a record the user has just copied
        Program warmUp;
        warmUp.firstPicture(warmUp.open(path));
    }
    // From the file chosen: the program is up before, and closes after. The
    // two take turns at going first, and each keeps its fastest run: how
    // soon the system hands out the pages of a long record's arrays comes
    // and goes with what the run before gave back.
    double picture = 1e9, openOnly = 1e9, plotOnly = 1e9;
    int turn = 0;
    for (auto _ : bench) {
        auto openAlone = [&] {
            Program program;
            openOnly = std::min(openOnly, bench::secondsOf([&] { program.open(path); }));
        };
        auto toPicture = [&] {
            Program program;
            double plot = 0;
            picture = std::min(picture, bench::secondsOf([&] {
                                   const OpenOutcome outcome = program.open(path);
                                   plot = bench::secondsOf([&] { program.firstPicture(outcome); });
                               }));
            plotOnly = std::min(plotOnly, plot);
        };
        if (turn++ % 2 == 0) {
            openAlone();
            toPicture();
        } else {
            toPicture();
            openAlone();
        }
    }
    bench.counters["ratio"] = picture / openOnly;
    bench.counters["bound"] = bound;
    bench.counters["ms"] = 1000 * picture;
    bench.counters["against_ms"] = 1000 * openOnly;
    bench.counters["plot_ms"] = 1000 * plotOnly;
}
BENCHMARK_CAPTURE(firstPicture, SampleKrv, false, 1.75)
    ->Name("FirstPicture/SampleKrv")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK_CAPTURE(firstPicture, Comtrade2M, true, 2.5)
    ->Name("FirstPicture/Comtrade2M")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

// Kilobytes of a /proc/self/status line ("VmRSS:", "VmHWM:").
double statusKilobytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size()));
    return 0;
}

void firstPictureMemory(benchmark::State& bench)
{
    const std::string path = Files::get().longRecord();
    double rise = 0, floats = 0;
    for (auto _ : bench) {
        const double before = statusKilobytes("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
        Program program;
        program.firstPicture(program.open(path));
        rise = 1024 * (statusKilobytes("VmHWM:") - before);
        floats = 4.0 * program.state().Comtrade.AnalogCount * program.state().SampleCount;
    }
    bench.counters["peak_MiB"] = rise / (1 << 20);
    bench.counters["floats_MiB"] = floats / (1 << 20);
    bench.counters["ratio"] = rise / floats;
    bench.counters["bound"] = 1.6;
}
BENCHMARK(firstPictureMemory)
    ->Name("FirstPictureMemory/Comtrade2M")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The record opened again over itself, three times, each with its picture:
// what the process holds more than after the first, over the record's float
// samples (bound 0.1): a replaced record's memory goes back to the system.
void replacedRecordMemory(benchmark::State& bench)
{
    const std::string path = Files::get().longRecord();
    double growth = 0, floats = 0;
    for (auto _ : bench) {
        Program program;
        program.firstPicture(program.open(path));
        const double first = statusKilobytes("VmRSS:");
        for (int k = 0; k < 3; ++k)
            program.firstPicture(program.open(path));
        growth = 1024 * (statusKilobytes("VmRSS:") - first);
        floats = 4.0 * program.state().Comtrade.AnalogCount * program.state().SampleCount;
    }
    bench.counters["growth_MiB"] = growth / (1 << 20);
    bench.counters["ratio"] = growth / floats;
    bench.counters["bound"] = 0.1;
}
BENCHMARK(replacedRecordMemory)
    ->Name("ReplacedRecordMemory/Comtrade2M")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
