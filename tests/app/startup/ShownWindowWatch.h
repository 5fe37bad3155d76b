// What the display shows of a window while the program is busy: a thread of its own, on a
// connection to the X server of its own, looks every 20 ms for a shown window of a given title and
// keeps each different picture of it with the time it was first seen. A test then asks when the
// window first showed what it shows at last (its picture taken once the program has painted it),
// measured from when it was first shown. The program's own thread is not needed for any of it:
// a window the program leaves unpainted while it works shows so, on the display, for that long.
// Programs using this link X11.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace jek::testing {

class CShownWindowWatch {
public:
    using Clock = std::chrono::steady_clock;

    // The window's pixels as 0xRRGGBB, row by row.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
        bool operator==(const Picture&) const = default;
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

    // The picture of the window now, taken by the watch's thread; none when it is not shown.
    std::optional<Picture> TakeNow() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_asked = true;
        m_answered.wait(lock, [this] { return !m_asked; });
        return m_answer;
    }

    // When the window was first shown; none while it has not been.
    std::optional<Clock::time_point> Shown() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_shown;
    }

    // When the window first showed a picture that differs from the one given in at most that
    // share of its pixels; none when it never did.
    std::optional<Clock::time_point> FirstShowing(const Picture& picture, double share) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [seen, at] : m_seen) {
            if (Differing(seen, picture) <= share) return at;
        }
        return std::nullopt;
    }

    // The share of the pixels of two pictures that differ by more than a little in a channel; 1
    // for pictures of different sizes.
    static double Differing(const Picture& a, const Picture& b) {
        if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 1;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i) {
            for (int shift : {0, 8, 16}) {
                const int ca = int(a.pixels[i] >> shift & 0xff);
                const int cb = int(b.pixels[i] >> shift & 0xff);
                if (std::abs(ca - cb) > 24) {
                    ++differing;
                    break;
                }
            }
        }
        return double(differing) / double(a.pixels.size());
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

    // The pixels the display shows where the window is; none when it is gone.
    std::optional<Picture> Take(Window window) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes) ||
            attributes.map_state != IsViewable)
            return std::nullopt;
        int x = 0;
        int y = 0;
        Window child = None;
        const Window root = DefaultRootWindow(m_display);
        XTranslateCoordinates(m_display, window, root, 0, 0, &x, &y, &child);
        XImage* image = XGetImage(m_display, root, x, y, unsigned(attributes.width),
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

    // An error of this connection (a window gone between two requests) reaches the toolkit's
    // handler, which leaves the errors of connections not its own alone.
    void Run() {
        Window window = None;
        while (!m_stop) {
            if (window == None) window = Find(DefaultRootWindow(m_display));
            std::optional<Picture> picture;
            if (window != None) picture = Take(window);
            if (!picture) window = None;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                const Clock::time_point now = Clock::now();
                if (picture && !m_shown) m_shown = now;
                if (picture && (m_seen.empty() || !(m_seen.back().first == *picture)) &&
                    m_seen.size() < MaxPictures)
                    m_seen.emplace_back(*picture, now);
                if (m_asked) {
                    m_answer = picture;
                    m_asked = false;
                    m_answered.notify_all();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Enough for a window that is drawn in a few steps; a window that keeps changing is not
    // watched for long.
    static constexpr std::size_t MaxPictures = 200;

    const std::string m_title;
    Display* m_display;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_answered;
    bool m_asked = false;
    std::optional<Picture> m_answer;
    std::optional<Clock::time_point> m_shown;
    std::vector<std::pair<Picture, Clock::time_point>> m_seen;
    std::thread m_thread;
};

}  // namespace jek::testing
