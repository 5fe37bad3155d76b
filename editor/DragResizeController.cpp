/*
 * Scales a group of elements with the pointer and turns the result into one undoable operation.
 * Begin records the group's box and every element's geometry, and each Drag step works out a new
 * box from that record and writes it straight to the elements, keeping the last accepted centres
 * and sizes in two lists. Restore then puts the recorded geometry back, and CreateOperation builds
 * the operation from the lists. The record and the lists match the drag's elements by index, so
 * that order must not change during a drag.
 */
#include "editor/DragResizeController.h"

#include <cmath>
#include <numbers>

#include "editor/ModifierKeys.h"
#include "editor/OperationMove.h"
#include "editor/OperationResize.h"
#include "editor/OperationStack.h"
#include "model/Enumerations.h"
#include "model/GraphicHandle.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// A group must stay larger than this on every dimension the handle changes.
constexpr double LeastSide = 5.0;

// Relies on the order of the enumeration: a direction outside HandleTopLeft to HandleBottomRight
// changes neither dimension. A corner passes both this test and ChangesHeight, a side just one of
// them.
bool ChangesWidth(std::int32_t direction) {
    return direction >= HandleTopLeft && direction <= HandleBottomRight && direction != HandleTop &&
           direction != HandleBottom;
}

bool ChangesHeight(std::int32_t direction) {
    return direction >= HandleTopLeft && direction <= HandleBottomRight &&
           direction != HandleLeft && direction != HandleRight;
}

}  // namespace

CDragResizeController::CDragResizeController(const tolv::P<CDragInfos>& infos, std::int32_t startX,
                                             std::int32_t startY,
                                             const ttm::CMatrix& startTransform,
                                             std::int32_t direction)
    : CDragController(infos, startX, startY, startTransform), m_direction(direction) {}

CDragResizeController::~CDragResizeController() = default;

tolv::P<CDragResizeController> CDragResizeController::NewInstance(
    const tolv::P<CDragInfos>& infos, std::int32_t startX, std::int32_t startY,
    const ttm::CMatrix& startTransform, std::int32_t direction) {
    return tolv::newObject<CDragResizeController>(infos, startX, startY, startTransform, direction);
}

