// The drawing side of the effect device contexts (EffectDC.h): a graphics-context implementation
// whose setters and text and bitmap drawing apply the effects before the toolkit sees them.
#pragma once

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/geometry.h>

#include <functional>
#include <optional>
#include <vector>

#include "model/TextExtentCache.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace jek {

// Where a run of text along a circle ended: the radius of its ring, the angle of the next
// character and the turn made since the ring began (radians).
struct SCircleRun {
    double radius = 0;
    double angle = 0;
    double turn = 0;
};

// One cluster of a text as the text layout shapes it (a base letter with its marks, a ligature, a
// joined Arabic letter): its characters, the glyphs the layout of the whole text gave it, and
// its width in pixels.
struct SCircleCluster {
    wxString text;
    std::vector<unsigned> glyphs;
    int width = 0;
};

class CEffectDCImpl : public wxGCDCImpl {
public:
    CEffectDCImpl(wxDC* owner, wxMemoryDC& target);
    CEffectDCImpl(wxDC* owner, wxWindowDC& target);
    ~CEffectDCImpl() override;

    // The memory context drawn into; a context over a window has none and throws
    // wxutil::CWXError.
    wxMemoryDC& GetMemoryTarget();

    bool IsBrushLocked() const { return m_brushLocked; }
    bool IsPenLocked() const { return m_penLocked; }
    void LockBrush(const wxBrush* brush);
    const wxBrush* CurrentBrush() const;
    void LockPen(const wxPen* pen);
    const wxPen* CurrentPen() const;
    void SetMaskMode(bool on);
    bool IsMaskMode() const { return m_maskMode; }
    void SetFontFilter(bool on);
    bool HasFontFilter() const { return m_fontFilter; }
    void SetGreyMode(bool on) { m_greyMode = on; }
    bool IsGreyMode() const { return m_greyMode; }
    void SetCircleMode(bool on) { m_circleMode = on; }
    bool IsCircleMode() const { return m_circleMode; }
    void SetCircleAngle(double radians) { m_circle.angle = radians; }
    double GetCircleAngle() const { return m_circle.angle; }
    void SetCircleRadius(double radius) { m_circle.radius = radius; }
    double GetCircleRadius() const { return m_circle.radius; }
    void SetCircleCentre(double x, double y) { m_circleCentre = wxPoint2DDouble(x, y); }
    wxPoint2DDouble GetCircleCentre() const { return m_circleCentre; }

    // While on, a text drawn in the reference colour over the reference colour (the brush has
    // it, or the brush or the background mode is transparent) gets an outline first: white text
    // stays visible on a white editing area. Off when made.
    void SetOutlineOnBackground(bool on) { m_outlineOnBackground = on; }
    bool IsOutlineOnBackground() const { return m_outlineOnBackground; }
    void SetBackgroundReference(const wxColour& colour) { m_backgroundReference = colour; }
    const wxColour& GetBackgroundReference() const { return m_backgroundReference; }

    // The text's clusters one after another along the circle, each turned to follow it: laid out
    // on one line by the text layout (clusters, direction, joining), then placed in the line's
    // order from left to right, so that a right-to-left run reads as in a straight text.
    SCircleRun DrawCircleRun(const wxString& text, int cx, int cy, double radius, double angle,
                             double turn);
    // The clusters DrawCircleRun places for the text, in the order it places them; empty when
    // the context has no font or graphics context to lay text out with.
    std::vector<SCircleCluster> CircleClusters(const wxString& text) const;
    // Takes over the source's mask mode and its locked pen and brush.
    void InheritFrom(CEffectDCImpl& source);

    // For a context lent to one element after another (SharedEffectDC.h): the state it has when
    // made is kept, each loan begins from it (then taking over the source's as a new context
    // made over the source would), and what the borrower changed on the graphics context is
    // undone at its end, before the caller restores the Cairo state it saved.
    void KeepMadeState();
    void BeginLoan(CEffectDCImpl* source);
    void EndLoan();

