#include "controls/ModalFrame.h"

#include <wx/settings.h>

namespace jek {

CModalFrame::CModalFrame(wxWindow* parent, const wxString& title, const wxSize& size, long style,
                         const wxString& name) {
    SetExtraStyle(GetExtraStyle() | wxTOPLEVEL_EX_DIALOG);
    m_focus = wxWindow::FindFocus();
    Create(parent, wxID_ANY, title, wxDefaultPosition, size, style | wxTAB_TRAVERSAL, name);
    if (!m_hasFont) SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
}

int CModalFrame::ShowModal() {
    Show();
    // A frame, unlike a dialog, is not made active when it is shown: the keys typed next went to
    // the window it blocks (and were lost) until the user clicked into it.
    Raise();
    const wxWeakRef<wxWindow> refocus(m_focus ? m_focus.get() : GetParent());
    // Closing the frame hides it, which ends the loop, and schedules its destruction, which the
    // loop may carry out before it returns: afterwards nothing of the frame is touched unless it
    // still exists.
    const wxWeakRef<wxWindow> self(this);
    ModalState state(this);
    ModalState* outer = m_state;
    m_state = &state;
    state.loop.Run();
    if (self) m_state = outer;
    if (refocus && refocus.get() != self.get()) refocus->SetFocus();
    return state.returnCode;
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

}  // namespace jek
