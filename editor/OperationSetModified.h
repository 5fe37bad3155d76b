// Sets the modified flag of every element it holds to one value; undo gives each its former
// flag. Only made as a child of the stacks of text, table and image edits.
#pragma once

#include <vector>

#include "editor/Operation.h"

namespace jek {

class COperationSetModified : public COperation {
public:
    COperationSetModified(const tolv::P<CGraphicContainer>& target, bool value);

    static tolv::P<COperationSetModified> NewInstance(const tolv::P<CGraphicContainer>& target,
                                                      bool value);

    bool GetValue() const { return m_value; }

    bool Do() override;
    void Undo() override;

protected:
    ~COperationSetModified() override;

private:
    bool m_value;
    std::vector<bool> m_saved;
};

}  // namespace jek
