// The mains of benchmark programs that use the toolkit. RunToolkitBenchmarks: headless, the
// toolkit's base started for the run. RunGuiBenchmarks, for a program that paints: without a
// display it runs itself again under xvfb-run (on a screen of the given geometry, "-screen 0
// WxHxD", when one is named); with one, it starts the toolkit with a GUI application object and the
// image handlers and runs the registered benchmarks. Both print the ratios of the named pairs.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"

inline int RunToolkitBenchmarks(int argc, char** argv) {
    wxInitializer toolkit;
    if (!toolkit.IsOk()) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RunBenchmarksAndRatios();
    benchmark::Shutdown();
    return 0;
}

// The screen's geometry ("-screen 0 WxHxD") in the screen's pixels for one of that many pixels in
// the toolkit's, at the toolkit's scale (GDK_SCALE): a run at scale 2 has the room a run at scale
// 1 has, and its windows and clicks lie on the screen as they do there. xvfb-run's own screen
// when none is named.
inline std::string ScaledScreen(const char* screen) {
    const char* text = screen ? screen : "-screen 0 640x480x8";
    const char* given = std::getenv("GDK_SCALE");
    const int scale = given ? std::atoi(given) : 1;
    int width = 0;
    int height = 0;
    int depth = 0;
    if (scale <= 1 || std::sscanf(text, "-screen 0 %dx%dx%d", &width, &height, &depth) != 3)
        return text;
    return "-screen 0 " + std::to_string(width * scale) + "x" + std::to_string(height * scale) +
           "x" + std::to_string(depth);
}

// Without a display, runs the program again under xvfb-run (on a screen of the given geometry
// in the toolkit's pixels when one is named) and never returns; with one, returns at once.
inline void RunOnDisplay(int argc, char** argv, const char* screen = nullptr) {
    if (std::getenv("DISPLAY")) return;
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a")};
    std::string scaled = ScaledScreen(screen);
    if (screen || std::getenv("GDK_SCALE")) {
        args.push_back(const_cast<char*>("-s"));
        args.push_back(scaled.data());
    }
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::exit(1);
}

inline int RunGuiBenchmarks(int argc, char** argv, const char* screen = nullptr) {
    RunOnDisplay(argc, argv, screen);
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) return 1;
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    RunBenchmarksAndRatios();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
