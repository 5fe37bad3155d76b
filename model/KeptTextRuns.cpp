#include "model/KeptTextRuns.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include <wx/richtext/richtextbuffer.h>

#include <atomic>

#include "model/EffectDC.h"

namespace jek {

namespace {

std::atomic<std::uint64_t> layoutsMade{0};

// Text effects that move, resize or strike the text: drawn by the toolkit.
constexpr int toolkitEffects = wxTEXT_ATTR_EFFECT_SMALL_CAPITALS | wxTEXT_ATTR_EFFECT_SUPERSCRIPT |
                               wxTEXT_ATTR_EFFECT_SUBSCRIPT | wxTEXT_ATTR_EFFECT_STRIKETHROUGH;

// Whether the toolkit draws a background, border, outline or shadow for a box with attr.
bool HasBoxDrawing(const wxRichTextAttr& attr) {
    const wxTextBoxAttr& box = attr.GetTextBoxAttr();
    return attr.HasBackgroundColour() || box.GetBorder().IsValid() ||
           box.GetOutline().IsValid() || box.GetShadow().IsValid();
}

bool HasBullet(const wxRichTextAttr& attr) {
    return attr.HasBulletStyle() && attr.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE;
}

}  // namespace

// A colour as four bytes: a run keeps two, and long texts have many runs.
struct CKeptTextRuns::SColour {
    SColour() = default;
    explicit SColour(const wxColour& colour)
        : valid(colour.IsOk()),
          red(colour.IsOk() ? colour.Red() : 0),
          green(colour.IsOk() ? colour.Green() : 0),
          blue(colour.IsOk() ? colour.Blue() : 0),
          alpha(colour.IsOk() ? colour.Alpha() : 0) {}
    wxColour Get() const { return valid ? wxColour(red, green, blue, alpha) : wxColour(); }
    bool valid = false;
    unsigned char red = 0, green = 0, blue = 0, alpha = 0;
};

struct CKeptTextRuns::SRun {
    const wxRichTextPlainText* object = nullptr;
    wxRichTextRange range;
    wxFont font;
    SColour colour;
    // Valid for text on a background of its own.
    SColour background;
    bool capitals = false;
    int descent = 0;
    int x = 0;
    int y = 0;
    PangoLayout* layout = nullptr;
    // Drawn through the context's text calls (a background, or no colour to give Cairo).
    bool ThroughContext() const { return background.valid || !colour.valid; }
    // The characters the toolkit draws for the run: its part of the object's text, soft line
    // breaks as blanks.
    wxString Text() const {
        wxString text = object->GetText().Mid(
            std::size_t(range.GetStart() - object->GetRange().GetStart()),
            std::size_t(range.GetLength()));
        text.Replace(wxString(wxRichTextLineBreakChar), wxS(" "));
        if (capitals) text.MakeUpper();
        return text;
    }
};

struct CKeptTextRuns::SLine {
    wxPoint position;
    int height = 0;
    int descent = 0;
    // The paragraph's top and bottom: the toolkit skips whole paragraphs outside the area.
    int paragraphTop = 0;
    int paragraphBottom = 0;
    // The placing its runs' places were measured for; lines are placed when first drawn, so that
    // a long text measures only the lines it shows.
    std::uint64_t placing = 0;
    std::vector<SRun> runs;
};

CKeptTextRuns::CKeptTextRuns() = default;

CKeptTextRuns::~CKeptTextRuns() {
    for (SLine& line : m_lines) {
        for (SRun& run : line.runs) {
            if (run.layout) g_object_unref(run.layout);
        }
    }
    if (m_context) g_object_unref(m_context);
    if (m_surfaceOptions) cairo_font_options_destroy(m_surfaceOptions);
    if (m_options) cairo_font_options_destroy(m_options);
}

bool CKeptTextRuns::Covers(wxRichTextBuffer& buffer) {
    // Handlers may give objects other attributes or other text while drawing.
    if (!wxRichTextBuffer::GetDrawingHandlers().IsEmpty()) return false;
    if (!buffer.IsShown() || HasBoxDrawing(buffer.GetAttributes())) return false;
    for (const wxRichTextObject* child : buffer.GetChildren()) {
        const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(child);
        if (!paragraph || !paragraph->IsShown()) return false;
        const wxRichTextAttr attr = paragraph->GetCombinedAttributes();
        if (HasBoxDrawing(attr) || HasBullet(attr)) return false;
        for (const wxRichTextObject* object : paragraph->GetChildren()) {
            const auto* plain = dynamic_cast<const wxRichTextPlainText*>(object);
            if (!plain || plain->GetClassInfo() != wxCLASSINFO(wxRichTextPlainText) ||
                !plain->IsShown() || plain->IsFloating())
                return false;
            // Tabs advance to tab stops that the toolkit works out while drawing.
            if (plain->GetText().Find(wxS('\t')) != wxNOT_FOUND) return false;
            const wxRichTextAttr text = paragraph->GetCombinedAttributes(plain->GetAttributes());
            if (text.HasTextEffects() && (text.GetTextEffects() & toolkitEffects)) return false;
        }
    }
    return true;
}

// The runs as the toolkit's paragraphs draw them: for every line, the part of each text object
// on it, in the font its combined attributes find in the font table.
void CKeptTextRuns::Collect(wxRichTextBuffer& buffer) {
    m_lines.clear();
    wxRichTextDrawingContext drawing(&buffer);
    for (wxRichTextObject* child : buffer.GetChildren()) {
        auto* paragraph = static_cast<wxRichTextParagraph*>(child);
        const wxRect paragraphRect(paragraph->GetPosition(), paragraph->GetCachedSize());
        for (const wxRichTextLine* laid : paragraph->GetLines()) {
            SLine line;
            line.position = laid->GetPosition() + paragraph->GetPosition();
            line.height = laid->GetSize().y;
            line.descent = laid->GetDescent();
            line.paragraphTop = paragraphRect.GetTop();
            line.paragraphBottom = paragraphRect.GetBottom();
            const wxRichTextRange lineRange = laid->GetAbsoluteRange();
            for (wxRichTextObject* object : paragraph->GetChildren()) {
                const wxRichTextRange objectRange = object->GetRange();
                if (objectRange.GetLength() > 0 && !objectRange.IsOutside(lineRange)) {
                    auto* plain = static_cast<wxRichTextPlainText*>(object);
                    wxRichTextAttr attr =
                        paragraph->GetCombinedAttributes(plain->GetAttributes(), false);
                    // What the toolkit's drawing adds, such as the window's text colour for
                    // text without one.
                    plain->AdjustAttributes(attr, drawing);
                    SRun run;
                    run.object = plain;
                    run.range = objectRange;
                    run.range.LimitTo(lineRange);
                    run.capitals = attr.HasTextEffects() &&
                                   (attr.GetTextEffects() & wxTEXT_ATTR_EFFECT_CAPITALS);
                    run.font = buffer.GetFontTable().FindFont(attr);
                    if (!run.font.IsOk()) {
                        m_state = EState::Toolkit;
                        m_lines.clear();
                        return;
                    }
                    run.colour = SColour(attr.GetTextColour());
                    if (attr.HasFlag(wxTEXT_ATTR_BACKGROUND_COLOUR))
                        run.background = SColour(attr.GetBackgroundColour());
                    run.descent = plain->GetDescent();
                    line.runs.push_back(std::move(run));
                } else if (objectRange.GetStart() > lineRange.GetEnd()) {
                    break;
                }
            }
            m_lines.push_back(std::move(line));
        }
    }
}

namespace {

std::array<double, 4> LinearPart(cairo_t* cr) {
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    return {matrix.xx, matrix.yx, matrix.xy, matrix.yy};
}

// Whether kept holds what get writes into fresh options (never when nothing is kept yet).
template <class Get>
bool SameOptions(cairo_font_options_t* kept, Get get) {
    if (!kept) return false;
    cairo_font_options_t* now = cairo_font_options_create();
    get(now);
    const bool same = cairo_font_options_equal(kept, now);
    cairo_font_options_destroy(now);
    return same;
}

void KeepOptions(cairo_font_options_t*& kept, const cairo_font_options_t* now) {
    if (kept) cairo_font_options_destroy(kept);
    kept = cairo_font_options_copy(now);
}

}  // namespace

bool CKeptTextRuns::IsPlacedFor(cairo_t* cr) const {
    return m_placing > 0 && LinearPart(cr) == m_matrix &&
           SameOptions(m_surfaceOptions,
                       [cr](cairo_font_options_t* options) {
                           cairo_surface_get_font_options(cairo_get_target(cr), options);
                       }) &&
           SameOptions(m_options,
                       [cr](cairo_font_options_t* options) { cairo_get_font_options(cr, options); });
}

void CKeptTextRuns::Place(cairo_t* cr) {
    m_matrix = LinearPart(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cr), options);
    KeepOptions(m_surfaceOptions, options);
    cairo_get_font_options(cr, options);
    KeepOptions(m_options, options);
    cairo_font_options_destroy(options);
    // Pango shapes every kept layout again at its next use after its context changed.
    if (m_context)
        pango_cairo_update_context(cr, m_context);
    else
        m_context = pango_cairo_create_context(cr);
    ++m_placing;
}

