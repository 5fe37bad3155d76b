// Gives the first element it holds, a text or a circular text, a new rich text; undo gives back
// the text it had, or empties it when it had none. Only made as a child of a stack.
#pragma once

#include <memory>

#include "editor/Operation.h"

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
    const wxRichTextBuffer* GetSavedBuffer() const { return m_savedBuffer.get(); }

    // False without a new buffer. The first element must be a text: another kind raises
    // tolv::CCastError before anything changes.
    bool Do() override;
    void Undo() override;

protected:
    ~COperationSetRichTextBuffer() override;

private:
    std::unique_ptr<wxRichTextBuffer> m_newBuffer;
    std::unique_ptr<wxRichTextBuffer> m_savedBuffer;
};

}  // namespace jek
