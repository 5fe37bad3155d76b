// What the benchmarks that open windows share: the run layout the program was built into, the
// program's resources from its skin folder, one shown frame of a given client size, and the
// program's loop run for a while with the processor time the process has taken.
#pragma once

#include <sys/resource.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

// The folder above the program's bin/, where skins/ and data/ lie.
inline std::filesystem::path BenchRunLayout() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// Loads the joined resource file of the run layout once, with every standard handler; aborts
// when it is missing.
inline void LoadBenchResources() {
    static bool loaded = false;
    if (loaded) return;
    wxXmlResource::Get()->InitAllHandlers();
    const std::filesystem::path file = BenchRunLayout() / "skins" / "vellumor" / "jek.xrc";
    if (!wxXmlResource::Get()->Load(wxString::FromUTF8(file.string()))) std::abort();
    loaded = true;
}

// The processor time the process has taken so far, in seconds.
inline double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the program's loop for that long.
inline void RunFor(std::chrono::milliseconds time) {
    wxEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(int(time.count()));
    loop.Run();
}

// Runs the program's loop until the window shows on the screen with its client area, for at most
// ten seconds; whether it does. Under a window manager, or at a screen scale above 1, a frame
// gets its size and its native windows only a while after Show: a bitmap of the size a window
// has before then has none, and a window not yet on the screen cannot take the mouse.
inline bool WaitUntilShown(wxWindow& window) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto native = [&window] {
#ifdef __WXGTK__
        return window.GTKGetDrawingWindow() != nullptr;
#else
        return true;
#endif
    };
    while (!window.IsShownOnScreen() || !native() || window.GetClientSize().x < 1 ||
           window.GetClientSize().y < 1) {
        if (std::chrono::steady_clock::now() > end) return false;
        RunFor(std::chrono::milliseconds(10));
    }
    return true;
}

// A frame at the screen's corner with that client size, shown; made on the first call and kept.
inline wxFrame* BenchFrame(const wxSize& clientSize) {
    static wxFrame* frame = [&clientSize] {
        auto* f = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxPoint(0, 0));
        f->SetClientSize(clientSize);
        f->Show();
        return f;
    }();
    return frame;
}
