// What the display shows of a window while the program is busy: a thread of its own, on a
// connection to the X server of its own, looks every 20 ms for a shown window of a given title and
// takes its picture when asked. The program's own thread is not needed for any of it: a window the
// program leaves unpainted while it works shows so, on the display.
// Programs using this link X11.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace jek::testing {

class CShownWindowWatch {
public:
    // The window's pixels as 0xRRGGBB, row by row.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };

    explicit CShownWindowWatch(std::string title)
        : m_title(std::move(title)), m_display(XOpenDisplay(nullptr)) {
        if (!m_display) throw std::runtime_error("no display for the watch");
        m_thread = std::thread([this] { Run(); });
    }
    ~CShownWindowWatch() {
        m_stop = true;
        m_thread.join();
        XCloseDisplay(m_display);
    }
    CShownWindowWatch(const CShownWindowWatch&) = delete;
    CShownWindowWatch& operator=(const CShownWindowWatch&) = delete;

    // The pixels the display shows where the window is, read on the connection; none when it
    // is not shown.
    static std::optional<Picture> PictureOf(Display* display, Window window) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes) ||
            attributes.map_state != IsViewable)
            return std::nullopt;
        int x = 0;
        int y = 0;
        Window child = None;
        const Window root = DefaultRootWindow(display);
        XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
        XImage* image = XGetImage(display, root, x, y, unsigned(attributes.width),
                                  unsigned(attributes.height), AllPlanes, ZPixmap);
        if (!image) return std::nullopt;
        Picture picture{attributes.width, attributes.height, {}};
        picture.pixels.reserve(std::size_t(attributes.width) * std::size_t(attributes.height));
        for (int row = 0; row < attributes.height; ++row) {
            for (int column = 0; column < attributes.width; ++column)
                picture.pixels.push_back(std::uint32_t(XGetPixel(image, column, row) & 0xffffff));
        }
        XDestroyImage(image);
        return picture;
    }

    // The picture of the window now, taken by the watch's thread; none when it is not shown.
    std::optional<Picture> TakeNow() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_asked = true;
        m_answered.wait(lock, [this] { return !m_asked; });
        return m_answer;
    }

private:
    // The shown window of the title below the window, or None.
    Window Find(Window window) {
        char* name = nullptr;
        if (XFetchName(m_display, window, &name) && name) {
            const bool same = m_title == name;
            XFree(name);
            XWindowAttributes attributes;
            if (same && XGetWindowAttributes(m_display, window, &attributes) &&
                attributes.map_state == IsViewable)
                return window;
        }
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, window, &root, &parent, &children, &count)) return None;
        Window found = None;
        for (unsigned i = 0; i < count && found == None; ++i) found = Find(children[i]);
        if (children) XFree(children);
        return found;
    }

    // An error of this connection (a window gone between two requests) reaches the toolkit's
    // handler, which leaves the errors of connections not its own alone.
    void Run() {
        Window window = None;
        while (!m_stop) {
            if (window == None) window = Find(DefaultRootWindow(m_display));
            std::optional<Picture> picture;
            if (window != None) picture = PictureOf(m_display, window);
            if (!picture) window = None;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_asked) {
                    m_answer = picture;
                    m_asked = false;
                    m_answered.notify_all();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    const std::string m_title;
    Display* m_display;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_answered;
    bool m_asked = false;
    std::optional<Picture> m_answer;
    std::thread m_thread;
};

// The shares of a picture's pixels in its commonest colour (a box's background) and in dark
// colours (its letters).
struct SShares {
    double background = 0;
    double dark = 0;
};
inline SShares SharesOf(const CShownWindowWatch::Picture& picture) {
    std::map<std::uint32_t, std::size_t> colours;
    std::size_t dark = 0;
    for (const std::uint32_t pixel : picture.pixels) {
        ++colours[pixel];
        const int r = int(pixel >> 16 & 0xff);
        const int g = int(pixel >> 8 & 0xff);
        const int b = int(pixel & 0xff);
        if (r + g + b < 240) ++dark;
    }
    std::size_t background = 0;
    for (const auto& [colour, count] : colours) background = std::max(background, count);
    const double all = double(std::max<std::size_t>(picture.pixels.size(), 1));
    return {double(background) / all, double(dark) / all};
}

// A box shows its message: its background with lines of dark letters on it.
inline bool ShowsItsMessage(const CShownWindowWatch::Picture& picture) {
    const SShares shares = SharesOf(picture);
    return shares.background > 0.5 && shares.dark > 0.002;
}

}  // namespace jek::testing
