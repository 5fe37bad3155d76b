#include "model/EffectDCImpl.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/rawbmp.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "model/DrawHelpers.h"
#include "model/PixelMath.h"
#include "model/TextExtentCache.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

constexpr double degreesPerRadian = 57.29577951308232;
// A run moves to the next ring inwards once it has turned this far (0.975 of a full turn).
constexpr double ringTurn = 6.126105674500097;
constexpr double fullTurn = 2 * std::numbers::pi;

wxColour Grey(const wxColour& colour) {
    return GreyColour(colour, 255, GreyWeightRed, GreyWeightGreen, GreyWeightBlue);
}

// Pango units to whole pixels, rounded as PANGO_PIXELS rounds them. The running width of a long
// paragraph passes what an int of Pango units holds (2^31 units, about two million pixels: a few
// hundred thousand characters); the sum is kept wider and the pixels saturate at what the
// toolkit's int widths hold.
int PangoUnitsToPixels(std::int64_t units) {
    static_assert(PANGO_SCALE == 1024);
    const std::int64_t pixels = (units + PANGO_SCALE / 2) >> 10;
    return int(std::clamp<std::int64_t>(pixels, INT_MIN, INT_MAX));
}

bool SameRgb(const wxColour& a, const wxColour& b) {
    return a.IsOk() && b.IsOk() && a.Red() == b.Red() && a.Green() == b.Green() &&
           a.Blue() == b.Blue();
}

// Half as strong as the text and towards white: grey around white text.
wxColour OutlineColour(const wxColour& text) {
    return wxColour(255 - text.Red() / 2, 255 - text.Green() / 2, 255 - text.Blue() / 2,
                    wxALPHA_OPAQUE);
}

}  // namespace

CEffectDCImpl::CEffectDCImpl(wxDC* owner, wxMemoryDC& target)
    : wxGCDCImpl(owner, target), m_target(&target), m_memoryTarget(&target) {
    CTextExtentCache::Get().DropIfLocaleChanged();
}

CEffectDCImpl::CEffectDCImpl(wxDC* owner, wxWindowDC& target)
    : wxGCDCImpl(owner, target), m_target(&target), m_memoryTarget(nullptr) {
    CTextExtentCache::Get().DropIfLocaleChanged();
}

CEffectDCImpl::~CEffectDCImpl() {
    if (m_measureContext) g_object_unref(m_measureContext);
}

wxMemoryDC& CEffectDCImpl::GetMemoryTarget() {
    if (!m_memoryTarget) {
        throw wxutil::CWXError(wxS("CEffectDCImpl.GetMemoryTarget: no memory context"));
    }
    return *m_memoryTarget;
}

void CEffectDCImpl::LockBrush(const wxBrush* brush) {
    m_brushLocked = brush != nullptr;
    if (brush) wxGCDCImpl::SetBrush(*brush);
}

const wxBrush* CEffectDCImpl::CurrentBrush() const {
    return m_brush.IsOk() ? &m_brush : nullptr;
}

void CEffectDCImpl::LockPen(const wxPen* pen) {
    m_penLocked = pen != nullptr;
    if (pen) wxGCDCImpl::SetPen(*pen);
}

const wxPen* CEffectDCImpl::CurrentPen() const {
    return m_pen.IsOk() ? &m_pen : nullptr;
}

void CEffectDCImpl::SetMaskMode(bool on) {
    m_maskMode = on;
    if (!on) return;
    SetTextForeground(*wxWHITE);
    SetBrush(wxBrush(*wxWHITE, wxBRUSHSTYLE_SOLID));
    SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
}

void CEffectDCImpl::SetFontFilter(bool on) {
    m_fontFilter = on;
    if (!on) return;
    // A lent context starts every loan with the font it was made with: described once.
    if (m_made && m_font.GetRefData() == m_made->font.GetRefData())
        m_lastFontDescription = m_made->fontDescription;
    else
        m_lastFontDescription = m_font.IsOk() ? m_font.GetNativeFontInfoDesc() : wxString();
    m_lastFilteredFont = m_font;
}

