// Adds the elements it holds on top of the target, in list order; undo takes them out again.
#pragma once

#include "editor/Operation.h"

namespace jek {

class COperationNewElement : public COperation {
public:
    COperationNewElement(const tolv::P<CGraphicContainer>& target, const wxString& name);

    static tolv::P<COperationNewElement> NewInstance(const tolv::P<CGraphicContainer>& target,
                                                     const wxString& name);
    static tolv::P<COperationNewElement> NewInstance(const tolv::P<CGraphicContainer>& target);

    bool Do() override;
    void Undo() override;

protected:
    ~COperationNewElement() override;
};

}  // namespace jek
