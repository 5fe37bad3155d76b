// Holds the toolkit to the rule in wxutil/PendingEvents.h for the input that a question would
// otherwise take. The toolkit sends every key to the modal window that holds the keyboard,
// whatever window the user gave it to and however long ago: a key held back by a pump (or typed
// while the program was busy and read only now) answered the question that the same operation
// opened next; a key held down since before the question answered it by the display's repeats
// of it; and a key typed a few milliseconds after the question mapped (a user closing and
// confirming in one movement) answered it before anyone could have read it. Likewise for the
// input given to a window whose close waits: it would start a command there that the close's
// question would then open over.
#pragma once

typedef struct _GtkWidget GtkWidget;
class wxTopLevelWindow;

namespace jek {

// Installs the gate once, after the toolkit has started; later calls do nothing. From then on a
// question (a modal window: the toolkit's message box, a dialog, a file chooser) takes no key or
// click until it has been on screen for the moment a person needs to see it, the toolkit's
// double-click time ("gtk-double-click-time"), as the display counts time: a key or click given
// before that (before the window showed, or in that moment) answers nothing and is not given
// again later. A key that was down as the question showed, or whose press came in that moment,
// answers nothing until it has been let go, its repeats included (the display repeats a key
// held down, each repeat a press of its own); a key let go while another client had the keyboard
// is no longer held once the question gets the keyboard. Keys and clicks given once the moment
// has passed, and those that no modal window takes, go their usual way. Where the display gives
// no time of its own (not an X server), the gate cannot tell and lets them pass.
void InstallQuestionInputGate();

// Whether the window takes the user's keys and clicks now: false for a question until it has
// been on screen for the moment above, true for any other window. Asks the display for its time.
bool TakesInputNow(GtkWidget* window);

// While a close of the window waits for the work under way (`waits`), the keys and the pointer's
// presses given to the window are dropped; the windows the work opens (its questions) take
// theirs.
void HoldInputWhileCloseWaits(wxTopLevelWindow& window, bool waits);

}  // namespace jek
