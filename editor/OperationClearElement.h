// Drops the content (text, table cells, picture) of every element it holds; undo gives it back.
#pragma once

#include "editor/Operation.h"
#include "editor/OperationElementCopies.h"

namespace jek {

class COperationClearElement : public COperation {
public:
    COperationClearElement(const tolv::P<CGraphicContainer>& target, const wxString& name);

    static tolv::P<COperationClearElement> NewInstance(const tolv::P<CGraphicContainer>& target,
                                                       const wxString& name);

    bool Do() override;
    void Undo() override;

protected:
    ~COperationClearElement() override;

private:
    CElementCopies m_copies;
};

}  // namespace jek