void CKeptTextRuns::PlaceLine(SLine& line, wxRichTextBuffer& buffer, CEffectDC& dc) {
    // The toolkit measures every run again at each draw under the drawing transform, and its
    // sizes are whole pixels of that transform's space: so are these.
    wxRichTextDrawingContext drawing(&buffer);
    wxPoint position = line.position;
    for (SRun& run : line.runs) {
        run.x = position.x;
        wxSize size;
        int descent = 0;
        run.object->GetRangeSize(run.range, size, descent, dc, drawing, wxRICHTEXT_UNFORMATTED,
                                 position);
        position.x += size.x;
        dc.SetFont(run.font);
        const int charHeight = dc.GetCharHeight();
        run.y = line.position.y + (line.height - charHeight - (line.descent - run.descent));
    }
    line.placing = m_placing;
}

void CKeptTextRuns::DrawRun(SRun& run, CEffectDC& dc, cairo_t* cr) {
    if (run.ThroughContext()) {
        dc.SetFont(run.font);
        dc.SetTextForeground(run.colour.Get());
        if (run.background.valid) {
            dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
            dc.SetTextBackground(run.background.Get());
        } else {
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        }
        dc.DrawText(run.Text(), run.x, run.y);
        return;
    }
    if (!run.layout) {
        // What the graphics context's text drawing makes for the run, made once.
        run.layout = pango_layout_new(m_context);
        pango_layout_set_font_description(run.layout, run.font.GetNativeFontInfo()->description);
        const wxString text = run.Text();
        const wxScopedCharBuffer utf8 = text.utf8_str();
        pango_layout_set_text(run.layout, utf8.data(), int(utf8.length()));
        run.font.GTKSetPangoAttrs(run.layout);
        layoutsMade.fetch_add(1, std::memory_order_relaxed);
    }
    const wxColour colour = dc.Effects().TextColourFor(run.colour.Get());
    cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
    cairo_move_to(cr, run.x, run.y);
    pango_cairo_show_layout(cr, run.layout);
}

