// The font dialog of the text and table editors: the toolkit's rich-text formatting dialog with
// its font page only, with every box of the page wide and high enough for what it shows.
#pragma once

#include <wx/intl.h>
#include <wx/richtext/richtextformatdlg.h>

namespace jek {

class CFontSettingsDialog : public wxRichTextFormattingDialog {
public:
    explicit CFontSettingsDialog(wxWindow* parent,
                                 const wxString& title = wxGetTranslation(wxS("Formatting")));

private:
    void OnShow(wxShowEvent& event);
    // The page and the dialog grow to the least sizes of the page's boxes.
    void FitPage();

    wxWindow* m_page = nullptr;
};

}  // namespace jek
