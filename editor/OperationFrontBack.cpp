/*
 * Moves the listed elements one by one to the end or the start of the target's element list,
 * having noted their indices first. Undo gathers them at the end and then returns them to those
 * indices.
 */
#include "editor/OperationFrontBack.h"

#include "editor/OperationOrder.h"
#include "model/GraphicContainer.h"
#include "model/GraphicElement.h"

namespace jek {

COperationFrontBack::COperationFrontBack(const tolv::P<CGraphicContainer>& target,
                                         const wxString& name, bool front)
    : COperation(target, name), m_front(front) {}

COperationFrontBack::~COperationFrontBack() = default;

tolv::P<COperationFrontBack> COperationFrontBack::NewInstance(
    const tolv::P<CGraphicContainer>& target, const wxString& name, bool front) {
    return tolv::newObject<COperationFrontBack>(target, name, front);
}

tolv::P<COperationFrontBack> COperationFrontBack::NewInstance(
    const tolv::P<CGraphicContainer>& target, bool front) {
    return NewInstance(target, wxString(), front);
}

bool COperationFrontBack::Do() {
    CGraphicContainer& target = RequireTarget(GetTarget(), "COperationFrontBack::Do");
    m_indices.clear();
    for (const tolv::P<CGraphicElement>& element : GetElements()) {
        // A separate pass, since each move below shifts the indices of other elements.
        m_indices.push_back(target.IndexOf(element.get()));
    }
    for (const tolv::P<CGraphicElement>& element : GetElements()) {
        if (target.IndexOf(element.get()) < 0) continue;
        // With A B C D and the list B, C, the front case gives A C D B, then A D B C; the back
        // case gives B A C D, then C B A D.
        target.MoveTo(element.get(), m_front ? target.GetCount() - 1 : 0);
    }
    return true;
}

void COperationFrontBack::Undo() {
    CGraphicContainer& target = RequireTarget(GetTarget(), "COperationFrontBack::Undo");
    // With the moved elements above all others, placing them lowest index first is exact.
    for (const tolv::P<CGraphicElement>& element : GetElements()) {
        // Elements sent to the back are brought up too, so the restoring step starts from the same
        // arrangement in both cases.
        if (target.IndexOf(element.get()) >= 0) target.MoveTo(element.get(), target.GetCount() - 1);
    }
    RestoreRecordedOrder(target, GetElements(), m_indices);
}

}  // namespace jek
