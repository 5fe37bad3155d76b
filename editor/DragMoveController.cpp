/*
 * Moves the dragged elements with the pointer and, while a modifier key is held and the pointer is
 * slow, pulls them onto guides. Begin records the union rectangle and the centres, and each step
 * places the elements anew from these records, so neither rounding nor an earlier snap builds up.
 * The same offset goes into a move operation made at construction, which is handed out at the end
 * if the offset is large enough. The matches of the last step stay in the controller for the
 * painting that follows.
 */
#include "editor/DragMoveController.h"

#include <wx/dc.h>
#include <wx/pen.h>

#include <cmath>

#include "editor/ModifierKeys.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Below this many pixels (counting 1 under the root) since the last step the pointer is slow
// enough to snap.
constexpr double SlowMovement = 4.0;
// A smaller move is no move.
constexpr double LeastOffset = 0.01;

int Truncated(double value) {
    return static_cast<int>(std::trunc(value));
}

}  // namespace

CDragMoveController::CDragMoveController(const tolv::P<CDragInfos>& infos, std::int32_t startX,
                                         std::int32_t startY, const ttm::CMatrix& startTransform)
    : CDragController(infos, startX, startY, startTransform) {
    // One operation serves the whole drag: its elements are fixed here, and each step only
    // replaces its offset.
    m_operation = COperationMove::NewInstance(
        GetDragInfos()->GetDocument(), TranslateToWx("jek.CDragMoveController.Move", "Move"));
    for (const tolv::P<CGraphicElement>& element : GetDragInfos()->GetElements()) {
        m_operation->AddElement(element);
    }
}

CDragMoveController::~CDragMoveController() = default;

tolv::P<CDragMoveController> CDragMoveController::NewInstance(const tolv::P<CDragInfos>& infos,
                                                              std::int32_t startX,
                                                              std::int32_t startY,
                                                              const ttm::CMatrix& startTransform) {
    return tolv::newObject<CDragMoveController>(infos, startX, startY, startTransform);
}

bool CDragMoveController::Drag(std::int32_t x, std::int32_t y, const ttm::CMatrix& transform) {
    CDragInfos& infos = *GetDragInfos();
    // Declared before the update, so this reference is released after it and the document is still
    // held when the update closes.
    const tolv::P<CGraphicContainer> document = infos.GetDocument();
    const CDragUpdate update(document.get());
    // The point pressed stays the document point it was at the press, whatever the view's
    // matrix became since.
    const CDoublePoint start = ttm::CMatrix::TransformPoint(ttm::CMatrix::Inverse(StartTransform()),
                                                            {double(StartX()), double(StartY())});
    CDoublePoint current =
        ttm::CMatrix::TransformPoint(ttm::CMatrix::Inverse(transform), {double(x), double(y)});

    // The 1 under the root makes a resting pointer count as 1, and the limit of 4 leaves room for
    // squared distances below 15. A step of (3, 2) gives about 3.87 and is slow; one of (4, 0)
    // gives about 4.12 and is not.
    const double moved =
        std::sqrt((x - m_lastX) * (x - m_lastX) + (y - m_lastY) * (y - m_lastY) + 1.0);
    const bool slow = moved < SlowMovement;
    m_lastX = x;
    m_lastY = y;

    // Measured from the union at Begin and the unsnapped pointer, so an element leaves a guide as
    // soon as the pointer has gone beyond the tolerance.
    const CDoubleRect moving{m_union.x + current.x - start.x, m_union.y + current.y - start.y,
                             m_union.width, m_union.height};
    const double tolerance = Tolerance();
    std::int32_t mask = 0;
    // 0x30 holds the two area centre kinds, and 0x330 adds the two element centre kinds (256 and
    // 512). 0xC3 is 1 + 2 + 64 + 128, the corners of elements and areas. Control is asked first,
    // so it wins when Alt is held too.
    if (slow && IsModifierKeyDown(WXK_CONTROL)) {
        mask = IsModifierKeyDown(WXK_SHIFT) ? 0x330 : 0x30;
    } else if (slow && IsModifierKeyDown(WXK_ALT)) {
        mask = 0xC3;
    }
    if (mask) {
        double dx = 0;
        double dy = 0;
        // The shift goes into the pointer's document point, so the operation and the elements
        // below both receive the snapped offset: 10 units of pointer travel and a dx of 1 make 11.
        if (infos.SnapRect(m_results, mask, moving, tolerance, dx, dy)) {
            current.x += dx;
            current.y += dy;
        }
    } else {
        // Without this, the lines of an earlier match would still be painted after the key is
        // released or the pointer speeds up.
        m_results.clear();
    }

    const double offsetX = current.x - start.x;
    const double offsetY = current.y - start.y;
    m_operation->SetOffset(offsetX, offsetY);
    const auto& elements = infos.GetElements();
    // The second bound matters when Begin has not run: there are no centres then, and nothing
    // moves.
    for (std::size_t i = 0; i < elements.size() && i < m_centres.size(); ++i) {
        elements[i]->SetCenter({m_centres[i].x + offsetX, m_centres[i].y + offsetY});
    }
    return true;
}

