/*
 * Shifts the centres of a list of elements by a stored offset. Do and Undo share MoveBy and differ
 * only in the sign they pass.
 */
#include "editor/OperationMove.h"

#include "model/GraphicElement.h"

namespace jek {

COperationMove::COperationMove(const tolv::P<CGraphicContainer>& target, const wxString& name)
    : COperation(target, name) {}

COperationMove::~COperationMove() = default;

tolv::P<COperationMove> COperationMove::NewInstance(const tolv::P<CGraphicContainer>& target,
                                                    const wxString& name) {
    return tolv::newObject<COperationMove>(target, name);
}

tolv::P<COperationMove> COperationMove::NewInstance(const tolv::P<CGraphicContainer>& target) {
    return NewInstance(target, wxString());
}

bool COperationMove::Do() {
    // When this is a child of a COperationStack, the false makes the stack undo the children done
    // before it and give up.
    if (GetElements().empty()) return false;
    MoveBy(m_offset.x, m_offset.y);
    return true;
}

void COperationMove::Undo() {
    MoveBy(-m_offset.x, -m_offset.y);
}

void COperationMove::MoveBy(double x, double y) {
    for (const tolv::P<CGraphicElement>& element : GetElements()) {
        // With offset (5, -2) a centre at (10, 10) goes to (15, 8), and Undo's (-5, 2) brings it
        // back.
        const CDoublePoint center = element->GetCenter();
        element->SetCenter({center.x + x, center.y + y});
    }
}

}  // namespace jek
