// One CD-database lookup (a query, then the read of a 99-track entry) against a server on
// 127.0.0.1, through the client's retriever with its name resolution, connections and stepwise
// HTTP exchange, beside libcurl posting the same two bodies to the same server in the same run.
// The server is a plain POSIX one on a thread of its own. Then the read of an entry whose one
// track title continues over many lines, parsed from memory, at sizes up to what the reply cap
// lets in: the fitted complexity (the best of the library's curves) shows whether the joining
// stays linear.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <glib.h>

#include <string>

#include "bench/BenchRatios.h"
#include "foundation/core/URI.h"
#include "media/freedb/FreeDBInfoRetriever.h"
#include "media/freedb/ServerSettings.h"
#include "tests/foundation/platform/net/LoopbackServer.h"
#include "tests/foundation/platform/net/NetLibrary.h"

namespace {

using namespace tolv;

const std::string& entryReply() {
    static const std::string reply = [] {
        std::string entry =
            "210 rock 7a0b9c0d CD database entry follows\r\n# xmcd\r\n#\r\n"
            "DISCID=7a0b9c0d\r\nDTITLE=Some Band / The Long Album\r\n"
            "DYEAR=2001\r\nDGENRE=Rock\r\n";
        for (int i = 0; i < 99; ++i) {
            entry += "TTITLE" + std::to_string(i) + "=Track number " + std::to_string(i) +
                     " with a title of some length\r\n";
        }
        for (int i = 0; i < 99; ++i) entry += "EXTT" + std::to_string(i) + "=\r\n";
        entry += "EXTD=\r\nPLAYORDER=\r\n.\r\n";
        return "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Length: " +
               std::to_string(entry.size()) + "\r\nConnection: close\r\n\r\n" + entry;
    }();
    return reply;
}

const std::string QueryReply =
    "HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\n"
    "200 rock 7a0b9c0d Some Band / Long Alb\r\n";

// Answers queries with one match and reads with the entry until the benchmark is over.
class Server {
public:
    Server()
        : m_server(
              [](int fd) {
                  const std::string request = testing::receiveRequest(fd);
                  testing::sendAll(fd, request.find("cmd=cddb+query") != std::string::npos
                                           ? QueryReply
                                           : entryReply());
              },
              1 << 30) {}
    std::uint16_t port() const { return m_server.port(); }

private:
    testing::LoopbackServer m_server;
};

tolv::P<freedb::CFreeDBDiscInfo> disc() {
    tolv::P<freedb::CFreeDBDiscInfo> info = newObject<freedb::CFreeDBDiscInfo>();
    for (int i = 0; i < 99; ++i) info->addTrack(i * 3000, 3000);
    info->calculate();
    return info;
}

void BM_LookupThroughRetriever(benchmark::State& state) {
    testing::NetLibrary library;
    Server server;
    freedb::setServers({{"127.0.0.1", server.port()}});
    const tolv::P<freedb::CFreeDBDiscInfo> info = disc();
    for (auto _ : state) {
        const P<freedb::CFreeDBInfoRetriever> retriever =
            newObject<freedb::CFreeDBInfoRetriever>(*info, "Bench", "1.0", nullptr);
        // The application's loop: a step, then whatever the loop has to deliver.
        while (!retriever->work()) {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
        }
        const P<freedb::CAudioCDInfo> result = retriever->getAudioCDInfo();
        if (!result || result->getTrackCount() != 99) {
            state.SkipWithError("no entry");
            break;
        }
    }
    freedb::setServers({});
}

std::size_t curlWrite(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void BM_LookupWithCurl(benchmark::State& state) {
    Server server;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/~cddb/cddb.cgi";
    // The bodies the client sends.
    const std::string query =
        toStdString(freedb::CFreeDBQueryCommand::buildQueryText(*disc(), "Bench", "1.0"));
    const P<freedb::CFreeDBDiscDesc> match =
        newObject<freedb::CFreeDBDiscDesc>("rock", 0x7a0b9c0d, "Some Band / Long Alb");
    const std::string read =
        toStdString(freedb::CFreeDBReadCommand::buildReadText(*match, "Bench", "1.0"));
    CURL* curl = curl_easy_init();
    std::string received;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &curlWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    for (auto _ : state) {
        bool ok = true;
        for (const std::string* body : {&query, &read}) {
            received.clear();
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->c_str());
            ok = ok && curl_easy_perform(curl) == CURLE_OK;
        }
        if (!ok || received.find("TTITLE98=") == std::string::npos) {
            state.SkipWithError("no entry");
            break;
        }
    }
    curl_easy_cleanup(curl);
}

// An entry of one track whose title comes in `lines` pieces of three letters each.
std::string repeatedTitleReply(std::int64_t lines) {
    std::string reply = "210 rock 7a0b9c0d CD database entry follows\r\nDTITLE=A / B\r\n";
    for (std::int64_t i = 0; i < lines; ++i) reply += "TTITLE5=abc\r\n";
    return reply + ".\r\n";
}

void BM_ReadRepeatedTitleLines(benchmark::State& state) {
    const std::int64_t lines = state.range(0);
    const std::string reply = repeatedTitleReply(lines);
    const P<tolv::IURI> server = newURIFromText("//cddb.example.org:80");
    const P<freedb::CFreeDBDiscDesc> match =
        newObject<freedb::CFreeDBDiscDesc>("rock", 0x7a0b9c0d, "A / B");
    for (auto _ : state) {
        const P<freedb::CFreeDBReadCommand> command =
            newObject<freedb::CFreeDBReadCommand>(*match, "Bench", "1.0", nullptr, server.get());
        command->takeReply(reply.data(), static_cast<std::int32_t>(reply.size()));
        const P<freedb::CAudioCDInfo> info = command->getAudioCDInfo();
        if (!info || info->getTrack(5)->getTitle()->getLength() != 3 * lines) {
            state.SkipWithError("title not joined");
            break;
        }
    }
    state.SetComplexityN(lines);
    state.SetItemsProcessed(state.iterations() * lines);
}

BENCHMARK(BM_ReadRepeatedTitleLines)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(60000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupThroughRetriever)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LookupWithCurl)->Unit(benchmark::kMicrosecond)->UseRealTime();
// The same two requests and answers from the same server on each side.
BENCH_RATIO(BM_LookupThroughRetriever, BM_LookupWithCurl);

}  // namespace

int main(int argc, char** argv) {
    return RunPlainBenchmarks(argc, argv);
}
