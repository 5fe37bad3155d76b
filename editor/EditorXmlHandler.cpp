/*
 * Builds CEditor windows for the wxWidgets XRC loader, filling an instance the caller supplied or
 * making a new one.
 */
#include "editor/EditorXmlHandler.h"

#include "editor/Editor.h"

namespace jek {

CEditorXmlHandler::CEditorXmlHandler() {
    AddWindowStyles();
}

wxObject* CEditorXmlHandler::DoCreateResource() {
    CEditor* editor = dynamic_cast<CEditor*>(m_instance);
    if (!editor) editor = new CEditor();
    // Init runs only once Create has succeeded.
    if (editor->Create(m_parentAsWindow, GetID(), GetPosition(), GetSize())) editor->Init();
    SetupWindow(editor);
    return editor;
}

bool CEditorXmlHandler::CanHandle(wxXmlNode* node) {
    return IsOfClass(node, wxS("CEditor"));
}

}  // namespace jek