    void SetFont(const wxFont& font) override;
    void SetPen(const wxPen& pen) override;
    void SetBrush(const wxBrush& brush) override;
    void SetTextForeground(const wxColour& colour) override;
    // The colour text set in `colour` is drawn in: white in mask mode, grey in grey mode, else
    // the colour made opaque. Only for a valid colour.
    wxColour TextColourFor(const wxColour& colour) const;
    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override;
    void DoDrawBitmap(const wxBitmap& bitmap, wxCoord x, wxCoord y, bool useMask) override;
    // Answers from the process's text measurements (TextExtentCache.h): rich text measures
    // every line several times while it draws it (and the toolkit once more to draw it), and
    // every repaint measures the same texts again.
    void DoGetTextExtent(const wxString& text, wxCoord* width, wxCoord* height,
                         wxCoord* descent = nullptr, wxCoord* externalLeading = nullptr,
                         const wxFont* font = nullptr) const override;
    // The same for the widths rich text lays its runs out by.
    bool DoGetPartialTextExtents(const wxString& text, wxArrayInt& widths) const override;

    // Other contexts copy from this one (Blit) through its Cairo context or its pixels.
    void* GetCairoContext() const override;
    wxBitmap DoGetAsBitmap(const wxRect* subrect) const override;

private:
    struct SLaidCluster;
    // Lays the text out on one line with the current font and calls take with each cluster in
    // the line's order until it answers false; false when there is nothing to lay out with.
    bool ForEachCluster(const wxString& text,
                        const std::function<bool(const SLaidCluster&)>& take) const;
    // The cluster's glyphs with the top-left corner of its line at (x, y), turned counter-
    // clockwise by the degrees, in the text colour (over the text background when that is
    // solid), underlined or struck through as the font is.
    void DrawCluster(const SLaidCluster& cluster, int x, int y, double degrees);
    bool DrawAlphaSilhouette(const wxBitmap& bitmap, wxCoord x, wxCoord y);
    void DrawMaskSilhouette(const wxBitmap& bitmap, wxCoord x, wxCoord y);
    bool IsTextOnBackground() const;

    struct SMadeState {
        wxPen pen;
        wxBrush brush;
        wxFont font;
        wxString fontDescription;
        wxColour textForeground;
        wxColour textBackground;
        int backgroundMode = 0;
        wxBrush background;
        wxRasterOperationMode function = wxCOPY;
        wxAntialiasMode antialias = wxANTIALIAS_DEFAULT;
        wxInterpolationQuality interpolation = wxINTERPOLATION_DEFAULT;
        wxCompositionMode composition = wxCOMPOSITION_OVER;
        double userScaleX = 1, userScaleY = 1, logicalScaleX = 1, logicalScaleY = 1;
        wxCoord logicalOriginX = 0, logicalOriginY = 0, deviceOriginX = 0, deviceOriginY = 0;
        int signX = 1, signY = 1;
    };
    std::optional<SMadeState> m_made;

    wxDC* m_target;
    wxMemoryDC* m_memoryTarget;
    bool m_maskMode = false;
    bool m_greyMode = false;
    bool m_penLocked = false;
    bool m_brushLocked = false;
    bool m_circleMode = false;
    bool m_fontFilter = false;
    bool m_outlineOnBackground = false;
    wxColour m_backgroundReference;
    SCircleRun m_circle;
    wxPoint2DDouble m_circleCentre{0, 0};
    wxString m_lastFontDescription;
    // The font whose description that is: the same font object again has the same description,
    // which is then not made again (rich text sets its font for every run it draws). Kept, so
    // that its data is not reused for another font.
    wxFont m_lastFilteredFont;
    // The measuring conditions of this context's surface, found at the first measurement.
    mutable std::optional<STextExtentSetting> m_extentSetting;
    // What a measurement on the graphics context holds for: its surface and its transform now.
    STextExtentSetting ExtentSetting(wxGraphicsContext& gc) const;
    // The widths the graphics context's partial extents give, measured through a Pango context
    // kept for this context's measurements; empty when there is nothing to measure with.
    std::vector<int> MeasurePartial(wxGraphicsContext& gc, const wxString& text) const;
    // A layout of the text in the current font, through the Pango context kept for this
    // context's Cairo context; null when there is nothing to lay out with.
    PangoLayout* NewLayout(wxGraphicsContext& gc, const wxScopedCharBuffer& utf8) const;
    // Made at the first measurement and brought up to date with the Cairo context's transform
    // and font options at each: the toolkit makes a new one for every text it measures.
    mutable PangoContext* m_measureContext = nullptr;
};

}  // namespace jek
