// What the system clipboard offers, known without waiting for its owner. Enabling a Paste command
// asks it in idle time, also while a dialog of the toolkit runs its own loop: the toolkit's own
// question (wxClipboard::IsSupported) waits for the owner in a loop that lets only clipboard events
// through, and a question the dialog opened meanwhile (a file chooser's "replace?") never painted
// nor took a key, the program stuck in it for good.
//
// Another program's formats are kept from the clipboard's notices of a new owner, each answered
// by an asynchronous ask of the owner's formats; until the answer comes, nothing is offered: the
// new owner may never answer. While this program owns the clipboard its formats are those of the data it put there,
// known at once. Reading the data itself is left to the clipboard.
#pragma once

#include <cstddef>
#include <optional>

class wxDataFormat;

namespace jek {

// Whether the clipboard offers the format, as its owner last told; false before the first
// answer and without a display. Never waits, never runs a loop.
bool ClipboardOffers(const wxDataFormat& format);

// Whether this program owns the clipboard now, its data still held by the toolkit: reading it
// asks no other program. Never waits.
bool OwnsClipboard();

// The length in characters of the text this program put on the clipboard, read from its own data
// while it still owns the clipboard (0 when that data holds no text); nothing while another
// program owns it. Reading the text back through the clipboard would copy all of it across the
// display once more. Never waits.
std::optional<std::size_t> OwnClipboardTextLength();

}  // namespace jek
