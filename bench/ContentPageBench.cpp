// The content page showing a data content of 5,000 items (its table of item copies made, the
// columns set for the type, one paint of the grid) beside a plain grid over the toolkit's string
// table of the same texts, in a window of the same size in the same run. And one CD-database
// lookup of an audio disc image against a server on 127.0.0.1 that answers after two seconds:
// the process's CPU time as a share of the wall time ("cpu_share"), which shows whether the
// lookup waits or spins while the server is silent. Runs on a display; without one it starts
// itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/BenchWindows.h"
#include "bench/GuiBenchMain.h"
#include "dialogs/FreeDB.h"
#include "media/disc/Ferrok.h"
#include "media/disc/Trux.h"
#include "media/freedb/ServerSettings.h"
#include "pages/ContentPanel.h"
#include "project/Content.h"
#include "tests/foundation/platform/net/LoopbackServer.h"
#include "tests/foundation/platform/net/NetLibrary.h"
#include "tests/media/disc/DiscFixtures.h"
#include "wxutil/PendingEvents.h"

namespace {

using namespace jek;

constexpr int Items = 5000;
const wxSize WindowSize(900, 700);

wxString NameOf(int i) {
    return wxString::Format(wxS("folder %04d/the file of item %d.dat"), i % 97, i);
}

std::int64_t SizeOf(int i) {
    return 1000 + static_cast<std::int64_t>(i) * 7919;
}

tolv::P<CContent> DataContent() {
    tolv::P<CContent> content = CContent::NewInstance();
    content->SetContentType(ContentData);
    content->SetTitle(wxS("Backup"));
    for (int i = 0; i < Items; ++i) {
        tolv::P<CContentItem> item = CContentItem::NewInstance();
        item->SetDisplayFileName(NameOf(i));
        item->SetSize(SizeOf(i));
        item->SetPresent(DataDisplayFilename, true);
        item->SetPresent(DataSize, true);
        content->AddItem(item);
    }
    return content;
}

wxFrame* Frame() {
    return BenchFrame(WindowSize);
}

// One paint of the grid's visible cells.
void Paint(wxGrid& grid) {
    grid.ForceRefresh();
    grid.Update();
    grid.GetGridWindow()->Update();
}

void BM_ContentPageShowsDataContent(benchmark::State& state) {
    LoadBenchResources();
    const tolv::P<CContent> content = DataContent();
    auto* page = new CContentPanel(Frame());
    page->SetSize(WindowSize);
    ProcessPendingEvents();
    for (auto _ : state) {
        page->LoadContent(*content);
        Paint(*page->GetGrid());
    }
    page->Destroy();
}
BENCHMARK(BM_ContentPageShowsDataContent)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_StringGridShowsTheSameTexts(benchmark::State& state) {
    auto* grid = new wxGrid(Frame(), wxID_ANY, wxPoint(0, 0), WindowSize);
    for (auto _ : state) {
        auto* table = new wxGridStringTable(Items, 2);
        for (int i = 0; i < Items; ++i) {
            table->SetValue(i, 0, NameOf(i));
            table->SetValue(i, 1,
                            wxString::Format(wxS("%lld KB"),
                                             static_cast<long long>((SizeOf(i) + 1023) / 1024)));
        }
        grid->SetTable(table, true, wxGrid::wxGridSelectCells);
        grid->SetColSize(0, 450);
        grid->SetColSize(1, 135);
        Paint(*grid);
    }
    grid->Destroy();
}
BENCHMARK(BM_StringGridShowsTheSameTexts)->Unit(benchmark::kMillisecond)->MinTime(3);
// The same texts in a grid of the same size, laid out and painted once on each side.
BENCH_RATIO(BM_ContentPageShowsDataContent, BM_StringGridShowsTheSameTexts);

// Answers the query after two seconds of silence with "no match".
void AnswerLate(int fd) {
    tolv::testing::receiveRequest(fd);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::string body = "202 No match\r\n";
    tolv::testing::sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + body);
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_LookupOfASlowServer(benchmark::State& state) {
    LoadBenchResources();
    tolv::testing::NetLibrary library;
    std::string folder =
        (std::filesystem::temp_directory_path() / "vellumor-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    const std::string cue = discfixtures::WriteAudioCue(
        folder, "disc", std::vector<discfixtures::AudioTrack>(3, {150, "", ""}));
    ::setenv("VELLUMOR_DISC_IMAGES", cue.c_str(), 1);
    const tolv::P<CFerrok> ferrok = CFerrok::NewInstance(trux::SystemFunctions());
    const tolv::P<CFerrokDisc> disc = ferrok->GetDrive(ferrok->GetDriveCount() - 1)->OpenDisc();
    if (!disc) std::abort();
    disc->ReadContents();
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        tolv::testing::LoopbackServer server(AnswerLate);
        freedb::setServers({{"127.0.0.1", server.port()}});
        const double cpuBefore = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        CFreeDB lookup(nullptr, Frame());
        benchmark::DoNotOptimize(lookup.Lookup(*disc));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += CpuSeconds() - cpuBefore;
    }
    state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0;
    ::unsetenv("VELLUMOR_DISC_IMAGES");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LookupOfASlowServer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv, "-screen 0 1280x1024x24");
}
