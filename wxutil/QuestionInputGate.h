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

// Installs the gate once, after the toolkit has started; later calls do nothing. The rule is what
// the user does, not the kind of window. From then on a key or click that answers a question (a
// modal window) — that presses or activates a button: Return, keypad Enter, Space on a button,
// Escape, a mnemonic, a click on a button — is taken only once the window has been on screen for
// the moment a person needs to see it, the toolkit's double-click time ("gtk-double-click-time"),
// as the display counts time; given before that, it answers nothing and is not given again later.
// Text typed into a text field of a window that is on screen is never dropped, in whole or in
// part: every letter typed once it shows reaches its field, in order, passed at once. The same for
// the keys that edit or move in a field (Backspace, Delete, the arrows, Home, End, Ctrl+A, and
// Ctrl+L in a file chooser), and for a click into a text field. A click elsewhere than in a text
// field counts as one that answers (a double click on a list's row chooses it).
//
// Keys typed or held before a window showed stay out of it: a key or click given before the
// window was on screen reaches none of its controls, and a key that was down as the question
// showed, or whose press it held back, answers nothing until it has been let go, its repeats
// included (the display repeats a key held down, each repeat a press of its own); a key let go
// while another client had the keyboard is no longer held once the question gets the keyboard.
// Keys and clicks given once the moment has passed, and those that no modal window takes, go
// their usual way. Where the display gives no time of its own (not an X server), the gate cannot
// tell and lets them pass.
//
// The modal windows it covers: the message boxes (the questions, errors and notes); every file
// chooser (Save, Save As, Open, Open image, the theme editor's Open, Save and Open thumbnail); the
// text prompts (Insert URL, Content Id); Select Drive, Select Disc, Select Language, Formats, the
// font settings and symbol dialogs, the About box, a wizard in a dialog and the system's print
// dialog. The program's editors (the text and table editors) are modal frames of its own, not
// modal windows of the toolkit: they take their keys as controls/ModalFrame.h says.
void InstallQuestionInputGate();

// Whether the window takes the user's keys and clicks now: false for a question until it has
// been on screen for the moment above, true for any other window. Asks the display for its time.
bool TakesInputNow(GtkWidget* window);

// While a close of the window waits for the work under way (`waits`), the keys and the pointer's
// presses given to the window are dropped; the windows the work opens (its questions) take
// theirs.
void HoldInputWhileCloseWaits(wxTopLevelWindow& window, bool waits);

}  // namespace jek
