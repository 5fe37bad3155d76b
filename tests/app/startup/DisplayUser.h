// A user at the display, in a thread of the test's own beside the program's: keys and clicks go
// in through the X server's test extension, and what the user sees is read from the X server on
// a connection of the user's own (where a window stands with the manager's frame around it, which
// window has the keyboard), never from the program, whose own idea of its windows can be stale
// or ahead of the screen. Nothing here touches the toolkit: one object serves one thread.
// Programs using this link X11 and Xtst.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ManagerReady.h"
#include "tests/support/TestLimit.h"

namespace jek::testing {

// A rectangle on the screen as the X server has it.
struct SScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const SScreenRect& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const SScreenRect& other) const { return !(*this == other); }
    std::string Describe() const {
        return std::to_string(width) + "x" + std::to_string(height) + " at " + std::to_string(x) +
               "," + std::to_string(y);
    }
};

// How a window's title is matched: whole, or its beginning.
enum class TitleMatch { Whole, Start };

class CDisplayUser {
public:
    // On the process's display, or the one named.
    explicit CDisplayUser(const char* display = nullptr) : m_display(XOpenDisplay(display)) {
        if (!m_display) throw std::runtime_error("no display for the user");
    }
    ~CDisplayUser() { XCloseDisplay(m_display); }
    CDisplayUser(const CDisplayUser&) = delete;
    CDisplayUser& operator=(const CDisplayUser&) = delete;

    // The window the manager manages (_NET_CLIENT_LIST) and shows on the screen (mapped, its
    // frame too) whose title is that, or begins so; None while there is none.
    Window ShownWindow(const std::string& title, TitleMatch match = TitleMatch::Whole) {
        for (const Window client : ShownWindows()) {
            char* name = nullptr;
            if (!XFetchName(m_display, client, &name) || !name) continue;
            const bool same = match == TitleMatch::Whole
                                  ? title == name
                                  : std::strncmp(name, title.c_str(), title.size()) == 0;
            XFree(name);
            if (same) return client;
        }
        return None;
    }

