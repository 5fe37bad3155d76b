// Device contexts that rewrite what they are handed: a mask mode that turns everything into white
// coverage, a grey mode, pen and brush locks, a font filter that drops repeated fonts, and a circle
// mode that lays plain text along a circle. Drawing code stays ordinary toolkit drawing, so a rich
// text buffer or an element drawn through one of these gets the effects without knowing.
//
// The toolkit's wxDC is a facade whose setters forward to a wxDCImpl without being virtual, so the
// effects live in an implementation object (CEffectDCImpl, drawing through a Cairo graphics
// context as every GTK device context does) and the facades below are wxDCs over it.
#pragma once

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>

#include "model/EffectDCImpl.h"

namespace jek {

class IEffectDC {
public:
    virtual bool IsBrushLocked() const = 0;
    virtual bool IsPenLocked() const = 0;
    // A brush locks it and becomes the context's brush as it is (no effect rewrites it); null
    // unlocks and keeps the current brush.
    virtual void LockBrush(const wxBrush* brush) = 0;
    // The context's current brush (the locked one while locked); null when it has none.
    virtual const wxBrush* CurrentBrush() const = 0;
    virtual void LockPen(const wxPen* pen) = 0;
    virtual const wxPen* CurrentPen() const = 0;
    // On: text, brush and pen become white through the context's own setters, so locks hold. Off
    // only clears the flag.
    virtual void SetMaskMode(bool on) = 0;
    virtual bool IsMaskMode() const = 0;

protected:
    ~IEffectDC() = default;
};

// The wxDC that the three instances share: the effect operations over a CEffectDCImpl.
class CEffectDC : public wxDC, public virtual IEffectDC {
public:
    bool IsBrushLocked() const override { return Effects().IsBrushLocked(); }
    bool IsPenLocked() const override { return Effects().IsPenLocked(); }
    void LockBrush(const wxBrush* brush) override { Effects().LockBrush(brush); }
    const wxBrush* CurrentBrush() const override { return Effects().CurrentBrush(); }
    void LockPen(const wxPen* pen) override { Effects().LockPen(pen); }
    const wxPen* CurrentPen() const override { return Effects().CurrentPen(); }
    void SetMaskMode(bool on) override { Effects().SetMaskMode(on); }
    bool IsMaskMode() const override { return Effects().IsMaskMode(); }

    // On: remembers the current font's description, and SetFont then passes only a font whose
    // description differs from the last one passed.
    void SetFontFilter(bool on) { Effects().SetFontFilter(on); }
    bool HasFontFilter() const { return Effects().HasFontFilter(); }
    void SetGreyMode(bool on) { Effects().SetGreyMode(on); }
    bool IsGreyMode() const { return Effects().IsGreyMode(); }
    // In circle mode every DrawText continues along the circle where the previous one ended; its
    // position is ignored.
    void SetCircleMode(bool on) { Effects().SetCircleMode(on); }
    bool IsCircleMode() const { return Effects().IsCircleMode(); }
    void SetCircleAngle(double radians) { Effects().SetCircleAngle(radians); }
    double GetCircleAngle() const { return Effects().GetCircleAngle(); }
    void SetCircleRadius(double radius) { Effects().SetCircleRadius(radius); }
    double GetCircleRadius() const { return Effects().GetCircleRadius(); }
    void SetCircleCentre(double x, double y) { Effects().SetCircleCentre(x, y); }
    wxPoint2DDouble GetCircleCentre() const { return Effects().GetCircleCentre(); }

    // The text once along a circle, starting a new run; the circle mode's state is left alone.
    void DrawTextOnCircle(const wxString& text, int cx, int cy, double radius, double angle) {
        Effects().DrawCircleRun(text, cx, cy, radius, angle, 0);
    }
    // The text in the outline colour around (x, y), then in the text colour on top; the text
    // colour stays textColour.
    void DrawOutlinedText(const wxString& text, int x, int y, const wxColour& textColour,
                          const wxColour& outlineColour);
    // The text cluster by cluster along the circle from the angle, moving inwards by a line when
    // the run nearly closes a ring. Returns where it ended.
    SCircleRun DrawCircleRun(const wxString& text, int cx, int cy, double radius, double angle,
                             double turn) {
        return Effects().DrawCircleRun(text, cx, cy, radius, angle, turn);
    }
    // The clusters DrawCircleRun places for the text, in its order.
    std::vector<SCircleCluster> CircleClusters(const wxString& text) const {
        return Effects().CircleClusters(text);
    }

