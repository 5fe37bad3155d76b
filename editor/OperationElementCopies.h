// The copies the assign and clear operations keep of their elements, so that an undo can give
// each element back what it held.
#pragma once

#include <vector>

#include "foundation/core/Object.h"

namespace jek {

class CGraphicElement;

class CElementCopies {
public:
    // Replaces the copies by one new copy of each element, of the same kind, in list order; a
    // copy is never selected.
    void Take(const std::vector<tolv::P<CGraphicElement>>& elements);
    // Gives each element its copy back. An element whose copy had no content loses what it was
    // given since, which copying alone would leave.
    void Restore(const std::vector<tolv::P<CGraphicElement>>& elements) const;

private:
    std::vector<tolv::P<CGraphicElement>> m_copies;
};

}  // namespace jek
