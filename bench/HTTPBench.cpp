// Decoding HTTP responses from memory: a 1 MB body sized by Content-Length and
// a 1 MB chunked body (16 KiB chunks), read through a stream that offers 64 KiB
// or 1 byte per read while the caller asks for as much. Beside them a plain
// memcpy of the same body in the same steps, the bound for the large steps.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "foundation/platform/net/HTTPResponse.h"
#include "tests/foundation/platform/ScriptedStream.h"

namespace {

using namespace tolv;

constexpr std::size_t BodySize = 1 << 20;
constexpr std::size_t ChunkSize = 16 * 1024;

const std::string& body() {
    static const std::string bytes = [] {
        std::string out(BodySize, '\0');
        std::mt19937 random(7);
        for (char& c : out) c = static_cast<char>(random());
        return out;
    }();
    return bytes;
}

const std::string& identityResponse() {
    static const std::string bytes =
        "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
        "Content-Length: " +
        std::to_string(BodySize) + "\r\n\r\n" + body();
    return bytes;
}

const std::string& chunkedResponse() {
    static const std::string bytes = [] {
        std::string out =
            "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
            "Transfer-Encoding: chunked\r\n\r\n";
        for (std::size_t at = 0; at < BodySize; at += ChunkSize) {
            char line[16];
            std::snprintf(line, sizeof line, "%zx\r\n", ChunkSize);
            out += line;
            out.append(body(), at, ChunkSize);
            out += "\r\n";
        }
        return out + "0\r\n\r\n";
    }();
    return bytes;
}

void decode(benchmark::State& state, const std::string& response) {
    const auto step = static_cast<std::int32_t>(state.range(0));
    // Room to spare: the end of a chunked body is only seen by a call that offers
    // room.
    std::vector<char> destination(BodySize + static_cast<std::size_t>(step));
    for (auto _ : state) {
        P<scripted::CScriptedInStream> stream = newObject<scripted::CScriptedInStream>(
            scripted::CScriptedInStream::Borrowed{}, response, std::vector<std::int32_t>{step},
            scripted::EndReport::AfterEmptyRead);
        P<net::CHTTPResponse> reader = newObject<net::CHTTPResponse>(stream);
        while (!reader->receiveHeader()) {
        }
        std::size_t filled = 0;
        while (!reader->isBodyComplete()) {
            filled += static_cast<std::size_t>(reader->readBody(destination.data() + filled, step));
        }
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
        if (filled != BodySize) state.SkipWithError("wrong body size");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BodySize));
}

void BM_DecodeIdentity(benchmark::State& state) {
    decode(state, identityResponse());
}

void BM_DecodeChunked(benchmark::State& state) {
    decode(state, chunkedResponse());
}

// The same body copied in the same steps: what the decoder cannot beat.
void BM_Memcpy(benchmark::State& state) {
    const auto step = static_cast<std::size_t>(state.range(0));
    const std::string& source = body();
    std::vector<char> destination(BodySize);
    for (auto _ : state) {
        for (std::size_t at = 0; at < BodySize; at += step) {
            std::memcpy(destination.data() + at, source.data() + at, std::min(step, BodySize - at));
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BodySize));
}

BENCHMARK(BM_DecodeIdentity)->Arg(65536)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeChunked)->Arg(65536)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Arg(65536)->Arg(1)->Unit(benchmark::kMicrosecond);
// The bound: copying the same body in the same steps.
BENCH_RATIO(BM_DecodeIdentity, BM_Memcpy);
BENCH_RATIO(BM_DecodeChunked, BM_Memcpy);

}  // namespace

int main(int argc, char** argv) {
    return RunPlainBenchmarks(argc, argv);
}
