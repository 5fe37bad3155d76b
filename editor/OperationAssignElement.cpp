/*
 * Overwrites the listed elements with the data of one source element, after setting aside copies
 * from which Undo restores them.
 */
#include "editor/OperationAssignElement.h"

#include "foundation/core/Exception.h"
#include "foundation/core/String.h"
#include "model/GraphicElement.h"

namespace jek {

COperationAssignElement::COperationAssignElement(const tolv::P<CGraphicContainer>& target,
                                                 const tolv::P<CGraphicElement>& source)
    : COperation(target, wxString()), m_source(source) {
    if (!m_source) {
        throw tolv::CInvalidArgError(
            tolv::String("source"),
            tolv::String("COperationAssignElement::COperationAssignElement"));
    }
}

COperationAssignElement::~COperationAssignElement() = default;

tolv::P<COperationAssignElement> COperationAssignElement::NewInstance(
    const tolv::P<CGraphicContainer>& target, const tolv::P<CGraphicElement>& source) {
    return tolv::newObject<COperationAssignElement>(target, source);
}

bool COperationAssignElement::Do() {
    // All copies are taken before the first overwrite, so an element listed twice has its old data
    // in both. A redo takes them afresh.
    m_copies.Take(GetElements());
    // The source is read at each Do, so a change made to it before a redo reaches the elements.
    for (const tolv::P<CGraphicElement>& element : GetElements()) element->CopyFrom(*m_source);
    return true;
}

void COperationAssignElement::Undo() {
    m_copies.Restore(GetElements());
}

}  // namespace jek
