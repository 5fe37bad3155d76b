/*
 * Empties the listed elements after copying them, and undoes this by handing the copies back by
 * list position.
 */
#include "editor/OperationClearElement.h"

#include "model/GraphicElement.h"

namespace jek {

COperationClearElement::COperationClearElement(const tolv::P<CGraphicContainer>& target,
                                               const wxString& name)
    : COperation(target, name) {}

COperationClearElement::~COperationClearElement() = default;

tolv::P<COperationClearElement> COperationClearElement::NewInstance(
    const tolv::P<CGraphicContainer>& target, const wxString& name) {
    return tolv::newObject<COperationClearElement>(target, name);
}

bool COperationClearElement::Do() {
    // This must precede the clearing loop, or the copies would hold nothing to restore.
    m_copies.Take(GetElements());
    for (const tolv::P<CGraphicElement>& element : GetElements()) element->ClearContent();
    return true;
}

void COperationClearElement::Undo() {
    // Before the first Do there are no copies, and this changes nothing.
    m_copies.Restore(GetElements());
}

}  // namespace jek
