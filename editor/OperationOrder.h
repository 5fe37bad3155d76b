// What the operations that change a container's element list share: the target they need, and
// putting elements back at the places they were recorded at.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Object.h"

namespace jek {

class CGraphicContainer;
class CGraphicElement;

// The target, or tolv::CInvalidObjectStateError naming the method when there is none.
CGraphicContainer& RequireTarget(CGraphicContainer* target, const char* method);

// Moves each element to its recorded index (same positions in both lists), the lowest index
// first, so that every element lands exactly where it was, provided those not yet placed stand
// above all the others. Elements recorded at -1 are left where they are.
void RestoreRecordedOrder(CGraphicContainer& target,
                          const std::vector<tolv::P<CGraphicElement>>& elements,
                          const std::vector<std::int32_t>& indices);

}  // namespace jek