void CEffectDCImpl::InheritFrom(CEffectDCImpl& source) {
    if (source.IsMaskMode()) SetMaskMode(true);
    if (source.IsPenLocked()) {
        const wxPen* pen = source.CurrentPen();
        if (pen) wxGCDCImpl::SetPen(*pen);
        m_penLocked = pen != nullptr;
    }
    if (source.IsBrushLocked()) {
        const wxBrush* brush = source.CurrentBrush();
        if (brush) wxGCDCImpl::SetBrush(*brush);
        m_brushLocked = brush != nullptr;
    }
}

void CEffectDCImpl::KeepMadeState() {
    wxGraphicsContext* gc = GetGraphicsContext();
    SMadeState made;
    made.pen = m_pen;
    made.brush = m_brush;
    made.font = m_font;
    made.fontDescription = m_font.IsOk() ? m_font.GetNativeFontInfoDesc() : wxString();
    made.textForeground = m_textForegroundColour;
    made.textBackground = m_textBackgroundColour;
    made.backgroundMode = m_backgroundMode;
    made.background = m_backgroundBrush;
    made.function = m_logicalFunction;
    if (gc) {
        made.antialias = gc->GetAntialiasMode();
        made.interpolation = gc->GetInterpolationQuality();
        made.composition = gc->GetCompositionMode();
    }
    made.userScaleX = m_userScaleX;
    made.userScaleY = m_userScaleY;
    made.logicalScaleX = m_logicalScaleX;
    made.logicalScaleY = m_logicalScaleY;
    made.logicalOriginX = m_logicalOriginX;
    made.logicalOriginY = m_logicalOriginY;
    made.deviceOriginX = m_deviceOriginX;
    made.deviceOriginY = m_deviceOriginY;
    made.signX = m_signX;
    made.signY = m_signY;
    m_made = made;
}

void CEffectDCImpl::BeginLoan(CEffectDCImpl* source) {
    const SMadeState& made = *m_made;
    m_maskMode = false;
    m_greyMode = false;
    m_penLocked = false;
    m_brushLocked = false;
    m_circleMode = false;
    m_fontFilter = false;
    m_outlineOnBackground = false;
    m_backgroundReference = wxColour();
    m_circle = SCircleRun();
    m_circleCentre = wxPoint2DDouble(0, 0);
    m_lastFontDescription.clear();
    m_lastFilteredFont = wxFont();
    // Only what differs is set again: setting a font or a colour builds the graphics font anew.
    if (!(m_pen == made.pen)) wxGCDCImpl::SetPen(made.pen);
    if (!(m_brush == made.brush)) wxGCDCImpl::SetBrush(made.brush);
    // The graphics font is made from both: one new font for either change.
    if (m_textForegroundColour != made.textForeground ||
        m_font.GetRefData() != made.font.GetRefData()) {
        m_textForegroundColour = made.textForeground;
        wxGCDCImpl::SetFont(made.font);
    }
    m_textBackgroundColour = made.textBackground;
    m_backgroundMode = made.backgroundMode;
    m_backgroundBrush = made.background;
    m_isClipBoxValid = false;
    if (source) InheritFrom(*source);
}

void CEffectDCImpl::EndLoan() {
    const SMadeState& made = *m_made;
    // These reach the Cairo context, whose state the lender restores after.
    if (m_clipping) DestroyClippingRegion();
    if (m_logicalFunction != made.function) SetLogicalFunction(made.function);
    if (m_userScaleX != made.userScaleX || m_userScaleY != made.userScaleY)
        SetUserScale(made.userScaleX, made.userScaleY);
    if (m_logicalScaleX != made.logicalScaleX || m_logicalScaleY != made.logicalScaleY)
        SetLogicalScale(made.logicalScaleX, made.logicalScaleY);
    if (m_logicalOriginX != made.logicalOriginX || m_logicalOriginY != made.logicalOriginY)
        SetLogicalOrigin(made.logicalOriginX, made.logicalOriginY);
    if (m_deviceOriginX != made.deviceOriginX || m_deviceOriginY != made.deviceOriginY)
        SetDeviceOrigin(made.deviceOriginX, made.deviceOriginY);
    if (m_signX != made.signX || m_signY != made.signY)
        SetAxisOrientation(made.signX > 0, made.signY < 0);
    if (wxGraphicsContext* gc = GetGraphicsContext()) {
        gc->SetAntialiasMode(made.antialias);
        gc->SetInterpolationQuality(made.interpolation);
        gc->SetCompositionMode(made.composition);
    }
    m_isClipBoxValid = false;
}

