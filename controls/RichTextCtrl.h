// The editing control of the text editor: a rich text control that takes a copy of an element's
// buffer, gives the edited text back through the rich-text XML format that packages store, and
// paints through an effect context, so that text in the colour of the editing area (white on
// white) still shows, with an outline around it.
#pragma once

#include <wx/richtext/richtextctrl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "wxutil/ClipboardRead.h"
#include "wxutil/StatusDisplay.h"

namespace jek {

class CRichTextCtrl : public wxRichTextCtrl {
public:
    // From this many characters on, a text takes a second or more to store, lay out or paste:
    // the editor shows a status window first.
    static constexpr long LongTextCharacters = 50000;

    CRichTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxRE_MULTILINE, const wxValidator& validator = wxDefaultValidator,
                  const wxString& name = wxS("text"));
    ~CRichTextCtrl() override;

    // Replaces the content with a copy of the source: no undo history, not modified, the caret
    // at 0 without selection, scrolled to the top. Sends a text-updated event. Always true.
    bool SetBuffer(const wxRichTextBuffer& source);
    // Replaces the target's content with the control's as the rich-text XML format keeps it.
    // When that round trip fails the target gets a plain memory copy and the log says so:
    // failing silently would empty the element's text.
    void CopyBuffer(wxRichTextBuffer& target);
    // Pastes the clipboard's text or picture, a status window shown first when the text is long,
    // until the control shows what was pasted. Another program's data is pasted once its owner
    // has answered, the program running on meanwhile, where the caret and selection were at the
    // paste: an answer that comes after the user changed the text, the caret or the selection is
    // given up, and the user told. A paste that brings nothing changes nothing and says so.
    void Paste() override;
    // Whether the clipboard offers what the control pastes (text, its own rich text, a
    // picture) and the control takes it, as the clipboard's owner last told: asked in idle time
    // for the Paste tool, where the toolkit's own answer would wait for the owner.
    bool CanPaste() const override;

protected:
    // The handler of CopyBuffer's round trip; a new one for each copy.
    virtual std::unique_ptr<wxRichTextFileHandler> NewCopyHandler() const;

    // Lays the buffer out measuring as the paint draws, whatever context the toolkit passes.
    void DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc, wxRichTextDrawingContext& context,
                        const wxRect& rect, const wxRect& parentRect, int flags) override;

private:
    // Where a paste goes: the caret, the selection, and the text as the number of its changes.
    struct SPastePlace {
        long caret;
        long selectionStart;
        long selectionEnd;
        std::uint64_t edits;
        bool operator==(const SPastePlace&) const = default;
    };
    SPastePlace PastePlace() const;

    void OnPaint(wxPaintEvent& event);
    // Inserts what another program gave in place of the selection, as one step; false when it
    // holds no text and no picture that decodes.
    bool PasteRead(const std::vector<SClipboardBytes>& read);
    // The status window of a paste of that many characters; null for a short text.
    static std::unique_ptr<CStatusDisplay> PasteStatus(std::size_t characters);

    // Changes of the text so far, whoever made them.
    std::uint64_t m_edits = 0;
};

}  // namespace jek
