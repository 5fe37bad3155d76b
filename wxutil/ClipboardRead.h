// Reading the data another program holds on the clipboard without a wait the user cannot leave.
// The toolkit's own read (wxClipboard::GetData) waits for the owner's answer in a loop that lets
// only clipboard events through and spins meanwhile: an owner that had stopped answering held
// the program, painting nothing and taking no key, until the toolkit gave up a minute later.
// Here the owner is asked, the main loop runs on, and its answer is handed on when it comes. A
// read that lasts more than a moment shows the status window, and Escape gives it up; one that
// lasts too long gives itself up.
//
// Data this program put on the clipboard itself is read by the toolkit at once: the reads here
// are for another program's.
#pragma once

#include <wx/dataobj.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

class wxWindow;

namespace jek {

// What the owner gave in one format.
struct SClipboardBytes {
    wxDataFormat format;
    std::vector<std::uint8_t> bytes;
};

using ClipboardReadDone = std::function<void(const std::vector<SClipboardBytes>& read)>;

// Asks the clipboard's owner for each of the formats that it offers (ClipboardOffers), one after
// the other, and calls done from the main loop with what came, in the formats' order: a format
// the owner refused or gave empty is left out, and so are all when the owner did not answer in
// time. done is not called when the user gave the read up or the requester was destroyed
// meanwhile. False, done never called, while another read is under way (one paste at a time) or
// when the clipboard cannot be asked.
bool ReadClipboard(wxWindow& requester, const std::vector<wxDataFormat>& formats,
                   ClipboardReadDone done);

// Whether a read is under way.
bool IsReadingClipboard();

// The text of a text format as the owner gave it: UTF-8 for the toolkit's Unicode text, Latin-1
// for the plain one; a terminating zero some owners add is no character.
wxString ClipboardText(const SClipboardBytes& read);

// Tells the user once, in the status window for a few seconds, that a paste brought nothing.
void TellNothingPasted(wxWindow* parent);

}  // namespace jek
