// A top-level window's smallest size, held for its content whatever frame the window manager
// puts around it. The toolkit keeps a smallest size as the size with the frame and tells the
// manager the client size that leaves with the frame it knows at the moment. A maximised window's
// frame is smaller (openbox drops its borders and its bottom handle), so the smallest size made
// for the normal frame asked for a larger client while the window was maximised, and the manager
// restored the window that much larger: a few pixels on each restore, until the frame's bottom
// left the screen. Here the smallest size is set anew for the frame of the moment whenever the
// manager changes the frame.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace jek {

class CClientMinimum {
public:
    // Takes the window's smallest size now as the one meant for its frame when it is neither
    // maximised nor full screen.
    explicit CClientMinimum(wxTopLevelWindow& window);
    ~CClientMinimum();
    CClientMinimum(const CClientMinimum&) = delete;
    CClientMinimum& operator=(const CClientMinimum&) = delete;

    // The content needs a client area at least that high (the toolkit's client area, below the
    // menu bar); answers whether that raised the smallest size. Never more than the work area.
    bool NeedClientHeight(int height);

    // Called when the manager has changed the window's frame (and the toolkit has taken it in).
    void FrameChanged();

private:
    // Sets the window's smallest size for the frame it has now.
    void Apply();

    wxTopLevelWindow& m_window;
    // The smallest size with the normal frame, and that frame with the menu bar (the window's
    // size less its client size) once known.
    wxSize m_normalMinimum;
    wxSize m_normalFrame = wxDefaultSize;
    int m_clientHeight = 0;
    unsigned long m_handler = 0;
};

}  // namespace jek