    CEffectDCImpl& Effects() { return *static_cast<CEffectDCImpl*>(GetImpl()); }
    const CEffectDCImpl& Effects() const { return *static_cast<const CEffectDCImpl*>(GetImpl()); }

protected:
    explicit CEffectDC(wxMemoryDC& target) : wxDC(new CEffectDCImpl(this, target)) {}
    explicit CEffectDC(wxWindowDC& target) : wxDC(new CEffectDCImpl(this, target)) {}
};

// What each instance draws into, built before the effect context and released after it.
template <class DC, class ARG>
struct TEffectTarget;

// A bitmap, selected into a memory context of its own for the context's life.
template <>
struct TEffectTarget<wxMemoryDC, wxBitmap&> {
    explicit TEffectTarget(wxBitmap& bitmap) : m_target(bitmap) {}
    wxMemoryDC m_target;
};

// A window's paint context; only valid inside its paint handler.
template <>
struct TEffectTarget<wxPaintDC, wxWindow*> {
    explicit TEffectTarget(wxWindow* window) : m_target(window) {}
    wxPaintDC m_target;
};

// A memory context owned by the caller: a plain one, or the one an effect context draws into.
template <>
struct TEffectTarget<wxGCDC, wxMemoryDC&> {
    explicit TEffectTarget(wxMemoryDC& dc) : m_target(dc) {}
    explicit TEffectTarget(CEffectDC& source) : m_target(source.Effects().GetMemoryTarget()) {}
    wxMemoryDC& m_target;
};

// A window's client area outside its paint handler: what a layout measures with between paints.
template <>
struct TEffectTarget<wxClientDC, wxWindow*> {
    explicit TEffectTarget(wxWindow* window) : m_target(window) {}
    wxClientDC m_target;
};

// An effect context over the DC kind DC made from ARG, starting with every effect off.
template <class DC, class ARG>
class TEffectDCBase : private TEffectTarget<DC, ARG>, public CEffectDC {
public:
    explicit TEffectDCBase(ARG arg)
        : TEffectTarget<DC, ARG>(arg), CEffectDC(TEffectTarget<DC, ARG>::m_target) {}
    TEffectDCBase(const TEffectDCBase&) = delete;
    TEffectDCBase& operator=(const TEffectDCBase&) = delete;

protected:
    explicit TEffectDCBase(CEffectDC& source)
        : TEffectTarget<DC, ARG>(source), CEffectDC(TEffectTarget<DC, ARG>::m_target) {}
};

// An effect context that, made over another effect context, takes over its mask mode and its
// locked pen and brush.
template <class DC, class ARG>
class TEffectDC : public TEffectDCBase<DC, ARG> {
public:
    explicit TEffectDC(ARG arg) : TEffectDCBase<DC, ARG>(arg) {}
};

// Over a memory context that may itself be an effect context: drawing goes into the same bitmap
// and the source's mask mode and locks carry over (grey mode, font filter and circle state do not).
template <>
class TEffectDC<wxGCDC, wxMemoryDC&> : public TEffectDCBase<wxGCDC, wxMemoryDC&> {
public:
    explicit TEffectDC(wxMemoryDC& dc) : TEffectDCBase<wxGCDC, wxMemoryDC&>(dc) {}
    // A source that draws into no memory context throws wxutil::CWXError.
    explicit TEffectDC(CEffectDC& source) : TEffectDCBase<wxGCDC, wxMemoryDC&>(source) {
        Effects().InheritFrom(source.Effects());
    }
};

using CEffectBitmapDC = TEffectDC<wxMemoryDC, wxBitmap&>;
using CEffectGCDC = TEffectDC<wxGCDC, wxMemoryDC&>;
using CEffectPaintDC = TEffectDCBase<wxPaintDC, wxWindow*>;
using CEffectClientDC = TEffectDCBase<wxClientDC, wxWindow*>;

// The effect interface of a device context, or null when it is a plain one.
IEffectDC* AsEffectDC(wxDC& dc);

}  // namespace jek