void CEffectDCImpl::SetFont(const wxFont& font) {
    if (m_fontFilter) {
        if (font.IsOk() && font.GetRefData() == m_lastFilteredFont.GetRefData()) return;
        const wxString description = font.IsOk() ? font.GetNativeFontInfoDesc() : wxString();
        m_lastFilteredFont = font;
        if (description == m_lastFontDescription) return;
        m_lastFontDescription = description;
    }
    // Setting a font makes the graphics context build its font anew, asking the display for its
    // resolution; rich text sets the same font for every run it measures and draws. The very same
    // font is known by its shared data: comparing fonts by value would ask the screen again.
    if (font.IsOk() && font.GetRefData() == m_font.GetRefData()) return;
    wxGCDCImpl::SetFont(font);
}

void CEffectDCImpl::DoGetTextExtent(const wxString& text, wxCoord* width, wxCoord* height,
                                    wxCoord* descent, wxCoord* externalLeading,
                                    const wxFont* font) const {
    const wxFont& measured = font && font->IsOk() ? *font : m_font;
    wxGraphicsContext* gc = GetGraphicsContext();
    if (!gc || !measured.IsOk()) {
        wxGCDCImpl::DoGetTextExtent(text, width, height, descent, externalLeading, font);
        return;
    }
    const STextExtent extent =
        CTextExtentCache::Get().Find(text, measured, ExtentSetting(*gc), [&] {
            STextExtent fresh;
            wxGCDCImpl::DoGetTextExtent(text, &fresh.width, &fresh.height, &fresh.descent,
                                        &fresh.externalLeading, font);
            return fresh;
        });
    if (width) *width = extent.width;
    if (height) *height = extent.height;
    if (descent) *descent = extent.descent;
    if (externalLeading) *externalLeading = extent.externalLeading;
}

STextExtentSetting CEffectDCImpl::ExtentSetting(wxGraphicsContext& gc) const {
    if (!m_extentSetting) {
        // The surface does not change under a context; its font options (hinting) decide sizes.
        STextExtentSetting setting;
        if (auto* cr = static_cast<cairo_t*>(gc.GetNativeContext())) {
            cairo_font_options_t* options = cairo_font_options_create();
            cairo_surface_get_font_options(cairo_get_target(cr), options);
            setting.fontOptions = cairo_font_options_hash(options);
            cairo_font_options_destroy(options);
        }
        m_extentSetting = setting;
    }
    STextExtentSetting setting = *m_extentSetting;
    double dx = 0;
    double dy = 0;
    gc.GetTransform().Get(&setting.scale[0], &setting.scale[1], &setting.scale[2],
                          &setting.scale[3], &dx, &dy);
    return setting;
}

bool CEffectDCImpl::DoGetPartialTextExtents(const wxString& text, wxArrayInt& widths) const {
    wxGraphicsContext* gc = GetGraphicsContext();
    if (!gc || !m_font.IsOk()) return wxGCDCImpl::DoGetPartialTextExtents(text, widths);
    const std::vector<int> kept =
        CTextExtentCache::Get().FindPartial(text, m_font, ExtentSetting(*gc), [&] {
            std::vector<int> measured = MeasurePartial(*gc, text);
            if (!measured.empty() || text.empty()) return measured;
            wxArrayInt fresh;
            if (!wxGCDCImpl::DoGetPartialTextExtents(text, fresh)) return std::vector<int>();
            return std::vector<int>(fresh.begin(), fresh.end());
        });
    // One width per character, or the measurement failed (then it is not answered from here).
    if (kept.size() != text.length()) return wxGCDCImpl::DoGetPartialTextExtents(text, widths);
    widths.clear();
    widths.reserve(kept.size());
    for (const int width : kept) widths.push_back(width);
    return true;
}

PangoLayout* CEffectDCImpl::NewLayout(wxGraphicsContext& gc, const wxScopedCharBuffer& utf8) const {
    auto* cr = static_cast<cairo_t*>(gc.GetNativeContext());
    const wxNativeFontInfo* font = m_font.IsOk() ? m_font.GetNativeFontInfo() : nullptr;
    if (!cr || !font || !font->description || utf8.length() == 0) return nullptr;
    // What a layout the toolkit makes from the Cairo context would see.
    if (m_measureContext)
        pango_cairo_update_context(cr, m_measureContext);
    else
        m_measureContext = pango_cairo_create_context(cr);
    PangoLayout* layout = pango_layout_new(m_measureContext);
    pango_layout_set_font_description(layout, font->description);
    pango_layout_set_text(layout, utf8.data(), int(utf8.length()));
    return layout;
}

