// Sets, clears or leaves each of the two mirror flags of every element it holds; only made as a
// child of a stack. The makers give the flag they change the opposite of the element's current
// value, so the undo brings the old value back.
#pragma once

#include <cstdint>

#include "editor/Operation.h"

namespace jek {

class COperationMirror : public COperation {
public:
    COperationMirror(const tolv::P<CGraphicContainer>& target, const wxString& name);

    static tolv::P<COperationMirror> NewInstance(const tolv::P<CGraphicContainer>& target,
                                                 const wxString& name);

    // For flag index 0 (mirror-x) or 1 (mirror-y): negative leaves the flag alone, 1 sets it,
    // any other value clears it. Both start at -1. Another index is tolv::CInvalidArgError.
    void SetValue(int flagIndex, std::int32_t value);
    std::int32_t GetValue(int flagIndex) const;

    bool Do() override;
    // Each flag that Do changed gets the opposite value.
    void Undo() override;

protected:
    ~COperationMirror() override;

private:
    void Apply(bool opposite);

    std::int32_t m_values[2] = {-1, -1};
};

}  // namespace jek