void CKeptTextRuns::Draw(wxRichTextBuffer& buffer, CEffectDC& dc, wxRichTextSelection& selection,
                         const wxRect& rect, int style) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (m_state == EState::Unknown) {
        m_state = Covers(buffer) ? EState::Runs : EState::Toolkit;
        if (m_state == EState::Runs) Collect(buffer);
    }
    // Outlines and circles are made by the context's own text drawing.
    const CEffectDCImpl& effects = dc.Effects();
    if (!cr || m_state == EState::Toolkit || effects.IsOutlineOnBackground() ||
        effects.IsCircleMode()) {
        wxRichTextDrawingContext drawing(&buffer);
        buffer.Draw(dc, drawing, buffer.GetOwnRange(), selection, rect, 0, style);
        return;
    }
    if (!IsPlacedFor(cr)) Place(cr);
    const bool everyLine = (style & wxRICHTEXT_DRAW_IGNORE_CACHE) != 0;
    for (SLine& line : m_lines) {
        // As the toolkit: paragraphs below the area end the drawing, those above are skipped, and
        // so are lines outside it.
        if (!everyLine) {
            if (line.paragraphTop > rect.GetBottom()) break;
            if (line.paragraphBottom < rect.GetTop()) continue;
            if (line.position.y + line.height < rect.y ||
                line.position.y > rect.y + rect.height)
                continue;
        }
        if (line.placing != m_placing) PlaceLine(line, buffer, dc);
        for (SRun& run : line.runs) DrawRun(run, dc, cr);
    }
}

std::uint64_t TextRunLayoutCount() {
    return layoutsMade.load(std::memory_order_relaxed);
}

}  // namespace jek
