// What one mouse drag works on and what it snaps to: the dragged elements with their union
// rectangle, the document and the page areas, and the guides (the corners and centres of the
// other elements and of the page areas). At each step a controller compares the candidate points
// of the dragged geometry with the guides of the kinds the held keys allow; on each axis the
// nearest guide within the tolerance pulls the geometry onto it, and every guide that matched
// becomes a result that is drawn as a red line with a frame around its element.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Object.h"
#include "model/DrawContext.h"
#include "model/Geometry.h"
#include "model/GraphicContainer.h"
#include "model/GraphicControl.h"
#include "model/GraphicControls.h"
#include "model/GraphicElement.h"

namespace jek {

// Single bits, so that a set of kinds is a mask. An x kind stands for the vertical line through
// its x, a y kind for the horizontal line through its y.
enum GuideKind : std::int32_t {
    GuideElementX = 1,
    GuideElementY = 2,
    GuideAreaCenterX = 16,
    GuideAreaCenterY = 32,
    GuideAreaX = 64,
    GuideAreaY = 128,
    GuideElementCenterX = 256,
    GuideElementCenterY = 512,
};

constexpr std::int32_t GuideKindsX =
    GuideElementX | GuideAreaCenterX | GuideAreaX | GuideElementCenterX;
// The kinds whose matches draw a line: the corners of elements and areas.
constexpr std::int32_t GuideKindsCorner = GuideElementX | GuideElementY | GuideAreaX | GuideAreaY;

// One guide.
class CDragInfo : public tolv::CObject {
public:
    // At (0, 0) without kind and element.
    static tolv::P<CDragInfo> NewInstance();

    void Set(double x, double y, std::int32_t kind, const tolv::P<CGraphicElement>& element);
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    std::int32_t GetKind() const { return m_kind; }
    // Null for the guides of page areas.
    tolv::P<CGraphicElement> GetElement() const { return m_element; }

private:
    double m_x = 0;
    double m_y = 0;
    std::int32_t m_kind = 0;
    tolv::P<CGraphicElement> m_element;
};

// One match of a step: the guide's point, the other end of its line (on the guide, level with
// the dragged point before snapping), its kind and its element.
class CDragResult : public tolv::CObject {
public:
    // A zero line without kind and element.
    static tolv::P<CDragResult> NewInstance();

    void Set(double x1, double y1, double x2, double y2, std::int32_t kind,
             const tolv::P<CGraphicElement>& element);
    double GetX1() const { return m_x1; }
    double GetY1() const { return m_y1; }
    double GetX2() const { return m_x2; }
    double GetY2() const { return m_y2; }
    std::int32_t GetKind() const { return m_kind; }
    tolv::P<CGraphicElement> GetElement() const { return m_element; }

    // The guide line in the stock red pen, for the corner kinds only; centre kinds draw nothing.
    void Draw(const CDrawContext& context) const;
    // A red frame 3 pixels wide around the guide's element; nothing for an area or for an
    // element tagged "background".
    void DrawElementFrame(const CDrawContext& context) const;

private:
    double m_x1 = 0;
    double m_y1 = 0;
    double m_x2 = 0;
    double m_y2 = 0;
    std::int32_t m_kind = 0;
    tolv::P<CGraphicElement> m_element;
};

using CDragResults = std::vector<tolv::P<CDragResult>>;

class CDragInfos : public tolv::CObject {
public:
    static tolv::P<CDragInfos> NewInstance();

    // Appends the element; the union rectangle grows by its bounding rectangle as it is now.
    virtual void AddElement(const tolv::P<CGraphicElement>& element);

    // The drag holds the document and the page areas, so that a document replaced while the
    // drag runs cannot leave it pointing at nothing.
    void SetDocument(const tolv::P<CGraphicContainer>& document) { m_document = document; }
    tolv::P<CGraphicContainer> GetDocument() const { return m_document; }
    // Hot spots naming the areas of the printed item; may be null.
    void SetArrangeControls(const tolv::P<CGraphicControls>& controls) { m_controls = controls; }
    tolv::P<CGraphicControls> GetArrangeControls() const { return m_controls; }

    const std::vector<tolv::P<CGraphicElement>>& GetElements() const { return m_elements; }
    // (0, 0, 0, 0) while no element was added.
    CDoubleRect GetUnionRect() const { return m_union; }

    void AddGuide(const tolv::P<CDragInfo>& guide);
    // The guides, built first when they are not yet. An index out of range is
    // tolv::CInvalidArgError.
    tolv::P<CDragInfo> GetGuide(std::int32_t index);
    std::int32_t GetGuideCount();
    // Appends the guides of every element of the document that is not selected (hidden ones and
    // the background included), then those of the page areas; marks the guides built.
    void BuildSnapGuides();

    // Compares one candidate point with the guides whose kind shares a bit with the mask. The
    // bests start at the tolerance and are shared by the candidates of one step, as are the
    // offsets and the two result lists. A guide matches when nearer than the best so far, or at
    // the same offset within 0.0001; a nearer match drops the results of its axis.
    bool SnapCandidate(std::int32_t mask, double& bestX, double& bestY, double& offsetX,
                       double& offsetY, CDragResults& resultsX, CDragResults& resultsY, double x,
                       double y);
    // Snaps the rectangle by its top-left corner, its bottom-right corner and its centre; the
    // results become the x matches followed by the y matches. A tolerance that is not positive
    // matches nothing.
    bool SnapRect(CDragResults& results, std::int32_t mask, const CDoubleRect& rect,
                  double tolerance, double& offsetX, double& offsetY);
    // The same with the point as the only candidate.
    bool SnapPoint(CDragResults& results, std::int32_t mask, const CDoublePoint& point,
                   double tolerance, double& offsetX, double& offsetY);

    // 4 device pixels at the mean scale of the document-to-device matrix, in document units;
    // 0 (nothing snaps) when the matrix has no positive mean scale.
    static double SnapTolerance(const ttm::CMatrix& transform);

private:
    bool Snap(CDragResults& results, std::int32_t mask, const CDoublePoint* candidates, int count,
              double tolerance, double& offsetX, double& offsetY);

    std::vector<tolv::P<CGraphicElement>> m_elements;
    CDoubleRect m_union;
    tolv::P<CGraphicContainer> m_document;
    tolv::P<CGraphicControls> m_controls;
    std::vector<tolv::P<CDragInfo>> m_guides;
    bool m_guidesBuilt = false;
};

}  // namespace jek
