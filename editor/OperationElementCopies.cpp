#include "editor/OperationElementCopies.h"

#include "model/GraphicElement.h"

namespace jek {

void CElementCopies::Take(const std::vector<tolv::P<CGraphicElement>>& elements) {
    m_copies.clear();
    for (const tolv::P<CGraphicElement>& element : elements) {
        tolv::P<CGraphicElement> copy = CGraphicElement::NewInstance(element->GetType());
        copy->CopyFrom(*element);
        copy->SetFlags(copy->GetFlags() & ~GraphicSelected);
        m_copies.push_back(copy);
    }
}

void CElementCopies::Restore(const std::vector<tolv::P<CGraphicElement>>& elements) const {
    for (std::size_t i = 0; i < elements.size() && i < m_copies.size(); ++i) {
        CGraphicElement& element = *elements[i];
        if (m_copies[i]->IsEmpty() && !element.IsEmpty()) element.ClearContent();
        element.CopyFrom(*m_copies[i]);
    }
}

}  // namespace jek
