// The pending-event pump that long operations on the GUI thread call, so that a status window
// paints before the work begins and after it ends; the work that must wait until the operation
// running now has ended; and the rule for the user's input that comes meanwhile.
//
// Input given while the program works (inside a pump, behind a status window, during a lookup
// or a save, or while the program reads nothing at all):
// - A question, dialog, chooser or message box takes no key or click given before it was on
//   screen, nor a key pressed before it showed and held down since (the display repeats a key
//   held down, each repeat a press of its own), until that key has been let go. What decides is
//   whether the key was down when the question showed, not the time of each of its events. (The
//   toolkit sends every key to the modal window that holds the keyboard, whatever window it was
//   given to: wxutil/QuestionInputGate drops those keys. A click given elsewhere reaches no
//   control of a modal window. An editor's modal frame is no question: the keys typed into its
//   opener before it has the keyboard, the rest of a word whose first letter opened it, go on to
//   it; see controls/ModalFrame.h.)
// - Input given while no question showed is acted on once, in order, by the window it was given
//   to, once the work has ended; or dropped where that window is gone, disabled (the toolkit
//   drops input to a disabled window) or held by a question that came meanwhile.
// - A command asked meanwhile (a button's click, a close) runs after the work, once; a close
//   asked while one waits or runs is that same close (CCloseRequests). While a close of a window
//   waits, the keys and clicks given to that window (before the close and held back by the work,
//   or since) start nothing: the close comes first, and once the program has been asked to end
//   no command starts. Nothing that waits runs after its window closed or after the program was
//   asked to end, nor inside a question's loop: a close waits until the question that shows has
//   been answered, so that no question outlives the window it belongs to.
//
// A handler may run in the middle of another: inside a pump, inside a modal loop, and inside the
// toolkit's own waits (it waits for the clipboard's owner while it asks the tool bars for their
// states, and GLib's timers fire meanwhile: a button pressed by its key clicks from such a timer
// a quarter of a second later). A page change started there rebuilt the tool bar that the
// toolkit was still walking.
#pragma once

#include <functional>

class wxCloseEvent;
class wxEvtHandler;
class wxTopLevelWindow;

namespace jek {

// Dispatches the display's events while any are pending (windows paint and take their size),
// then the events the program queued and one idle pass; returns when done. Keys and clicks are
// held back until the pumping operation has ended, when the main loop handles them in their
// order: here they would start a command in the middle of this one. The idle pass asks no window
// for the states of its menus and tools, which the operation may be rebuilding; the main loop asks
// once it has ended. Before the main loop runs it pumps all the same; a call from inside a pump or
// a wait of the toolkit does nothing. A window manager's request to close a window that the
// operation disabled (behind its status window) is handed to the window, as if it were enabled:
// the toolkit would drop it, and the user's close would be lost.
void ProcessPendingEvents();

// Whether one of the program's pumps runs now.
bool IsPumping();

// Whether no operation is under way below the running handler that a command could disturb:
// no pump of the program's runs, no wait of the toolkit that holds input back (the clipboard's),
// and no modal loop besides the main loop (a dialog, a message box, the text editor).
bool IsBetweenCommands();

// Whether the main loop has been asked to end: the program ends once the running handler returns.
bool IsEndAsked();

// Runs the work at once when IsBetweenCommands(), else in the first idle time when it is. Works
// run in the order they were asked for. Not at all when the owner has gone first, when the owner
// is a window whose top-level window has been closed (its destruction is only scheduled), or when
// the program has been asked to end.
void CallBetweenCommands(wxEvtHandler& owner, std::function<void()> work);

// The requests to close one top-level window whose close asks the user first (whether to save),
// as its close handler sees them. A close asked inside an operation waits until that has ended,
// the window taking no keys or clicks meanwhile; a close asked while one waits so, or while one
// runs (its question shows, its work pumps), is that same close: one question, and Cancel keeps
// the window. A close the program asks itself is carried out at once (CloseNow).
class CCloseRequests {
public:
    // Set while the close goes on in the handler.
    class CRunning {
    public:
        explicit CRunning(CCloseRequests& requests) : m_requests(requests) {
            m_requests.m_running = true;
        }
        ~CRunning() { m_requests.m_running = false; }
        CRunning(const CRunning&) = delete;
        CRunning& operator=(const CRunning&) = delete;

    private:
        CCloseRequests& m_requests;
    };

    // Called first by the window's close handler for a close that may be vetoed: true when the
    // handler is to ask now (holding a CRunning until it has decided); false when the event was
    // vetoed here, the close waiting for the operation under way or being one asked already.
    bool Admit(wxCloseEvent& event, wxTopLevelWindow& window);

    // Closes the window at the program's own request (the quit closing the windows that live on
    // their own), the user asked as for any close: now, whatever operation runs and whatever
    // closes of the user's wait; a close that waits is this same one and goes with it, answered
    // by the user's answer here. Answers whether the window closed; false too while its close
    // runs already (its question shows).
    bool CloseNow(wxTopLevelWindow& window);

private:
    bool m_waiting = false;
    bool m_running = false;
    // Set while the program's own close is asked.
    bool m_byProgram = false;
    // Counts the closes that waited: a waiting close that the program's took over finds a newer
    // count when its turn comes.
    unsigned m_waited = 0;
};

}  // namespace jek
