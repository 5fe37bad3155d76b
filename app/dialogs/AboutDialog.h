// The about box: the program's name and version, the legal notice, the credits of the toolkit
// and the audio decoder with their addresses, and the maker's home page when there is one.
#pragma once

#include <wx/dialog.h>

namespace jek {

class CAboutDialog : public wxDialog {
public:
    static constexpr int Width = 412;
    // The program line's margin on each side, as the resource places it.
    static constexpr int LabelMargin = 12;

    // Builds and fills the dialog from the resource "AboutDialog"; the caller shows it.
    explicit CAboutDialog(wxWindow* parent);

private:
    void OnOk(wxCommandEvent& event);
    // Gives the client area at least the height the rows need.
    void FitHeight();
};

}  // namespace jek
