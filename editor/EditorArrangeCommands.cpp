// The editing view's commands that turn, flip, reorder and arrange the selection as a group, and
// those that zoom to the whole document or to the selection.
#include <cmath>

#include "editor/Editor.h"
#include "editor/OperationFrontBack.h"
#include "editor/OperationMirror.h"
#include "editor/OperationMove.h"
#include "editor/OperationResize.h"
#include "editor/OperationRotate.h"
#include "editor/OperationStack.h"
#include "model/Enumerations.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Turns, flips, reorders, centres and scales the selected elements as a group, and zooms the view.
// Each editing command leaves early without a selection or document, builds a single operation and
// hands it to RunOperation; redrawing and notifying follow only when that succeeds. Rotate, Mirror
// and Arrange collect their steps in one stack. They read centres and bounds while filling it,
// before anything runs, so all offsets are measured from the same starting layout. MoveOf wraps
// one element's shift as a child of such a stack.
tolv::P<COperationMove> MoveOf(const tolv::P<CGraphicContainer>& target, const wxString& name,
                               const tolv::P<CGraphicElement>& element, double dx, double dy) {
    const tolv::P<COperationMove> move = COperationMove::NewInstance(target, name);
    move->AddElement(element);
    move->SetOffset(dx, dy);
    return move;
}

}  // namespace

// Starts from the first element's rectangle and widens it by the others, so a single element gives
// its own bounds. An empty selection gives a zero rectangle.
CDoubleRect CEditor::GetSelectionBounds() const {
    if (m_selection.empty()) return {0, 0, 0, 0};
    CDoubleRect bounds = m_selection.front()->GetBoundingRect();
    for (std::size_t i = 1; i < m_selection.size(); ++i) {
        UnionRect(bounds, m_selection[i]->GetBoundingRect());
    }
    return bounds;
}

// The factor is set before the transform and scroll bars are updated, and the visible area is
// chosen last, once both match the new zoom.
void CEditor::ShowAtZoom(double factor, const CDoubleRect& area) {
    SetZoomFactor(factor);
    Refresh(false);
    UpdateTransform();
    UpdateScrollBars();
    SetVisibleArea(area.x, area.y, area.width, area.height);
}

void CEditor::ZoomAll() {
    ShowAtZoom(1.0, {0, 0, 0, 0});
}

void CEditor::ZoomSelection() {
    // Without this return the empty bounds would be the same zero rectangle that ZoomAll passes.
    if (m_selection.empty()) return;
    ShowAtZoom(1.0, GetSelectionBounds());
}

// Takes the angle in degrees and turns the group about the centre of its common bounds: each
// element turns itself, and its centre moves along a circle around that point.
void CEditor::Rotate(double angle) {
    const tolv::P<CGraphicDocument> document = GetDocument();
    if (m_selection.empty() || !document) return;
    const wxString name = TranslateToWx("jek.CEditor.Rotate", "Rotate");
    const tolv::P<COperationStack> stack = COperationStack::NewInstance(document, name);
    AddSelectionToOperation(*stack);
    const CDoubleRect bounds = GetSelectionBounds();
    const double cx = bounds.x + bounds.width / 2;
    const double cy = bounds.y + bounds.height / 2;
    // std::cos and std::sin need radians, so the angle is multiplied by pi/180.
    const double a = angle * 0.017453292519943295;
    // Unlike the moves below, this child is given no element of its own here; the selection was
    // added to the stack beforehand.
    stack->AddChild(COperationRotate::NewInstance(document, name, angle), true);
    for (const tolv::P<CGraphicElement>& element : m_selection) {
        const CDoublePoint c = element->GetCenter();
        // With the group centre at (50, 50), an element centred at (70, 50) and 90 degrees, x
        // becomes 50 and y becomes 70, so the move is (-20, 20).
        const double x = cx + (c.x - cx) * std::cos(a) - (c.y - cy) * std::sin(a);
        const double y = cy + (c.x - cx) * std::sin(a) + (c.y - cy) * std::cos(a);
        stack->AddChild(MoveOf(document, name, element, x - c.x, y - c.y), false);
    }
    if (!RunOperation(stack)) return;
    Refresh(false);
    FireModified();
    UpdateHandles();
}

