/*
 * Runs a list of operations as one unit. Do walks the children forwards and Undo backwards; the
 * failure paths of Do and the full Undo all go through UndoFirst.
 */
#include "editor/OperationStack.h"

#include "foundation/core/Exception.h"
#include "foundation/core/String.h"
#include "model/GraphicElement.h"

namespace jek {

COperationStack::COperationStack(const tolv::P<CGraphicContainer>& target, const wxString& name)
    : COperation(target, name) {}

COperationStack::~COperationStack() {
    // The children go before the base part's target and elements.
    m_children.clear();
}

tolv::P<COperationStack> COperationStack::NewInstance(const tolv::P<CGraphicContainer>& target,
                                                      const wxString& name) {
    return tolv::newObject<COperationStack>(target, name);
}

void COperationStack::AddChild(const tolv::P<COperation>& child, bool takeOverElements) {
    if (!child) {
        throw tolv::CInvalidArgError(tolv::String("child"),
                                     tolv::String("COperationStack::AddChild"));
    }
    m_children.push_back(child);
    if (!takeOverElements) return;
    for (const tolv::P<CGraphicElement>& element : GetElements()) child->AddElement(element);
}

bool COperationStack::Do() {
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        bool done = false;
        try {
            done = m_children[i]->Do();
        } catch (...) {
            // Child i, which did not finish, is left out: with i = 2 only children 1 and 0 are
            // undone. The bare throw then passes on the same exception.
            UndoFirst(i);
            throw;
        }
        if (!done) {
            UndoFirst(i);
            return false;
        }
    }
    return true;
}

void COperationStack::Undo() {
    UndoFirst(m_children.size());
}

void COperationStack::UndoFirst(std::size_t count) {
    // The index is compared before it is lowered, so a count of 0 runs nothing and the body never
    // sees a wrapped unsigned value.
    for (std::size_t i = count; i-- > 0;) m_children[i]->Undo();
}

}  // namespace jek