std::vector<int> CEffectDCImpl::MeasurePartial(wxGraphicsContext& gc, const wxString& text) const {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    PangoLayout* layout = NewLayout(gc, utf8);
    if (!layout) return {};
    // The toolkit's widths: the running logical width after each cluster, in whole pixels; the
    // characters past the last cluster (a cluster of several characters) take the full width.
    std::vector<int> widths;
    widths.reserve(text.length());
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    std::int64_t width = 0;
    do {
        PangoRectangle rect;
        pango_layout_iter_get_cluster_extents(iter, nullptr, &rect);
        width += rect.width;
        widths.push_back(PangoUnitsToPixels(width));
    } while (pango_layout_iter_next_cluster(iter));
    pango_layout_iter_free(iter);
    g_object_unref(layout);
    widths.resize(std::max(widths.size(), text.length()), PangoUnitsToPixels(width));
    return widths;
}

void CEffectDCImpl::SetPen(const wxPen& pen) {
    if (m_penLocked) return;
    if (!pen.IsOk() || (!m_maskMode && !m_greyMode)) {
        wxGCDCImpl::SetPen(pen);
        return;
    }
    // Only colour, width and style carry over into the replacement.
    const wxColour colour = m_maskMode ? *wxWHITE : Grey(pen.GetColour());
    wxGCDCImpl::SetPen(wxPen(colour, pen.GetWidth(), pen.GetStyle()));
}

void CEffectDCImpl::SetBrush(const wxBrush& brush) {
    if (m_brushLocked) return;
    if (!brush.IsOk() || (!m_maskMode && !m_greyMode)) {
        wxGCDCImpl::SetBrush(brush);
        return;
    }
    const wxColour colour = m_maskMode ? *wxWHITE : Grey(brush.GetColour());
    wxGCDCImpl::SetBrush(wxBrush(colour, brush.GetStyle()));
}

void CEffectDCImpl::SetTextForeground(const wxColour& colour) {
    if (!colour.IsOk()) {
        wxGCDCImpl::SetTextForeground(colour);
        return;
    }
    const wxColour effective = TextColourFor(colour);
    // The same colour again would only rebuild the graphics context's font (see SetFont).
    if (effective == m_textForegroundColour) return;
    wxGCDCImpl::SetTextForeground(effective);
}

wxColour CEffectDCImpl::TextColourFor(const wxColour& colour) const {
    return m_maskMode   ? *wxWHITE
           : m_greyMode ? Grey(colour)
                        : wxColour(colour.Red(), colour.Green(), colour.Blue(), wxALPHA_OPAQUE);
}

bool CEffectDCImpl::IsTextOnBackground() const {
    if (!SameRgb(m_textForegroundColour, m_backgroundReference)) return false;
    if (m_backgroundMode == wxBRUSHSTYLE_TRANSPARENT) return true;
    return m_brush.IsOk() && (m_brush.GetStyle() == wxBRUSHSTYLE_TRANSPARENT ||
                              SameRgb(m_brush.GetColour(), m_backgroundReference));
}

void CEffectDCImpl::DoDrawText(const wxString& text, wxCoord x, wxCoord y) {
    if (!m_circleMode) {
        if (!m_outlineOnBackground || !IsTextOnBackground()) {
            wxGCDCImpl::DoDrawText(text, x, y);
            return;
        }
        // An opaque text background is filled once, first: filled with each draw it would wipe
        // out the outline.
        const int backgroundMode = m_backgroundMode;
        if (backgroundMode != wxBRUSHSTYLE_TRANSPARENT) wxGCDCImpl::DoDrawText(text, x, y);
        m_backgroundMode = wxBRUSHSTYLE_TRANSPARENT;
        const wxColour textColour = m_textForegroundColour;
        wxGCDCImpl::SetTextForeground(OutlineColour(textColour));
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) wxGCDCImpl::DoDrawText(text, x + dx, y + dy);
        }
        wxGCDCImpl::SetTextForeground(textColour);
        wxGCDCImpl::DoDrawText(text, x, y);
        m_backgroundMode = backgroundMode;
        return;
    }
    int cx = 0;
    int cy = 0;
    if (!TruncateToPixel(m_circleCentre.m_x, cx) || !TruncateToPixel(m_circleCentre.m_y, cy)) {
        return;
    }
    m_circle = DrawCircleRun(text, cx, cy, m_circle.radius, m_circle.angle, m_circle.turn);
}

