/*
 * Puts a list of elements into a container and takes them out again. Both directions first turn
 * the target into a reference through RequireTarget, so a missing target throws before any element
 * is added or removed.
 */
#include "editor/OperationNewElement.h"

#include "editor/OperationOrder.h"
#include "model/GraphicContainer.h"
#include "model/GraphicElement.h"

namespace jek {

COperationNewElement::COperationNewElement(const tolv::P<CGraphicContainer>& target,
                                           const wxString& name)
    : COperation(target, name) {}

COperationNewElement::~COperationNewElement() = default;

tolv::P<COperationNewElement> COperationNewElement::NewInstance(
    const tolv::P<CGraphicContainer>& target, const wxString& name) {
    return tolv::newObject<COperationNewElement>(target, name);
}

tolv::P<COperationNewElement> COperationNewElement::NewInstance(
    const tolv::P<CGraphicContainer>& target) {
    return NewInstance(target, wxString());
}

bool COperationNewElement::Do() {
    CGraphicContainer& target = RequireTarget(GetTarget(), "COperationNewElement::Do");
    for (const tolv::P<CGraphicElement>& element : GetElements()) {
        target.Add(tolv::P<CGraphicBase>(element));
    }
    return true;
}

void COperationNewElement::Undo() {
    CGraphicContainer& target = RequireTarget(GetTarget(), "COperationNewElement::Undo");
    // Removal goes by pointer. The operation's own list still holds the elements afterwards, so a
    // later Do can add the same objects again.
    for (const tolv::P<CGraphicElement>& element : GetElements()) target.Remove(element.get());
}

}  // namespace jek
