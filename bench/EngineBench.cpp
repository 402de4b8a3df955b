// Commands per second and bytes per second of the engine on one core. The
// sinks only add up sizes, so what is measured is building the text: one
// command at a time (ExpandBatch), or back to back into blocks with a line
// end after each (ExpandBatchJoined, as vemora-gen writes them).
#include "expand/Expand.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t CommandsPerRun = 10'000'000;
constexpr std::size_t JoinedBlockBytes = std::size_t{1} << 16;
constexpr std::string_view LineEnd = "\n";

// `expand(request, bytes)` runs one whole batch and adds its output's size
// to `bytes`.
template <class Expand>
void Measure(benchmark::State& state, const TExpandRequest& request, Expand expand) {
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        std::uint64_t runBytes = 0;
        expand(request, runBytes);
        benchmark::DoNotOptimize(runBytes);
        bytes += runBytes;
    }
    const auto commands = static_cast<double>(state.iterations()) * request.CommandCount;
    state.counters["commands"] = benchmark::Counter(commands, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void OneByOne(const TExpandRequest& request, std::uint64_t& bytes) {
    ExpandBatch(request, [&bytes](std::string_view command) { bytes += command.size(); });
}

// With progress reported after every command, as the window does it.
void OneByOneWithProgress(const TExpandRequest& request, std::uint64_t& bytes) {
    std::int32_t lastDone = 0;
    ExpandBatch(
        request, [&bytes](std::string_view command) { bytes += command.size(); },
        [&lastDone](std::int32_t done, std::int32_t) { lastDone = done; });
    benchmark::DoNotOptimize(lastDone);
}

void Joined(const TExpandRequest& request, std::uint64_t& bytes) {
    ExpandBatchJoined(request, LineEnd, JoinedBlockBytes,
                      [&bytes](std::string_view block) { bytes += block.size(); });
}

// With vemora-gen's progress check: a look every 65536 commands.
void JoinedWithProgress(const TExpandRequest& request, std::uint64_t& bytes) {
    std::int32_t looks = 0;
    ExpandBatchJoined(
        request, LineEnd, JoinedBlockBytes,
        [&bytes](std::string_view block) { bytes += block.size(); },
        [&looks](std::int32_t done, std::int32_t) {
            if ((done & 0xFFFF) == 0)
                benchmark::DoNotOptimize(++looks);
        });
}

TExpandRequest PingSubnet() {
    TExpandRequest request;
    request.Template = "ping 192.168.1.%d";
    request.Rules[0].Base = 1;
    request.CommandCount = CommandsPerRun;
    return request;
}

// The same ping run with its value zero-filled to three characters or in
// hexadecimal (vemora-gen's --width1 3 and --format1 x): held against the
// plain decimal run above.
TExpandRequest PingSubnetStyled(TValueFormat format, std::int32_t width) {
    TExpandRequest request = PingSubnet();
    request.Rules[0].Format = format;
    request.Rules[0].Width = width;
    return request;
}

// Five placeholders, each parameter in a different mode, and large values,
// so every slot writes several digits and the repeat and cycle paths run.
TExpandRequest FivePlaceholdersMixedModes() {
    TExpandRequest request;
    request.Template = "useradd -u %d -g %d user%d_%d --comment %d";
    request.Rules[0] = {.Base = 10000, .Step = 1, .Mode = pmLinear};
    request.Rules[1] = {.Base = 500, .Step = 1, .Mode = pmRepeat, .RepeatCount = 100};
    request.Rules[2] = {.Base = 1, .Step = 1, .Mode = pmCycle, .CycleCount = 1000};
    request.Rules[3] = {.Base = -50, .Step = 7, .Mode = pmLinear};
    request.Rules[4] = {.Base = 2147483000, .Step = 3, .Mode = pmCycle, .CycleCount = 250};
    request.CommandCount = CommandsPerRun;
    return request;
}

// A step whose digits change on every command, and a long text after the
// placeholder, which goes out in several moves.
TExpandRequest LargeStepLongTail() {
    TExpandRequest request;
    request.Template = "curl -s https://example.invalid/items/%d?fields=name,size,owner,created,"
                       "modified&format=json";
    request.Rules[0] = {.Base = -400000000, .Step = 987654321, .Mode = pmLinear};
    request.CommandCount = CommandsPerRun;
    return request;
}

using TExpandWay = void (*)(const TExpandRequest&, std::uint64_t&);

// One benchmark: a request and the way it is expanded.
struct TCase {
    const char* Name;
    TExpandRequest Request;
    TExpandWay Way;
};

// Every case, in the order they run and are reported.
std::vector<TCase> Cases() {
    return {
        {"BM_PingSubnet", PingSubnet(), OneByOne},
        {"BM_FivePlaceholdersMixedModes", FivePlaceholdersMixedModes(), OneByOne},
        {"BM_LargeStepLongTail", LargeStepLongTail(), OneByOne},
        {"BM_PingSubnetWithProgress", PingSubnet(), OneByOneWithProgress},
        {"BM_JoinedPingSubnet", PingSubnet(), Joined},
        {"BM_JoinedFivePlaceholdersMixedModes", FivePlaceholdersMixedModes(), Joined},
        {"BM_JoinedLargeStepLongTail", LargeStepLongTail(), Joined},
        {"BM_JoinedPingSubnetWithProgress", PingSubnet(), JoinedWithProgress},
        {"BM_PingSubnetWidth3", PingSubnetStyled(vfDecimal, 3), OneByOne},
        {"BM_PingSubnetHex", PingSubnetStyled(vfHexLower, 0), OneByOne},
        {"BM_JoinedPingSubnetWidth3", PingSubnetStyled(vfDecimal, 3), Joined},
        {"BM_JoinedPingSubnetHex", PingSubnetStyled(vfHexLower, 0), Joined},
        // Octal and binary are written digit by digit: no goal, for comparison.
        {"BM_JoinedPingSubnetOctal", PingSubnetStyled(vfOctal, 0), Joined},
        {"BM_JoinedPingSubnetBinary", PingSubnetStyled(vfBinary, 0), Joined},
    };
}

// Keeps each case's best time, so that the styled ping runs can be held
// against plain decimal at the end, and hands every report on to the
// reporter the standard flags ask for (--benchmark_format, --benchmark_color;
// --benchmark_out is the library's own business).
class TBestTimeReporter : public benchmark::BenchmarkReporter {
public:
    TBestTimeReporter() : Display(benchmark::CreateDefaultDisplayReporter()) {}

    bool ReportContext(const Context& context) override { return Display->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With --benchmark_report_aggregates_only only the median is
            // seen; it is never below the best repetition.
            const bool counted =
                run.run_type == Run::RT_Iteration || run.aggregate_name == "median";
            if (!counted || run.error_occurred)
                continue;
            const double time = run.GetAdjustedRealTime();
            const auto [at, fresh] = Best.try_emplace(run.run_name.function_name, time);
            if (!fresh)
                at->second = std::min(at->second, time);
        }
        Display->ReportRuns(runs);
    }

    void Finalize() override { Display->Finalize(); }

    // The ratios follow the console's table; after JSON or CSV on standard
    // output they go to standard error, so that what a tool reads stays whole.
    std::FILE* RatioStream() const {
        return dynamic_cast<benchmark::ConsoleReporter*>(Display.get()) != nullptr ? stdout
                                                                                   : stderr;
    }

    void PrintRatios() const {
        constexpr double Goal = 1.5;
        std::FILE* out = RatioStream();
        const std::pair<const char*, const char*> Pairs[] = {
            {"BM_PingSubnetWidth3", "BM_PingSubnet"},
            {"BM_PingSubnetHex", "BM_PingSubnet"},
            {"BM_JoinedPingSubnetWidth3", "BM_JoinedPingSubnet"},
            {"BM_JoinedPingSubnetHex", "BM_JoinedPingSubnet"},
        };
        for (const auto& [styled, plain] : Pairs) {
            const auto s = Best.find(styled);
            const auto p = Best.find(plain);
            if (s == Best.end() || p == Best.end())
                continue;
            const double ratio = s->second / p->second;
            std::fprintf(out, "%-26s %.2f x the time of %s (goal: at most %.1f x): %s\n", styled,
                         ratio, plain, Goal, ratio <= Goal ? "met" : "NOT met");
        }
    }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> Display;
    std::map<std::string, double> Best;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const TCase& c : Cases())
        benchmark::RegisterBenchmark(c.Name, [c](benchmark::State& state) {
            Measure(state, c.Request, c.Way);
        })->Unit(benchmark::kMillisecond);
    TBestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
