/*
 * Draws a box of rich text on a page, and loads, copies and saves it. Setting a text, its size or
 * loaded data only marks the layout as stale; the next paint lays the text out at the device's
 * resolution and notes whether it overflows. Layout works in unzoomed pixels, and a matrix then
 * carries the result to the zoomed, mirrored or rotated place on the device. Buffers may be shared
 * between elements, so the code reads them without taking a copy. The text can be present, absent
 * or unreadable, and the last two are kept apart throughout.
 */
#include "model/GraphicText.h"

#include <cairo.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>

#include "model/DrawHelpers.h"
#include "model/EffectDC.h"
#include "model/PaintMatrixDC.h"
#include "model/SharedEffectDC.h"
#include "model/TypedFind.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

const wxString attachmentName = wxS("attachment-richtextbuffer");
constexpr double millimetresPerInch = 25.4;

}  // namespace

// Null tells the caller that there is no context to draw text with: the DC is of neither kind, or
// building on an existing effect DC threw.
std::unique_ptr<CEffectDC> NewTextEffectDC(wxDC& dc) {
    if (auto* effect = dynamic_cast<CEffectDC*>(&dc)) {
        try {
            return std::make_unique<CEffectGCDC>(*effect);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    if (auto* memory = dynamic_cast<wxMemoryDC*>(&dc))
        return std::make_unique<CEffectGCDC>(*memory);
    return nullptr;
}

// The context must be one of the Cairo renderer, because its native handle is cast to cairo_t
// unchecked. The current options are read first so that only metric hinting changes; Cairo keeps
// its own copy, so ours is destroyed here.
void UseLinearTextMetrics(wxGraphicsContext& gc) {
    auto* cairo = static_cast<cairo_t*>(gc.GetNativeContext());
    if (!cairo) return;
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(cairo, options);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cairo, options);
    cairo_font_options_destroy(options);
}

CGraphicText::CGraphicText() {
    SetFlags(GetFlags() | GraphicSelectable | GraphicEditable);
}

CGraphicText::~CGraphicText() = default;

// Puts a text on one line by turning paragraph ends and 0x1D, wxRichText's line break inside a
// paragraph, into one space each: "a\nb" becomes "a b", with the length unchanged.
wxString CGraphicText::NameOfText(const wxString& text) {
    wxString name = text;
    name.Replace(wxS("\n"), wxS(" "));
    name.Replace(wxString(wxUniChar(0x1D)), wxS(" "));
    return name;
}

wxString CGraphicText::PlainTextOf(const wxRichTextBuffer& buffer) {
    // The buffer's own GetTextForRange appends paragraph after paragraph to a string that grows
    // as it goes: for a text of megabytes its copies took seconds.
    wxString plain;
    // A negative range length would turn into a huge size_t, hence the floor of 0.
    plain.reserve(std::size_t(std::max(0L, buffer.GetOwnRange().GetLength())));
    const wxRichTextObjectList& paragraphs = buffer.GetChildren();
    for (auto node = paragraphs.GetFirst(); node; node = node->GetNext()) {
        const wxRichTextObject* paragraph = node->GetData();
        plain += paragraph->GetTextForRange(paragraph->GetRange());
        // Newlines stand between paragraphs and not after the last, so paragraphs "a" and "b" give
        // "a\nb".
        if (node->GetNext()) plain += wxS('\n');
    }
    return plain;
}

wxString CGraphicText::NameOfBuffer(const wxRichTextBuffer& buffer) {
    return NameOfText(PlainTextOf(buffer));
}

void CGraphicText::SetRichTextBuffer(const wxRichTextBuffer& buffer) {
    SetSharedText(CSharedRichText(NewSkinRichTextBuffer(&buffer)));
}

void CGraphicText::SetSharedText(const CSharedRichText& text) {
    if (text) {
        // Get reads the buffer without detaching it, so working out the name leaves the text
        // shared.
        SetSharedText(text, NameOfBuffer(*text.Get()));
        return;
    }
    // A text that could not be read keeps the name the element was stored with.
    m_text = text;
    m_needsLayout = true;
}

// Takes the name as given, which spares walking the whole buffer when the caller already has it.
void CGraphicText::SetSharedText(const CSharedRichText& text, const wxString& name) {
    m_text = text;
    m_needsLayout = true;
    SetName(name);
}

void CGraphicText::SetSize(const CDoubleSize& size) {
    StoreAndNotifySize(size);
}

void CGraphicText::StoreAndNotifySize(const CDoubleSize& size) {
    CGraphicElement::SetSize(size);
    if (m_text) m_needsLayout = true;
}

// An unreadable text counts as content: it is still handed on when saving, and painting marks it
// instead of inviting an edit.
bool CGraphicText::IsEmpty() const {
    return !m_text && !m_text.IsUnreadable();
}

// Each axis falls back to 96 on its own. The result must be positive, since Paint and
// CentredMatrix divide by scales derived from it.
wxSize TextLayoutPpi(const wxDC& dc) {
    wxSize ppi = LogicalPpi(dc);
    if (ppi.x <= 0) ppi.x = 96;
    if (ppi.y <= 0) ppi.y = 96;
    return ppi;
}

namespace {

wxRect RichTextLayoutRect(int width, int height) {
    return {0, 0, std::max(width, 1), height};
}

// How far down the laid-out buffer's lines that fit whole into height reach. The first line counts
// whatever its height: a box lower than one line shows that line cut, as it always did.
int WholeLinesHeight(const wxRichTextBuffer& buffer, int height) {
    int bottom = 0;
    bool first = true;
    for (const wxRichTextObject* child : buffer.GetChildren()) {
        const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(child);
        if (!paragraph) continue;
        for (const wxRichTextLine* line : paragraph->GetLines()) {
            // A line's position is relative to its paragraph, so both offsets are added. With
            // height 50 and line bottoms at 20, 40 and 60, the third line ends the search and 40
            // is returned; when no line crosses the edge, the full height is.
            const int lineBottom =
                paragraph->GetPosition().y + line->GetPosition().y + line->GetSize().y;
            if (lineBottom > height) return first ? height : bottom;
            bottom = lineBottom;
            first = false;
        }
    }
    return height;
}

}  // namespace

void LayOutRichText(wxRichTextBuffer& buffer, wxDC& dc, int width, int height) {
    FitRichText(buffer, dc, RichTextLayoutRect(width, height));
}

wxSize CGraphicText::DevicePpi(const wxDC& dc) {
    return TextLayoutPpi(dc);
}

// True when the text was marked or the size or resolution differs from the last request. It
// records the new values and clears the mark, so the same question asked again gives false.
bool CGraphicText::TakeLayoutRequest(int width, int height, const wxSize& ppi) {
    if (!m_needsLayout && width == m_layoutWidth && height == m_layoutHeight && ppi == m_layoutPpi)
        return false;
    m_needsLayout = false;
    m_layoutWidth = width;
    m_layoutHeight = height;
    m_layoutPpi = ppi;
    return true;
}

bool CGraphicText::LayOutText(wxDC& dc, const wxRect& rect, int width, int height,
                              const wxSize& ppi) {
    // A shared buffer's text never changed in place (a change makes the element a buffer of its
    // own): the elements of one size that share it lay it out once between them.
    const bool forced = m_needsLayout && !m_text.IsShared();
    // Must follow the reading of m_needsLayout above, because this call clears it.
    const bool requested = TakeLayoutRequest(width, height, ppi);
    m_text.LayOut(dc, rect, ppi, forced);
    // Tells the caller whether this element's own state changed, so that it can refresh what it
    // derives from the layout.
    return requested;
}

// Floors the corner and takes the next whole pixel for the size, so part-covered pixels are
// included: a width of 10.4 gives 11, and exactly 10 gives 11 too.
CDoubleRect CGraphicText::DeviceRect(const CDrawContext& context) const {
    const CDoublePoint topLeft = GetTopLeft();
    const CDoubleSize size = GetSize();
    const CDoubleRect mapped = ttm::CMatrix::TransformRect(
        context.matrix, {topLeft.x, topLeft.y, size.width, size.height});
    return {std::floor(mapped.x), std::floor(mapped.y), std::floor(mapped.width) + 1,
            std::floor(mapped.height) + 1};
}

void CGraphicText::Paint(const CDrawContext& context) {
    if (!context.dc) return;
    wxDC& dc = *context.dc;
    const CDoubleRect rect = DeviceRect(context);
    if (m_text) {
        const wxSize ppi = DevicePpi(dc);
        const double dx = ppi.x / millimetresPerInch;
        const double dy = ppi.y / millimetresPerInch;
        const CTextEffectDC lent(context);
        CEffectDC* effect = lent.Get();
        wxGraphicsContext* gc = effect ? effect->GetGraphicsContext() : nullptr;
        const CDoubleSize size = GetSize();
        // Whole layout pixels: 100 mm at 96 ppi is 377.95, cut to 377.
        const double w = std::trunc(size.width * dx);
        const double h = std::trunc(size.height * dy);
        // The bounds keep the casts to int in range and skip boxes under one pixel. A skipped text
        // still gets its outline and markers below.
        if (gc && std::abs(w) < 1e6 && std::abs(h) < 1e6 && w >= 1 && h >= 1) {
            effect->SetFontFilter(true);
            if (!IsColoured()) effect->SetGreyMode(true);
            const int width = int(w);
            const int height = int(h);
            gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
            gc->SetInterpolationQuality(wxINTERPOLATION_GOOD);
            UseLinearTextMetrics(*gc);
            wxRichTextBuffer& buffer = m_text.Laid();
            // Cairo hints text metrics in device space: the layout is made under the identity
            // transform so that it breaks lines the same way at every zoom.
            gc->SetTransform(gc->CreateMatrix());
            // m_overflow keeps its value until the next layout request. Part millimetres are
            // forgiven: 400 pixels at 96 ppi are 105.8 mm, cut to 105, which overflows a box of
            // 104 mm but not one of 105.
            if (LayOutText(*effect, RichTextLayoutRect(width, height), width, height, ppi))
                m_overflow = std::trunc(buffer.GetCachedSize().y / dy) > size.height;
            // Each step added to the matrix acts before those already in it: a point is moved so
            // that the text's centre is the origin, then rotated, scaled, and placed at the box's
            // centre. Another order would turn the text about its corner.
            wxGraphicsMatrix matrix = CentredMatrix(*gc, context, rect, dx, dy);
            const double rotation = GetRotation();
            if (std::abs(rotation) > 0.001) matrix.Rotate(rotation * M_PI / 180.0);
            matrix.Translate(-width * 0.5, -height * 0.5);
            gc->SetTransform(matrix);
            // A text too long for its box ends with the last line that fits whole: of a line cut
            // through, the tops of its letters would show above the cut, hidden on screen by the
            // overflow marker but not on paper.
            gc->Clip(0, 0, width, m_overflow ? WholeLinesHeight(buffer, height) : height);
            wxRichTextSelection selection;
            m_text.Draw(*effect, selection, wxRect(0, 0, width, height), 0);
            gc->ResetClip();
            effect->SetUserScale(1, 1);
        }
    }
    // Keeps the rectangles drawn below hollow; a filled one would cover the text.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (!DrawsEditingDecorations(context.mode)) return;
    PaintOutline(dc, rect);
    if (m_overflow) {
        CPaintToDC painter(dc, *this, ttm::CMatrix(), rect, rect);
        dc.SetPen(wxPen(*wxRED, 2));
        painter.DrawLine(rect.x, rect.y + rect.height, rect.x + rect.width, rect.y + rect.height);
    }
    if (IsEmpty()) {
        PaintPlaceholder(dc, rect,
                         TranslateToWx(tolv::String("jek.Text.ClickToEdit"),
                                       tolv::String("Double click to edit!")));
    } else if (m_text.IsUnreadable()) {
        DrawUnreadableText(rect, dc);
    }
}

wxGraphicsMatrix CGraphicText::CentredMatrix(wxGraphicsContext& gc, const CDrawContext& context,
                                             const CDoubleRect& rect, double dx, double dy) const {
    double sx = context.matrix(0, 0) / dx;
    double sy = context.matrix(1, 1) / dy;
    if (GetFlag(FlagMirrorY)) sx = -sx;
    if (GetFlag(FlagMirrorX)) sy = -sy;
    wxGraphicsMatrix matrix = gc.CreateMatrix();
    matrix.Translate(rect.x + rect.width * 0.5, rect.y + rect.height * 0.5);
    matrix.Scale(sx, sy);
    return matrix;
}

// Relies on the transparent brush set by Paint. A hovered element is framed whatever it holds,
// otherwise only an empty one is.
void CGraphicText::PaintOutline(wxDC& dc, const CDoubleRect& rect) const {
    const wxRect box(int(rect.x), int(rect.y), int(rect.width), int(rect.height));
    if (GetFlags() & GraphicHovered) {
        dc.SetPen(wxPen(SkinColour(7), 1));
        dc.DrawRectangle(box);
    } else {
        dc.SetPen(wxPen(SkinColour(6), 1));
        if (IsEmpty()) dc.DrawRectangle(box);
    }
}

void CGraphicText::PaintPlaceholder(wxDC& dc, const CDoubleRect& rect, const wxString& text) const {
    const wxBitmap* icon = SkinBitmap(wxS("22x22_ClickText.png"));
    DrawPlaceholder(rect, dc, text, (GetFlags() & GraphicHovered) != 0,
                    icon ? *icon : wxNullBitmap);
}

// The element's own hint wins; the default stands in only while the element is editable.
wxString CGraphicText::GetHint() const {
    const wxString& hint = GetOwnHint();
    if (hint.empty() && (GetFlags() & GraphicEditable)) {
        return TranslateToWx(tolv::String("jek.CGraphicText.ClickToEditText"),
                             tolv::String("Double click to edit text"));
    }
    return hint;
}

// A source without any text leaves this element's text as it was. A readable text also renames the
// element, after the base class has copied its part; copying onto itself skips the text.
void CGraphicText::CopyFrom(const CGraphicBase& source) {
    CGraphicElement::CopyFrom(source);
    if (const auto* other = queryObject<CGraphicText>(&source, true)) {
        // A text that could not be read goes with its copies, which a save stops on alike.
        if ((other->m_text || other->m_text.IsUnreadable()) && other != this)
            SetSharedText(other->m_text.Copy());
    }
}

void CGraphicText::ToXml(wxXmlNode* node, wxZipOutputStream* stream,
                         CZipResources* resources) const {
    CGraphicElement::ToXml(node, stream, resources);
    // Without resources there is nowhere to put the text, and only the base class's data is
    // written.
    if (!IsEmpty() && resources) resources->AddRichText(node, attachmentName, m_text);
}

void CGraphicText::ForEachText(const std::function<void(const CSharedRichText&)>& visit) const {
    if (m_text) visit(m_text);
}

void CGraphicText::FromXml(const wxXmlNode* node, wxZipInputStream* stream,
                           CZipCatalogue* catalogue) {
    CGraphicElement::FromXml(node, stream, catalogue);
    // Dropped before loading, so that a missing catalogue or attachment leaves no text rather than
    // the previous one.
    m_text.Reset();
    m_overflow = false;
    if (catalogue && !catalogue->LogMissingAttachment(node, attachmentName))
        m_text = catalogue->LoadSharedRichText(node, attachmentName);
    m_needsLayout = true;
}

GraphicType CGraphicText::GetType() const {
    return GraphicTypeText;
}

void CGraphicText::ClearContent() {
    m_text.Reset();
    // Paint refreshes this flag only while there is a text, so a stale true would keep the red
    // line under an emptied box.
    m_overflow = false;
    SetName(wxString());
}

tolv::P<CGraphicText> CGraphicText::NewInstance() {
    return tolv::newObject<CGraphicText>();
}

}  // namespace jek
