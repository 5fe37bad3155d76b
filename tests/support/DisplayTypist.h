// A typist on the display: keys and clicks given through the X server's test extension from a
// thread of their own, at a steady pace and without waiting for the program in between, as a
// quick hand gives them. The toolkit's simulator cannot do that: it lets the program handle every
// key before it sends the next one and pauses 20 ms after each, and a key that opens a modal
// window holds it until that window closes. Programs using this link X11 and Xtst.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace jek::testing {

// A key pressed with the modifiers held down (none, or XK_Alt_L, XK_Control_L, ...), and the
// pause before the next one when it is not the typist's pace (negative).
struct SChord {
    KeySym key;
    std::vector<KeySym> modifiers;
    std::chrono::milliseconds then{-1};
};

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
        std::vector<SChord> chords;
        for (const char c : text) {
            const KeySym symbol = c == ' ' ? XK_space : KeySym(static_cast<unsigned char>(c));
            const KeyCode code = Code(symbol);
            // A capital is the shifted level of its key.
            const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != symbol;
            chords.push_back(
                {symbol, shifted ? std::vector<KeySym>{XK_Shift_L} : std::vector<KeySym>{}});
        }
        Press(chords, pace);
    }

    // Starts pressing the chords one after the other with the pause between two (or the chord's
    // own) and returns at once.
    void Press(const std::vector<SChord>& chords, std::chrono::milliseconds pace) {
        std::vector<std::chrono::milliseconds> pauses;
        for (const SChord& chord : chords)
            pauses.push_back(chord.then.count() >= 0 ? chord.then : pace);
        Start(Strokes(chords), std::move(pauses));
    }

    // Starts a click of the left button at the point of the screen, the pointer moved there
    // first, and returns at once.
    void Click(int x, int y) { Start({ClickStep(x, y)}, {std::chrono::milliseconds(0)}); }

    // Starts the click, then the chords, with the pause between two, and returns at once.
    void ClickThenPress(int x, int y, const std::vector<SChord>& chords,
                        std::chrono::milliseconds pace) {
        std::vector<Step> steps{ClickStep(x, y)};
        for (Step& stroke : Strokes(chords)) steps.push_back(std::move(stroke));
        std::vector<std::chrono::milliseconds> pauses(steps.size(), pace);
        Start(std::move(steps), std::move(pauses));
    }

    // A motion of the pointer by the offset during a drag, and the chords pressed after it.
    struct SMotion {
        int dx;
        int dy;
        std::vector<SChord> then;
        // A click of this button (2 the middle, 3 the right) after the chords; none when 0.
        unsigned click = 0;
    };

    // Starts a drag with the left button from the point of the screen: the pointer moved there,
    // the button pressed, the motions one after the other with the pause between two steps, the
    // button released where the last motion ended; returns at once.
    void Drag(int x, int y, const std::vector<SMotion>& motions, std::chrono::milliseconds pace) {
        std::vector<Step> steps{[x, y](Display* display) {
            XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
        }};
        for (const SMotion& motion : motions) {
            steps.push_back([dx = motion.dx, dy = motion.dy](Display* display) {
                XTestFakeRelativeMotionEvent(display, dx, dy, CurrentTime);
            });
            for (Step& stroke : Strokes(motion.then)) steps.push_back(std::move(stroke));
            if (motion.click) {
                steps.push_back([button = motion.click](Display* display) {
                    XTestFakeButtonEvent(display, button, True, CurrentTime);
                    XTestFakeButtonEvent(display, button, False, CurrentTime);
                });
            }
        }
        steps.push_back(
            [](Display* display) { XTestFakeButtonEvent(display, 1, False, CurrentTime); });
        std::vector<std::chrono::milliseconds> pauses(steps.size(), pace);
        Start(std::move(steps), std::move(pauses));
    }

    // Starts a press of the button (1 the left, 3 the right) at the point of the screen, the
    // pointer moved there first, and returns at once; the button stays down until Release.
    void PressAt(int x, int y, unsigned button = 1) {
        Start({[x, y, button](Display* display) {
                  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
                  XTestFakeButtonEvent(display, button, True, CurrentTime);
              }},
              {std::chrono::milliseconds(0)});
    }

    // Starts a release of the button where the pointer is, and returns at once.
    void Release(unsigned button = 1) {
        Start({[button](Display* display) {
                  XTestFakeButtonEvent(display, button, False, CurrentTime);
              }},
              {std::chrono::milliseconds(0)});
    }

    // Starts a move of the pointer to the point of the screen, no button held, and returns at once.
    void MoveTo(int x, int y) {
        Start({[x, y](Display* display) { XTestFakeMotionEvent(display, -1, x, y, CurrentTime); }},
              {std::chrono::milliseconds(0)});
    }

    // Until everything started has been sent and the display has taken it.
    void Wait() {
        if (m_thread.joinable()) m_thread.join();
    }
    // Whether everything started has been sent and taken, asked without waiting.
    bool Done() const { return m_done; }

private:
    using Step = std::function<void(Display*)>;

    // The chords' steps; the key codes are looked up here, so that only the thread sends.
    std::vector<Step> Strokes(const std::vector<SChord>& chords) const {
        std::vector<Step> steps;
        for (const SChord& chord : chords) {
            std::vector<KeyCode> held;
            for (const KeySym modifier : chord.modifiers) held.push_back(Code(modifier));
            const KeyCode key = Code(chord.key);
            steps.push_back([held, key](Display* display) {
                for (const KeyCode modifier : held) XTestFakeKeyEvent(display, modifier, True, 0);
                XTestFakeKeyEvent(display, key, True, CurrentTime);
                XTestFakeKeyEvent(display, key, False, CurrentTime);
                for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
                    XTestFakeKeyEvent(display, *modifier, False, CurrentTime);
            });
        }
        return steps;
    }

    static Step ClickStep(int x, int y) {
        return [x, y](Display* display) {
            XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
        };
    }

    KeyCode Code(KeySym symbol) const {
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        if (code == 0) throw std::runtime_error("no key for " + std::to_string(symbol));
        return code;
    }

    // Sends the steps in order after what was started before, with each one's pause after it
    // but the last's.
    void Start(std::vector<Step> steps, std::vector<std::chrono::milliseconds> pauses) {
        Wait();
        m_done = false;
        m_thread = std::thread([this, steps = std::move(steps), pauses = std::move(pauses)] {
            for (std::size_t i = 0; i < steps.size(); ++i) {
                steps[i](m_display);
                XFlush(m_display);
                if (i + 1 < steps.size() && pauses[i].count() > 0)
                    std::this_thread::sleep_for(pauses[i]);
            }
            XSync(m_display, False);
            m_done = true;
        });
    }

    Display* m_display;
    std::thread m_thread;
    std::atomic<bool> m_done = true;
};

}  // namespace jek::testing
