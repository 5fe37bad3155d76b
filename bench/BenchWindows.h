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
