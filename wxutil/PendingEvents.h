// The pending-event pump that long operations on the GUI thread call, so that a status window
// paints before the work begins and after it ends; and the work that must wait until the
// operation running now has ended.
//
// A handler may run in the middle of another: inside a pump, inside a modal loop, and inside the
// toolkit's own waits (it waits for the clipboard's owner while it asks the tool bars for their
// states, and GLib's timers fire meanwhile: a button pressed by its key clicks from such a timer
// a quarter of a second later). A page change started there rebuilt the tool bar that the
// toolkit was still walking.
#pragma once

#include <functional>

class wxEvtHandler;

namespace jek {

// Dispatches the display's events while any are pending (windows paint and take their size),
// then the events the program queued and one idle pass; returns when done. Keys and clicks are
// held back until the pumping operation has ended, when the main loop handles them in their
// order: here they would start a command in the middle of this one. The idle pass asks no window
// for the states of its menus and tools, which the operation may be rebuilding; the main loop asks
// once it has ended. Before the main loop runs it pumps all the same; a call from inside a pump or
// a wait of the toolkit does nothing.
void ProcessPendingEvents();

// Whether one of the program's pumps runs now.
bool IsPumping();

// Whether no operation is under way below the running handler that a command could disturb:
// no pump of the program's runs, no wait of the toolkit that holds input back (the clipboard's),
// and no modal loop besides the main loop (a dialog, the text editor).
bool IsBetweenCommands();

// Runs the work at once when IsBetweenCommands(), else in the first idle time when it is; not
// at all when the owner has gone first. Works run in the order they were asked for.
void CallBetweenCommands(wxEvtHandler& owner, std::function<void()> work);

}  // namespace jek
