/*
 * Adds a fixed angle to the rotation of each element in a list, or its negative on undo, through
 * the shared RotateBy.
 */
#include "editor/OperationRotate.h"

#include "model/GraphicElement.h"

namespace jek {

COperationRotate::COperationRotate(const tolv::P<CGraphicContainer>& target, const wxString& name,
                                   double angle)
    : COperation(target, name), m_angle(angle) {}

COperationRotate::~COperationRotate() = default;

tolv::P<COperationRotate> COperationRotate::NewInstance(const tolv::P<CGraphicContainer>& target,
                                                        const wxString& name, double angle) {
    return tolv::newObject<COperationRotate>(target, name, angle);
}

bool COperationRotate::Do() {
    RotateBy(m_angle);
    // True even when the list is empty, unlike COperationMove and COperationResize, so an empty
    // rotation does not make a stack roll back.
    return true;
}

void COperationRotate::Undo() {
    RotateBy(-m_angle);
}

void COperationRotate::RotateBy(double angle) {
    for (const tolv::P<CGraphicElement>& element : GetElements()) {
        element->SetRotation(element->GetRotation() + angle);
    }
}

}  // namespace jek
