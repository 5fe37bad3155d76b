// A typist on the display: keys pressed through the X server's test extension from a thread of
// their own, at a steady pace and without waiting for the program in between, as a quick hand
// types. The toolkit's simulator cannot do that: it lets the program handle every key before it
// sends the next one and pauses 20 ms after each, and a key that opens a modal window holds it
// until that window closes. Programs using this link X11 and Xtst.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace jek::testing {

class CDisplayTypist {
public:
    CDisplayTypist() : m_display(XOpenDisplay(nullptr)) {
        if (!m_display) throw std::runtime_error("no display for the typist");
    }
    ~CDisplayTypist() {
        Wait();
        XCloseDisplay(m_display);
    }
    CDisplayTypist(const CDisplayTypist&) = delete;
    CDisplayTypist& operator=(const CDisplayTypist&) = delete;

    // Starts typing the text (ASCII letters, digits and spaces) with the pause between two keys
    // and returns at once; the keys go wherever the display sends keys.
    void Type(const std::string& text, std::chrono::milliseconds pace) {
        Wait();
        // The key codes are looked up here, so that only the thread sends.
        std::vector<Stroke> strokes;
        const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
        for (const char c : text) {
            const KeySym symbol = c == ' ' ? XK_space : KeySym(static_cast<unsigned char>(c));
            const KeyCode code = XKeysymToKeycode(m_display, symbol);
            if (code == 0) throw std::runtime_error(std::string("no key for ") + c);
            // A capital is the shifted level of its key.
            const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != symbol;
            strokes.push_back({code, shifted ? shift : KeyCode(0)});
        }
        m_thread = std::thread([this, strokes, pace] {
            for (const Stroke& stroke : strokes) {
                if (stroke.modifier) XTestFakeKeyEvent(m_display, stroke.modifier, True, CurrentTime);
                XTestFakeKeyEvent(m_display, stroke.key, True, CurrentTime);
                XTestFakeKeyEvent(m_display, stroke.key, False, CurrentTime);
                if (stroke.modifier) XTestFakeKeyEvent(m_display, stroke.modifier, False, CurrentTime);
                XFlush(m_display);
                std::this_thread::sleep_for(pace);
            }
            XSync(m_display, False);
        });
    }
    // Until every key has been sent.
    void Wait() {
        if (m_thread.joinable()) m_thread.join();
    }

private:
    struct Stroke {
        KeyCode key;
        KeyCode modifier;  // 0 for none
    };
    Display* m_display;
    std::thread m_thread;
};

}  // namespace jek::testing
