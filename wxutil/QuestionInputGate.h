// Holds the toolkit to the rule in wxutil/PendingEvents.h for the input that a question would
// otherwise take: the toolkit sends every key to the modal window that holds the keyboard, whatever
// window the user gave it to and however long ago, so a key held back by a pump (or typed while the
// program was busy and read only now) answered the question that the same operation opened next.
#pragma once

namespace jek {

// Installs the gate once, after the toolkit has started; later calls do nothing. From then on a
// key is dropped that would reach a modal window (the toolkit's message box, a dialog, a file
// chooser) and was given before that window was shown, or while it was hidden; keys given to the
// window once it shows, and keys that no modal window takes, go their usual way. Where the display
// gives no time of its own (not an X server), the gate cannot tell and lets keys pass.
void InstallQuestionInputGate();

}  // namespace jek
