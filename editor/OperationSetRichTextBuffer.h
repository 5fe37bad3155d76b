// Gives the first element it holds, a text or a circular text, a new rich text; undo gives back
// the very text it had (shared with the elements it was shared with), or empties it when it had
// none, and the name it had. Only made as a child of a stack.
#pragma once

#include <memory>

#include "editor/Operation.h"
#include "model/SharedRichText.h"

class wxRichTextBuffer;

namespace jek {

class COperationSetRichTextBuffer : public COperation {
public:
    explicit COperationSetRichTextBuffer(const tolv::P<CGraphicContainer>& target);

    static tolv::P<COperationSetRichTextBuffer> NewInstance(
        const tolv::P<CGraphicContainer>& target);

    // Keeps a copy.
    void SetNewBuffer(const wxRichTextBuffer& buffer);
    const wxRichTextBuffer* GetNewBuffer() const { return m_newBuffer.get(); }
    // The text's own buffer as the first Do found it; null before, or when it had none.
    const wxRichTextBuffer* GetSavedBuffer() const { return m_saved.Get(); }

    // False without a new buffer. The first element must be a text: another kind raises
    // tolv::CCastError before anything changes.
    bool Do() override;
    void Undo() override;

protected:
    ~COperationSetRichTextBuffer() override;

private:
    std::unique_ptr<wxRichTextBuffer> m_newBuffer;
    CSharedRichText m_saved;
    wxString m_savedName;
    bool m_taken = false;
};

}  // namespace jek
