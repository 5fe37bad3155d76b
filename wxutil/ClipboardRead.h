// Reading the data another program holds on the clipboard without a wait the user cannot leave.
// The toolkit's own read (wxClipboard::GetData) waits for the owner's answer in a loop that lets
// only clipboard events through and spins meanwhile: an owner that had stopped answering held
// the program, painting nothing and taking no key, until the toolkit gave up a minute later.
// Here the owner is asked, the main loop runs on, and its answer is handed on when it comes. A
// read that lasts more than a moment shows the status window, and Escape in the asking window
// gives it up; one whose owner stays silent too long gives itself up.
//
// A read belongs to the window that asked: it ends with that window, and its notices go with the
// window's frame, whatever order things end in.
//
// On an X display the read takes part in the transfer itself (SelectionTransfer.h): each piece of
// a large selection is an answer, a format over its limit is refused as soon as the owner's size
// or its pieces pass it, and the transfer ends with the read. Elsewhere the toolkit fetches the
// whole and the limits are counted once it has come.
//
// Data this program put on the clipboard itself is read by the toolkit at once: the reads here
// are for another program's.
//
// The answer is handed on between the user's acts (BetweenActs.h): one that comes under an open
// menu, during a held press or while an operation works waits until that has ended.
#pragma once

#include <wx/dataobj.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class wxWindow;

namespace jek {

// What the owner gave in one format.
struct SClipboardBytes {
    wxDataFormat format;
    std::vector<std::uint8_t> bytes;
    // The size the owner gave, where that is more than the read takes: the bytes then hold only
    // a text's first characters, enough to name it, and nothing of another format.
    std::size_t offered = 0;
    bool Refused() const { return offered > bytes.size(); }
};

// Formats that stand for one another (a text in Unicode and in Latin-1), by the paste's
// preference: the first the owner offers and gives something in is read, the others not asked.
using ClipboardChoice = std::vector<wxDataFormat>;

using ClipboardReadDone = std::function<void(const std::vector<SClipboardBytes>& read)>;

// The most bytes a read takes of a format: a text (wxDF_UNICODETEXT, wxDF_TEXT), a picture
// (wxDF_BITMAP), or any other.
struct SClipboardLimits {
    std::size_t text = 0;
    std::size_t picture = 0;
    std::size_t other = 0;
};

// Asks the clipboard's owner, choice after choice, for the formats of each choice that it offers
// (ClipboardOffers) until one brings something, and calls done from the main loop with what came,
// in the choices' order. An owner that stays silent longer than a live one would, counted from its
// last answer (each piece of a large one is an answer), is given up: what it gave before is kept,
// and an owner that stopped in the middle of a transfer, or went away there, leaves nothing
// pasted, the user told so.
// done is not called when the user gave the read up, when the requester was destroyed or is
// closing, or when it no longer shows (the user left it, and is told). A read asked while another
// waits replaces it, and the user is told the first was given up. An error done throws (a paste
// refused by a limit) is shown over the requester in the program's error box. False, done never
// called, when the clipboard cannot be asked.
//
// A format of more bytes than its limit is not taken: it comes Refused, with a text's first bytes
// to name it, as soon as the owner's size or what came passes the limit, and the read ends there
// (the formats after it are not asked).
bool ReadClipboard(wxWindow& requester, const std::vector<ClipboardChoice>& choices,
                   ClipboardReadDone done, const SClipboardLimits& limits);

// Whether a read is under way.
bool IsReadingClipboard();

// Gives up the read under way, if any, for a paste in that window that does not need one (the
// program's own data), and tells the user so there.
void GiveUpClipboardReadFor(wxWindow& pasting);

// The text of a text format as the owner gave it: UTF-8 for the toolkit's Unicode text, Latin-1
// for the plain one; a terminating zero some owners add is no character.
wxString ClipboardText(const SClipboardBytes& read);

// Tells the user once, in the status window over the window's frame for a few seconds, that a
// paste brought nothing, or why it was given up. Nothing when the frame is closing.
void TellNothingPasted(wxWindow* parent);
// The same for a paste of what the read brought, of which nothing could be made: that the owner
// gave nothing only where it did.
void TellNothingPasted(wxWindow* parent, const std::vector<SClipboardBytes>& read);
void TellAboutPaste(wxWindow* parent, const wxString& message);

}  // namespace jek
