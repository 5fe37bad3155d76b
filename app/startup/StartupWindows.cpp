// The second phase of the start-up: the windows.
#include <wx/evtloop.h>
#include <wx/icon.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/shell/ZindarexApp.h"
#include "app/startup/Startup.h"
#include "app/wizard/SplashFrame.h"

namespace jek {

namespace {

// Runs a loop of its own for the splash until the time has passed; it ends at the deadline even
// when no event comes, as on a quiet display.
void RunSplashLoop(std::chrono::milliseconds duration) {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto deadline = std::chrono::steady_clock::now() + duration;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        loop.DispatchTimeout(static_cast<unsigned long>(left.count()));
    }
}

}  // namespace

bool CZindarexApp::Init() {
    if (!InitBasics()) return false;
    auto splash = std::make_unique<CSplashFrame>();
    splash->Centre(wxBOTH);
    splash->Layout();
    splash->Show();
    RunSplashLoop(SplashTime);

    const wxFileName iconFile(m_skinFolder.GetPath(), wxS("main.ico"));
    auto icon = std::make_unique<wxIcon>();
    if (iconFile.FileExists() && icon->LoadFile(iconFile.GetFullPath(), wxBITMAP_TYPE_ICO))
        SetIcon(std::move(icon));

    splash.reset();
    // The main window is not part of this build yet.
    std::fputs("quoravel-vellumor: the main window is not built yet\n", stderr);
    return false;
}

}  // namespace jek
