#include "editor/OperationSetRichTextBuffer.h"

#include <wx/richtext/richtextbuffer.h>

#include "model/GraphicText.h"
#include "model/TypedFind.h"
#include "wxutil/SkinServices.h"

namespace jek {

COperationSetRichTextBuffer::COperationSetRichTextBuffer(const tolv::P<CGraphicContainer>& target)
    : COperation(target, wxString()) {}

COperationSetRichTextBuffer::~COperationSetRichTextBuffer() = default;

tolv::P<COperationSetRichTextBuffer> COperationSetRichTextBuffer::NewInstance(
    const tolv::P<CGraphicContainer>& target) {
    return tolv::newObject<COperationSetRichTextBuffer>(target);
}

void COperationSetRichTextBuffer::SetNewBuffer(const wxRichTextBuffer& buffer) {
    m_new = CSharedRichText(NewSkinRichTextBuffer(&buffer));
    m_newName = CGraphicText::NameOfBuffer(*m_new.Get());
}

bool COperationSetRichTextBuffer::Do() {
    if (!m_new) return false;
    // Without elements GetElement refuses index 0; a wrong kind fails the cast. Both before any
    // change.
    CGraphicText* text = objectCast<CGraphicText>(GetElement(0).get());
    // Taken once: a redo keeps what the first Do found.
    if (!m_taken) {
        m_saved = text->GetSharedText();
        m_savedName = text->GetOwnName();
        m_taken = true;
    }
    text->SetSharedText(m_new, m_newName);
    return true;
}

void COperationSetRichTextBuffer::Undo() {
    CGraphicText* text = objectCast<CGraphicText>(GetElement(0).get());
    // The element's name follows its text, yet a stored one may differ from it: the name goes back
    // as it was too.
    if (m_saved) {
        text->SetSharedText(m_saved, m_savedName);
        return;
    }
    text->ClearContent();
    text->SetName(m_savedName);
}

}  // namespace jek
