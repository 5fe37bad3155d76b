// The choice of the language for the next start: every language the program found, with its
// flag, English and native names and comment, and a link to the page about further translations.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <vector>

class wxBitmap;
class wxHyperlinkEvent;
class wxImageList;
class wxListCtrl;
class wxStaticBitmap;

namespace jek {

// One language as the list shows it.
struct LanguageEntry {
    // "Language - Country", in English and in the language itself.
    wxString name;
    wxString nativeName;
    wxString comment;
    // The flag, or null for none; the caller keeps it.
    const wxBitmap* flag = nullptr;
};

// The program's languages as the dialog asks for them.
class ILanguageChoice {
public:
    // The languages found, in their order.
    virtual std::vector<LanguageEntry> GetLanguages() const = 0;
    // The index of the language the program runs in, or -1.
    virtual int GetActiveLanguage() const = 0;
    // Makes the language of the index the program's language for the next start.
    virtual void ChooseLanguage(int index) = 0;

protected:
    ~ILanguageChoice() = default;
};

class CSelectLanguageDialog : public wxDialog {
public:
    static constexpr int Width = 600;

    // Builds the dialog from the resource "SelectLanguageDialog", with the header picture (null
    // for none; the caller keeps it) over the languages, which must outlive the dialog.
    CSelectLanguageDialog(wxWindow* parent, ILanguageChoice& languages, const wxBitmap* header);
    ~CSelectLanguageDialog() override;

    // Fills the list and shows the dialog modally; a language other than the active one chosen
    // with OK becomes the program's language for the next start, which a message says. The link
    // to further translations opens the page through the opener; without one it is not offered.
    // True when the dialog ended with OK.
    bool Run(std::function<void()> openTranslationPage);
    // (Re)fills the list from the languages, the active language selected.
    void FillList();

private:
    void OnOk(wxCommandEvent& event);
    void OnAdditionalLanguages(wxHyperlinkEvent& event);

    ILanguageChoice& m_languages;
    wxListCtrl* m_list = nullptr;
    wxStaticBitmap* m_flagImage = nullptr;
    std::unique_ptr<wxImageList> m_flags;
    std::function<void()> m_openTranslationPage;
};

}  // namespace jek
