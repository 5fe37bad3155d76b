// A paste of a huge text that another program holds, on a design page (an editing view that checks
// the whole project as the page does): 5, 50 and 200 MiB of words, offered by a process of its
// own that hands them over in pieces as large selections go (INCR). Each run times Ctrl+V to the
// refusal, and counts the program's peak memory over it (peak_MiB, from the kernel's high-water
// mark reset before the paste) and what it held as the paste began (before_MiB). Without a refusal
// the run says so. The program holds itself to 8 GiB of address space, so that a paste built whole
// before its check cannot take a shared machine's memory: past it the run ends as out of memory.
// Runs on a display; without one it starts itself again under xvfb-run.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <poll.h>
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
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchDesignEditor.h"
#include "bench/BenchSkin.h"
#include "bench/BenchWindows.h"
#include "bench/GuiBenchMain.h"
#include "bench/LargeTexts.h"
#include "editor/Editor.h"
#include "model/PackageLimits.h"
#include "wxutil/ClipboardOffer.h"
#include "wxutil/Prompts.h"

#ifndef __has_feature
#define __has_feature(feature) 0
#endif

extern char** environ;

namespace {

using namespace jek;
using Clock = std::chrono::steady_clock;

constexpr const char* OwnerArgument = "--own-clipboard=";

// ---- The other program: owns the clipboard with that many bytes of words, until killed. ----

struct SIncr {
    std::size_t sent = 0;
    Atom target = 0;
};

int OwnClipboard(std::size_t size) {
    std::string text;
    text.reserve(size);
    const char* words[] = {"lorem ", "ipsum ", "dolor ", "sit ", "amet ", "consectetur "};
    for (std::size_t i = 0; text.size() < size; ++i) text += words[i % 6];
    text.resize(size);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    const Atom formats[] = {targets, XInternAtom(display, "UTF8_STRING", False), XA_STRING};
    // A piece well within what one request may carry.
    const std::size_t piece = std::min<std::size_t>(256 * 1024, XMaxRequestSize(display) * 2);
    std::map<std::pair<Window, Atom>, SIncr> transfers;
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    XSync(display, False);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionRequest) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XSelectionEvent answer{};
            answer.type = SelectionNotify;
            answer.display = display;
            answer.requestor = request.requestor;
            answer.selection = request.selection;
            answer.target = request.target;
            answer.time = request.time;
            answer.property = request.property;
            if (request.target == targets) {
                XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(formats),
                                3);
            } else if (request.target == formats[1] || request.target == formats[2]) {
                // Announced by its size, then handed over a piece each time the asker has
                // taken the one before.
                XSelectInput(display, request.requestor, PropertyChangeMask);
                const long length = long(text.size());
                XChangeProperty(display, request.requestor, request.property, incr, 32,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(&length),
                                1);
                transfers[{request.requestor, request.property}] = {0, request.target};
            } else {
                answer.property = None;
            }
            XSendEvent(display, request.requestor, False, NoEventMask,
                       reinterpret_cast<XEvent*>(&answer));
            XFlush(display);
        } else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete) {
            const auto found = transfers.find({event.xproperty.window, event.xproperty.atom});
            if (found == transfers.end()) continue;
            SIncr& transfer = found->second;
            const std::size_t count = std::min(piece, text.size() - transfer.sent);
            XChangeProperty(display, event.xproperty.window, event.xproperty.atom, transfer.target,
                            8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data() + transfer.sent),
                            int(count));
            transfer.sent += count;
            // The empty piece after the last ends the transfer.
            if (count == 0) transfers.erase(found);
            XFlush(display);
        }
    }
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
    explicit COwnerProcess(std::size_t size) {
        const std::string self = "/proc/self/exe";
        const std::string argument = OwnerArgument + std::to_string(size);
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

void BM_PasteOfAHugeText(benchmark::State& state) {
    const std::size_t size = std::size_t(state.range(0)) << 20;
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
        COwnerProcess owner(size);
        const auto offered = Clock::now() + std::chrono::seconds(20);
        while (owner.Started() && !ClipboardOffers(wxDataFormat(wxDF_UNICODETEXT)) &&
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
        std::string failed;
        const auto limit = Clock::now() + std::chrono::seconds(300);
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
        }
        state.PauseTiming();
        peak = std::max(peak, StatusBytes("VmHWM:"));
        if (!refused && failed.empty()) failed = "no refusal within 300 s";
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
    ->Arg(5)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], OwnerArgument, std::strlen(OwnerArgument)) == 0)
            return OwnClipboard(std::stoull(argv[i] + std::strlen(OwnerArgument)));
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
