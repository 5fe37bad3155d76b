// The choice of the language for the next start: every language file the locale manager found,
// with its flag, English and native names and comment, and a link to the page about further
// translations.
#pragma once

#include <wx/dialog.h>

#include <memory>

#include "app/shell/SkarnInetManager.h"

class wxHyperlinkEvent;
class wxImageList;
class wxListCtrl;
class wxStaticBitmap;

namespace jek {

class CSelectLanguageDialog : public wxDialog {
public:
    static constexpr int Width = 600;

    // Builds the dialog from the resource "SelectLanguageDialog".
    explicit CSelectLanguageDialog(wxWindow* parent);
    ~CSelectLanguageDialog() override;

    // Fills the list and shows the dialog modally; a language other than the active one chosen
    // with OK becomes the application's language for the next start, which a message says.
    // True when the dialog ended with OK.
    bool Run(tolv::P<CSkarnInetManager> inetManager);
    // (Re)fills the list from the locale manager, the active language selected.
    void FillList();

private:
    void OnOk(wxCommandEvent& event);
    void OnAdditionalLanguages(wxHyperlinkEvent& event);

    wxListCtrl* m_list = nullptr;
    wxStaticBitmap* m_flagImage = nullptr;
    std::unique_ptr<wxImageList> m_flags;
    tolv::P<CSkarnInetManager> m_inetManager;
};

}  // namespace jek
