// Takes the elements it holds out of the target; undo puts each back exactly where it was.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/Operation.h"

namespace jek {

class COperationDeleteElement : public COperation {
public:
    COperationDeleteElement(const tolv::P<CGraphicContainer>& target, const wxString& name);

    static tolv::P<COperationDeleteElement> NewInstance(const tolv::P<CGraphicContainer>& target,
                                                        const wxString& name);
    static tolv::P<COperationDeleteElement> NewInstance(const tolv::P<CGraphicContainer>& target);

    // The indices the last Do found before removing anything, in list order; -1 for an element
    // it did not take out (not in the target, or listed twice), which its undo does not add.
    const std::vector<std::int32_t>& GetIndices() const { return m_indices; }

    bool Do() override;
    void Undo() override;

protected:
    ~COperationDeleteElement() override;

private:
    std::vector<std::int32_t> m_indices;
};

}  // namespace jek
