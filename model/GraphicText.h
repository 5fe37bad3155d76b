// Formatted text: a rich text buffer laid out into the element's rectangle and drawn
// anti-aliased, turned and mirrored with the element. All formatting lives in the buffer; the
// element adds the overflow flag and the decorations of the editing views.
#pragma once

#include <wx/gdicmn.h>
#include <wx/graphics.h>
#include <wx/string.h>

#include <memory>

#include "model/GraphicElement.h"
#include "model/SharedRichText.h"

class wxDC;
class wxRichTextBuffer;

namespace jek {

class CEffectDC;

class CGraphicText : public CGraphicElement {
public:
    // Without a buffer (empty); selectable and edited by a double click.
    CGraphicText();

    // Keeps a copy made with the skin's normal style and names the element after its plain text,
    // every line break turned into one blank. Tells no listener: the editing operations do.
    void SetRichTextBuffer(const wxRichTextBuffer& buffer);
    // The text as this element holds it, shared or not, and that very text given back (named as
    // SetRichTextBuffer names it): an undo gives the element exactly the text it had, the
    // document it was read from and the elements it was shared with included.
    const CSharedRichText& GetSharedText() const { return m_text; }
    void SetSharedText(const CSharedRichText& text);
    // The text with the name it is known to have (NameOfBuffer's, or the one stored with it):
    // the text is not read for it.
    void SetSharedText(const CSharedRichText& text, const wxString& name);
    // Null while the element is empty. Other elements may show the same buffer (those that name
    // one package entry): a change goes through SetRichTextBuffer, never through this one.
    const wxRichTextBuffer* GetRichTextBuffer() const { return m_text.Get(); }
    // Whether the last layout was taller than the element.
    bool IsOverflowing() const { return m_overflow; }
    // Whether the next paint lays the buffer out again.
    bool NeedsLayout() const { return m_needsLayout; }

    void SetSize(const CDoubleSize& size) override;
    // Only without a buffer and without a text that could not be read; a buffer without
    // characters is text all the same.
    bool IsEmpty() const override;
    void Paint(const CDrawContext& context) override;
    wxString GetHint() const override;
    // A source text without a buffer leaves this one's buffer as it was, unless it holds a text
    // that could not be read, which the copy then holds too. The copy keeps the document the
    // source's text was read from while that is unchanged.
    void CopyFrom(const CGraphicBase& source) override;
    void ToXml(wxXmlNode* node, wxZipOutputStream* stream, CZipResources* resources) const override;
    void FromXml(const wxXmlNode* node, wxZipInputStream* stream,
                 CZipCatalogue* catalogue) override;
    void ForEachText(const std::function<void(const CSharedRichText&)>& visit) const override;
    GraphicType GetType() const override;
    void ClearContent() override;

    static tolv::P<CGraphicText> NewInstance();

    // The name of a plain text: "\n" and the soft break U+001D each become one blank.
    static wxString NameOfText(const wxString& text);
    // The name of the buffer's plain text, as SetRichTextBuffer names the element.
    static wxString NameOfBuffer(const wxRichTextBuffer& buffer);
    // The buffer's whole plain text, each paragraph followed by "\n" but the last (what the
    // buffer's GetTextForRange gives for its whole range), made in one piece.
    static wxString PlainTextOf(const wxRichTextBuffer& buffer);

protected:
    ~CGraphicText() override;

    // The element's unrotated rectangle in device pixels: the corner rounded down, the size
    // rounded down plus one.
    CDoubleRect DeviceRect(const CDrawContext& context) const;
    // Layout pixels at 100 % to device pixels: scaled to the zoom (by the pixels per millimetre
    // dx and dy), mirrored with the element and moved to the rectangle's centre.
    wxGraphicsMatrix CentredMatrix(wxGraphicsContext& gc, const CDrawContext& context,
                                   const CDoubleRect& rect, double dx, double dy) const;
    // The editing views' frame: skin colour 7 when hovered, else skin colour 6 around an empty
    // element only.
    void PaintOutline(wxDC& dc, const CDoubleRect& rect) const;
    void PaintPlaceholder(wxDC& dc, const CDoubleRect& rect, const wxString& text) const;
    // Marks the buffer, when there is one, for a new layout.
    void InvalidateLayout() { m_needsLayout = true; }
    // The size stored and told, the layout marked; for kinds that first adjust the size.
    void StoreAndNotifySize(const CDoubleSize& size);
    // Whether the buffer must be laid out again for a paint at that layout size and resolution;
    // true at most once per change.
    bool TakeLayoutRequest(int width, int height, const wxSize& ppi);
    // Makes sure the buffer is laid out in rect for a paint at that layout size and resolution:
    // a buffer shared with an element of another size is laid out again. True when this
    // element's layout changed (its text, size or resolution did), the overflow to be measured
    // again.
    bool LayOutText(wxDC& dc, const wxRect& rect, int width, int height, const wxSize& ppi);
    const CSharedRichText& Text() const { return m_text; }
    void SetOverflow(bool overflow) { m_overflow = overflow; }

    // The device context's resolution; a resolution of 0 or less counts as 96 dots per inch.
    static wxSize DevicePpi(const wxDC& dc);

private:
    CSharedRichText m_text;
    bool m_overflow = false;
    bool m_needsLayout = false;
    // What the last layout was made for: a paint at another size or resolution lays out again.
    int m_layoutWidth = -1;
    int m_layoutHeight = -1;
    wxSize m_layoutPpi;
};

// The anti-aliasing effect context over the memory context dc draws into (dc itself, or the one
// an effect context draws into); null when dc draws into no bitmap.
std::unique_ptr<CEffectDC> NewTextEffectDC(wxDC& dc);
// Unhinted glyph advances on the context's Cairo context, for measuring and drawing alike: a text
// laid out at 100 % then keeps its word gaps at every zoom and resolution. Hinted advances round
// each glyph to whole pixels of the layout, and a run after a change of style starts where those
// rounded widths put it while the scaled glyphs before it are narrower. Outlines keep their
// hinting.
void UseLinearTextMetrics(wxGraphicsContext& gc);

// The resolution element texts are laid out at: the context's, with 0 or less counting as 96
// dots per inch.
wxSize TextLayoutPpi(const wxDC& dc);
// Lays the whole buffer out, without margins, at a fixed width of that many pixels (at least
// one) and a height that grows with the text. The caller sets the identity transform first, so
// that lines break the same way at every zoom.
void LayOutRichText(wxRichTextBuffer& buffer, wxDC& dc, int width, int height);

}  // namespace jek
