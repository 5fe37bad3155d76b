// The system clipboard as the editor uses it: copied elements go out in the program's own format,
// which carries them completely, and a single image or text also as a plain bitmap or text for
// other programs; pasting reads the own format back into a new document, or takes another
// program's text or bitmap. Every read and write opens the clipboard and closes it again.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include <cstddef>
#include <vector>

#include "foundation/core/Object.h"
#include "wxutil/ClipboardRead.h"

namespace jek {

class CGraphicContainer;
class CGraphicDocument;

class CClipboard : public tolv::CObject {
public:
    // The one instance, made on first use and kept until the process ends.
    static CClipboard& GetInstance();

    // What the clipboard offers, as its owner last told (wxutil/ClipboardOffer.h): these never
    // wait, and so serve to enable commands in idle time. The reads below wait for the owner.
    bool HasBitmap() const;
    bool HasText() const;
    bool HasGraphicDocument() const;

    // Puts the container's elements on the clipboard: a single non-empty image also as a bitmap,
    // a single non-empty text (not a circular one) also as plain text, each line and soft break
    // its own line. False when the clipboard cannot be opened or refuses the data.
    bool Copy(CGraphicContainer& container);
    // A new document read from the own format; null when the clipboard cannot be opened, offers
    // no such data, or the data holds no readable document. Errors of the element readers pass
    // on, the clipboard closed.
    tolv::P<CGraphicDocument> PasteGraphicDocument() const;
    // The plain text offered, or the empty text.
    wxString GetText() const;
    // The picture offered, decoded from its PNG bytes, or the null bitmap. Bytes whose header
    // claims more pixels than a package may hold are not decoded.
    wxBitmap GetBitmap() const;

    // The same reads of bytes another program gave in the own format or as a bitmap (read
    // without a wait the user cannot leave: wxutil/ClipboardRead.h), with the same checks.
    static tolv::P<CGraphicDocument> DocumentFromBytes(const void* bytes, std::size_t size);
    static wxBitmap BitmapFromBytes(const void* bytes, std::size_t size);

    // The most a paste takes of another program's clipboard in each kind of format: a text what
    // one text may take, a picture what one picture may take in a package, the own format its
    // largest payload. Past them a paste could not be saved, or would not be read.
    static SClipboardLimits PasteLimits();
    // Refuses with its limit's message, before anything is made of the read, a paste of which the
    // read refused a format for its size (SClipboardBytes::Refused), or whose picture claims more
    // pixels than a picture may have.
    static void CheckPasteSizes(const std::vector<SClipboardBytes>& read);

    // The plain text a text element goes out as.
    static wxString PlainText(const wxString& text);

    CClipboard() = default;

protected:
    ~CClipboard() override = default;
};

}  // namespace jek
