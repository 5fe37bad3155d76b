/*
 * Lets the user pick the program's language from a list with flags and passes the choice on to the
 * application. The constructor loads the dialog from its resource and wires the events; Run() then
 * fills the list, shows the dialog modally and acts on the selected row after it closes. OnOk()
 * merely checks that a row is selected and ends the modal loop, so the change itself is made in
 * Run(). Rows carry the locale manager's index as item data, which links the list back to the
 * languages.
 */
#include "app/dialogs/SelectLanguageDialog.h"

#include <wx/hyperlink.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/statbmp.h>
#include <wx/xrc/xmlres.h>

#include "app/locale/LocaleManager.h"
#include "app/shell/ZindarexApp.h"
#include "app/skin/SkinManager.h"
#include "controls/ResourceControls.h"
#include "wxutil/Prompts.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

constexpr int FlagSize = 16;

wxString Joined(const wxString& first, const wxString& second) {
    return first + wxS(" - ") + second;
}

// The flag of the tag ("de-de.bmp"); for a tag of three subtags without one, the flag of its
// first two ("zh-hans.bmp" for zh-hans-cn).
const wxBitmap* FlagOf(const wxutil::CLanguageInfo& language) {
    CSkinManager& skin = *CSkinManager::GetInstance();
    // The lookup goes by the tag text as the file gives it, so a flag made for the full tag wins
    // over the shorter one.
    if (const wxBitmap* flag = skin.GetBmpBitmap(language.GetTagText())) return flag;
    const wxutil::CLanguageTag& tag = language.GetTag();
    // Tags of other lengths have no fallback: "de-de" without a flag of its own gets none. A
    // private-use prefix counts together with its next subtag, so x-klingon is one subtag and ends
    // here too.
    if (tag.GetCount() != 3) return nullptr;
    return skin.GetBmpBitmap(wxString(tag.GetSubtag(0) + L"-" + tag.GetSubtag(1)));
}

// Both messages of this dialog use this caption.
wxString Information() {
    return TranslateToWx("jek.CStandAloneWizard.Information", "Information");
}

}  // namespace

