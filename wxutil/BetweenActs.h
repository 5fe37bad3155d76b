// Work that comes late, from outside the user's input (another program's answer to a paste), and
// changes what the user works on, lands only between the user's acts. While the user is in the
// middle of one it waits for that to end, as a command does during a drag: a menu open (what the
// menu does acts on the selection the user saw when it opened), a press held (the drag that
// follows takes the selection under the pointer), or work under way (an operation's status window
// pumps events, and a step that recorded the design before it would take the late change back
// with it on undo). What waits then lands in the order it came, once the toolkit has handled the
// input that came before it: a key typed during the work acts first, on what the user saw.
#pragma once

#include <functional>

class wxWindow;

namespace jek {

// Whether the user is between acts for work on the window: no menu of the program shows and no
// grab of the program's holds the pointer, no button of the pointer is down, no operation of the
// program pumps events and no wait of the toolkit holds input back, and the window's top-level
// window takes input (no status window of work nor modal window over it, no question shows but
// the window's own).
bool IsBetweenActs(const wxWindow& window);

// Runs the work from the main loop, after whatever runs now, once the user is between acts for
// the window: at once when nothing is under way, else when what was under way has ended (looked
// at again every few hundredths of a second, never waiting in a handler). A window's works run in
// the order they were given, each between acts of its own; another window's may run before them
// meanwhile (a dialog's while its opener waits for it to close). Not at all when the window has
// gone first; the work decides itself what to do with a window that is there but closing or
// hidden.
void CallBetweenActs(wxWindow& window, std::function<void()> work);

}  // namespace jek