struct CEffectDCImpl::SLaidCluster {
    // Glyphs of one font, in the line's order.
    struct SPiece {
        PangoFont* font = nullptr;
        PangoGlyphString* glyphs = nullptr;
        // From the cluster's left edge, in Pango units.
        std::int64_t x = 0;
    };
    wxString text;
    // One for each part the layout shaped on its own: a mark that the letter's font lacks comes
    // from another font, in a run of its own, and still goes with its letter.
    std::vector<SPiece> pieces;
    int width = 0;
    // From the top of the line, in pixels.
    double baseline = 0;
    // Of a script whose letters join: set against its neighbours without a gap.
    bool joining = false;
};

namespace {

// The scripts whose letters connect to their neighbours.
bool Joins(int script) {
    switch (script) {
        case PANGO_SCRIPT_ARABIC:
        case PANGO_SCRIPT_SYRIAC:
        case PANGO_SCRIPT_NKO:
        case PANGO_SCRIPT_MONGOLIAN:
        case PANGO_SCRIPT_MANDAIC:
        case PANGO_SCRIPT_PHAGS_PA:
            return true;
        default:
            return false;
    }
}

// Where each grapheme (a letter with its marks, as a cursor steps over it) of the laid out text
// begins, in bytes.
std::vector<int> GraphemeStarts(PangoLayout* layout, const char* utf8) {
    int count = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(layout, &count);
    std::vector<int> starts;
    const char* at = utf8;
    for (int i = 0; i + 1 < count; ++i) {
        if (attributes[i].is_cursor_position || starts.empty()) starts.push_back(int(at - utf8));
        at = g_utf8_next_char(at);
    }
    return starts;
}

}  // namespace

bool CEffectDCImpl::ForEachCluster(const wxString& text,
                                   const std::function<bool(const SLaidCluster&)>& take) const {
    wxGraphicsContext* gc = GetGraphicsContext();
    const wxScopedCharBuffer utf8 = text.utf8_str();
    PangoLayout* layout = gc ? NewLayout(*gc, utf8) : nullptr;
    if (!layout) return false;
    // With the font's underline and strike-through, as the toolkit draws a text.
    m_font.GTKSetPangoAttrs(layout);
    // Each cluster stands apart on the circle, so pairs are not kerned: a cluster is as wide as
    // on its own unless shaping joins it to its neighbours.
    PangoAttrList* attributes = pango_layout_get_attributes(layout);
    attributes = attributes ? pango_attr_list_copy(attributes) : pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_features_new("kern 0"));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    const std::vector<int> graphemes = GraphemeStarts(layout, utf8.data());
    const auto graphemeOf = [&graphemes](int byte) {
        return int(std::upper_bound(graphemes.begin(), graphemes.end(), byte) - graphemes.begin());
    };

    // The glyphs of each piece, kept until the cluster has been taken.
    std::vector<PangoGlyphString*> kept;
    SLaidCluster cluster;
    cluster.baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    int grapheme = -1;
    int first = 0;
    int last = 0;
    std::int64_t width = 0;
    bool going = true;
    const auto flush = [&] {
        if (cluster.pieces.empty() || !going) return;
        cluster.text =
            wxString::FromUTF8(utf8.data() + first, std::size_t(std::max(0, last - first)));
        cluster.width = PangoUnitsToPixels(width);
        going = take(cluster);
        cluster.pieces.clear();
        width = 0;
    };
    for (GSList* line = pango_layout_get_lines_readonly(layout); line && going; line = line->next) {
        for (GSList* runs = static_cast<PangoLayoutLine*>(line->data)->runs; runs && going;
             runs = runs->next) {
            const auto* run = static_cast<const PangoGlyphItem*>(runs->data);
            const PangoGlyphString* glyphs = run->glyphs;
            const PangoItem* item = run->item;
            // Where each glyph cluster's characters begin in the item: one ends where the next
            // one in the text begins, whichever way the run goes.
            std::vector<int> starts(glyphs->log_clusters,
                                    glyphs->log_clusters + glyphs->num_glyphs);
            std::sort(starts.begin(), starts.end());
            for (int i = 0; i < glyphs->num_glyphs && going;) {
                const int from = i;
                const int start = glyphs->log_clusters[i];
                std::int64_t advance = 0;
                for (; i < glyphs->num_glyphs && glyphs->log_clusters[i] == start; ++i)
                    advance += glyphs->glyphs[i].geometry.width;
                const auto next = std::upper_bound(starts.begin(), starts.end(), start);
                const int begin = item->offset + start;
                const int end = item->offset + (next != starts.end() ? *next : item->length);
                // A glyph cluster within the grapheme the previous one began goes with it.
                const int own = graphemeOf(begin);
                if (own != grapheme || cluster.pieces.empty()) {
                    flush();
                    if (!going) break;
                    grapheme = own;
                    first = begin;
                    last = end;
                    cluster.joining = Joins(item->analysis.script);
                }
                first = std::min(first, begin);
                last = std::max(last, end);
                PangoGlyphString* piece = pango_glyph_string_new();
                kept.push_back(piece);
                pango_glyph_string_set_size(piece, i - from);
                std::copy(glyphs->glyphs + from, glyphs->glyphs + i, piece->glyphs);
                std::fill(piece->log_clusters, piece->log_clusters + (i - from), 0);
                cluster.pieces.push_back({item->analysis.font, piece, width});
                width += advance;
            }
        }
    }
    flush();
    for (PangoGlyphString* piece : kept) pango_glyph_string_free(piece);
    g_object_unref(layout);
    return true;
}

