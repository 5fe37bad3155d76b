#include "app/wizard/EditorFrame.h"

#include <wx/xrc/xmlres.h>

#include "app/skin/SkinManager.h"
#include "app/wizard/Wizard.h"
#include "wxutil/WXError.h"

namespace jek {

CEditorFrame::CEditorFrame(CWizard* owner) : wizard(owner) {
    Bind(wxEVT_KEY_DOWN, &CEditorFrame::OnKeyDown, this);
    Bind(wxEVT_CLOSE_WINDOW, &CEditorFrame::OnClose, this);
    // The pages take their pictures through the skin services, where the skin installs itself
    // when it is made: it is made before the window and its pages.
    CSkinManager::GetInstance();
    if (!wxXmlResource::Get()->LoadFrame(this, nullptr, wxS("EditorFrame"))) {
        throw wxutil::CWXError(wxS("CEditorFrame: the resource EditorFrame is missing"));
    }
    SetSizeHints(800, 553);
    m_minimum = std::make_unique<CClientMinimum>(*this);
    Centre(wxBOTH);
    target = nullptr;
    SetBackgroundColour(wxNullColour);
}

bool CEditorFrame::ProcessEvent(wxEvent& event) {
    if (&event == m_offered) {
        // The page left the event and it rose back here: the relay's record keeps it from going
        // round again, and the frame's own handlers get it now.
        m_cameBack = true;
        return wxFrame::ProcessEvent(event);
    }
    // Restored also when a handler throws: an event sent from a page's handler is offered in
    // turn.
    struct Offer {
        CEditorFrame& frame;
        wxEvent* const outer;
        const bool outerCameBack;
        Offer(CEditorFrame& f, wxEvent& event)
            : frame(f), outer(f.m_offered), outerCameBack(f.m_cameBack) {
            frame.m_offered = &event;
            frame.m_cameBack = false;
        }
        ~Offer() {
            frame.m_offered = outer;
            frame.m_cameBack = outerCameBack;
        }
    } offer(*this, event);
    if (relay.Relay(target, false, event)) return true;
    // Processed here already on its way back up: not a second time.
    if (m_cameBack) return false;
    return wxFrame::ProcessEvent(event);
}

void CEditorFrame::OnKeyDown(wxKeyEvent& event) { event.Skip(); }

void CEditorFrame::OnClose(wxCloseEvent& event) {
    if (!event.CanVeto()) return;
    // The close box answers inside an operation's pumps and dialogs too: Exit would run in the
    // middle of a page change or a save. The close is asked again once that has ended.
    if (!m_closes.Admit(event, *this)) return;
    const CCloseRequests::CRunning running(m_closes);
    // Closing the window is the program's Exit: the page's edits are committed, the question is
    // asked and the settings are remembered.
    if (wizard && !wizard->Exit()) {
        event.Veto();
        return;
    }
    event.Skip();
}

}  // namespace jek
