/*
 * Overwrites a flag on a list of elements and remembers the former values by position, so Undo
 * relies on the list keeping the order it had in Do.
 */
#include "editor/OperationSetModified.h"

#include "model/GraphicElement.h"

namespace jek {

COperationSetModified::COperationSetModified(const tolv::P<CGraphicContainer>& target, bool value)
    : COperation(target, wxString()), m_value(value) {}

COperationSetModified::~COperationSetModified() = default;

tolv::P<COperationSetModified> COperationSetModified::NewInstance(
    const tolv::P<CGraphicContainer>& target, bool value) {
    return tolv::newObject<COperationSetModified>(target, value);
}

bool COperationSetModified::Do() {
    // Do runs again on a redo; without this the earlier values would stay in front and Undo would
    // read those.
    m_saved.clear();
    for (const tolv::P<CGraphicElement>& element : GetElements()) {
        m_saved.push_back(element->IsModified());
        element->SetModified(m_value);
    }
    return true;
}

void COperationSetModified::Undo() {
    const std::vector<tolv::P<CGraphicElement>>& elements = GetElements();
    for (std::size_t i = 0; i < elements.size() && i < m_saved.size(); ++i) {
        elements[i]->SetModified(m_saved[i]);
    }
}

}  // namespace jek
