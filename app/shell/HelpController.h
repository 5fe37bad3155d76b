// The help controller of the program: the toolkit's HTML help, whose window opens over the
// program's main window, large enough for its whole list of contents, inside the screen's work
// area.
#pragma once

#include <wx/html/helpctrl.h>
#include <wx/weakref.h>

namespace jek {

class CHelpController : public wxHtmlHelpController {
public:
    // Shows the page; the help window, when it opens for it, opens centred over the window (on
    // the screen when there is none). An open help window stays where the user left it.
    bool DisplayOver(const wxString& page, wxWindow* over);

protected:
    // The toolkit's frame, sized and placed before it shows: by itself it opened in the screen's
    // corner at a fixed size, its list of contents cut.
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override;

private:
    wxWeakRef<wxWindow> m_over;
};

}  // namespace jek
