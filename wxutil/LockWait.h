// Waiting for a lock that another process holds on one of the program's files (another copy of the
// program in the middle of its save, or stopped there: suspended from its terminal, in a debugger,
// on a network home whose locks hang) without holding the program up. The lock is only ever
// tried, from a timer on the main loop: the windows go on painting and taking keys meanwhile.
// After a moment a notice over the window that asked says what the program waits for; Escape
// there, or in the notice, gives the wait up; and the wait gives itself up once its bound has
// passed. Whoever started it then says what was not saved, and why.
#pragma once

#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <memory>

class wxEventLoopBase;

namespace jek {

class CStatusDisplay;

class CLockWait {
public:
    // Another copy's save holds its lock for a few milliseconds, on a slow network home for a
    // second or so; one that holds it for longer has stopped, and may never let go.
    static constexpr std::chrono::milliseconds Bound{5000};
    // How long a wait goes without a word: the lock of a copy that is saving comes before.
    static constexpr std::chrono::milliseconds NoticeAfter{500};
    // How often the lock is tried.
    static constexpr std::chrono::milliseconds Interval{50};

    enum class Ending {
        // The attempt answered that it was done.
        Done,
        // The user gave the wait up.
        GivenUp,
        // The bound passed.
        TimedOut,
    };

    // When an attempt may run.
    enum class Attempts {
        // Only between the acts of the loop the wait was started in: the work changes what the
        // windows show (it reads in what the other copy saved), so it must not land inside a
        // dialog, a question or a pump opened meanwhile.
        BetweenActs,
        // At any tick of any loop: the work only writes a file.
        Anytime,
    };

    CLockWait();
    // Ends a wait that still runs, without a word.
    ~CLockWait();
    CLockWait(const CLockWait&) = delete;
    CLockWait& operator=(const CLockWait&) = delete;

    // Starts waiting, unless a wait runs already (then nothing changes). `attempt` is called
    // every Interval until it answers true (it had the lock and did its work); `ended` is called
    // once, when the attempt answered true, the user gave the wait up or the bound passed, from
    // the main loop (between the acts of the starting loop where the attempts are so), after the
    // notice has gone. The owner's frame shows the notice (`waiting`) and takes the Escape that
    // gives the wait up; without an owner, or once it has gone, neither. `ended` must not
    // destroy this object. A wait whose attempts run between acts is stopped by its owner when
    // the starting loop ends: no act of that loop comes after.
    void Start(wxWindow* owner, const wxString& waiting, Attempts attempts,
               std::function<bool()> attempt, std::function<void(Ending)> ended);
    bool IsWaiting() const { return m_waiting; }
    // When the wait gives itself up; meaningful while it runs.
    std::chrono::steady_clock::time_point Deadline() const { return m_deadline; }
    // Ends the wait without calling `ended`: its caller takes over what is left of it.
    void Stop();

private:
    class CEscape;

    void Tick();
    bool MayAttempt() const;
    void ShowNotice();
    void Finish(Ending ending);

    bool m_waiting = false;
    bool m_givenUp = false;
    // An attempt runs: a tick of a loop it opens does not start another.
    bool m_attempting = false;
    Attempts m_attempts = Attempts::Anytime;
    wxWeakRef<wxWindow> m_owner;
    wxString m_text;
    std::function<bool()> m_attempt;
    std::function<void(Ending)> m_ended;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_deadline;
    // The loop the wait started in, and how deep the handler that started it ran.
    wxEventLoopBase* m_loop = nullptr;
    int m_depth = 0;
    bool m_noticeDue = true;
    wxTimer m_timer;
    std::unique_ptr<CStatusDisplay> m_notice;
    std::unique_ptr<CEscape> m_escape;
};

}  // namespace jek
