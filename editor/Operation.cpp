/*
 * Keeps what undoable changes have in common: a name, a target and a list of elements in the order
 * they were appended, which derived classes walk in Do and Undo.
 */
#include "editor/Operation.h"

#include "foundation/core/Exception.h"
#include "foundation/core/String.h"
#include "model/GraphicContainer.h"
#include "model/GraphicElement.h"

namespace jek {

COperation::COperation(const tolv::P<CGraphicContainer>& target, const wxString& name)
    : m_name(name), m_target(target) {}

COperation::~COperation() = default;

void COperation::AddElement(const tolv::P<CGraphicElement>& element) {
    m_elements.push_back(element);
}

std::int32_t COperation::GetElementCount() const {
    return static_cast<std::int32_t>(m_elements.size());
}

tolv::P<CGraphicElement> COperation::GetElement(std::int32_t index) const {
    // The sign is tested first, so the cast sees no negative value. With two elements, 0 and 1
    // pass while -1 and 2 throw.
    if (index < 0 || static_cast<std::size_t>(index) >= m_elements.size()) {
        throw tolv::CInvalidArgError(tolv::String("index"), tolv::String("COperation::GetElement"));
    }
    return m_elements[static_cast<std::size_t>(index)];
}

wxString COperation::GetName() const {
    return m_name;
}

}  // namespace jek