// Index 0 flips top to bottom; any other value flips left to right. Each element's centre is
// reflected about the group's centre and its own mirror flag is toggled, so both its place and its
// picture flip.
void CEditor::Mirror(int index) {
    const tolv::P<CGraphicDocument> document = GetDocument();
    if (m_selection.empty() || !document) return;
    const int flag = index == 0 ? FlagMirrorX : FlagMirrorY;
    const wxString name = index == 0 ? TranslateToWx("jek.CEditor.MirrorX", "Flip vertical")
                                     : TranslateToWx("jek.CEditor.MirrorY", "Flip horizontal");
    // A factor of 1 leaves that axis alone, since the offset below then cancels to zero; -1
    // reflects it.
    const double sx = index == 0 ? 1 : -1;
    const double sy = index == 0 ? -1 : 1;
    const tolv::P<COperationStack> stack = COperationStack::NewInstance(document, name);
    AddSelectionToOperation(*stack);
    const CDoubleRect bounds = GetSelectionBounds();
    const double cx = bounds.x + bounds.width / 2;
    const double cy = bounds.y + bounds.height / 2;
    for (const tolv::P<CGraphicElement>& element : m_selection) {
        const CDoublePoint c = element->GetCenter();
        // With cx at 50, a centre at 70 and sx of -1, the offset is 50 - 20 - 70 = -40, which puts
        // the element at 30.
        stack->AddChild(MoveOf(document, name, element, cx + sx * (c.x - cx) - c.x,
                               cy + sy * (c.y - cy) - c.y),
                        false);
        const tolv::P<COperationMirror> mirror = COperationMirror::NewInstance(document, name);
        mirror->AddElement(element);
        // Toggled rather than set, so flipping an already mirrored element turns it back.
        mirror->SetValue(flag, element->GetFlag(flag) ? 0 : 1);
        stack->AddChild(mirror, false);
    }
    if (RunOperation(stack)) Refresh(false);
}

void CEditor::ChangeZOrderSelection(bool front) {
    const tolv::P<CGraphicDocument> document = GetDocument();
    if (m_selection.empty() || !document) return;
    const tolv::P<COperationFrontBack> operation = COperationFrontBack::NewInstance(
        document,
        front ? TranslateToWx("jek.CEditor.ChangeZOrderSelectionFront", "Selection to front")
              : TranslateToWx("jek.CEditor.ChangeZOrderSelectionBack", "Selection to back"),
        front);
    AddSelectionToOperation(*operation);
    if (!RunOperation(operation)) return;
    Refresh(false);
    FireElementsChanged();
}

// The rectangle is the target. The centring types shift the whole group by one common offset; the
// fitting types scale each element's position and size from the selection's bounds onto the
// target.
void CEditor::Arrange(int type, double x, double y, double width, double height) {
    const tolv::P<CGraphicDocument> document = GetDocument();
    if (m_selection.empty() || !document) return;
    const wxString name = TranslateToWx("jek.CEditor.Arrange", "Arrange");
    const tolv::P<COperationStack> stack = COperationStack::NewInstance(document, name);
    const CDoubleRect s = GetSelectionBounds();
    // An axis on which the selection has no extent cannot be scaled onto the target.
    const bool scaleX = s.width != 0 && type != ArrangeFitToVertical;
    const bool scaleY = s.height != 0 && type != ArrangeFitToHorizontal;
    // A selection 200 wide fitted into 100 gives 0.5. An axis that is not scaled keeps 1, and its
    // move and size change are both 0 below.
    const double kx = scaleX ? width / s.width : 1;
    const double ky = scaleY ? height / s.height : 1;
    int children = 0;
    for (const tolv::P<CGraphicElement>& element : m_selection) {
        const CDoublePoint e = element->GetCenter();
        // Both range tests rely on the order of the enumerators, so a type inserted between them
        // would be taken for one of that group.
        if (type >= ArrangeCenter && type <= ArrangeCenterHorizontal) {
            double dx = x + width / 2 - (s.x + s.width / 2);
            double dy = y + height / 2 - (s.y + s.height / 2);
            if (type == ArrangeCenterVertical) dx = 0;
            if (type == ArrangeCenterHorizontal) dy = 0;
            stack->AddChild(MoveOf(document, wxString(), element, dx, dy), false);
            ++children;
        } else if (type >= ArrangeFitTo && type <= ArrangeFitToHorizontal) {
            const CDoubleSize r = element->GetRotatedSize();
            // With s.x at 10, x at 0 and kx of 0.5, a centre at 50 goes to 20, an offset of -30.
            const double dx = scaleX ? x + (e.x - s.x) * kx - e.x : 0;
            const double dy = scaleY ? y + (e.y - s.y) * ky - e.y : 0;
            stack->AddChild(MoveOf(document, wxString(), element, dx, dy), false);
            const tolv::P<COperationResize> resize =
                COperationResize::NewInstance(document, wxString(), COperationResize::ModeRotatedExtent);
            resize->AddElement(element);
            // The operation takes a change, not a new size: a rotated width of 40 at 0.5 gives
            // -20.
            resize->SetDifference(scaleX ? kx * r.width - r.width : 0,
                                  scaleY ? ky * r.height - r.height : 0);
            stack->AddChild(resize, false);
            children += 2;
        }
    }
    // A type outside both ranges adds no child, so no empty step is run.
    if (children == 0) return;
    if (!RunOperation(stack)) return;
    FireElementsChanged();
    UpdateHandles();
}

}  // namespace jek