std::vector<SCircleCluster> CEffectDCImpl::CircleClusters(const wxString& text) const {
    std::vector<SCircleCluster> clusters;
    ForEachCluster(text, [&](const SLaidCluster& laid) {
        SCircleCluster cluster{laid.text, {}, laid.width};
        for (const SLaidCluster::SPiece& piece : laid.pieces) {
            for (int i = 0; i < piece.glyphs->num_glyphs; ++i)
                cluster.glyphs.push_back(piece.glyphs->glyphs[i].glyph);
        }
        clusters.push_back(std::move(cluster));
        return true;
    });
    return clusters;
}

void CEffectDCImpl::DrawCluster(const SLaidCluster& cluster, int x, int y, double degrees) {
    wxGraphicsContext* gc = GetGraphicsContext();
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (!cr || !m_textForegroundColour.IsOk() || cluster.pieces.empty()) return;
    const auto source = [cr](const wxColour& colour) {
        cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0,
                              colour.Blue() / 255.0, colour.Alpha() / 255.0);
    };
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -degrees / degreesPerRadian);
    if (m_backgroundMode == wxBRUSHSTYLE_SOLID && m_textBackgroundColour.IsOk()) {
        wxCoord width = 0;
        wxCoord height = 0;
        DoGetTextExtent(cluster.text, &width, &height);
        source(m_textBackgroundColour);
        cairo_rectangle(cr, 0, 0, cluster.width, height);
        cairo_fill(cr);
    }
    source(m_textForegroundColour);
    for (const SLaidCluster::SPiece& piece : cluster.pieces) {
        cairo_move_to(cr, piece.x / double(PANGO_SCALE), cluster.baseline);
        pango_cairo_show_glyph_string(cr, piece.font, piece.glyphs);
    }
    if (m_font.GetUnderlined() || m_font.GetStrikethrough()) {
        PangoFontMetrics* metrics = pango_font_get_metrics(cluster.pieces.front().font, nullptr);
        const auto line = [&](int position, int thickness) {
            cairo_rectangle(cr, 0, cluster.baseline - position / double(PANGO_SCALE), cluster.width,
                            std::max(1.0, thickness / double(PANGO_SCALE)));
            cairo_fill(cr);
        };
        if (m_font.GetUnderlined())
            line(pango_font_metrics_get_underline_position(metrics),
                 pango_font_metrics_get_underline_thickness(metrics));
        if (m_font.GetStrikethrough())
            line(pango_font_metrics_get_strikethrough_position(metrics),
                 pango_font_metrics_get_strikethrough_thickness(metrics));
        pango_font_metrics_unref(metrics);
    }
    cairo_restore(cr);
}

