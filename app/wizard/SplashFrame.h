// The picture shown while the program starts: a frame without caption or border, as large as the
// skin's "Splash.png", which it paints, with a line below saying what the start is doing when
// that takes long (a long project opening). The start-up owns it and deletes it; a close the user
// asks of it (Alt+F4, the window manager's close) hides it and asks the start-up to end.
#pragma once

#include <wx/frame.h>
#include <wx/string.h>

namespace jek {

class CSplashFrame : public wxFrame {
public:
    CSplashFrame();

    // Shows the line at once (the program's loop need not run); an empty one shows none.
    void SetStatus(const wxString& status);
    const wxString& GetStatus() const { return m_status; }
    // Whether the user closed it.
    bool IsClosed() const { return m_closed; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnClose(wxCloseEvent& event);

    wxString m_status;
    bool m_closed = false;
};

}  // namespace jek
