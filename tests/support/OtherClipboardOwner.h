// Another program that owns the system clipboard, played by the test on the display: an X client
// of its own in a thread of its own. Programs using this link X11.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace jek::testing {

// Another program that owns the clipboard, on a connection of its own in a thread of its own: it
// offers the formats named and tells them to whoever asks, as a program that copied does, and
// gives the text it was given in each of them (refusing every format without one); or, made
// silent, answers nothing, as a program that hangs: whoever waits for its answer waits until the
// toolkit gives up. It may stop answering after it told its formats, as a program that hangs
// while it holds the clipboard; hold the requests that come and answer them later, as a program
// that hung for a while; answer each request only a while after it came, as a slow program; or
// give an empty text, as a program that copied nothing.
class COtherClipboardOwner {
public:
    enum class Answers { Yes, Never };

    explicit COtherClipboardOwner(const std::vector<const char*>& formats,
                                  Answers answers = Answers::Yes, std::string text = {})
        : m_display(XOpenDisplay(nullptr)), m_answers(answers), m_text(std::move(text)) {
        if (!m_display) throw std::runtime_error("no display for the other program");
        m_window =
            XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        m_clipboard = XInternAtom(m_display, "CLIPBOARD", False);
        m_targets = XInternAtom(m_display, "TARGETS", False);
        m_formats.push_back(m_targets);
        for (const char* format : formats)
            m_formats.push_back(XInternAtom(m_display, format, False));
        XSetSelectionOwner(m_display, m_clipboard, m_window, CurrentTime);
        XSync(m_display, False);
        m_thread = std::thread([this] { Serve(); });
    }
    // Gives the clipboard up: nobody owns it afterwards.
    ~COtherClipboardOwner() {
        m_stop = true;
        m_thread.join();
        XSetSelectionOwner(m_display, m_clipboard, None, CurrentTime);
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    // From now on answers nothing, still owning the clipboard.
    void StopAnswering() { m_answers = Answers::Never; }
    // From now on keeps each request unanswered until AnswerHeld.
    void HoldAnswers() { m_holding = true; }
    // Answers the requests held, and those to come.
    void AnswerHeld() { m_holding = false; }
    // Answers each request that long after it came.
    void AnswerAfter(std::chrono::milliseconds delay) { m_delay = delay; }
    // Gives an empty text in each format it offers, instead of refusing them.
    void GiveEmpty() { m_empty = true; }
    // The requests for data (not for the formats) answered so far, each known to the X server.
    int DataAnswers() const { return m_dataAnswers; }
    // The requests for data that have come so far, answered or held.
    int DataRequests() const { return m_dataRequests; }

    COtherClipboardOwner(const COtherClipboardOwner&) = delete;
    COtherClipboardOwner& operator=(const COtherClipboardOwner&) = delete;

private:
    struct SHeld {
        XSelectionRequestEvent request;
        std::chrono::steady_clock::time_point due;
    };

    void Serve() {
        std::deque<SHeld> waiting;
        while (!m_stop) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type != SelectionRequest) continue;
                if (event.xselectionrequest.target != m_targets) ++m_dataRequests;
                if (m_answers == Answers::Never) continue;
                waiting.push_back(
                    {event.xselectionrequest, std::chrono::steady_clock::now() + m_delay.load()});
            }
            while (!m_holding && !waiting.empty() &&
                   waiting.front().due <= std::chrono::steady_clock::now()) {
                Answer(waiting.front().request);
                waiting.pop_front();
            }
            pollfd wait{ConnectionNumber(m_display), POLLIN, 0};
            poll(&wait, 1, 10);
        }
    }

    void Answer(const XSelectionRequestEvent& request) {
        XSelectionEvent answer{};
        answer.type = SelectionNotify;
        answer.display = m_display;
        answer.requestor = request.requestor;
        answer.selection = request.selection;
        answer.target = request.target;
        answer.time = request.time;
        answer.property = None;
        if (request.target == m_targets) {
            XChangeProperty(
                m_display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                reinterpret_cast<const unsigned char*>(m_formats.data()), int(m_formats.size()));
            answer.property = request.property;
        } else if ((m_empty || !m_text.empty()) && Offered(request.target)) {
            XChangeProperty(m_display, request.requestor, request.property, request.target, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(m_text.data()),
                            m_empty ? 0 : int(m_text.size()));
            answer.property = request.property;
        }
        XSendEvent(m_display, request.requestor, False, NoEventMask,
                   reinterpret_cast<XEvent*>(&answer));
        // Counted once the server has it: whoever asks next hears of it after the answer.
        XSync(m_display, False);
        if (request.target != m_targets) ++m_dataAnswers;
    }

    bool Offered(Atom format) const {
        for (const Atom offered : m_formats)
            if (offered == format) return true;
        return false;
    }

    Display* m_display;
    std::atomic<Answers> m_answers;
    const std::string m_text;
    ::Window m_window = 0;
    Atom m_clipboard = 0;
    Atom m_targets = 0;
    std::vector<Atom> m_formats;
    std::atomic<bool> m_holding{false};
    std::atomic<std::chrono::milliseconds> m_delay{std::chrono::milliseconds(0)};
    std::atomic<bool> m_empty{false};
    std::atomic<int> m_dataAnswers{0};
    std::atomic<int> m_dataRequests{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace jek::testing
