/*
 * Shows the available languages with their flags and passes the user's choice on to the
 * ILanguageChoice object. Run controls the course: it fills the list, shows the dialog modally and
 * afterwards reads the selected row, whose item data is the language's index in GetLanguages. Only
 * an index other than the active one is handed to ChooseLanguage. The dialog owns the image list
 * while the list control merely points at it, which is why the destructor detaches it.
 */
#include "dialogs/SelectLanguageDialog.h"

#include <wx/hyperlink.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/xrc/xmlres.h>

#include "controls/ResourceControls.h"
#include "wxutil/Prompts.h"
#include "wxutil/TextFit.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The edge of a list flag in pixels. An image list holds pictures of one size, so FillList scales
// the flags that differ.
constexpr int FlagSize = 16;

wxString Information() {
    return TranslateToWx("jek.CStandAloneWizard.Information", "Information");
}

}  // namespace

CSelectLanguageDialog::CSelectLanguageDialog(wxWindow* parent, ILanguageChoice& languages,
                                             const wxBitmap* header)
    : m_languages(languages) {
    if (!wxXmlResource::Get()->LoadDialog(this, parent, wxS("SelectLanguageDialog")))
        throw wxutil::CWXError(wxS("The resource \"SelectLanguageDialog\" is missing."));
    m_list = FindControl<wxListCtrl>(this, "LangsListctrl");
    m_flagImage = FindControl<wxStaticBitmap>(this, "FlagImage");
    // Without a header bitmap the picture from the resource stays.
    if (header) FindControl<wxStaticBitmap>(this, "HeaderBitmap")->SetBitmap(*header);
    SetSize(wxSize(Width, GetSize().y));

    m_list->InsertColumn(0, TranslateToWx("jek.CSelectLanguageDialog.Language", "Language"),
                         wxLIST_FORMAT_LEFT, 250);
    m_list->InsertColumn(1, TranslateToWx("jek.CSelectLanguageDialog.NativeName", "Native Name"),
                         wxLIST_FORMAT_LEFT, 150);
    m_list->InsertColumn(2, TranslateToWx("jek.CSelectLanguageDialog.Comment", "Comment"),
                         wxLIST_FORMAT_LEFT, 150);
    FindControl<wxHyperlinkCtrl>(this, "AdditionalLanguagesHyperlink")
        ->SetLabel(TranslateToWx("jek.CSelectLanguageDialog.AdditionalLanguage",
                                 "Is your language not available? Click here!"));
    m_flags = std::make_unique<wxImageList>(FlagSize, FlagSize, true, 1);
    // SetImageList, unlike AssignImageList, leaves the ownership with m_flags.
    m_list->SetImageList(m_flags.get(), wxIMAGE_LIST_SMALL);

    Bind(wxEVT_BUTTON, &CSelectLanguageDialog::OnOk, this, XRCID("OkButton"));
    // The list takes Return for itself, so the default button never saw it: Return in the list
    // (or a double click on a language) confirms as OK does.
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        // OnOk ignores its event, so this one merely satisfies the signature; the call runs the
        // same selection check as the button.
        wxCommandEvent ok(wxEVT_BUTTON, XRCID("OkButton"));
        OnOk(ok);
    });
    Bind(wxEVT_HYPERLINK, &CSelectLanguageDialog::OnAdditionalLanguages, this,
         XRCID("AdditionalLanguagesHyperlink"));
}

