// How a benchmark stands beside its peer, printed after the run: every program that measures the
// program's code beside a peer doing the same work names the pair with BENCH_RATIO(ours, peer),
// and the ratio of their times (ours / peer; above 1 is slower than the peer) follows the table,
// as the minimum and the median over the repetitions (--benchmark_repetitions). Run with
// interleaved repetitions (--benchmark_enable_random_interleaving=true) so both sides see the same
// machine. The console format only: json and csv output stay as the library writes them.
//
// Instances pair by their arguments (BM_A/200 with BM_B/200); a peer with a single instance
// stands beside every instance of ours.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchratios {

using Function = void (*)(benchmark::State&);

struct Pair {
    std::string ours;
    std::string peer;
};

inline std::vector<Pair>& Pairs() {
    static std::vector<Pair> pairs;
    return pairs;
}

// Takes the functions themselves so that a misspelt name does not compile.
inline bool AddPair(const char* ours, Function, const char* peer, Function) {
    Pairs().push_back({ours, peer});
    return true;
}

// Seconds per iteration of every repetition of one instance.
struct Times {
    std::vector<double> cpu;
    std::vector<double> real;
    // Only the median of this many repetitions arrived.
    std::int64_t medianOf = 0;
};

// Arguments in their natural order: 50 before 1000.
struct ArgsOrder {
    bool operator()(const std::string& a, const std::string& b) const {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};

inline double Min(std::vector<double> values) {
    return *std::min_element(values.begin(), values.end());
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline std::string Count(const Times& times) {
    return times.medianOf ? "medians of " + std::to_string(times.medianOf)
                          : "n=" + std::to_string(times.cpu.size());
}

// The console table as usual, keeping the times of every repetition on the side.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    CRatioReporter()
        : benchmark::ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            // With --benchmark_report_aggregates_only only the aggregates arrive: their median
            // then stands for every repetition.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            Times& times = m_times[run.run_name.function_name][run.run_name.args];
            if (median && !times.cpu.empty()) continue;
            if (median) times.medianOf = run.repetitions;
            const auto iterations = static_cast<double>(run.iterations);
            times.cpu.push_back(run.cpu_accumulated_time / iterations);
            times.real.push_back(run.real_accumulated_time / iterations);
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        bool first = true;
        for (const Pair& pair : Pairs()) {
            const auto ours = m_times.find(pair.ours);
            const auto peer = m_times.find(pair.peer);
            if (ours == m_times.end() || peer == m_times.end()) continue;
            for (const auto& [args, times] : ours->second) {
                const Times* peerTimes = nullptr;
                if (const auto same = peer->second.find(args); same != peer->second.end()) {
                    peerTimes = &same->second;
                } else if (peer->second.size() == 1) {
                    peerTimes = &peer->second.begin()->second;
                }
                if (!peerTimes) continue;
                if (first) {
                    std::printf("\nRatios, ours / peer (min and median of the repetitions):\n");
                    first = false;
                }
                const std::string name = args.empty() ? pair.ours : pair.ours + "/" + args;
                std::printf("  %-44s / %-36s cpu %6.2fx (median %6.2fx)  real %6.2fx "
                            "(median %6.2fx)  %s\n",
                            name.c_str(), pair.peer.c_str(),
                            Min(times.cpu) / Min(peerTimes->cpu),
                            Median(times.cpu) / Median(peerTimes->cpu),
                            Min(times.real) / Min(peerTimes->real),
                            Median(times.real) / Median(peerTimes->real),
                            Count(times).c_str());
            }
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, std::map<std::string, Times, ArgsOrder>> m_times;
};

}  // namespace benchratios

// Names a pair: ours beside the peer that does the same work. At namespace scope, after both.
#define BENCH_RATIO(ours, peer)                                                       \
    [[maybe_unused]] static const bool ours##_beside_##peer =                         \
        ::benchratios::AddPair(#ours, &ours, #peer, &peer)

namespace benchratios {

// Whether the run reports to the console: --benchmark_format (or BENCHMARK_FORMAT) may ask for
// json or csv, which the library then writes as usual, without the ratios. Read from the process's
// own command line, as benchmark::Initialize has taken the flag out of argv.
inline bool ConsoleFormat() {
    std::string format;
    if (const char* variable = std::getenv("BENCHMARK_FORMAT")) format = variable;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string flag = "--benchmark_format=";
    for (std::string argument; std::getline(in, argument, '\0');) {
        if (argument.rfind(flag, 0) == 0) format = argument.substr(flag.size());
    }
    return format.empty() || format == "console";
}

}  // namespace benchratios

// Runs the benchmarks the command line selects (benchmark::Initialize has read it), then prints
// the ratios of the named pairs.
inline void RunBenchmarksAndRatios() {
    if (!benchratios::ConsoleFormat()) {
        benchmark::RunSpecifiedBenchmarks();
        return;
    }
    benchratios::CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
}

// The whole main of a benchmark program that needs no toolkit.
inline int RunPlainBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RunBenchmarksAndRatios();
    benchmark::Shutdown();
    return 0;
}
