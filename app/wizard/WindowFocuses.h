// The control each shown top-level window gives the keyboard to, kept while the windows are
// disabled and given back afterwards. The toolkit forgets a window's focus when the window is
// disabled, and enabling gives it to nothing: keys (F1, the keys of the menus) went nowhere
// until the user clicked into the window.
#pragma once

#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace jek {

class CWindowFocuses {
public:
    // The focus of every shown top-level window but the one given. Kept as the toolkit underneath
    // keeps it, window by window: the toolkit's own focus lags behind a window that has just
    // closed, a dialog ended just before, and names that dialog's control.
    explicit CWindowFocuses(const wxWindow* except);
    ~CWindowFocuses();
    CWindowFocuses(const CWindowFocuses&) = delete;
    CWindowFocuses& operator=(const CWindowFocuses&) = delete;

    // Gives each window that is enabled again and has no focus the control it had, when that is
    // still in it and enabled.
    void Restore();

private:
    struct Focus {
        wxWeakRef<wxWindow> window;
        GtkWidget* control;  // referenced
    };
    std::vector<Focus> m_focuses;
};

}  // namespace jek