CSelectLanguageDialog::~CSelectLanguageDialog() {
    // The list goes after the image list: it must not be left pointing at it.
    if (m_list) m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

void CSelectLanguageDialog::FillList() {
    m_list->DeleteAllItems();
    // Emptied along with the rows, because the image numbers given out below start at 0 again.
    m_flags->RemoveAll();
    // Counts the images added, not the rows: if the second of three languages has no flag, the
    // rows get images 0, -1 and 1.
    int flagCounter = 0;
    bool flagShown = false;
    const std::vector<LanguageEntry> languages = m_languages.GetLanguages();
    const int selected = m_languages.GetActiveLanguage();
    for (int index = 0; index < static_cast<int>(languages.size()); ++index) {
        const LanguageEntry& language = languages[static_cast<std::size_t>(index)];
        const long item = m_list->InsertItem(index, language.name);
        m_list->SetItemData(item, index);
        m_list->SetItem(item, 1, language.nativeName);
        m_list->SetItem(item, 2, language.comment);

        const wxBitmap* flag = language.flag;
        if (flag && flag->IsOk()) {
            wxBitmap image = *flag;
            if (image.GetSize() != wxSize(FlagSize, FlagSize)) {
                // Both sides are forced to 16, so a 32 x 24 flag loses its proportions. Only the
                // local copy changes; the language's own bitmap keeps its size.
                image = wxBitmap(image.ConvertToImage().Rescale(FlagSize, FlagSize));
            }
            m_flags->Add(image);
            m_list->SetItemImage(item, flagCounter++);
        } else {
            m_list->SetItemImage(item, -1);
        }
        // When the active index matches no entry, no row is selected and the flag picture is
        // hidden.
        if (index == selected) {
            m_list->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            if (flag && flag->IsOk()) {
                // The picture beside the list gets the flag in its original size, not the scaled
                // copy.
                m_flagImage->SetBitmap(*flag);
                flagShown = true;
            }
        } else {
            m_list->SetItemState(item, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        }
    }
    // Hiding the picture frees its place in the sizer, which the Layout after it hands to the
    // other controls.
    m_flagImage->Show(flagShown);
    Layout();
    FitColumnsToTexts(*m_list);
    // A list widened for its texts widens the dialog.
    const int fitting = GetSizer()->ComputeFittingWindowSize(this).x;
    // The dialog only ever grows here: at a width of 600, a fitting width of 640 widens it and 550
    // leaves it alone. The height is kept.
    if (fitting > GetSize().x) SetSize(wxSize(fitting, GetSize().y));
    Layout();
}

bool CSelectLanguageDialog::Run(std::function<void()> openTranslationPage) {
    // Kept in a member because the link is clicked while ShowModal is still running; the function
    // may be empty.
    m_openTranslationPage = std::move(openTranslationPage);
    FillList();
    // As in the main window's menus, a link the installation has no address for is not offered:
    // a click on it would do nothing.
    FindControl<wxHyperlinkCtrl>(this, "AdditionalLanguagesHyperlink")
        ->Enable(bool(m_openTranslationPage));
    CentreOnParent(wxBOTH);
    m_list->SetFocus();
    const bool ok = ShowModal() == wxID_OK;
    // ShowModal only hides the dialog when it ends, so the list and its selection can still be
    // read.
    const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (!ok || item < 0) return ok;
    const auto index = static_cast<int>(m_list->GetItemData(item));
    // Confirming the language already active still returns true, but nothing is stored and no
    // restart message appears.
    if (index == m_languages.GetActiveLanguage()) return ok;
    m_languages.ChooseLanguage(index);
    GetPrompts()->ShowMessage(this,
                              TranslateToWx("CSelectLanguageDialog.NewLanguageAfterRestart",
                                            "The new language will become active the next "
                                            "time the program is started."),
                              Information(), wxOK | wxCENTRE);
    return ok;
}

// The list can be without a selection, for instance when FillList found no active language; the
// dialog then stays open and the focus returns to the list.
void CSelectLanguageDialog::OnOk(wxCommandEvent&) {
    if (m_list->GetSelectedItemCount() > 0) {
        EndModal(wxID_OK);
        return;
    }
    GetPrompts()->ShowMessage(this,
                              TranslateToWx("jek.CSelectLanguageDialog.PleaseChooseALanguage",
                                            "Please choose one language from the list"),
                              Information(), wxOK | wxCENTRE);
    m_list->SetFocus();
}

void CSelectLanguageDialog::OnAdditionalLanguages(wxHyperlinkEvent&) {
    // Handled here, so the control does not open its own address.
    if (m_openTranslationPage) m_openTranslationPage();
}

}  // namespace jek
