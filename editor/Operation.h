// One undoable change to a document. A command or a drag builds it, fills in the elements it acts
// on and hands it to the editing view's history, which performs it and, when it succeeded, keeps
// it for undo and redo. Do must be repeatable after Undo: a redo calls Do again on the same object.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "foundation/core/Object.h"

namespace jek {

class CGraphicContainer;
class CGraphicElement;

class COperation : public tolv::CObject {
public:
    // The target is the container whose element list the operation changes (null allowed);
    // kinds that only change elements ignore it.
    COperation(const tolv::P<CGraphicContainer>& target, const wxString& name);

    // The same element may be appended twice.
    void AddElement(const tolv::P<CGraphicElement>& element);
    std::int32_t GetElementCount() const;
    // An index out of range is tolv::CInvalidArgError.
    tolv::P<CGraphicElement> GetElement(std::int32_t index) const;
    // What the Undo and Redo menu entries show.
    wxString GetName() const;

    // True when the operation was carried out; a false answer leaves nothing of it done.
    virtual bool Do() = 0;
    // Reverts what the last successful Do did.
    virtual void Undo() = 0;

protected:
    ~COperation() override;

    CGraphicContainer* GetTarget() const { return m_target.get(); }
    const std::vector<tolv::P<CGraphicElement>>& GetElements() const { return m_elements; }

private:
    std::vector<tolv::P<CGraphicElement>> m_elements;
    wxString m_name;
    tolv::P<CGraphicContainer> m_target;
};

}  // namespace jek
