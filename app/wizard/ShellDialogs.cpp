/*
 * Gathers what the application's dialogs show or send from the application object, the skin, the
 * locale manager and the internet links. The about contents and the problem report are filled once
 * per call, while the language list passes choices back to the application. Languages are
 * identified by their index in the locale manager throughout, so the list, the active entry and
 * the choice must keep the same numbering.
 */
#include "app/wizard/ShellDialogs.h"

#include <wx/config.h>
#include <wx/filename.h>

#include "app/chf/LanguageTag.h"
#include "app/locale/LocaleManager.h"
#include "app/shell/AppIdentity.h"
#include "app/shell/ZindarexApp.h"
#include "app/skin/SkinManager.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

wxString Joined(const wxString& first, const wxString& second) {
    return first + wxS(" - ") + second;
}

// The flag of the tag ("de-de.bmp"); for a tag of three subtags without one, the flag of its
// first two ("zh-hans.bmp" for zh-hans-cn).
const wxBitmap* FlagOf(const wxutil::CLanguageInfo& language) {
    CSkinManager& skin = *CSkinManager::GetInstance();
    if (const wxBitmap* flag = skin.GetBmpBitmap(language.GetTagText())) return flag;
    const wxutil::CLanguageTag& tag = language.GetTag();
    // Only a tag of exactly three subtags is shortened; for any other the entry gets a null flag.
    if (tag.GetCount() != 3) return nullptr;
    return skin.GetBmpBitmap(wxString(tag.GetSubtag(0) + L"-" + tag.GetSubtag(1)));
}

}  // namespace

const wxBitmap* DialogHeaderPicture() {
    return CSkinManager::GetInstance()->GetBitmap(wxS("PopupTitle.png"));
}

AboutContents ApplicationAboutContents() {
    AboutContents contents;
    contents.program = ApplicationName;
    contents.version = ApplicationVersion;
    // With no manager, no link or an empty one, homePage keeps its initial value.
    if (const tolv::P<CSkarnInetManager> inet = CZindarexApp::GetInstance()->GetInetManager()) {
        const tolv::P<tolv::IURI> link = inet->GetLink(wxS("homepage"));
        if (link && !link->isEmpty()) contents.homePage = ToWxString(link->toASCIIString());
    }
    contents.header = DialogHeaderPicture();
    return contents;
}

std::vector<LanguageEntry> CApplicationLanguages::GetLanguages() const {
    const tolv::P<wxutil::CLocaleManager>& locales = wxutil::CLocaleManager::GetInstance();
    std::vector<LanguageEntry> languages;
    // Each language gets an entry, with or without a flag: leaving one out or sorting would shift
    // the positions that GetActiveLanguage and ChooseLanguage rely on.
    for (int index = 0; index < locales->GetLanguageCount(); ++index) {
        const tolv::P<wxutil::CLanguageInfo> language = locales->GetLanguage(index);
        languages.push_back(
            {Joined(language->GetLanguageName(), language->GetCountryName()),
             Joined(language->GetNativeLanguageName(), language->GetNativeCountryName()),
             language->GetComment(), FlagOf(*language)});
    }
    return languages;
}

int CApplicationLanguages::GetActiveLanguage() const {
    return wxutil::CLocaleManager::GetInstance()->GetSelectedIndex();
}

// Takes a position in GetLanguages' list, which must be in range, and hands the application the
// language's tag instead of the index.
void CApplicationLanguages::ChooseLanguage(int index) {
    const tolv::P<wxutil::CLocaleManager>& locales = wxutil::CLocaleManager::GetInstance();
    CZindarexApp::GetInstance()->SetLanguage(locales->GetLanguage(index)->GetTagText());
}

// Returns an empty function when there is no manager or no translation link, so a caller can test
// the result before offering the page.
std::function<void()> TranslationPageOpener(const tolv::P<CSkarnInetManager>& inet) {
    if (!inet) return {};
    const tolv::P<tolv::IURI> address = inet->GetLink(wxS("translation"));
    if (!address || address->isEmpty()) return {};
    // The lambda holds its own copy of the manager's pointer and asks for the link again on each
    // call, so it opens the address valid then, or nothing if there is none by that time.
    return [inet] {
        if (const tolv::P<tolv::IURI> link = inet->GetLink(wxS("translation")))
            inet->OpenLink(*link);
    };
}

// Collects the facts as UTF-8 text and hands them over together with the path of the report page
// in the application's misc folder.
tolv::P<CProblemReport> NewApplicationProblemReport(CZindarexApp& app) {
    const wxFileName page(app.GetMiscFolder().GetPath(), wxS("problemreport.html"));
    ProblemReportFacts facts;
    facts.program = ApplicationName.utf8_string();
    facts.product = CSkarnInetManager::ProductNumber;
    facts.edition = ReadInetSettings().edition.utf8_string();
    facts.version = ApplicationVersion.utf8_string();
    facts.language = app.GetLanguage().utf8_string();
    facts.systemLanguage = wxString(wxutil::CLanguageTag::SystemDefault().GetText()).utf8_string();
    // The leading slash makes the key absolute, so the config object's current path does not
    // matter. A missing entry reads as empty text.
    if (wxConfigBase* config = app.GetConfig()) {
        facts.formAction =
            config->Read(wxS("/") + wxString::FromUTF8(ProblemReportAddressKey), wxString())
                .utf8_string();
    }
    // The facts are moved out here and must not be read afterwards.
    return CProblemReport::NewInstance(page.GetFullPath(), std::move(facts));
}

}  // namespace jek
