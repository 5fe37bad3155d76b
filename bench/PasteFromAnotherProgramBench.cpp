// A paste of a huge text that another program holds, on a design page (an editing view that checks
// the whole project as the page does): 5, 50 and 200 MiB of words, and words without end, offered
// by a process of its own that hands them over in pieces as large selections go (INCR), 256 KiB
// a piece at the rate given (MiB/s, the second argument; the first is the size, 0 without end),
// announcing its size (one piece without end). Each run times Ctrl+V to the refusal, and counts
// the program's peak memory over it (peak_MiB, from the kernel's high-water mark reset before the
// paste) and what it held as the paste began (before_MiB). A run without a refusal says why: the
// paste ended without one, or the program held more than 1 GiB (taking on without end), or none
// came within 300 s. The program holds itself to 8 GiB of address space, so that a paste built
// whole before its check cannot take a shared machine's memory: past it the run ends as out of
// memory. Runs on a display; without one it starts itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchDesignEditor.h"
#include "bench/BenchSkin.h"
#include "bench/BenchWindows.h"
#include "bench/GuiBenchMain.h"
#include "bench/LargeTexts.h"
#include "editor/Editor.h"
#include "model/PackageLimits.h"
#include "tests/support/PiecesClipboardOwner.h"
#include "wxutil/ClipboardOffer.h"
#include "wxutil/ClipboardRead.h"
#include "wxutil/Prompts.h"

#ifndef __has_feature
#define __has_feature(feature) 0
#endif

extern char** environ;

namespace {

using namespace jek;
using Clock = std::chrono::steady_clock;

constexpr const char* OwnerArgument = "--own-clipboard=";

// ---- The other program: owns the clipboard with that many bytes of words, or words without
// end, handed over in pieces at that rate, until killed. ----

constexpr std::size_t Piece = std::size_t{256} << 10;

int OwnClipboard(const char* argument) {
    unsigned long long size = 0;
    unsigned long long rate = 0;
    if (std::sscanf(argument, "%llu,%llu", &size, &rate) != 2 || rate == 0) return 2;
    testing::CPiecesClipboardOwner::SData data;
    data.piece = Piece;
    // A size as large programs announce it; without end, one piece, as though it were all.
    data.total = size ? std::size_t(size) << 20 : testing::CPiecesClipboardOwner::Endless;
    data.announced = size ? data.total : Piece;
    data.pause = std::chrono::microseconds(Piece * 1000000 / (std::size_t(rate) << 20));
    data.cap = SIZE_MAX;
    const testing::CPiecesClipboardOwner owner(data);
    for (;;) pause();
}

// ---- The program pasting. ----

// A size of /proc/self/status ("VmHWM:", the kernel's high-water mark of the process's memory;
// "VmRSS:", what it holds now), in bytes.
std::size_t StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stoull(line.substr(field.size())) * 1024;
    return 0;
}

void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Notes a message the paste's refusal shows, answering it at once.
class CNotedPrompts : public IPrompts {
public:
    int ShowMessage(wxWindow*, const wxString& text, const wxString&, long) override {
        message = text;
        return wxID_OK;
    }
    bool AskText(wxWindow*, const wxString&, const wxString&, wxString&) override { return false; }
    bool AskFile(wxWindow*, const wxString&, const wxString&, const wxString&, long,
                 wxString&) override {
        return false;
    }
    wxString message;
};