// The dragged side goes to the pointer itself, not by the way since the press, so the start point
// plays no part here. A refused step returns true as well, and the editor then still updates its
// handles and repaints.
bool CDragResizeController::Drag(std::int32_t x, std::int32_t y, const ttm::CMatrix& transform) {
    CDragInfos& infos = *GetDragInfos();
    const tolv::P<CGraphicContainer> document = infos.GetDocument();
    const CDragUpdate update(document.get());
    // The transform leads from the document to the view, so its inverse brings the pointer into
    // the units of the recorded box.
    CDoublePoint p =
        ttm::CMatrix::TransformPoint(ttm::CMatrix::Inverse(transform), {double(x), double(y)});

    if (IsModifierKeyDown(WXK_ALT)) {
        // A corner takes the bits of both side masks together: 0x82 | 0x41 = 0xC3.
        std::int32_t mask = 0xC3;
        if (m_direction == HandleTop || m_direction == HandleBottom) mask = 0x82;
        if (m_direction == HandleLeft || m_direction == HandleRight) mask = 0x41;
        double dx = 0;
        double dy = 0;
        if (infos.SnapPoint(m_results, mask, p, Tolerance(), dx, dy)) {
            p.x += dx;
            p.y += dy;
        }
    } else {
        // Without this the guides of the last snap would stay on screen after Alt is released.
        m_results.clear();
    }

    // Each step starts from the box recorded in Begin, not from the last step, so rounding does
    // not add up over a long drag.
    const double x0 = m_union.x;
    const double y0 = m_union.y;
    const double w0 = m_union.width;
    const double h0 = m_union.height;
    const double r0 = x0 + w0;
    const double b0 = y0 + h0;
    // An axis on which the group has no extent cannot be scaled: it is left as it is, and a
    // corner takes the factor of the other axis.
    const bool scalesX = w0 != 0;
    const bool scalesY = h0 != 0;
    // The smaller of the two factors, from the pointer's distances to the fixed sides.
    auto corner = [&](double alongX, double alongY) {
        if (!scalesX) return scalesY ? alongY / h0 : 1.0;
        if (!scalesY) return alongX / w0;
        // With a box of 100 x 50 at the origin and the bottom right handle at (150, 60), the
        // factors are 1.5 and 1.2; 1.2 is taken and the box becomes 120 x 60.
        const double ex = alongX / w0;
        const double ey = alongY / h0;
        return ey < ex ? ey : ex;
    };
    double nx = x0;
    double ny = y0;
    double w = w0;
    double h = h0;
    switch (m_direction) {
        case HandleTopLeft: {
            const double s = corner(r0 - p.x, b0 - p.y);
            w = s * w0;
            h = s * h0;
            nx = r0 - w;
            ny = b0 - h;
            break;
        }
        case HandleTop:
            h = b0 - p.y;
            ny = p.y;
            break;
        case HandleTopRight: {
            const double s = corner(p.x - x0, b0 - p.y);
            w = s * w0;
            h = s * h0;
            ny = b0 - h;
            break;
        }
        case HandleLeft:
            w = r0 - p.x;
            nx = p.x;
            break;
        case HandleRight:
            w = p.x - x0;
            break;
        case HandleBottomLeft: {
            const double s = corner(r0 - p.x, p.y - y0);
            w = s * w0;
            h = s * h0;
            nx = r0 - w;
            break;
        }
        case HandleBottom:
            h = p.y - y0;
            break;
        case HandleBottomRight: {
            const double s = corner(p.x - x0, p.y - y0);
            w = s * w0;
            h = s * h0;
            break;
        }
        default:
            break;
    }
    // A side handle has set these from the pointer even when the group has no width, so they are
    // put back.
    if (!scalesX) {
        nx = x0;
        w = w0;
    }
    if (!scalesY) {
        ny = y0;
        h = h0;
    }
    // Only the position changes, the size stays as computed above. A box from 0 to 100 with its
    // right handle pulled to 140 gets width 140 and starts at 50 - 70 = -20, so its right side
    // lies at 120, not under the pointer.
    if (IsModifierKeyDown(WXK_CONTROL)) {
        nx = x0 + w0 * 0.5 - w * 0.5;
        ny = y0 + h0 * 0.5 - h * 0.5;
    }

    // Only the dimensions the handle changes must stay above the least side, so that a side
    // handle can still widen a group that is too low.
    const bool wideEnough = !(ChangesWidth(m_direction) && scalesX) || w > LeastSide;
    const bool highEnough = !(ChangesHeight(m_direction) && scalesY) || h > LeastSide;
    // Leaves before any element or list is touched. A pointer beyond the fixed side gives a
    // negative dimension and ends here too, so a group is never mirrored.
    if (!(wideEnough && highEnough) || !std::isfinite(nx + ny + w + h)) return true;

    m_currentCentres.clear();
    m_currentSizes.clear();
    const double sx = scalesX ? w / w0 : 1.0;
    const double sy = scalesY ? h / h0 : 1.0;
    const auto& elements = infos.GetElements();
    for (std::size_t i = 0; i < elements.size() && i < m_recorded.size(); ++i) {
        CGraphicElement& element = *elements[i];
        const CRecorded& r = m_recorded[i];
        element.SetCenter({nx + (r.centre.x - x0) * sx, ny + (r.centre.y - y0) * sy});
        // The recorded size is set directly, as turning it there and back could change its last
        // digits.
        if (sx == 1.0 && sy == 1.0) {
            element.SetSize(r.size);
        } else {
            // The scaled turned size turned back by the rotation.
            const double tx = r.turnedX * sx;
            const double ty = r.turnedY * sy;
            // For an element of 40 x 20 turned by 90 degrees the turned size is (-20, 40).
            // Doubling the group's width gives (-40, 40), which turns back to 40 x 40: the
            // element's own height grows.
            element.SetSize({r.cosine * tx + r.sine * ty, -r.sine * tx + r.cosine * ty});
        }
        // Read back from the element, so the lists hold what the setters really left there.
        m_currentCentres.push_back(element.GetCenter());
        m_currentSizes.push_back(element.GetSize());
    }
    return true;
}

