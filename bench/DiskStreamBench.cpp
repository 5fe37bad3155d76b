// Unbuffered disk streams beside the system's read and write on a descriptor and the standard
// library's buffered file streams, reading and writing the same cached file in blocks of 1 byte,
// 4 KB and 64 KB. The stream adds a lock and a few virtual calls to each system call; at 64 KB
// that should cost next to nothing, while at 1 byte the buffered standard streams win by far
// (callers that read bytes one by one need a buffer of their own).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "foundation/core/Mutex.h"
#include "foundation/core/URI.h"
#include "foundation/platform/StreamFactory.h"
#include "foundation/platform/win32/DiskStream.h"

namespace {

using namespace tolv;

constexpr std::int64_t FileSize = 16 << 20;
std::string folder;
std::string readPath;
std::string writePath;

P<IURI> uriOf(const std::string& path) {
    return newURIFromText(makeUTF8String(path.data(), static_cast<int>(path.size())));
}

void makeFiles() {
    std::string pattern = "/tmp/diskstreambench.XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    readPath = folder + "/read";
    writePath = folder + "/write";
    std::vector<char> block(1 << 20, 'x');
    for (const std::string& path : {readPath, writePath}) {
        std::ofstream out(path, std::ios::binary);
        for (std::int64_t done = 0; done < FileSize;
             done += static_cast<std::int64_t>(block.size())) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }
}

// Each iteration moves one block; at the end of the file the position goes back to the start.
void DiskStreamRead(benchmark::State& state) {
    const auto block = static_cast<std::int32_t>(state.range(0));
    std::vector<char> buffer(static_cast<std::size_t>(block));
    P<win32::CDiskInStream> stream = newObject<win32::CDiskInStream>(*uriOf(readPath), ShareRead);
    for (auto _ : state) {
        if (stream->read(buffer.data(), block) < block) stream->seekFromBegin(0);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * block);
}

void RawRead(benchmark::State& state) {
    const auto block = static_cast<std::size_t>(state.range(0));
    std::vector<char> buffer(block);
    const int descriptor = open(readPath.c_str(), O_RDONLY | O_CLOEXEC);
    for (auto _ : state) {
        if (read(descriptor, buffer.data(), block) < static_cast<ssize_t>(block)) {
            lseek(descriptor, 0, SEEK_SET);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    close(descriptor);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void IfstreamRead(benchmark::State& state) {
    const auto block = static_cast<std::streamsize>(state.range(0));
    std::vector<char> buffer(static_cast<std::size_t>(block));
    std::ifstream in(readPath, std::ios::binary);
    for (auto _ : state) {
        if (!in.read(buffer.data(), block)) {
            in.clear();
            in.seekg(0);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void DiskStreamWrite(benchmark::State& state) {
    const auto block = static_cast<std::int32_t>(state.range(0));
    const std::vector<char> buffer(static_cast<std::size_t>(block), 'y');
    P<win32::CDiskOutStream> stream =
        newObject<win32::CDiskOutStream>(*uriOf(writePath), 0, OpenExisting);
    std::int64_t position = 0;
    for (auto _ : state) {
        stream->write(buffer.data(), block);
        position += block;
        if (position >= FileSize) {
            stream->seekFromBegin(0);
            position = 0;
        }
    }
    state.SetBytesProcessed(state.iterations() * block);
}

void RawWrite(benchmark::State& state) {
    const auto block = static_cast<std::size_t>(state.range(0));
    const std::vector<char> buffer(block, 'y');
    const int descriptor = open(writePath.c_str(), O_WRONLY | O_CLOEXEC);
    std::int64_t position = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(write(descriptor, buffer.data(), block));
        position += static_cast<std::int64_t>(block);
        if (position >= FileSize) {
            lseek(descriptor, 0, SEEK_SET);
            position = 0;
        }
    }
    close(descriptor);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void OfstreamWrite(benchmark::State& state) {
    const auto block = static_cast<std::streamsize>(state.range(0));
    const std::vector<char> buffer(static_cast<std::size_t>(block), 'y');
    std::ofstream out(writePath, std::ios::binary | std::ios::in | std::ios::out);
    std::int64_t position = 0;
    for (auto _ : state) {
        out.write(buffer.data(), block);
        position += block;
        if (position >= FileSize) {
            out.seekp(0);
            position = 0;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

#define BLOCK_SIZES Arg(1)->Arg(4096)->Arg(65536)
BENCHMARK(DiskStreamRead)->BLOCK_SIZES;
BENCHMARK(RawRead)->BLOCK_SIZES;
// The same file, block size and system calls on each side.
BENCH_RATIO(DiskStreamRead, RawRead);
BENCHMARK(IfstreamRead)->BLOCK_SIZES;
// Bounds, not peers: the standard streams buffer, which the disk streams leave to the caller.
BENCH_RATIO(DiskStreamRead, IfstreamRead);
BENCHMARK(DiskStreamWrite)->BLOCK_SIZES;
BENCHMARK(RawWrite)->BLOCK_SIZES;
// The same file, block size and system calls on each side.
BENCH_RATIO(DiskStreamWrite, RawWrite);
BENCHMARK(OfstreamWrite)->BLOCK_SIZES;
BENCH_RATIO(DiskStreamWrite, OfstreamWrite);

}  // namespace

int main(int argc, char** argv) {
    tolv::IMutexFactory::global = tolv::newObject<tolv::win32::CMutexFactory>();
    makeFiles();
    benchmark::Initialize(&argc, argv);
    RunBenchmarksAndRatios();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    tolv::IMutexFactory::global = nullptr;
    return 0;
}
