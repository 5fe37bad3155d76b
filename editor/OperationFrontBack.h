// Brings the elements it holds to the top of the target's drawing order or sends them to the
// bottom. Those sent to the front keep their list order (the last ends on top); those sent to
// the back end in reverse list order (the last ends at the very bottom). Undo restores the exact
// former order.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/Operation.h"

namespace jek {

class COperationFrontBack : public COperation {
public:
    COperationFrontBack(const tolv::P<CGraphicContainer>& target, const wxString& name, bool front);

    static tolv::P<COperationFrontBack> NewInstance(const tolv::P<CGraphicContainer>& target,
                                                    const wxString& name, bool front);
    static tolv::P<COperationFrontBack> NewInstance(const tolv::P<CGraphicContainer>& target,
                                                    bool front);

    bool IsFront() const { return m_front; }
    // The indices the last Do found, in list order (-1 for an element not in the target).
    const std::vector<std::int32_t>& GetIndices() const { return m_indices; }

    bool Do() override;
    void Undo() override;

protected:
    ~COperationFrontBack() override;

private:
    bool m_front;
    std::vector<std::int32_t> m_indices;
};

}  // namespace jek