CSelectLanguageDialog::CSelectLanguageDialog(wxWindow* parent) {
    if (!wxXmlResource::Get()->LoadDialog(this, parent, wxS("SelectLanguageDialog")))
        throw wxutil::CWXError(wxS("The resource \"SelectLanguageDialog\" is missing."));
    m_list = FindControl<wxListCtrl>(this, "LangsListctrl");
    m_flagImage = FindControl<wxStaticBitmap>(this, "FlagImage");
    auto* header = FindControl<wxStaticBitmap>(this, "HeaderBitmap");
    if (const wxBitmap* title = CSkinManager::GetInstance()->GetBitmap(wxS("PopupTitle.png")))
        header->SetBitmap(*title);
    // Sets the width and keeps the height that the resource gave.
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
    // SetImageList() leaves ownership with the caller, so m_flags has to outlive the list's use of
    // it; the destructor detaches it for that reason.
    m_flags = std::make_unique<wxImageList>(FlagSize, FlagSize, true, 1);
    m_list->SetImageList(m_flags.get(), wxIMAGE_LIST_SMALL);

    Bind(wxEVT_BUTTON, &CSelectLanguageDialog::OnOk, this, XRCID("OkButton"));
    // The list takes Return for itself, so the default button never saw it: Return in the list
    // (or a double click on a language) confirms as OK does.
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        // OnOk() does not look at the event, so a bare one will do. Going through OnOk() keeps the
        // check for a selected row in one place.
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
    // The images go together with the rows, because the numbering of flagCounter starts again at 0
    // and must match the positions in the image list.
    m_flags->RemoveAll();
    int flagCounter = 0;
    bool flagShown = false;
    const tolv::P<wxutil::CLocaleManager>& locales = wxutil::CLocaleManager::GetInstance();
    const int selected = locales->GetSelectedIndex();
    for (int index = 0; index < locales->GetLanguageCount(); ++index) {
        const tolv::P<wxutil::CLanguageInfo> language = locales->GetLanguage(index);
        const long item = m_list->InsertItem(
            index, Joined(language->GetLanguageName(), language->GetCountryName()));
        // Run() reads this index back to find the language of the selected row.
        m_list->SetItemData(item, index);
        m_list->SetItem(
            item, 1, Joined(language->GetNativeLanguageName(), language->GetNativeCountryName()));
        m_list->SetItem(item, 2, language->GetComment());

        const wxBitmap* flag = FlagOf(*language);
        if (flag && flag->IsOk()) {
            wxBitmap image = *flag;
            // The image list holds pictures of one size, so other sizes are scaled. The result
            // goes into the local copy; the skin's bitmap keeps its size for the large flag below.
            if (image.GetSize() != wxSize(FlagSize, FlagSize)) {
                image = wxBitmap(image.ConvertToImage().Rescale(FlagSize, FlagSize));
            }
            m_flags->Add(image);
            // Counts images, not rows, since rows without a flag add none. If the second of three
            // languages lacks a flag, the rows get the images 0, -1 and 1.
            m_list->SetItemImage(item, flagCounter++);
        } else {
            m_list->SetItemImage(item, -1);
        }
        // Marks the language in use, so that OK without another choice changes nothing. If no
        // index matches, no row is selected and OnOk() asks for a choice.
        if (index == selected) {
            m_list->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            if (flag && flag->IsOk()) {
                m_flagImage->SetBitmap(*flag);
                flagShown = true;
            }
        } else {
            m_list->SetItemState(item, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        }
    }
    // Hides the picture when the selected language has no usable flag or no row was selected; the
    // layout is then redone for the remaining controls.
    m_flagImage->Show(flagShown);
    Layout();
}

// Returns whether the dialog was confirmed, not whether the language changed: confirming the
// current language gives true as well. The manager is stored first because the link handler needs
// it while the dialog is open.
bool CSelectLanguageDialog::Run(tolv::P<CSkarnInetManager> inetManager) {
    m_inetManager = std::move(inetManager);
    FillList();
    // As in the main window's menus, a link the installation has no address for is not offered:
    // a click on it would do nothing.
    const tolv::P<tolv::IURI> address =
        m_inetManager ? m_inetManager->GetLink(wxS("translation")) : tolv::P<tolv::IURI>();
    FindControl<wxHyperlinkCtrl>(this, "AdditionalLanguagesHyperlink")
        ->Enable(address && !address->isEmpty());
    CentreOnParent(wxBOTH);
    // With the focus here the arrow keys move through the languages at once, and Return reaches
    // the activation handler.
    m_list->SetFocus();
    const bool ok = ShowModal() == wxID_OK;
    // The dialog is closed but its controls still exist, so the selection can be read now. The
    // search starts before the first row and gives -1 when nothing is selected.
    const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (!ok || item < 0) return ok;
    const auto index = static_cast<int>(m_list->GetItemData(item));
    const tolv::P<wxutil::CLocaleManager>& locales = wxutil::CLocaleManager::GetInstance();
    // Choosing the language already selected ends here, without storing it again or announcing a
    // restart.
    if (index == locales->GetSelectedIndex()) return ok;
    // The tag text identifies the language to the application; the index is valid just for the
    // manager's present list.
    CZindarexApp::GetInstance()->SetLanguage(locales->GetLanguage(index)->GetTagText());
    GetPrompts()->ShowMessage(this,
                              TranslateToWx("CSelectLanguageDialog.NewLanguageAfterRestart",
                                            "The new language will become active the next "
                                            "time the program is started."),
                              Information(), wxOK | wxCENTRE);
    return ok;
}

// Keeps the dialog open until a row is selected, so Run() finds an item after a confirmed close.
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
    if (!m_inetManager) return;
    // The address is fetched again on the click and may be null, in which case nothing is opened.
    if (const tolv::P<tolv::IURI> link = m_inetManager->GetLink(wxS("translation")))
        m_inetManager->OpenLink(*link);
}

}  // namespace jek
