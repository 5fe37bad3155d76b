/*
 * Collects the dragged elements and the guides around them, and finds the small shift that brings
 * dragged geometry onto a guide. The guides are built once, at the first snap or guide request,
 * and reused by the later steps of the drag. Both snap entry points feed their candidate points
 * through one search, which treats x and y separately and returns an offset for each axis. The
 * matches come back as results that can draw themselves, so the view shows what the last step
 * aligned to.
 */
#include "editor/DragInfos.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include <cmath>

#include "foundation/core/Exception.h"

namespace jek {

namespace {

// Offsets this close count as the same alignment.
constexpr double SameOffset = 0.0001;

// Cuts toward zero: 7.9 becomes 7 and -7.9 becomes -7.
int Truncated(double value) {
    return static_cast<int>(std::trunc(value));
}

}  // namespace

tolv::P<CDragInfo> CDragInfo::NewInstance() {
    return tolv::newObject<CDragInfo>();
}

void CDragInfo::Set(double x, double y, std::int32_t kind,
                    const tolv::P<CGraphicElement>& element) {
    m_x = x;
    m_y = y;
    m_kind = kind;
    m_element = element;
}

tolv::P<CDragResult> CDragResult::NewInstance() {
    return tolv::newObject<CDragResult>();
}

void CDragResult::Set(double x1, double y1, double x2, double y2, std::int32_t kind,
                      const tolv::P<CGraphicElement>& element) {
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    m_kind = kind;
    m_element = element;
}

void CDragResult::Draw(const CDrawContext& context) const {
    if (!context.dc) return;
    context.dc->SetPen(*wxRED_PEN);
    if (!(m_kind & GuideKindsCorner)) return;
    const CDoublePoint a = ttm::CMatrix::TransformPoint(context.matrix, {m_x1, m_y1});
    const CDoublePoint b = ttm::CMatrix::TransformPoint(context.matrix, {m_x2, m_y2});
    context.dc->DrawLine(Truncated(a.x), Truncated(a.y), Truncated(b.x), Truncated(b.y));
}

void CDragResult::DrawElementFrame(const CDrawContext& context) const {
    if (!context.dc || !m_element || m_element->HasTag(wxS("background"))) return;
    // The matrix is applied to the rectangle and not to the device context, so the pen's width of
    // 3 does not grow with the zoom held in that matrix.
    const CDoubleRect r =
        PixelRect(ttm::CMatrix::TransformRect(context.matrix, m_element->GetBoundingRect()));
    context.dc->SetPen(wxPen(wxColour(255, 0, 0), 3, wxPENSTYLE_SOLID));
    context.dc->SetBrush(*wxTRANSPARENT_BRUSH);
    context.dc->DrawRectangle(Truncated(r.x), Truncated(r.y), Truncated(r.width),
                              Truncated(r.height));
}

tolv::P<CDragInfos> CDragInfos::NewInstance() {
    return tolv::newObject<CDragInfos>();
}

void CDragInfos::AddElement(const tolv::P<CGraphicElement>& element) {
    const CDoubleRect box = element->GetBoundingRect();
    // The first box replaces the initial zero rectangle instead of being joined to it, so that the
    // origin cannot become part of the union.
    if (m_elements.empty()) {
        m_union = box;
    } else {
        UnionRect(m_union, box);
    }
    m_elements.push_back(element);
}

void CDragInfos::AddGuide(const tolv::P<CDragInfo>& guide) {
    m_guides.push_back(guide);
}

tolv::P<CDragInfo> CDragInfos::GetGuide(std::int32_t index) {
    // Building comes before the range check, so the index is judged against the complete list.
    if (!m_guidesBuilt) BuildSnapGuides();
    if (index < 0 || static_cast<std::size_t>(index) >= m_guides.size()) {
        throw tolv::CInvalidArgError(tolv::String("index"), tolv::String("CDragInfos::GetGuide"));
    }
    return m_guides[static_cast<std::size_t>(index)];
}

std::int32_t CDragInfos::GetGuideCount() {
    if (!m_guidesBuilt) BuildSnapGuides();
    return static_cast<std::int32_t>(m_guides.size());
}

// Document and page areas must be set before the first snap or guide request, because the flag is
// raised even when both are null and later requests then build nothing. Nothing is cleared here:
// guides given to AddGuide earlier stay in front. The positions are those at the time of building.
void CDragInfos::BuildSnapGuides() {
    m_guidesBuilt = true;
    auto add = [this](double x, double y, std::int32_t kind,
                      const tolv::P<CGraphicElement>& element) {
        tolv::P<CDragInfo> guide = CDragInfo::NewInstance();
        guide->Set(x, y, kind, element);
        AddGuide(guide);
    };
    if (m_document) {
        for (std::int32_t i = 0; i < m_document->GetCount(); ++i) {
            const tolv::P<CGraphicElement> element = m_document->GetElement(i);
            // The dragged elements are the selection; they never guide themselves.
            if (!element || (element->GetFlags() & GraphicSelected)) continue;
            // Every point yields one guide per axis, and each carries the whole point because the
            // drawn line starts there. An element at (10, 20) sized 100 by 50, with its handles on
            // the box corners, gives x guides at 10, 60 and 110 and y guides at 20, 45 and 70.
            const CHandlePoints points = element->GetHandlePoints();
            const CDoubleRect r = element->GetBoundingRect();
            const double cx = r.x + r.width * 0.5;
            const double cy = r.y + r.height * 0.5;
            add(points.x[HandleTopLeft], points.y[HandleTopLeft], GuideElementX, element);
            add(points.x[HandleTopLeft], points.y[HandleTopLeft], GuideElementY, element);
            add(cx, cy, GuideElementCenterX, element);
            add(cx, cy, GuideElementCenterY, element);
            add(points.x[HandleBottomRight], points.y[HandleBottomRight], GuideElementX, element);
            add(points.x[HandleBottomRight], points.y[HandleBottomRight], GuideElementY, element);
        }
    }
    // Areas pass no element, so their matches can draw a line but no frame.
    if (m_controls) {
        for (std::int32_t i = 0; i < m_controls->GetCount(); ++i) {
            const tolv::P<CGraphicControl> area = m_controls->GetControl(i);
            if (!area) continue;
            const CHandlePoints points = area->GetHandlePoints();
            const CDoubleRect r = area->GetBoundingRect();
            const double cx = r.x + r.width * 0.5;
            const double cy = r.y + r.height * 0.5;
            add(cx, cy, GuideAreaCenterX, nullptr);
            add(cx, cy, GuideAreaCenterY, nullptr);
            add(points.x[HandleTopLeft], points.y[HandleTopLeft], GuideAreaX, nullptr);
            add(points.x[HandleTopLeft], points.y[HandleTopLeft], GuideAreaY, nullptr);
            add(points.x[HandleBottomRight], points.y[HandleBottomRight], GuideAreaX, nullptr);
            add(points.x[HandleBottomRight], points.y[HandleBottomRight], GuideAreaY, nullptr);
        }
    }
}

// With a best of 4 and a candidate at x = 98, a guide at 100 gives d = 2 and is kept; a guide at
// 99 then gives d = 1, clears the first result and takes its place. The references must carry over
// between the candidates of a step, or a poorer match of a later point would replace a better one.
bool CDragInfos::SnapCandidate(std::int32_t mask, double& bestX, double& bestY, double& offsetX,
                               double& offsetY, CDragResults& resultsX, CDragResults& resultsY,
                               double x, double y) {
    bool found = false;
    if (!m_guidesBuilt) BuildSnapGuides();
    for (const tolv::P<CDragInfo>& guide : m_guides) {
        const std::int32_t kind = guide->GetKind();
        if (!(kind & mask)) continue;
        const bool xKind = (kind & GuideKindsX) != 0;
        const double d = xKind ? guide->GetX() - x : guide->GetY() - y;
        double& best = xKind ? bestX : bestY;
        CDragResults& results = xKind ? resultsX : resultsY;
        // Signed offsets are compared, so a tie means that one shift satisfies both guides. Guides
        // at +1 and -1 are equally near but need opposite shifts; the one met first stays.
        const bool same = std::fabs(d - best) < SameOffset;
        if (!(std::fabs(d) < std::fabs(best)) && !same) continue;
        if (!same) results.clear();
        best = d;
        (xKind ? offsetX : offsetY) = d;
        tolv::P<CDragResult> result = CDragResult::NewInstance();
        // The second end takes the candidate's own level: guide (100, 20) and candidate (98, 75)
        // give an x line from (100, 20) to (100, 75).
        if (xKind) {
            result->Set(guide->GetX(), guide->GetY(), guide->GetX(), y, kind, guide->GetElement());
        } else {
            result->Set(guide->GetX(), guide->GetY(), x, guide->GetY(), kind, guide->GetElement());
        }
        results.push_back(result);
        found = true;
    }
    return found;
}

// All candidates compete for one offset per axis, since the geometry can shift only once. With
// tolerance 4, a rectangle from x = 98 to x = 148 and guides at 100 and 149, the left edge offers
// 2 and the right edge 1, so the offset is 1 and only the right edge's match remains. The x and y
// winners may come from different candidates. Results and offsets are reset first, so a step
// without a match leaves none behind; a NaN tolerance ends like a zero one.
bool CDragInfos::Snap(CDragResults& results, std::int32_t mask, const CDoublePoint* candidates,
                      int count, double tolerance, double& offsetX, double& offsetY) {
    results.clear();
    offsetX = 0;
    offsetY = 0;
    // Without a positive tolerance the tie test would still match guides lying exactly on a
    // candidate; nothing is meant to snap then.
    if (!(tolerance > 0)) return false;
    double bestX = tolerance;
    double bestY = tolerance;
    CDragResults resultsX;
    CDragResults resultsY;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        found |= SnapCandidate(mask, bestX, bestY, offsetX, offsetY, resultsX, resultsY,
                               candidates[i].x, candidates[i].y);
    }
    results = std::move(resultsX);
    results.insert(results.end(), resultsY.begin(), resultsY.end());
    return found;
}

bool CDragInfos::SnapRect(CDragResults& results, std::int32_t mask, const CDoubleRect& rect,
                          double tolerance, double& offsetX, double& offsetY) {
    const CDoublePoint candidates[] = {{rect.x, rect.y},
                                       {rect.x + rect.width, rect.y + rect.height},
                                       {rect.x + rect.width * 0.5, rect.y + rect.height * 0.5}};
    return Snap(results, mask, candidates, 3, tolerance, offsetX, offsetY);
}

bool CDragInfos::SnapPoint(CDragResults& results, std::int32_t mask, const CDoublePoint& point,
                           double tolerance, double& offsetX, double& offsetY) {
    return Snap(results, mask, &point, 1, tolerance, offsetX, offsetY);
}

double CDragInfos::SnapTolerance(const ttm::CMatrix& transform) {
    // The sum of the two scales is twice their mean, hence 8 for 4 pixels. At zoom 2 the sum is 4
    // and the tolerance 2 units; at zoom 0.5 it is 8 units, again 4 pixels. A quarter turn has a
    // sum of 0 and so disables snapping.
    const double scale = transform(0, 0) + transform(1, 1);
    return scale > 0 ? 8.0 / scale : 0.0;
}

}  // namespace jek