    // The windows the manager manages (_NET_CLIENT_LIST) and shows on the screen, titled or not.
    std::vector<Window> ShownWindows() {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<Window> clients;
        if (XGetWindowProperty(m_display, DefaultRootWindow(m_display),
                               XInternAtom(m_display, "_NET_CLIENT_LIST", False), 0, 1024, False,
                               XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
            data && format == 32) {
            const auto* windows = reinterpret_cast<const long*>(data);
            for (unsigned long i = 0; i < count; ++i)
                if (Shown(Window(windows[i]))) clients.push_back(Window(windows[i]));
        }
        if (data) XFree(data);
        return clients;
    }

    // Whether the window is shown on the screen now.
    bool Shown(Window window) {
        XWindowAttributes attributes{};
        return window != None && XGetWindowAttributes(m_display, window, &attributes) != 0 &&
               attributes.map_state == IsViewable;
    }

    // The window with the frame the manager names on it (_NET_FRAME_EXTENTS), where the X server
    // has it now; none before the manager has framed it or once it has been hidden. Read with
    // the server held, as one picture: as a window is hidden, openbox takes it out of its frame
    // to where the frame's corner was and clears the extents only after that, so that extents
    // read before and a place read after made a window that never moved seem to jump up and left
    // by its frame's edges.
    std::optional<SScreenRect> Framed(Window window) {
        XGrabServer(m_display);
        const std::optional<SScreenRect> framed = FramedNow(window);
        XUngrabServer(m_display);
        XFlush(m_display);
        return framed;
    }

    // The window the manager has given the keyboard (_NET_ACTIVE_WINDOW).
    Window ActiveWindow() {
        const std::optional<std::vector<long>> active =
            Cardinals(DefaultRootWindow(m_display), "_NET_ACTIVE_WINDOW", 1, XA_WINDOW);
        return active ? Window((*active)[0]) : None;
    }

    // Whether the X server's input focus, where keys go, is in the window (the toolkit keeps it
    // on a window of its own inside).
    bool HasFocus(Window window) { return testsupport::FocusWithin(m_display, window); }

    // The windows shown, by their titles, the active one marked: for a report of what the screen
    // held when a window did not come.
    std::string DescribeShown() {
        const Window active = ActiveWindow();
        std::string text;
        for (const Window client : ShownWindows()) {
            char* name = nullptr;
            const bool named = XFetchName(m_display, client, &name) && name;
            text += (text.empty() ? "\"" : ", \"") + std::string(named ? name : "") + "\"" +
                    (client == active ? " (active)" : "");
            if (name) XFree(name);
        }
        return text.empty() ? "no window" : text;
    }

    // The work area the manager names on the root window (_NET_WORKAREA, the first desktop's).
    SScreenRect WorkArea() {
        const std::optional<std::vector<long>> area =
            Cardinals(DefaultRootWindow(m_display), "_NET_WORKAREA", 4);
        if (!area) return {};
        const std::vector<long>& a = *area;
        return SScreenRect{int(a[0]), int(a[1]), int(a[2]), int(a[3])};
    }

    // A key with a modifier held (NoSymbol for none), pressed and released.
    void Key(KeySym modifier, KeySym key) {
        const KeyCode held = modifier == NoSymbol ? 0 : XKeysymToKeycode(m_display, modifier);
        const KeyCode code = XKeysymToKeycode(m_display, key);
        if (held) XTestFakeKeyEvent(m_display, held, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        if (held) XTestFakeKeyEvent(m_display, held, False, CurrentTime);
        XSync(m_display, False);
    }

    // The pointer moved there (with a step before, so that the window below sees a move) and
    // the left button clicked once or twice, as a quick hand double-clicks. The clicks go in
    // together: a busy server that took the second in later would time them as two clicks.
    void Click(int x, int y, int clicks = 1) {
        XTestFakeMotionEvent(m_display, -1, x - 3, y - 3, CurrentTime);
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        for (int click = 0; click < clicks; ++click) {
            XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
            XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        }
        XSync(m_display, False);
    }

    // The pointer moved there, with a step before, so that the window below sees a move.
    void MoveTo(int x, int y) {
        XTestFakeMotionEvent(m_display, -1, x - 3, y - 3, CurrentTime);
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XSync(m_display, False);
    }

    // The pointer's button (1 left, 3 right) pressed and held, or let go, where the pointer is.
    void Press(unsigned button) {
        XTestFakeButtonEvent(m_display, button, True, CurrentTime);
        XSync(m_display, False);
    }
    void Release(unsigned button) {
        XTestFakeButtonEvent(m_display, button, False, CurrentTime);
        XSync(m_display, False);
    }

    // The pointer moved by (dx, dy) in that many even steps, as a hand drags.
    void MoveBy(int dx, int dy, int steps) {
        for (int step = 0; step < steps; ++step) {
            XTestFakeRelativeMotionEvent(m_display, dx * (step + 1) / steps - dx * step / steps,
                                         dy * (step + 1) / steps - dy * step / steps, CurrentTime);
        }
        XSync(m_display, False);
    }

    // The window moved and sized as a user drags its frame: asked of the manager, which decides.
    void MoveAndSize(Window window, int x, int y, int width, int height) {
        XMoveResizeWindow(m_display, window, x, y, unsigned(width), unsigned(height));
        XSync(m_display, False);
    }

    // Asks the condition every few milliseconds until it holds or the hang guard of a condition
    // ends; answers it.
    static bool Until(const std::function<bool()>& condition) {
        const auto end = GuardEnd(Guard::Condition);
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= end) return condition();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    // The window with its frame as the X server has it at this moment (the server held by the
    // caller); none unless it shows.
    std::optional<SScreenRect> FramedNow(Window window) {
        const std::optional<std::vector<long>> extents = Cardinals(window, "_NET_FRAME_EXTENTS", 4);
        XWindowAttributes attributes{};
        if (!extents || !XGetWindowAttributes(m_display, window, &attributes) ||
            attributes.map_state != IsViewable) {
            return std::nullopt;
        }
        int x = 0;
        int y = 0;
        Window child = None;
        if (!XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y,
                                   &child)) {
            return std::nullopt;
        }
        const std::vector<long>& e = *extents;
        return SScreenRect{x - int(e[0]), y - int(e[2]), attributes.width + int(e[0] + e[1]),
                           attributes.height + int(e[2] + e[3])};
    }

    std::optional<std::vector<long>> Cardinals(Window window, const char* name, unsigned long count,
                                               Atom kind = XA_CARDINAL) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::optional<std::vector<long>> values;
        if (XGetWindowProperty(m_display, window, XInternAtom(m_display, name, False), 0,
                               long(count), False, kind, &type, &format, &items, &after,
                               &data) == Success &&
            data && format == 32 && items == count) {
            const auto* longs = reinterpret_cast<const long*>(data);
            values = std::vector<long>(longs, longs + count);
        }
        if (data) XFree(data);
        return values;
    }

    Display* m_display;
};

// Keeps the X server busy from a thread of its own while it lives, as a screen recorder or a
// remote desktop does, reading the whole screen over and over on a connection of its own. The
// window manager's requests then reach the screen later against the program's, as on a busy
// desktop.
class CScreenReader {
public:
    CScreenReader() : m_display(XOpenDisplay(nullptr)) {
        if (!m_display) throw std::runtime_error("no display for the screen reader");
        m_thread = std::thread([this] {
            const int width = DisplayWidth(m_display, DefaultScreen(m_display));
            const int height = DisplayHeight(m_display, DefaultScreen(m_display));
            while (!m_stop) {
                XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), 0, 0,
                                          unsigned(width), unsigned(height), AllPlanes, ZPixmap);
                if (image) XDestroyImage(image);
            }
        });
    }
    ~CScreenReader() {
        m_stop = true;
        m_thread.join();
        XCloseDisplay(m_display);
    }
    CScreenReader(const CScreenReader&) = delete;
    CScreenReader& operator=(const CScreenReader&) = delete;

private:
    Display* m_display;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace jek::testing
