// The plot benchmarks draw on the screen's image surface too, which needs a
// GUI application (fonts); it runs on Qt's offscreen platform unless told
// otherwise. At the end every benchmark that set a bound (SideBySide.h) is
// listed with its ratio; one above its bound makes the run fail.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class BoundsReporter : public benchmark::ConsoleReporter
{
public:
    struct Checked
    {
        std::string name;
        double ratio;
        double bound;
    };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Each repetition on its own; the aggregates of repetitions are
            // not ratios of one run.
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto ratio = run.counters.find("ratio");
            const auto bound = run.counters.find("bound");
            if (ratio == run.counters.end() || bound == run.counters.end())
                continue;
            checked_.push_back({run.benchmark_name(), ratio->second.value, bound->second.value});
        }
    }

    // Lists the bounds; false when one was exceeded.
    bool listBounds() const
    {
        if (checked_.empty())
            return true;
        bool held = true;
        std::printf("\nBounds (ratio measured in the same run):\n");
        for (const Checked& c : checked_) {
            const bool ok = c.ratio <= c.bound;
            held = held && ok;
            std::printf("  %-70s %8.3f <= %-6g %s\n", c.name.c_str(), c.ratio, c.bound,
                        ok ? "held" : "EXCEEDED");
        }
        return held;
    }

private:
    std::vector<Checked> checked_;
};

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BoundsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.listBounds() ? 0 : 1;
}
