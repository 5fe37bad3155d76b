// An operation made of child operations, done in order and undone in reverse order. Its own
// element list is the selection that children may take over as they are added; its Do and Undo
// never touch the elements themselves.
#pragma once

#include <vector>

#include "editor/Operation.h"

namespace jek {

class COperationStack : public COperation {
public:
    COperationStack(const tolv::P<CGraphicContainer>& target, const wxString& name);

    static tolv::P<COperationStack> NewInstance(const tolv::P<CGraphicContainer>& target,
                                                const wxString& name);

    // With takeOverElements, every element the stack holds now is appended to the child's own,
    // after any the child already has; elements added to the stack later do not reach it.
    void AddChild(const tolv::P<COperation>& child, bool takeOverElements);

    // Each child in order. When one answers false or throws, the children done before it are
    // undone, last first, so nothing is left done; then false is returned or the exception passes
    // on. A stack without children succeeds.
    bool Do() override;
    // Each child, from the last to the first.
    void Undo() override;

protected:
    ~COperationStack() override;

private:
    // Undoes the first count children, last first.
    void UndoFirst(std::size_t count);

    std::vector<tolv::P<COperation>> m_children;
};

}  // namespace jek
