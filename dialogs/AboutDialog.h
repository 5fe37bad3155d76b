// The about box: the program's name and version, the legal notice, the credits of the toolkit
// and the audio decoder with their addresses, and the maker's home page when there is one.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class wxBitmap;

namespace jek {

// What the about box tells of the program it belongs to.
struct AboutContents {
    wxString program;
    wxString version;
    // The maker's home page; empty hides its link.
    wxString homePage;
    // The picture of the header band, or null for none; the caller keeps it.
    const wxBitmap* header = nullptr;
};

class CAboutDialog : public wxDialog {
public:
    static constexpr int Width = 412;
    // The program line's margin on each side, as the resource places it.
    static constexpr int LabelMargin = 12;

    // Builds the dialog from the resource "AboutDialog" and fills it with the contents; the
    // caller shows it.
    CAboutDialog(wxWindow* parent, const AboutContents& contents);

private:
    void OnOk(wxCommandEvent& event);
    // Gives the client area at least the height the rows need.
    void FitHeight();
};

}  // namespace jek
