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

#include <cstdlib>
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

// Without a display, runs the program again under xvfb-run (on a screen of the given geometry
// when one is named) and never returns; with one, returns at once.
inline void RunOnDisplay(int argc, char** argv, const char* screen = nullptr) {
    if (std::getenv("DISPLAY")) return;
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a")};
    if (screen) {
        args.push_back(const_cast<char*>("-s"));
        args.push_back(const_cast<char*>(screen));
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
