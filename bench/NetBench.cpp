// Fetching a 10 MB body from a server on 127.0.0.1 through the whole network stack (resolve
// "dns:localhost", connect through the connection manager, write the request with CHTTPRequest,
// read the reply with CHTTPResponse in non-blocking steps), beside libcurl fetching the same URL
// from the same server in the same run. The server is a plain POSIX one on a thread of its own.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchRatios.h"
#include "foundation/core/URI.h"
#include "foundation/platform/net/Connection.h"
#include "foundation/platform/net/HTTPRequest.h"
#include "foundation/platform/net/HTTPResponse.h"
#include "foundation/platform/net/NetNameResolver.h"
#include "foundation/platform/net/TCPAddress.h"
#include "tests/foundation/platform/net/LoopbackServer.h"
#include "tests/foundation/platform/net/NetLibrary.h"

namespace {

using namespace tolv;

constexpr std::size_t BodySize = 10 * 1024 * 1024;

const std::string& reply() {
    static const std::string bytes = [] {
        std::string body(BodySize, '\0');
        for (std::size_t i = 0; i < BodySize; ++i) body[i] = static_cast<char>(i * 131 + (i >> 13));
        return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
               std::to_string(BodySize) + "\r\nConnection: close\r\n\r\n" + body;
    }();
    return bytes;
}

// Answers every request with the reply until the benchmark is over.
class Server {
public:
    Server()
        : m_server(
              [](int fd) {
                  testing::receiveRequest(fd);
                  testing::sendAll(fd, reply());
              },
              1 << 30) {}
    std::uint16_t port() const { return m_server.port(); }

private:
    testing::LoopbackServer m_server;
};

// One fetch through the stack; answers the body bytes received.
std::size_t fetchThroughStack(std::uint16_t port, std::vector<char>& destination) {
    const P<net::INetAddress> host = net::mustResolveName(*newURIFromText("dns:localhost"));
    const P<net::CTCPAddress> address =
        newObject<net::CTCPAddress>(*net::mustFindIPAddress(host.get()), port);
    const P<net::IConnection> connection =
        net::IConnectionManager::global->mustCreateConnection(address.get(), 0, true);
    const P<net::CHTTPRequest> request = newObject<net::CHTTPRequest>(
        "GET", newURIFromText("/body").get(), connection->getOutStream());
    const std::string hostField = "localhost:" + std::to_string(port);
    request->setHeader("Host", makeLatin1StringCopy(hostField.c_str()));
    request->setHeader("Connection", "close");
    while (!request->sendHeader()) std::this_thread::yield();
    request->finish();

    const P<net::CHTTPResponse> response = newObject<net::CHTTPResponse>(connection->getInStream());
    std::size_t filled = 0;
    while (!response->isBodyComplete()) {
        const std::int32_t got = response->readBody(
            destination.data() + filled, static_cast<std::int32_t>(destination.size() - filled));
        filled += static_cast<std::size_t>(got);
        // Nothing there yet: let the server run instead of asking again at once.
        if (got == 0) std::this_thread::yield();
    }
    connection->close();
    return filled;
}

void BM_FetchThroughStack(benchmark::State& state) {
    testing::NetLibrary library;
    Server server;
    // Room to spare: the end of the body is only seen by a call that offers room.
    std::vector<char> destination(BodySize + 1024);
    for (auto _ : state) {
        const std::size_t received = fetchThroughStack(server.port(), destination);
        benchmark::DoNotOptimize(destination.data());
        if (received != BodySize ||
            std::memcmp(destination.data(), reply().data() + reply().size() - BodySize, 64) != 0) {
            state.SkipWithError("wrong body");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BodySize));
}

struct CurlSink {
    std::vector<char>* destination;
    std::size_t filled;
};

std::size_t curlWrite(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<CurlSink*>(user);
    const std::size_t bytes = size * count;
    if (sink->filled + bytes > sink->destination->size()) return 0;
    std::memcpy(sink->destination->data() + sink->filled, data, bytes);
    sink->filled += bytes;
    return bytes;
}

void BM_FetchWithCurl(benchmark::State& state) {
    Server server;
    std::vector<char> destination(BodySize + 1024);
    const std::string url = "http://localhost:" + std::to_string(server.port()) + "/body";
    CURL* curl = curl_easy_init();
    CurlSink sink{&destination, 0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &curlWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    for (auto _ : state) {
        sink.filled = 0;
        const CURLcode result = curl_easy_perform(curl);
        benchmark::DoNotOptimize(destination.data());
        if (result != CURLE_OK || sink.filled != BodySize) {
            state.SkipWithError(curl_easy_strerror(result));
            break;
        }
    }
    curl_easy_cleanup(curl);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BodySize));
}

BENCHMARK(BM_FetchThroughStack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FetchWithCurl)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same URL and body from the same server on each side.
BENCH_RATIO(BM_FetchThroughStack, BM_FetchWithCurl);

}  // namespace

int main(int argc, char** argv) {
    return RunPlainBenchmarks(argc, argv);
}
