#include "editor/OperationElementCopies.h"

#include "model/GraphicContainer.h"
#include "model/GraphicElement.h"

namespace jek {

// The copies share the elements' texts until either changes one: a table of thousands of rows is
// kept, and given back, without copying its texts, and gets back the very texts it had.
void CElementCopies::Take(const std::vector<tolv::P<CGraphicElement>>& elements) {
    m_copies.clear();
    for (const tolv::P<CGraphicElement>& element : elements) {
        tolv::P<CGraphicElement> copy = CopySharingTexts(*element);
        copy->SetFlags(copy->GetFlags() & ~GraphicSelected);
        m_copies.push_back(copy);
    }
}

void CElementCopies::Restore(const std::vector<tolv::P<CGraphicElement>>& elements) const {
    for (std::size_t i = 0; i < elements.size() && i < m_copies.size(); ++i) {
        CGraphicElement& element = *elements[i];
        if (m_copies[i]->IsEmpty() && !element.IsEmpty()) element.ClearContent();
        AssignSharingTexts(element, *m_copies[i]);
    }
}

}  // namespace jek
