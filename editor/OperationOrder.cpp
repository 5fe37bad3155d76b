/*
 * Turns a missing container into an exception, and puts elements back at recorded indices by
 * sorting them and moving them one at a time.
 */
#include "editor/OperationOrder.h"

#include <algorithm>
#include <utility>

#include "foundation/core/Exception.h"
#include "foundation/core/String.h"
#include "model/GraphicContainer.h"
#include "model/GraphicElement.h"

namespace jek {

CGraphicContainer& RequireTarget(CGraphicContainer* target, const char* method) {
    if (!target) throw tolv::CInvalidObjectStateError(tolv::String(method));
    return *target;
}

void RestoreRecordedOrder(CGraphicContainer& target,
                          const std::vector<tolv::P<CGraphicElement>>& elements,
                          const std::vector<std::int32_t>& indices) {
    std::vector<std::pair<std::int32_t, CGraphicElement*>> places;
    for (std::size_t i = 0; i < elements.size() && i < indices.size(); ++i) {
        if (indices[i] >= 0) places.emplace_back(indices[i], elements[i].get());
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // From X, Y, A, B with A recorded at 0 and B at 2, the first move gives A, X, Y, B and the
    // second A, X, B, Y.
    for (const auto& [index, element] : places) {
        // An index at or past the current count is skipped.
        if (index < target.GetCount()) target.MoveTo(element, index);
    }
}

}  // namespace jek
