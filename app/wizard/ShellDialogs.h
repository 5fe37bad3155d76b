// What the shell's own dialogs show and do in the running program: the about box's contents, the
// languages of the language dialog and the problem report's facts, taken from the application
// object, its internet services, the locale manager and the skin.
#pragma once

#include <functional>
#include <vector>

#include "app/shell/SkarnInetManager.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/ProblemReport.h"
#include "dialogs/SelectLanguageDialog.h"

namespace jek {

class CZindarexApp;

// The skin's picture of the dialogs' header band, or null.
const wxBitmap* DialogHeaderPicture();

// The program's name and version, the maker's home page as the application's internet services
// give it (none without them or without an address) and the header picture.
AboutContents ApplicationAboutContents();

// The languages the locale manager found, with the skin's flags; the one chosen becomes the
// application's language for the next start.
class CApplicationLanguages final : public ILanguageChoice {
public:
    std::vector<LanguageEntry> GetLanguages() const override;
    int GetActiveLanguage() const override;
    void ChooseLanguage(int index) override;
};

// Opens the translation page through the internet services; empty without them or without an
// address for the page.
std::function<void()> TranslationPageOpener(const tolv::P<CSkarnInetManager>& inet);

// The configuration value (root group) that names where the problem report's form posts.
inline constexpr const char* ProblemReportAddressKey = "problem-report-address";

// The report as the program runs it: "problemreport.html" of the misc folder, the program's
// name, product number and version, the system's default language, the application's language,
// the machine's edition setting and the configured form address.
tolv::P<CProblemReport> NewApplicationProblemReport(CZindarexApp& app);

}  // namespace jek
