/*
 * Removes the listed elements from the target and remembers the index each had, so that Undo can
 * add them again and then put the order right. The index list runs parallel to the element list,
 * and an entry of -1 marks an element that Undo must leave out.
 */
#include "editor/OperationDeleteElement.h"

#include "editor/OperationOrder.h"
#include "model/GraphicContainer.h"
#include "model/GraphicElement.h"

namespace jek {

COperationDeleteElement::COperationDeleteElement(const tolv::P<CGraphicContainer>& target,
                                                 const wxString& name)
    : COperation(target, name) {}

COperationDeleteElement::~COperationDeleteElement() = default;

tolv::P<COperationDeleteElement> COperationDeleteElement::NewInstance(
    const tolv::P<CGraphicContainer>& target, const wxString& name) {
    return tolv::newObject<COperationDeleteElement>(target, name);
}

tolv::P<COperationDeleteElement> COperationDeleteElement::NewInstance(
    const tolv::P<CGraphicContainer>& target) {
    return NewInstance(target, wxString());
}

bool COperationDeleteElement::Do() {
    CGraphicContainer& target = RequireTarget(GetTarget(), "COperationDeleteElement::Do");
    const CUpdateScope update(target);
    // Every index is taken before anything is removed.
    m_indices.clear();
    for (const tolv::P<CGraphicElement>& element : GetElements()) {
        // Removing first would shift later indices: with A B C D and the list B, D, this records 1
        // and 3, where D would otherwise be found at 2.
        m_indices.push_back(target.IndexOf(element.get()));
    }
    const std::vector<tolv::P<CGraphicElement>>& elements = GetElements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // An element listed twice is taken out once; adding it back twice would duplicate it.
        if (!target.Remove(elements[i].get())) m_indices[i] = -1;
    }
    return true;
}

void COperationDeleteElement::Undo() {
    CGraphicContainer& target = RequireTarget(GetTarget(), "COperationDeleteElement::Undo");
    const CUpdateScope update(target);
    const std::vector<tolv::P<CGraphicElement>>& elements = GetElements();
    for (std::size_t i = 0; i < elements.size() && i < m_indices.size(); ++i) {
        // Adding comes first because the reordering below works on elements already in the target.
        // For the list B, D, B the indices are 1, 3, -1, so B is added once.
        if (m_indices[i] >= 0) target.Add(tolv::P<CGraphicBase>(elements[i]));
    }
    RestoreRecordedOrder(target, elements, m_indices);
}

}  // namespace jek