SCircleRun CEffectDCImpl::DrawCircleRun(const wxString& text, int cx, int cy, double radius,
                                        double angle, double turn) {
    SCircleRun run{radius, angle, turn};
    // Without a positive radius the step along the circle is undefined: nothing to draw.
    if (text.empty() || !(run.radius > 0) || !std::isfinite(run.radius) ||
        !std::isfinite(run.angle) || !std::isfinite(run.turn)) {
        return run;
    }
    // The step per pixel of width stays the one of the ring the run started on.
    const double step = 1 / run.radius;
    double x = cx + run.radius * std::cos(run.angle);
    double y = cy + run.radius * std::sin(run.angle);
    // Draws one piece where the run stands and moves on by its width; false once the next ring
    // would reach the centre, where the run ends.
    const auto place = [&](const wxString& piece, int width, double spacing,
                           const std::function<void(int, int, double)>& draw) {
        wxCoord ignored = 0;
        wxCoord height = 0;
        DoGetTextExtent(piece, &ignored, &height);
        int px = 0;
        int py = 0;
        if (FloorToPixel(x, px) && FloorToPixel(y, py))
            draw(px, py, 270 - run.angle * degreesPerRadian);
        const double advance = spacing * width * step;
        run.turn += advance;
        run.angle += advance;
        if (run.angle > fullTurn) run.angle -= fullTurn;
        if (run.turn > ringTurn) {
            run.turn -= fullTurn;
            run.radius -= height;
            if (!(run.radius > 0)) return false;
        }
        x = cx + run.radius * std::cos(run.angle);
        y = cy + run.radius * std::sin(run.angle);
        return true;
    };
    const bool laidOut = ForEachCluster(text, [&](const SLaidCluster& cluster) {
        // Letters apart by a tenth of their width; joined letters touch, so that they stay
        // joined.
        const double spacing = cluster.joining ? 1.0 : 1.1;
        return place(cluster.text, cluster.width, spacing, [&](int px, int py, double degrees) {
            DrawCluster(cluster, px, py, degrees);
        });
    });
    if (laidOut) return run;
    // Nothing to lay the text out with: character by character.
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxString character(*it);
        wxCoord width = 0;
        DoGetTextExtent(character, &width, nullptr);
        const bool going = place(character, width, 1.1, [&](int px, int py, double degrees) {
            DoDrawRotatedText(character, px, py, degrees);
        });
        if (!going) break;
    }
    return run;
}

void CEffectDCImpl::DoDrawBitmap(const wxBitmap& bitmap, wxCoord x, wxCoord y, bool useMask) {
    if (!m_maskMode) {
        wxGCDCImpl::DoDrawBitmap(bitmap, x, y, useMask);
        return;
    }
    if (!bitmap.IsOk()) return;
    if (bitmap.HasAlpha() && DrawAlphaSilhouette(bitmap, x, y)) return;
    DrawMaskSilhouette(bitmap, x, y);
}

// A picture with an alpha channel covers every pixel whose alpha is above 0. The coverage goes
// into an alpha-only buffer that is kept between calls and is painted through Cairo in the pen's
// colour: a large picture then costs about what drawing it plainly costs, without a new bitmap and
// its conversions each time. False when the pixels or the Cairo context cannot be reached.
bool CEffectDCImpl::DrawAlphaSilhouette(const wxBitmap& bitmap, wxCoord x, wxCoord y) {
    auto* cairo = static_cast<cairo_t*>(GetCairoContext());
    if (!cairo) return false;
    wxBitmap source(bitmap);
    wxAlphaPixelData in(source);
    if (!in) return false;
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
    if (stride <= 0) return false;
    // GUI thread only, like all drawing; grows to the largest picture drawn so far.
    static std::vector<unsigned char> coverage;
    coverage.resize(std::max(coverage.size(), static_cast<size_t>(stride) * height));

    bool any = false;
    wxAlphaPixelData::Iterator inRow(in);
    for (int row = 0; row < height; ++row) {
        wxAlphaPixelData::Iterator inPixel = inRow;
        unsigned char* out = coverage.data() + static_cast<size_t>(row) * stride;
        for (int column = 0; column < width; ++column, ++inPixel) {
            const bool covered = inPixel.Alpha() > 0;
            any = any || covered;
            out[column] = covered ? 0xFF : 0;
        }
        inRow.OffsetY(in, 1);
    }
    // Nothing covered: no point would have been drawn, so the pen stays as it was.
    if (!any) return true;
    SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
    const wxPen* pen = CurrentPen();
    if (!pen || pen->GetStyle() == wxPENSTYLE_TRANSPARENT) return true;

    cairo_surface_t* mask = cairo_image_surface_create_for_data(coverage.data(), CAIRO_FORMAT_A8,
                                                                width, height, stride);
    const wxColour colour = pen->GetColour();
    cairo_save(cairo);
    cairo_set_source_rgb(cairo, colour.Red() / 255.0, colour.Green() / 255.0,
                         colour.Blue() / 255.0);
    cairo_mask_surface(cairo, mask, x, y);
    cairo_restore(cairo);
    cairo_surface_destroy(mask);
    return true;
}

