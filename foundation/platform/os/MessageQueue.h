// Hidden windows that receive messages on the thread that made them. Each thread with windows
// has one queue of posted messages and periodic timers, served by the GLib main context that
// was the thread's default when the queue was made: the loop the toolkit runs, or a loop of
// the program's own. Windows belong to their thread: everything here but `postMessage` is
// called on it.
#pragma once

#include <cstdint>

#include "foundation/platform/os/Layer.h"
#include "foundation/platform/os/Result.h"

namespace tolv::os {

// Identifies a window; 0 is none. Handles are never reused, so a stale one finds nothing.
using WindowHandle = std::uintptr_t;

// The number of the message that a due timer produces; its wParam is the timer's id.
inline constexpr std::uint32_t TimerMessage = 275;

// The shortest period of a timer: a shorter one runs at this period, so that a timer can never
// be due at every look at the queue.
inline constexpr std::int64_t MinimumTimerInterval = 10;

struct Message {
    WindowHandle window = 0;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// Gets the messages of one window.
class MessageReceiver {
public:
    virtual std::intptr_t receiveMessage(const Message& message) = 0;

protected:
    ~MessageReceiver() = default;
};

// Makes a window of the calling thread whose messages go to the receiver. The class name names
// the kind of window in reports. Fails with ErrorInvalidWindowHandle when a parent is given that
// is no window.
Result<WindowHandle> createWindow(const char* className, WindowHandle parent,
                                  MessageReceiver* receiver);

// Ends the window: its waiting messages and its timers go with it.
void destroyWindow(WindowHandle window);

// Appends a message to the queue of the window's thread and wakes that thread's loop. May be
// called from any thread. Fails with ErrorInvalidWindowHandle when there is no such window.
Result<void> postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam);

// Starts, or restarts with a new period, the window's timer with this id: every `elapse`
// milliseconds from now on it is due, and a due timer yields one TimerMessage however many
// periods have passed since it was last taken. Answers the id; fails with
// ErrorInvalidWindowHandle when there is no such window.
Result<std::uintptr_t> setTimer(WindowHandle window, std::uintptr_t id, std::int64_t elapse);

// Ends the window's timer with this id. Fails with ErrorInvalidWindowHandle when there is no such
// window, and with ErrorInvalidParameter when the window has no such timer.
Result<void> killTimer(WindowHandle window, std::uintptr_t id);

// Takes the first waiting message of the calling thread's queue, limited to one window and one
// message number where these are not 0: posted messages in posting order first, then a due
// timer, which is counted from now on again. False when nothing matching waits, which is no
// failure.
bool takeMessage(Message& message, WindowHandle window = 0, std::uint32_t number = 0);

// Hands a message to its window's receiver and answers the receiver's result; 0 when the window
// is gone. Exceptions of the receiver pass to the caller. (The loop's own delivery reports them
// instead, since they cannot cross the loop.)
std::intptr_t dispatchMessage(const Message& message);

}  // namespace tolv::os