// One axis above the limit is enough: (0.005, 0.02) is recorded, (0.01, 0) is not. The offset is
// that of the last step; Restore leaves it alone, so putting the elements back first loses
// nothing.
void CDragMoveController::CreateOperation(tolv::P<COperation>& operation) {
    const CDoublePoint offset = m_operation->GetOffset();
    if (std::fabs(offset.x) > LeastOffset || std::fabs(offset.y) > LeastOffset) {
        operation = m_operation;
    } else {
        operation = nullptr;
    }
}

// Must run before the first step, which reads both records. The union is the one gathered as the
// elements were added, while the centres are read now, in the order of the element list that Drag
// and Cancel rely on.
void CDragMoveController::Begin() {
    m_union = GetDragInfos()->GetUnionRect();
    m_centres.clear();
    for (const tolv::P<CGraphicElement>& element : GetDragInfos()->GetElements()) {
        m_centres.push_back(element->GetCenter());
    }
}

// Sets recorded centres rather than subtracting an offset, so a repeated call gives the same
// places.
void CDragMoveController::Cancel() {
    const auto& elements = GetDragInfos()->GetElements();
    for (std::size_t i = 0; i < elements.size() && i < m_centres.size(); ++i) {
        elements[i]->SetCenter(m_centres[i]);
    }
}

void CDragMoveController::Restore() {
    Cancel();
}

// Matches of centre kinds draw no line of their own, so their guides are shown here while Control
// is held, as dotted lines across the content box whether they matched or not. Area centres are
// red; element centres are grey and need Shift, in step with the masks in Drag.
void CDragMoveController::DrawGuides(const CDrawContext& context) {
    DrawDragResults(m_results, context, false);
    if (!context.dc || !IsModifierKeyDown(WXK_CONTROL)) return;
    CDragInfos& infos = *GetDragInfos();
    const tolv::P<CGraphicContainer> document = infos.GetDocument();
    if (!document) return;
    const CDoubleRect box = ttm::CMatrix::TransformRect(context.matrix, document->GetContentBox());
    const bool shift = IsModifierKeyDown(WXK_SHIFT);
    const wxColour red(255, 0, 0);
    const wxColour grey(200, 200, 200);
    // Asking for the count builds the guides if no step has snapped yet, so the lines appear even
    // while the pointer is too fast to snap.
    const std::int32_t count = infos.GetGuideCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const tolv::P<CDragInfo> guide = infos.GetGuide(i);
        const std::int32_t kind = guide->GetKind();
        const bool areaCentre = kind == GuideAreaCenterX || kind == GuideAreaCenterY;
        const bool elementCentre = kind == GuideElementCenterX || kind == GuideElementCenterY;
        if (!areaCentre && !(elementCentre && shift)) continue;
        const CDoublePoint p =
            ttm::CMatrix::TransformPoint(context.matrix, {guide->GetX(), guide->GetY()});
        context.dc->SetPen(wxPen(areaCentre ? red : grey, 1, wxPENSTYLE_DOT));
        // A y kind fixes only the height, so its line runs the box's full width; the x kinds left
        // over run its full height.
        if (kind == GuideAreaCenterY || kind == GuideElementCenterY) {
            context.dc->DrawLine(Truncated(box.x), Truncated(p.y), Truncated(box.x + box.width),
                                 Truncated(p.y));
        } else {
            context.dc->DrawLine(Truncated(p.x), Truncated(box.y), Truncated(p.x),
                                 Truncated(box.y + box.height));
        }
    }
}

int CDragMoveController::GetCursor() const {
    return wxCURSOR_HAND;
}

bool CDragMoveController::UsesDragImage() const {
    // Holds because a step changes nothing but the centres.
    return true;
}

wxString CDragMoveController::GetHint() const {
    const bool alt = IsModifierKeyDown(WXK_ALT);
    const bool control = IsModifierKeyDown(WXK_CONTROL);
    if (!alt && !control) {
        return DragHintEntry("jek.CDragMoveController.ArrangetoObjects",
                             "%ALTKEY% Align to objects", wxS("ALTKEY"), wxS("KEY_ALT")) +
               wxS(" ") +
               DragHintEntry("jek.CDragMoveController.ArrangetoCenter",
                             "%CONTROLKEY% Align to page center", wxS("CONTROLKEY"),
                             wxS("KEY_CONTROL"));
    }
    // Alt does not matter here, since Control takes precedence in Drag as well. Alt alone, or
    // Control with Shift, leaves no further key to offer and gives an empty hint.
    if (control && !IsModifierKeyDown(WXK_SHIFT)) {
        return DragHintEntry("jek.CDragMoveController.ArrangeToElementCenters",
                             "%SHIFTKEY% Also align to object centers", wxS("SHIFTKEY"),
                             wxS("KEY_SHIFT"));
    }
    return wxString();
}

}  // namespace jek
