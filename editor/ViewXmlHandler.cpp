/*
 * An instance the caller supplies is used when it is a CView, otherwise a new one; Create must
 * come before SetupWindow, which works on an existing window.
 */
#include "editor/ViewXmlHandler.h"

#include "editor/View.h"

namespace jek {

CViewXmlHandler::CViewXmlHandler() {
    AddWindowStyles();
}

wxObject* CViewXmlHandler::DoCreateResource() {
    CView* view = dynamic_cast<CView*>(m_instance);
    if (!view) view = new CView();
    view->Create(m_parentAsWindow, GetID(), GetPosition(), GetSize());
    SetupWindow(view);
    return view;
}

bool CViewXmlHandler::CanHandle(wxXmlNode* node) {
    return IsOfClass(node, wxS("CView"));
}

}  // namespace jek