// In mask mode a bitmap is white coverage: every pixel that is not transparent, drawn in the pen
// that the mask mode (or a lock) makes current. The silhouette is one bitmap rather than a point
// per pixel, so a large picture costs one image pass.
void CEffectDCImpl::DrawMaskSilhouette(const wxBitmap& bitmap, wxCoord x, wxCoord y) {
    const wxImage image = bitmap.ConvertToImage();
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const size_t count = static_cast<size_t>(width) * height;
    wxImage silhouette(width, height, false);
    silhouette.InitAlpha();
    unsigned char* coverage = silhouette.GetAlpha();
    bool any = false;

    if (image.HasAlpha()) {
        const unsigned char* alpha = image.GetAlpha();
        for (size_t i = 0; i < count; ++i) {
            coverage[i] = alpha[i] > 0 ? wxALPHA_OPAQUE : wxALPHA_TRANSPARENT;
            any = any || alpha[i] > 0;
        }
        // Nothing covered: no point would have been drawn, so the pen stays as it was.
        if (!any) return;
        SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
    } else if (image.HasMask()) {
        SetPen(*wxWHITE_PEN);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const bool covered = !image.IsTransparent(column, row, 128);
                coverage[static_cast<size_t>(row) * width + column] =
                    covered ? wxALPHA_OPAQUE : wxALPHA_TRANSPARENT;
                any = any || covered;
            }
        }
        if (!any) return;
    } else {
        // The whole rectangle: outlined in the pen's colour and filled with the brush's, as a
        // rectangle drawn with the white pen and brush (or the locked ones) covers it.
        SetBrush(*wxWHITE_BRUSH);
        SetPen(*wxWHITE_PEN);
        const wxPen* pen = CurrentPen();
        const wxBrush* brush = CurrentBrush();
        const bool outlined = pen && pen->GetStyle() != wxPENSTYLE_TRANSPARENT;
        const bool filled = brush && brush->GetStyle() != wxBRUSHSTYLE_TRANSPARENT;
        unsigned char* rgb = silhouette.GetData();
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const size_t i = static_cast<size_t>(row) * width + column;
                const bool edge =
                    row == 0 || column == 0 || row == height - 1 || column == width - 1;
                const bool covered = edge && outlined ? true : filled;
                coverage[i] = covered ? wxALPHA_OPAQUE : wxALPHA_TRANSPARENT;
                if (!covered) continue;
                const wxColour colour = edge && outlined ? pen->GetColour() : brush->GetColour();
                rgb[3 * i] = colour.Red();
                rgb[3 * i + 1] = colour.Green();
                rgb[3 * i + 2] = colour.Blue();
            }
        }
        wxGCDCImpl::DoDrawBitmap(wxBitmap(silhouette), x, y, true);
        return;
    }

    const wxPen* pen = CurrentPen();
    if (!pen || pen->GetStyle() == wxPENSTYLE_TRANSPARENT) return;
    const wxColour colour = pen->GetColour();
    unsigned char* rgb = silhouette.GetData();
    for (size_t i = 0; i < count; ++i) {
        rgb[3 * i] = colour.Red();
        rgb[3 * i + 1] = colour.Green();
        rgb[3 * i + 2] = colour.Blue();
    }
    wxGCDCImpl::DoDrawBitmap(wxBitmap(silhouette), x, y, true);
}

void* CEffectDCImpl::GetCairoContext() const {
    return m_graphicContext ? m_graphicContext->GetNativeContext() : nullptr;
}

wxBitmap CEffectDCImpl::DoGetAsBitmap(const wxRect* subrect) const {
    return m_target->GetAsBitmap(subrect);
}

}  // namespace jek
