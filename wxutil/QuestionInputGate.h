// Holds the toolkit to the rule in wxutil/PendingEvents.h for the input that a question would
// otherwise take: the toolkit sends every key to the modal window that holds the keyboard, whatever
// window the user gave it to and however long ago, so a key held back by a pump (or typed while the
// program was busy and read only now) answered the question that the same operation opened next;
// and a key held down since before the question answered it by the display's repeats of it.
// Likewise for the input given to a window whose close waits: it would start a command there that
// the close's question would then open over.
#pragma once

class wxTopLevelWindow;

namespace jek {

// Installs the gate once, after the toolkit has started; later calls do nothing. From then on a
// key is dropped that would reach a modal window (the toolkit's message box, a dialog, a file
// chooser) and was given before that window was shown, or while it was hidden; so is every press
// of a key that was down when the window showed (the display repeats a key held down), and its
// release, until the key has been let go. Keys given to the window once it shows, keys pressed
// anew after their release, and keys that no modal window takes go their usual way. Where the
// display gives no time of its own (not an X server), the gate cannot tell and lets keys pass.
void InstallQuestionInputGate();

// While a close of the window waits for the work under way (`waits`), the keys and the pointer's
// presses given to the window are dropped; the windows the work opens (its questions) take
// theirs.
void HoldInputWhileCloseWaits(wxTopLevelWindow& window, bool waits);

}  // namespace jek
