// Graphics for the view's suites: elements that fill the pixels of their device rectangle with
// one colour (or a left-to-right gradient), and a control hit in window pixels. Each counts its
// paints, so layer order and repaint counts can be checked.
#pragma once

#include <wx/dc.h>

#include <cmath>
#include <vector>

#include "model/GraphicControl.h"
#include "model/GraphicDocument.h"
#include "model/GraphicElement.h"
#include "model/Matrix.h"

namespace jek::testing {

// Every paint of every test graphic appends the graphic's tag here.
inline std::vector<int>& PaintLog() {
    static std::vector<int> log;
    return log;
}

inline wxRect DeviceRect(const CDrawContext& context, const CDoubleRect& rect) {
    const CDoubleRect mapped = ttm::CMatrix::TransformRect(context.matrix, rect);
    return wxRect(int(std::floor(mapped.x)), int(std::floor(mapped.y)),
                  int(std::floor(mapped.width)) + 1, int(std::floor(mapped.height)) + 1);
}

class CFillElement : public CGraphicElement {
public:
    CFillElement(double x, double y, double width, double height, const wxColour& colour,
                 int tag = 0)
        : m_colour(colour), m_tag(tag) {
        SetSize({width, height});
        SetCenter({x + width / 2, y + height / 2});
        SetFlags(GraphicFoundByMouse | GraphicSelectable);
    }
    GraphicType GetType() const override { return GraphicTypeRectangle; }
    void Paint(const CDrawContext& context) override {
        PaintLog().push_back(m_tag);
        const wxRect rect = DeviceRect(context, GetBoundingRect());
        if (m_gradientTo.IsOk()) {
            context.dc->GradientFillLinear(rect, m_colour, m_gradientTo, wxEAST);
        } else {
            context.dc->SetPen(*wxTRANSPARENT_PEN);
            context.dc->SetBrush(wxBrush(m_colour));
            context.dc->DrawRectangle(rect);
        }
    }
    int GetCursor() const override { return cursor; }
    void SetGradient(const wxColour& to) { m_gradientTo = to; }

    int cursor = -1;

private:
    wxColour m_colour;
    wxColour m_gradientTo;
    int m_tag;
};

// A filled ellipse over the bounding rectangle, for masks.
class CEllipseElement : public CFillElement {
public:
    using CFillElement::CFillElement;
    void Paint(const CDrawContext& context) override {
        context.dc->SetPen(*wxTRANSPARENT_PEN);
        context.dc->SetBrush(wxBrush(colour));
        context.dc->DrawEllipse(DeviceRect(context, GetBoundingRect()));
    }
    wxColour colour = *wxWHITE;
};

class CTestControl : public CGraphicControl {
public:
    CTestControl(double x, double y, double width, double height) {
        SetSize({width, height});
        SetCenter({x + width / 2, y + height / 2});
        SetFlags(GraphicFoundByMouse);
    }
};

template <class T, class... Args>
tolv::P<T> Make(Args&&... args) {
    return tolv::newObject<T>(std::forward<Args>(args)...);
}

}  // namespace jek::testing
