// The window managers the window tests run under: openbox, under which every window test runs,
// and the ones users run besides it (fluxbox, metacity and xfwm4), each as Debian installs it,
// with its default settings. A test of where windows stand, how they open or where the keyboard
// goes takes the manager as its parameter (ManagerKind) and starts it on its display through
// ManagerCommand; scripts/install-deps.sh installs all four. What is known of each:
//   openbox   frame 1,1,20,5 (1,1,20,1 around a window of a fixed size); answers the question
//             which frame it will draw around a window that does not show yet in milliseconds
//   fluxbox   frame 1,1,20,4 (1,1,20,1 fixed); never answers that question before the window
//             shows; its tool bar takes 20 pixels off the work area's bottom
//   metacity  frame 0,0,37,0, a title bar also where the program asks for none; answers
//   xfwm4     frame 5,5,29,5; answers; starts only with a session bus, where its settings live
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

namespace testsupport {

enum class ManagerKind { Openbox, Fluxbox, Metacity, Xfwm4 };

inline constexpr ManagerKind AllManagers[] = {ManagerKind::Openbox, ManagerKind::Fluxbox,
                                              ManagerKind::Metacity, ManagerKind::Xfwm4};

inline const char* ManagerName(ManagerKind kind) {
    switch (kind) {
        case ManagerKind::Openbox:
            return "openbox";
        case ManagerKind::Fluxbox:
            return "fluxbox";
        case ManagerKind::Metacity:
            return "metacity";
        case ManagerKind::Xfwm4:
            return "xfwm4";
    }
    return "?";
}

// How GoogleTest names a case's manager.
inline void PrintTo(ManagerKind kind, std::ostream* out) {
    *out << ManagerName(kind);
}

// A suite that starts its manager once for all its cases (in SetUpTestSuite) takes it as a type:
// a typed suite, instantiated for each manager it runs under, each instance a suite of its own
// ("DialogPlacementGuiTest/fluxbox").
template <ManagerKind Kind>
using Manager = std::integral_constant<ManagerKind, Kind>;
using EveryManager = ::testing::Types<Manager<ManagerKind::Openbox>, Manager<ManagerKind::Fluxbox>,
                                      Manager<ManagerKind::Metacity>, Manager<ManagerKind::Xfwm4>>;
struct ManagerNames {
    template <class Kind>
    static std::string GetName(int) {
        return ManagerName(Kind::value);
    }
};
// The same for a suite that takes its manager as a value parameter
// ("Openbox/SomeGuiTest.Case/openbox").
inline std::string ManagerParamName(const ::testing::TestParamInfo<ManagerKind>& info) {
    return ManagerName(info.param);
}

// A command that starts a manager: the program, its arguments and its environment's changes.
struct SManagerCommand {
    std::string program;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
};

// The command that starts the manager on the display with its default settings, in a session of
// its own (setsid: the manager and whatever it starts end together, as a process group) and with a
// home of its own below `home`, which is made here.
inline SManagerCommand ManagerCommand(ManagerKind kind, const std::string& display,
                                      const std::string& home) {
    std::filesystem::create_directories(home);
    const std::map<std::string, std::string> environment = {
        {"DISPLAY", display},
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_CACHE_HOME", home + "/.cache"},
        {"XDG_DATA_HOME", home + "/.local/share"},
        // No accessibility bus for the manager's own toolkit.
        {"NO_AT_BRIDGE", "1"},
    };
    switch (kind) {
        case ManagerKind::Openbox:
            return {"setsid", {"openbox", "--sm-disable"}, environment};
        case ManagerKind::Fluxbox: {
            // Its style's wallpaper is set by a helper that, finding no program to set it with,
            // opens a message window of its own on the display: the background is left alone.
            std::filesystem::create_directories(home + "/.fluxbox");
            std::ofstream(home + "/.fluxbox/overlay") << "background: none\n";
            return {"setsid", {"fluxbox"}, environment};
        }
        case ManagerKind::Metacity:
            return {"setsid", {"metacity", "--replace", "--sm-disable"}, environment};
        case ManagerKind::Xfwm4:
            return {"setsid", {"dbus-run-session", "--", "xfwm4", "--compositor=off"}, environment};
    }
    return {};
}

}  // namespace testsupport
