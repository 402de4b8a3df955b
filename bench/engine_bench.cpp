// Commands per second and bytes per second of ExpandBatch on one core. The
// sink only adds up sizes, so what is measured is building the text.
#include "expand/expand.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

namespace {

constexpr std::int32_t CommandsPerRun = 10'000'000;

void RunBatch(benchmark::State& state, const TExpandRequest& request) {
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        std::uint64_t runBytes = 0;
        ExpandBatch(request, [&runBytes](std::string_view command) { runBytes += command.size(); });
        benchmark::DoNotOptimize(runBytes);
        bytes += runBytes;
    }
    const auto commands = static_cast<double>(state.iterations()) * request.CommandCount;
    state.counters["commands"] = benchmark::Counter(commands, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_PingSubnet(benchmark::State& state) {
    TExpandRequest request;
    request.Template = "ping 192.168.1.%d";
    request.Rules[0].Base = 1;
    request.CommandCount = CommandsPerRun;
    RunBatch(state, request);
}

// Five placeholders, each parameter in a different mode, and large values,
// so every slot writes several digits and the repeat and cycle paths run.
void BM_FivePlaceholdersMixedModes(benchmark::State& state) {
    TExpandRequest request;
    request.Template = "useradd -u %d -g %d user%d_%d --comment %d";
    request.Rules[0] = {.Base = 10000, .Step = 1, .Mode = pmLinear};
    request.Rules[1] = {.Base = 500, .Step = 1, .Mode = pmRepeat, .RepeatCount = 100};
    request.Rules[2] = {.Base = 1, .Step = 1, .Mode = pmCycle, .CycleCount = 1000};
    request.Rules[3] = {.Base = -50, .Step = 7, .Mode = pmLinear};
    request.Rules[4] = {.Base = 2147483000, .Step = 3, .Mode = pmCycle, .CycleCount = 250};
    request.CommandCount = CommandsPerRun;
    RunBatch(state, request);
}

// With progress reported after every command, as the window does it.
void BM_PingSubnetWithProgress(benchmark::State& state) {
    TExpandRequest request;
    request.Template = "ping 192.168.1.%d";
    request.Rules[0].Base = 1;
    request.CommandCount = CommandsPerRun;
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        std::uint64_t runBytes = 0;
        std::int32_t lastDone = 0;
        ExpandBatch(
            request, [&runBytes](std::string_view command) { runBytes += command.size(); },
            [&lastDone](std::int32_t done, std::int32_t) { lastDone = done; });
        benchmark::DoNotOptimize(runBytes);
        benchmark::DoNotOptimize(lastDone);
        bytes += runBytes;
    }
    const auto commands = static_cast<double>(state.iterations()) * request.CommandCount;
    state.counters["commands"] = benchmark::Counter(commands, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

} // namespace

BENCHMARK(BM_PingSubnet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FivePlaceholdersMixedModes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PingSubnetWithProgress)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
