#include "controls/ModalFrame.h"

#include <gtk/gtk.h>
#include <wx/eventfilter.h>
#include <wx/settings.h>

#include "wxutil/ErrorMessageBox.h"
#include "wxutil/ErrorReport.h"
#include "wxutil/ToolBar.h"
#include "wxutil/WxString.h"

namespace jek {

// Passes the keys that reach the opener's window to the frame's focused control while the frame
// waits for the keyboard, and drops the opener's clicks; everything else goes its usual way.
class CModalFrame::COpenerKeys : public wxEventFilter {
public:
    COpenerKeys(CModalFrame& frame, wxWindow& opener) : m_frame(&frame), m_opener(&opener) {
        wxEvtHandler::AddFilter(this);
    }
    ~COpenerKeys() override { wxEvtHandler::RemoveFilter(this); }
    COpenerKeys(const COpenerKeys&) = delete;
    COpenerKeys& operator=(const COpenerKeys&) = delete;

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        const bool key = type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN || type == wxEVT_CHAR ||
                         type == wxEVT_KEY_UP;
        const bool click = type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP ||
                           type == wxEVT_LEFT_DCLICK || type == wxEVT_MIDDLE_DOWN ||
                           type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_UP ||
                           type == wxEVT_MOUSEWHEEL;
        if (!key && !click) return Event_Skip;
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        // The frame may be destroyed by its close box before its loop returns.
        if (!m_frame || !window || !m_opener || wxGetTopLevelParent(window) != m_opener.get()) {
            return Event_Skip;
        }
        if (click) return Event_Processed;

        std::unique_ptr<wxEvent> copy(event.Clone());
        if (type == wxEVT_CHAR_HOOK) {
            // The frame's own keys (Esc, Ctrl+Enter) come first, as they would in the frame;
            // a key it leaves goes on as a key press, which comes back here.
            copy->SetEventObject(m_frame.get());
            const bool handled = m_frame->HandleWindowEvent(*copy);
            const bool stop = handled && !static_cast<wxKeyEvent&>(*copy).IsNextEventAllowed();
            return stop ? Event_Processed : Event_Ignore;
        }
        wxWindow* target = wxWindow::FindFocus();
        if (!target || (target != m_frame.get() && !m_frame->IsDescendant(target))) {
            target = m_frame.get();
        }
        copy->SetEventObject(target);
        copy->SetId(target->GetId());
        const bool handled = target->HandleWindowEvent(*copy);
        // A key press the control leaves unhandled comes back as a character.
        if (type == wxEVT_KEY_DOWN && !handled) return Event_Ignore;
        return Event_Processed;
    }

private:
    wxWeakRef<wxWindow> m_frame;
    wxWeakRef<wxWindow> m_opener;
};

CModalFrame::ModalState::ModalState(CModalFrame& frame, wxWindow* openerWindow)
    : opener(openerWindow) {
    others.emplace(&frame, openerWindow);
    if (openerWindow) keys = std::make_unique<COpenerKeys>(frame, *openerWindow);
}

CModalFrame::ModalState::~ModalState() { Release(); }

void CModalFrame::ModalState::TakeKeyboard() {
    if (!opener || openerDisabled || !others) return;
    opener->Disable();
    openerDisabled = true;
}

void CModalFrame::ModalState::Release() {
    keys.reset();
    if (openerDisabled && opener) opener->Enable();
    openerDisabled = false;
    others.reset();
}

CModalFrame::CModalFrame(wxWindow* parent, const wxString& title, const wxSize& size, long style,
                         const wxString& name) {
    SetExtraStyle(GetExtraStyle() | wxTOPLEVEL_EX_DIALOG);
    m_focus = wxWindow::FindFocus();
    Create(parent, wxID_ANY, title, wxDefaultPosition, size, style | wxTAB_TRAVERSAL, name);
    if (!m_hasFont) SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    Bind(wxEVT_ACTIVATE, &CModalFrame::OnActivate, this);
}

void CModalFrame::OnShownLater(wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown()) return;
    Unbind(wxEVT_SHOW, &CModalFrame::OnShownLater, this);
    Raise();
}

void CModalFrame::OnActivate(wxActivateEvent& event) {
    event.Skip();
    if (event.GetActive() && m_state) m_state->TakeKeyboard();
}

int CModalFrame::ShowModal() {
    // The window the user was typing in: shown, enabled, and not this frame.
    wxWindow* opener = m_focus ? wxGetTopLevelParent(m_focus.get()) : nullptr;
    if (opener && (opener == this || !opener->IsShown() || !opener->IsEnabled())) opener = nullptr;
    Show();
    // A frame, unlike a dialog, is not made active when it is shown: the keys typed next went to
    // the window it blocks (and were lost) until the user clicked into it. The toolkit holds
    // the first window of its kind back until the window manager has named the frame it puts
    // around it: raised before, it showed at once, sized and placed without the frame.
    if (gtk_widget_get_visible(GetHandle())) {
        Raise();
    } else {
        Bind(wxEVT_SHOW, &CModalFrame::OnShownLater, this);
    }
    const wxWeakRef<wxWindow> refocus(m_focus ? m_focus.get() : GetParent());
    // Closing the frame hides it, which ends the loop, and schedules its destruction, which the
    // loop may carry out before it returns: afterwards nothing of the frame is touched unless it
    // still exists.
    const wxWeakRef<wxWindow> self(this);
    ModalState state(*this, opener);
    ModalState* outer = m_state;
    m_state = &state;
    if (IsActive()) state.TakeKeyboard();
    state.loop.Run();
    if (self) m_state = outer;
    state.Release();
    if (refocus && refocus.get() != self.get()) refocus->SetFocus();
    return state.returnCode;
}

wxToolBar* CModalFrame::OnCreateToolBar(long style, wxWindowID id, const wxString& name) {
    return new CToolBar(this, id, wxDefaultPosition, wxDefaultSize, style, name);
}

bool CModalFrame::Show(bool show) {
    if (!show && m_state && m_state->loop.IsRunning()) m_state->loop.Exit();
    return wxFrame::Show(show);
}

void CModalFrame::EndModal(int code) {
    if (!m_state) return;
    m_state->returnCode = code;
    if (m_state->loop.IsRunning()) m_state->loop.Exit();
}

void CModalFrame::EndModalIfAccepted(int code, const std::function<void()>& check) {
    if (!m_state) return;
    try {
        if (check) check();
    } catch (const tolv::CException& error) {
        ShowErrorMessageBox(ToWxString(ErrorDialogText(error)), this);
        return;
    }
    EndModal(code);
}

}  // namespace jek
