// Gives every element it holds the data of one source element (an edited copy of a table, for
// example); undo gives each its former data back. Only made as a child of a stack.
#pragma once

#include "editor/Operation.h"
#include "editor/OperationElementCopies.h"

namespace jek {

class COperationAssignElement : public COperation {
public:
    // A null source is tolv::CInvalidArgError.
    COperationAssignElement(const tolv::P<CGraphicContainer>& target,
                            const tolv::P<CGraphicElement>& source);

    static tolv::P<COperationAssignElement> NewInstance(const tolv::P<CGraphicContainer>& target,
                                                        const tolv::P<CGraphicElement>& source);

    const tolv::P<CGraphicElement>& GetSource() const { return m_source; }

    bool Do() override;
    // Restores each element from its copy; an element selected meanwhile stays as it is now.
    void Undo() override;

protected:
    ~COperationAssignElement() override;

private:
    tolv::P<CGraphicElement> m_source;
    CElementCopies m_copies;
};

}  // namespace jek