// The other program, started as a process of its own, until the object goes.
class COwnerProcess {
public:
    COwnerProcess(std::int64_t size, std::int64_t rate) {
        const std::string self = "/proc/self/exe";
        const std::string argument =
            OwnerArgument + std::to_string(size) + "," + std::to_string(rate);
        char* args[] = {const_cast<char*>(self.c_str()), const_cast<char*>(argument.c_str()),
                        nullptr};
        if (posix_spawn(&m_pid, self.c_str(), nullptr, nullptr, args, environ) != 0) m_pid = -1;
    }
    ~COwnerProcess() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

// Past this the program took on without end.
constexpr std::size_t EndlessBytes = std::size_t{1} << 30;

void BM_PasteOfAHugeText(benchmark::State& state) {
    LoadBenchResources();
    CBenchSkin skin;
    CNotedPrompts prompts;
    SetPrompts(&prompts);
    const tolv::P<CProject> project = benchtexts::JewelCaseProject();
    const tolv::P<CGraphicDocument> design = benchtexts::FrontOf(*project);
    auto view = std::make_unique<CBenchDesignEditor>(project, design);
    std::size_t peak = 0;
    std::size_t before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::int32_t count = design->GetCount();
        prompts.message.clear();
        std::optional<COwnerProcess> owner(std::in_place, state.range(0), state.range(1));
        const auto offered = Clock::now() + std::chrono::seconds(20);
        while (owner->Started() && !ClipboardOffers(wxDataFormat(wxDF_UNICODETEXT)) &&
               Clock::now() < offered)
            wxTheApp->Yield(true);
        if (!ClipboardOffers(wxDataFormat(wxDF_UNICODETEXT))) {
            state.SkipWithError("the other program offered nothing");
            break;
        }
        ResetPeak();
        before = std::max(before, StatusBytes("VmRSS:"));
        state.ResumeTiming();
        view->editor->Paste();
        bool refused = false;
        std::optional<Clock::time_point> over;
        std::string failed;
        const auto pasted = Clock::now();
        const auto limit = pasted + std::chrono::seconds(300);
        while (!refused && failed.empty() && Clock::now() < limit) {
            try {
                wxTheApp->Yield(true);
            } catch (const CPackageLimitError&) {
                refused = true;
            } catch (const std::bad_alloc&) {
                failed = "out of memory before a refusal";
            }
            if (!prompts.message.empty()) refused = true;
            if (design->GetCount() != count) failed = "the text was pasted";
            // The read over, and a moment given to its answer, which the loop hands on later.
            if (!over && !IsReadingClipboard()) over = Clock::now();
            if (!refused && failed.empty() && over &&
                Clock::now() > *over + std::chrono::seconds(2))
                failed = "the paste ended without a refusal";
            if (StatusBytes("VmRSS:") > EndlessBytes)
                failed = "no refusal before the program held 1 GiB";
        }
        state.PauseTiming();
        peak = std::max(peak, StatusBytes("VmHWM:"));
        if (!refused && failed.empty()) failed = "no refusal within 300 s";
        // How far the program had come when it stopped without a refusal.
        if (!failed.empty()) {
            failed += " (after " +
                      std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         Clock::now() - pasted)
                                         .count()) +
                      " ms; peak " + std::to_string(StatusBytes("VmHWM:") >> 20) + " MiB)";
        }
        // The other program gone, and the program told so, before the next run asks.
        owner.reset();
        const auto gone = Clock::now() + std::chrono::seconds(20);
        while (ClipboardOffers(wxDataFormat(wxDF_UNICODETEXT)) && Clock::now() < gone)
            wxTheApp->Yield(true);
        state.ResumeTiming();
        if (!failed.empty()) {
            state.SkipWithError(failed.c_str());
            break;
        }
    }
    // The program's peak over the paste, and what it held when the paste began.
    state.counters["peak_MiB"] = double(peak) / (1 << 20);
    state.counters["before_MiB"] = double(before) / (1 << 20);
    view.reset();
    SetPrompts(nullptr);
}
BENCHMARK(BM_PasteOfAHugeText)
    ->Args({5, 32})
    ->Args({50, 32})
    ->Args({200, 32})
    ->Args({0, 32})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], OwnerArgument, std::strlen(OwnerArgument)) == 0)
            return OwnClipboard(argv[i] + std::strlen(OwnerArgument));
    }
#if !defined(__SANITIZE_ADDRESS__) && !__has_feature(address_sanitizer)
    // The sanitizer reserves far more address space than it uses: held to the limit, it could not
    // start.
    if (std::getenv("DISPLAY")) {
        rlimit space{std::size_t{8} << 30, std::size_t{8} << 30};
        setrlimit(RLIMIT_AS, &space);
    }
#endif
    return RunGuiBenchmarks(argc, argv);
}
