// A rich text that elements share until one of them changes it. The elements of a package that
// name one entry hold one buffer, where a large text would otherwise be held once per element;
// whoever changes a text asks for it through Edit, which first gives that holder a copy of its
// own when others hold it too, so one element's change never shows in another.
//
// A text read from a package keeps the bytes it was read from until it is changed: a save writes
// them as they are, so that a text that opened opens again, however the writer would lay it down.
// A text whose entry could not be read whole is held as that entry, without a buffer: the element
// keeps it, and a save stops naming it rather than write the package without it.
//
// The layout lives in the buffer. The share remembers what it was last laid out for: holders of
// one size lay it out once, and a holder of another size lays the same buffer out again before it
// measures or draws, trading that time for the memory of a copy.
//
// The share also keeps what a package's entry of the text was found to take (PackageLimits'
// TextEntryOf) until a holder changes the text: a check of a package's limits after a change, an
// undo or a redo then measures only the texts changed since, whoever holds them.
#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "model/RichTextCounts.h"

class wxDC;
class wxRichTextBuffer;
class wxRichTextSelection;

namespace jek {

class CEffectDC;
struct CTextEntry;
struct CUnreadableEntry;

class CSharedRichText {
    struct SShare;

public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    CSharedRichText() = default;
    // Takes the buffer over; null makes an empty holder. Source, when given, holds the document
    // the buffer was read from, and sourceCounts what an open counted of that document.
    explicit CSharedRichText(std::unique_ptr<wxRichTextBuffer> buffer, Bytes source = nullptr,
                             const CRichTextCounts& sourceCounts = {});
    // A holder of the entry a package names for the text but could not read whole: no buffer.
    static CSharedRichText Unreadable(std::shared_ptr<const CUnreadableEntry> entry);

    // Whether there is a buffer; false for an unreadable text.
    explicit operator bool() const { return m_share != nullptr; }
    // The entry of a text that could not be read; null otherwise.
    const std::shared_ptr<const CUnreadableEntry>& GetUnreadable() const { return m_unreadable; }
    bool IsUnreadable() const { return m_unreadable != nullptr; }
    // For reading; null when empty.
    const wxRichTextBuffer* Get() const;
    // For changing: a copy of this holder's own first when others hold the same buffer (made
    // with the skin's style, as every element's buffer is). Null when empty. Whoever changes the
    // text asks for a new layout (Forget, or its element's own way).
    wxRichTextBuffer* Edit();
    void Reset() {
        m_share.reset();
        m_unreadable.reset();
    }
    // Whether another holder holds the same buffer.
    bool IsShared() const { return m_share && m_share.use_count() > 1; }
    // What the text is, the same for every holder of one buffer; null when empty.
    const void* GetIdentity() const { return m_share.get(); }
    // The document the buffer was read from while no holder has changed it (Edit); null for a
    // text made or changed in the program.
    Bytes GetSource() const;
    // What an open counted of that document: a save writes it as it is, and the buffer made of it
    // need not tell (an empty piece of text is a run of the document, a picture the reader left
    // out too). Zero without a source.
    CRichTextCounts GetSourceCounts() const;
    // A holder of a copy of the buffer of its own (in the skin's style), keeping the document it
    // was read from; an empty or unreadable text gives a holder of the same.
    CSharedRichText Copy() const;
    // What a package's entry of the text takes, as last kept, while no holder has changed the
    // text since (Edit); null before, and for an empty holder. Keeping it changes nothing of the
    // text, so a reader may keep it; nothing is kept for an empty holder.
    const std::shared_ptr<const CTextEntry>& GetKeptEntry() const;
    void KeepEntry(std::shared_ptr<const CTextEntry> entry) const;

    // Lays the buffer out in rect (FitRichText's way) at that resolution unless its last layout
    // was for the same rectangle and resolution; force lays it out in any case. True when it laid
    // it out. Nothing happens when empty.
    bool LayOut(wxDC& dc, const wxRect& rect, const wxSize& ppi, bool force);
    // Whether the last layout was for that rectangle and resolution.
    bool IsLaidOutFor(const wxRect& rect, const wxSize& ppi) const;
    // The next LayOut lays the buffer out whatever it was laid out for.
    void Forget();
    // The buffer to draw, as laid out by the last LayOut: drawing changes no text. Only when
    // not empty.
    wxRichTextBuffer& Laid() const;
    // Draws the buffer as laid out by the last LayOut onto dc at its graphics context's current
    // transform, as the buffer's own Draw over its whole range with rect and style would, from
    // runs kept until the next layout or change. Only when not empty.
    void Draw(CEffectDC& dc, wxRichTextSelection& selection, const wxRect& rect, int style) const;

    // A reference that does not keep the buffer: a package load hands one buffer to every
    // element that names its entry, and lets it go with the last of them.
    class CWatch {
    public:
        // The holder of the buffer while some holder still has it, else an empty one.
        CSharedRichText Lock() const;

    private:
        friend class CSharedRichText;
        std::weak_ptr<SShare> m_share;
    };
    CWatch Watch() const;

private:
    std::shared_ptr<SShare> m_share;
    std::shared_ptr<const CUnreadableEntry> m_unreadable;
};

// Lays the whole buffer out in rect, without margins, at the rectangle's fixed width and a
// height that grows with the text; counted.
void FitRichText(wxRichTextBuffer& buffer, wxDC& dc, const wxRect& rect);
// How many rich-text layouts this process has made: a paint that changes nothing makes none.
std::uint64_t RichTextLayoutCount();

}  // namespace jek
