// Log lines per second: the text-file log beside fprintf into a file, buffered and flushed per
// line, and beside a write that is forced onto the disk per line.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "bench/BenchRatios.h"
#include "foundation/platform/StreamManager.h"
#include "foundation/platform/TextFileLog.h"
#include "foundation/platform/os/File.h"
#include "foundation/platform/win32/DiskStreamFactory.h"
#include "foundation/platform/win32/System.h"

namespace {

using namespace tolv;

constexpr const char* Message = "loaded the project file with 42 elements on 3 pages";

std::string benchPath() {
    return "/tmp/tolv-log-bench-" + std::to_string(getpid()) + ".log";
}

// The services the log needs, for the length of one benchmark.
struct Services {
    Services() {
        IMutexFactory::global = newObject<win32::CMutexFactory>();
        ISystem::global = newObject<win32::CSystem>();
        IStreamManager::global = newObject<CStreamManager>();
        IStreamManager::global->addFactory(newObject<win32::CDiskStreamFactory>().get());
    }
    ~Services() {
        IStreamManager::global = nullptr;
        ISystem::global = nullptr;
        IMutexFactory::global = nullptr;
        std::remove(benchPath().c_str());
    }
};

void BM_TextFileLog(benchmark::State& state) {
    Services services;
    const P<CTextFileLog> log =
        newObject<CTextFileLog>(*ISystem::global->pathToURI(String(benchPath().c_str())));
    const String category("project");
    const String message(Message);
    for (auto _ : state) log->info(category, message);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextFileLog);

// The same line by the C library, with the local time of each line.
void printLine(std::FILE* file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::fprintf(file, "%02d:%02d:%02d [%s] - %s\n", local.tm_hour, local.tm_min, local.tm_sec,
                 "project", Message);
}

void BM_FprintfBuffered(benchmark::State& state) {
    std::FILE* file = std::fopen(benchPath().c_str(), "w");
    for (auto _ : state) printLine(file);
    std::fclose(file);
    std::remove(benchPath().c_str());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FprintfBuffered);
// A bound, not a peer: the same lines kept in a buffer, which the log does not do.
BENCH_RATIO(BM_TextFileLog, BM_FprintfBuffered);

// Each line handed to the system at once, as the log does.
void BM_FprintfFlushedEachLine(benchmark::State& state) {
    std::FILE* file = std::fopen(benchPath().c_str(), "w");
    for (auto _ : state) {
        printLine(file);
        std::fflush(file);
    }
    std::fclose(file);
    std::remove(benchPath().c_str());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FprintfFlushedEachLine);
// The same lines, each handed to the system before the next.
BENCH_RATIO(BM_TextFileLog, BM_FprintfFlushedEachLine);

// What a flush per line that forces the disk would cost.
void BM_WriteAndFsyncEachLine(benchmark::State& state) {
    os::File file;
    if (!file.open(benchPath(), os::File::Write, os::File::ShareRead,
                   os::File::Creation::CreateOrTruncate)
             .ok()) {
        state.SkipWithError("cannot open the file");
        return;
    }
    const std::string line = std::string("14:05:09 [project] - ") + Message + "\n";
    for (auto _ : state) {
        std::size_t written = 0;
        if (!file.write(line.data(), line.size(), written).ok() || !file.sync().ok()) {
            state.SkipWithError("cannot write the file");
            break;
        }
    }
    file.close();
    std::remove(benchPath().c_str());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteAndFsyncEachLine)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
    return RunPlainBenchmarks(argc, argv);
}
