// The picture shown while the program starts: a frame without caption or border, as large as the
// skin's "Splash.png", which it paints, with a line below saying what the start is doing when
// that takes long (a long project opening). The start-up owns it and deletes it; a close the user
// asks of it (Alt+F4, the window manager's close) hides it and asks the start-up to end.
#pragma once

#include <wx/frame.h>
#include <wx/string.h>

#include <chrono>

namespace jek {

class CSplashFrame : public wxFrame {
public:
    CSplashFrame();

    // Shows the line at once (the program's loop need not run); an empty one shows none.
    void SetStatus(const wxString& status);
    const wxString& GetStatus() const { return m_status; }
    // Whether the user closed it.
    bool IsClosed() const { return m_closed; }
    // Takes it from the screen and returns once the window manager has let it go, once a close
    // has reached it (IsClosed), or after the patience when the manager is slow: a close the
    // manager sent it before letting it go, which may have waited unread while the start worked,
    // has reached it by then. Without a manager it returns at once. The events that came
    // meanwhile are dispatched.
    void TakeDown(std::chrono::milliseconds patience);

private:
    void OnPaint(wxPaintEvent& event);
    void OnClose(wxCloseEvent& event);

    wxString m_status;
    bool m_closed = false;
};

}  // namespace jek
