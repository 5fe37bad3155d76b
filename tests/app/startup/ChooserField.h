// Typing a path into the location field of the program's file chooser, as a user does, and
// knowing that the field holds it before Return is pressed. The field is read through the
// display: the field's text, all selected, is what the display's primary selection then holds.
// The chooser may still change the field on its own after the keys (it completes names once it
// has read a folder), so what it holds is checked rather than assumed. Programs using this link
// X11.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "tests/app/startup/ProgramRun.h"

namespace testsupport {

// The text the display's primary selection holds, asked of its owner as a pasting program asks
// it; none when nothing owns it or the owner does not answer before the hang guard of a condition
// ends.
inline std::optional<std::string> PrimarySelection(const std::string& display) {
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection) return std::nullopt;
    const Window window =
        XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, 1, 1, 0, 0, 0);
    const Atom utf8 = XInternAtom(connection, "UTF8_STRING", False);
    const Atom property = XInternAtom(connection, "VELLUMOR_PRIMARY", False);
    XConvertSelection(connection, XA_PRIMARY, utf8, property, window, CurrentTime);
    XFlush(connection);
    std::optional<std::string> text;
    const auto deadline = jek::testing::GuardEnd(Guard::Condition);
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        XEvent event;
        if (XCheckTypedWindowEvent(connection, window, SelectionNotify, &event)) {
            answered = true;
            if (event.xselection.property == None) break;
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long left = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(connection, window, property, 0, 65536, True, AnyPropertyType,
                                   &type, &format, &count, &left, &data) == Success &&
                data) {
                if (format == 8) text = std::string(reinterpret_cast<const char*>(data), count);
                XFree(data);
            }
            break;
        }
        pollfd wait{ConnectionNumber(connection), POLLIN, 0};
        poll(&wait, 1, 100);
    }
    XDestroyWindow(connection, window);
    XCloseDisplay(connection);
    return text;
}

// Types the path into the location field of the chooser window (Ctrl+L opens it) and waits until
// the field holds the whole path, typing it again over what the field holds should the field
// settle on something else, until the hang guard of a condition ends. Answers whether it came to
// hold the path; `held` is what it held last.
inline bool TypeIntoLocationField(const ProgramWorld& world, const std::string& display,
                                  const std::string& chooser, const std::string& path,
                                  std::string& held) {
    const auto environment = world.Environment(display);
    const auto type = [&](const char* first) {
        return RunTool({"xdotool", "windowfocus", "--sync", chooser, "key", first, "type",
                        "--delay", "20", path},
                       environment, nullptr, world.Path(""));
    };
    if (type("ctrl+l") != 0) return false;
    const auto deadline = jek::testing::GuardEnd(Guard::Condition);
    std::optional<std::string> before;
    for (int typings = 1; std::chrono::steady_clock::now() < deadline;) {
        // Select all: the field's whole text becomes the primary selection. The keys reach the
        // field after those typed before, and the field answers the question after both.
        if (RunTool({"xdotool", "windowfocus", "--sync", chooser, "key", "ctrl+a"}, environment,
                    nullptr, world.Path("")) != 0) {
            return false;
        }
        const std::optional<std::string> now = PrimarySelection(display);
        held = now.value_or(std::string());
        if (now == path) return true;
        // The same other text twice: the field has settled on it; the path is typed over it.
        if (now && now == before && typings < 5) {
            if (type("ctrl+a") != 0) return false;
            ++typings;
            before.reset();
            continue;
        }
        before = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

}  // namespace testsupport
