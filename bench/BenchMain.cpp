// The plot benchmarks draw on the screen's image surface too, which needs a
// GUI application (fonts); it runs on Qt's offscreen platform unless told
// otherwise. At the end every benchmark that set a bound (SideBySide.h) is
// listed with its ratio; one above its bound makes the run fail.
//
// Output follows Google Benchmark's flags (--benchmark_format, and
// --benchmark_out with --benchmark_out_format). CSV is written by a writer of
// our own: the library's stops the run at the first benchmark whose counters
// differ from the first one's.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using Run = benchmark::BenchmarkReporter::Run;

// Every run as one CSV row, with a column for each counter any benchmark
// set; written at the end, when all counters are known. Columns as in
// Google Benchmark's own CSV.
class CsvReporter : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.report_big_o || run.report_rms)
                continue;
            Row row;
            row.fixed = {quoted(run.benchmark_name()),
                         run.error_occurred ? "" : std::to_string(run.iterations),
                         run.error_occurred ? "" : number(run.GetAdjustedRealTime()),
                         run.error_occurred ? "" : number(run.GetAdjustedCPUTime()),
                         run.error_occurred ? "" : benchmark::GetTimeUnitString(run.time_unit)};
            const auto counter = [&](const char* name) {
                const auto it = run.counters.find(name);
                return it == run.counters.end() ? std::string() : number(it->second.value);
            };
            row.fixed.push_back(counter("bytes_per_second"));
            row.fixed.push_back(counter("items_per_second"));
            row.fixed.push_back(run.report_label.empty() ? "" : quoted(run.report_label));
            row.fixed.push_back(run.error_occurred ? "true" : "");
            row.fixed.push_back(run.error_occurred ? quoted(run.error_message) : "");
            for (const auto& [name, c] : run.counters) {
                if (name == "bytes_per_second" || name == "items_per_second")
                    continue;
                counterNames_.insert(name);
                row.counters[name] = number(c.value);
            }
            rows_.push_back(std::move(row));
        }
    }

    void Finalize() override
    {
        std::ostream& out = GetOutputStream();
        out << "name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,"
               "label,error_occurred,error_message";
        for (const std::string& name : counterNames_)
            out << "," << quoted(name);
        out << "\n";
        for (const Row& row : rows_) {
            for (size_t i = 0; i < row.fixed.size(); ++i)
                out << (i ? "," : "") << row.fixed[i];
            for (const std::string& name : counterNames_) {
                const auto it = row.counters.find(name);
                out << "," << (it == row.counters.end() ? "" : it->second);
            }
            out << "\n";
        }
        out.flush();
    }

private:
    struct Row
    {
        std::vector<std::string> fixed;
        std::map<std::string, std::string> counters;
    };

    static std::string quoted(std::string_view text)
    {
        std::string q = "\"";
        for (char c : text)
            q += c == '"' ? std::string("\"\"") : std::string(1, c);
        return q + "\"";
    }
    static std::string number(double value)
    {
        char text[64];
        return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
    }

    std::set<std::string> counterNames_;
    std::vector<Row> rows_;
};

// Passes everything on to the reporter of the chosen format and keeps the
// ratio and bound of each run that has them.
class BoundsReporter : public benchmark::BenchmarkReporter
{
public:
    explicit BoundsReporter(std::unique_ptr<benchmark::BenchmarkReporter> shown)
        : shown_(std::move(shown))
    {
    }

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        shown_->ReportRuns(runs);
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

    void Finalize() override { shown_->Finalize(); }

    // Lists the bounds on `out`; false when one was exceeded.
    bool listBounds(std::FILE* out) const
    {
        if (checked_.empty())
            return true;
        bool held = true;
        std::fprintf(out, "\nBounds (ratio measured in the same run):\n");
        for (const Checked& c : checked_) {
            const bool ok = c.ratio <= c.bound;
            held = held && ok;
            std::fprintf(out, "  %-70s %8.3f <= %-6g %s\n", c.name.c_str(), c.ratio, c.bound,
                         ok ? "held" : "EXCEEDED");
        }
        return held;
    }

private:
    struct Checked
    {
        std::string name;
        double ratio;
        double bound;
    };

    std::unique_ptr<benchmark::BenchmarkReporter> shown_;
    std::vector<Checked> checked_;
};

// The value of flag `--name=value` (the last one given), or `fallback`.
std::string flagValue(int argc, char** argv, std::string_view name, std::string fallback)
{
    const std::string prefix = "--" + std::string(name) + "=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.substr(0, prefix.size()) == prefix)
            fallback = std::string(arg.substr(prefix.size()));
    }
    return fallback;
}

bool flagIsTrue(const std::string& value)
{
    return value == "true" || value == "yes" || value == "1" || value == "t" || value == "y";
}

// A reporter of `format` ("console", "json", "csv"); nothing for another.
std::unique_ptr<benchmark::BenchmarkReporter>
reporterFor(const std::string& format, benchmark::ConsoleReporter::OutputOptions console)
{
    if (format == "console")
        return std::make_unique<benchmark::ConsoleReporter>(console);
    if (format == "json")
        return std::make_unique<benchmark::JSONReporter>();
    if (format == "csv")
        return std::make_unique<CsvReporter>();
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    // Qt took the C library's locale from the environment; the benchmark
    // library reads its flags' numbers and writes its reports through it.
    std::setlocale(LC_NUMERIC, "C");
    // Read before benchmark::Initialize, which takes its flags out of argv.
    const std::string displayFormat = flagValue(argc, argv, "benchmark_format", "console");
    const std::string fileFormat = flagValue(argc, argv, "benchmark_out_format", "json");
    const bool toFile = !flagValue(argc, argv, "benchmark_out", "").empty();
    const std::string color = flagValue(argc, argv, "benchmark_color", "auto");
    const bool tabular = flagIsTrue(flagValue(argc, argv, "benchmark_counters_tabular", "true"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    int options = tabular ? benchmark::ConsoleReporter::OO_Tabular : 0;
    if (color == "auto" ? ::isatty(STDOUT_FILENO) != 0 : flagIsTrue(color) || color == "force")
        options |= benchmark::ConsoleReporter::OO_Color;
    auto shown =
        reporterFor(displayFormat, static_cast<benchmark::ConsoleReporter::OutputOptions>(options));
    auto file = toFile ? reporterFor(fileFormat, benchmark::ConsoleReporter::OO_None) : nullptr;
    if (!shown || (toFile && !file)) {
        std::fprintf(stderr, "Unknown output format: %s (console, json or csv)\n",
                     (!shown ? displayFormat : fileFormat).c_str());
        return 1;
    }
    BoundsReporter reporter(std::move(shown));
    benchmark::RunSpecifiedBenchmarks(&reporter, file.get());
    benchmark::Shutdown();
    // Beside a JSON or CSV report on the standard output the list goes to
    // the error output, so that the report stays one document.
    return reporter.listBounds(displayFormat == "console" ? stdout : stderr) ? 0 : 1;
}