// Restore must have run before: the resize difference is taken against the element's present size,
// and would be zero while the element still has its dragged size.
void CDragResizeController::CreateOperation(tolv::P<COperation>& operation) {
    operation = nullptr;
    if (m_currentCentres.empty()) return;
    const tolv::P<CGraphicContainer> document = GetDragInfos()->GetDocument();
    const tolv::P<COperationStack> stack = COperationStack::NewInstance(
        document, TranslateToWx("jek.CDragResizeController.Resize", "Resize"));
    const auto& elements = GetDragInfos()->GetElements();
    for (std::size_t i = 0; i < elements.size() && i < m_currentCentres.size(); ++i) {
        const tolv::P<COperationMove> move = COperationMove::NewInstance(document);
        move->AddElement(elements[i]);
        move->SetOffset(m_currentCentres[i].x - m_recorded[i].centre.x,
                        m_currentCentres[i].y - m_recorded[i].centre.y);
        const tolv::P<COperationResize> resize =
            COperationResize::NewInstance(document, COperationResize::ModeOwnSize);
        resize->AddElement(elements[i]);
        const CDoubleSize now = elements[i]->GetSize();
        resize->SetDifference(m_currentSizes[i].width - now.width,
                              m_currentSizes[i].height - now.height);
        stack->AddChild(move, false);
        stack->AddChild(resize, false);
    }
    operation = stack;
}

// Must run before the first step: without records Drag changes no element.
void CDragResizeController::Begin() {
    m_union = GetDragInfos()->GetUnionRect();
    m_recorded.clear();
    for (const tolv::P<CGraphicElement>& element : GetDragInfos()->GetElements()) {
        CRecorded r;
        r.centre = element->GetCenter();
        r.size = element->GetSize();
        const double angle = element->GetRotation() * std::numbers::pi / 180.0;
        r.cosine = std::cos(angle);
        r.sine = std::sin(angle);
        r.turnedX = r.cosine * r.size.width - r.sine * r.size.height;
        r.turnedY = r.sine * r.size.width + r.cosine * r.size.height;
        m_recorded.push_back(r);
    }
}

// Leaves the lists of the last accepted step alone, which is why CreateOperation can still use
// them after Restore.
void CDragResizeController::Cancel() {
    const auto& elements = GetDragInfos()->GetElements();
    for (std::size_t i = 0; i < elements.size() && i < m_recorded.size(); ++i) {
        elements[i]->SetCenter(m_recorded[i].centre);
        elements[i]->SetSize(m_recorded[i].size);
    }
}

void CDragResizeController::Restore() {
    Cancel();
}

void CDragResizeController::DrawGuides(const CDrawContext& context) {
    DrawDragResults(m_results, context, true);
}

int CDragResizeController::GetCursor() const {
    return HandleCursor(m_direction);
}

// A picture captured once would keep its first size, so the editor paints the elements anew at
// each step.
bool CDragResizeController::UsesDragImage() const {
    return false;
}

// The editor asks again after every step, so an entry goes once its key is held; with both held
// the hint is empty.
wxString CDragResizeController::GetHint() const {
    wxString hint;
    if (!IsModifierKeyDown(WXK_ALT)) {
        hint += DragHintEntry("jek.CDragResizeController.ArrangeToObjects",
                              "%ALTKEY% Align to objects", wxS("ALTKEY"), wxS("KEY_ALT")) +
                wxS(" ");
    }
    if (!IsModifierKeyDown(WXK_CONTROL)) {
        hint += DragHintEntry("jek.CDragResizeController.ResizeToCenter",
                              "%CONTROLKEY% Pin down at center", wxS("CONTROLKEY"),
                              wxS("KEY_CONTROL")) +
                wxS(" ");
    }
    return hint;
}

}  // namespace jek
