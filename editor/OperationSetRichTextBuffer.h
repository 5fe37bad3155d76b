// Gives the first element it holds, a text or a circular text, a new rich text; undo gives back
// the very text it had (shared with the elements it was shared with), or empties it when it had
// none, and the name it had. Only made as a child of a stack.
//
// The new text is made once, with its name: every Do gives the element that same text, so that
// a redo copies nothing, and what the text was found to take in a package (TextEntryOf) holds
// from the check of the first Do to every redo.
#pragma once

#include <wx/string.h>

#include "editor/Operation.h"
#include "model/SharedRichText.h"

class wxRichTextBuffer;

namespace jek {

class COperationSetRichTextBuffer : public COperation {
public:
    explicit COperationSetRichTextBuffer(const tolv::P<CGraphicContainer>& target);

    static tolv::P<COperationSetRichTextBuffer> NewInstance(
        const tolv::P<CGraphicContainer>& target);

    // Keeps a copy, made as an element's text is made (with the skin's style), and its name.
    void SetNewBuffer(const wxRichTextBuffer& buffer);
    const wxRichTextBuffer* GetNewBuffer() const { return m_new.Get(); }
    // The text's own buffer as the first Do found it; null before, or when it had none.
    const wxRichTextBuffer* GetSavedBuffer() const { return m_saved.Get(); }

    // False without a new buffer. The first element must be a text: another kind raises
    // tolv::CCastError before anything changes.
    bool Do() override;
    void Undo() override;

protected:
    ~COperationSetRichTextBuffer() override;

private:
    CSharedRichText m_new;
    wxString m_newName;
    CSharedRichText m_saved;
    wxString m_savedName;
    bool m_taken = false;
};

}  // namespace jek
