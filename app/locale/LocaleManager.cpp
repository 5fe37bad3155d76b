#include "app/locale/LocaleManager.h"

#include <glib.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <clocale>
#include <exception>
#include <string>

#include "app/chf/CountedString.h"
#include "app/chf/LanguageFile.h"
#include "app/locale/Locale.h"
#include "app/locale/MessageCatalog.h"
#include "app/locale/TableTranslationsLoader.h"
#include "foundation/core/Exception.h"
#include "foundation/core/Singleton.h"
#include "wxutil/NumberSeparators.h"
#include "wxutil/WxString.h"

namespace wxutil {

namespace {

// The toolkit language number under which the chosen language's description is added.
constexpr int PrivateLanguage = 9999999;

constexpr char ToolkitKeyPrefix[] = "id:";

// de-de becomes de_DE, zh-hans-cn becomes zh_HANS_CN.
wxString ToolkitLanguageName(const wxString& tagText) {
    wxString name = tagText;
    name.Replace(wxS("-"), wxS("_"));
    const size_t underscore = name.find('_');
    if (underscore != wxString::npos)
        name = name.substr(0, underscore) + name.substr(underscore).Upper();
    return name;
}

// The key of a toolkit text, "id:" and the text.
tolv::String ToolkitKey(const wxString& text) {
    return jek::FromWxString(wxS("id:") + text);
}

// Called in a handler: the text of the exception being handled.
std::string CurrentErrorText() {
    try {
        throw;
    } catch (const tolv::CException& error) {
        return tolv::toStdString(error.getMessage());
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an error of unknown kind";
    }
}

// Called in a handler. The languages are read before the program's log opens: the start-up keeps
// warnings of this kind until it does, so the line reaches the log either way.
void LogUnreadLanguageFile(const wxString& path) {
    const std::string reason = CurrentErrorText();
    g_warning("The language file \"%s\" was not read and is not offered: %s",
              path.utf8_str().data(), reason.c_str());
}

}  // namespace

tolv::String CLocaleManager::CMyStringLocalizer::localize(const tolv::String& key,
                                                          const tolv::String& defaultText) {
    tolv::String text = CStringLocalizer::localize(key, tolv::String());
    if (!text->isNull()) return text;
    if (key->startsWith(ToolkitKeyPrefix, 0) && !defaultText->isNull() &&
        key->substring(3, -1)->compare(*defaultText) == 0) {
        return jek::FromWxString(wxGetTranslation(jek::ToWxString(defaultText)));
    }
    return defaultText;
}

tolv::P<CLocaleManager>& CLocaleManager::GetInstance() {
    return tolv::InitStaticSingleton<CLocaleManager, CLocaleManager>(
        [] { return tolv::P<CLocaleManager>(new CLocaleManager(), tolv::adopt); });
}

CLocaleManager::CLocaleManager() : m_localizer(tolv::newObject<CMyStringLocalizer>(this)) {}

CLocaleManager::~CLocaleManager() {
    // The localiser may still be the global one; it no longer reaches back to the manager.
    m_locale.reset();
}

tolv::P<CLanguageInfo> CLocaleManager::GetLanguage(int index) const {
    return m_languages.at(static_cast<size_t>(index));
}

void CLocaleManager::LoadLanguages(const wxString& folder, const wxString& filePrefix,
                                   const wxString& applicationName) {
    m_languages.clear();
    std::vector<wxString> names;
    {
        // A missing folder is no language, not a message.
        wxLogNull quiet;
        wxDir dir;
        if (wxDir::Exists(folder) && dir.Open(folder)) {
            wxString name;
            for (bool more = dir.GetFirst(&name, filePrefix + wxS("*.SkarnLang"), wxDIR_FILES);
                 more; more = dir.GetNext(&name)) {
                names.push_back(name);
            }
        }
    }
    // The listing's own order differs between file systems; sorted, the list is the same
    // everywhere.
    std::sort(names.begin(), names.end());
    for (const wxString& name : names) {
        const wxString path = wxFileName(folder, name).GetFullPath();
        tolv::P<CLanguageInfo> language;
        try {
            language = tolv::newObject<CLanguageInfo>(path);
        } catch (...) {
            LogUnreadLanguageFile(path);
            continue;
        }
        if (applicationName.empty() || language->GetApplicationId() == applicationName) {
            m_languages.push_back(language);
        }
    }
    ReplaceToolkitLocale(wxLANGUAGE_ENGLISH_US, std::string(), wxString());
    tolv::IStringLocalizer::global = tolv::P<tolv::IStringLocalizer>(m_localizer);
}

int CLocaleManager::FindBestLanguage(const wxString& tagText) const {
    const CLanguageTag request(tagText.ToStdWstring());
    int best = -1;
    int bestScore = 0;
    for (size_t i = 0; i < m_languages.size(); ++i) {
        const CLanguageTag& tag = m_languages[i]->GetTag();
        const int shorter = std::min(request.GetCount(), tag.GetCount());
        int score = 0;
        while (score < shorter && request.GetSubtag(score) == tag.GetSubtag(score)) ++score;
        if (score == 0) continue;
        if (score > bestScore || (score == bestScore && request.GetCount() < tag.GetCount())) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

bool CLocaleManager::SetLanguage(int index) {
    m_selectedIndex = index;
    m_localizer->clear();
    {
        std::lock_guard<std::mutex> lock(m_internLock);
        m_interned.clear();
    }
    int language = wxLANGUAGE_DEFAULT;
    std::string catalog;
    wxString catalogLanguage;
    if (index != -1) {
        const tolv::P<CLanguageInfo> info = GetLanguage(index);
        std::vector<std::pair<std::string, std::string>> toolkitTexts;
        try {
            CLanguageFile file;
            ReadLanguageFile(info->GetPath(), file);
            const CStringTable& table = file.table;
            for (std::uint32_t bucket = 0; bucket < table.GetBucketCount(); ++bucket) {
                for (const auto* entry = table.GetBucket(bucket); entry; entry = entry->next) {
                    const tolv::String key = ToString(entry->key);
                    const tolv::String text = ToString(entry->text);
                    m_localizer->setString(key, text);
                    if (key->startsWith(ToolkitKeyPrefix, 0)) {
                        toolkitTexts.emplace_back(ToWxString(entry->key).Mid(3).utf8_string(),
                                                  ToWxString(entry->text).utf8_string());
                    }
                }
            }
        } catch (...) {
            m_localizer->clear();
            return false;
        }
        if (!toolkitTexts.empty()) catalog = BuildMessageCatalog(std::move(toolkitTexts));
        catalogLanguage = ToolkitLanguageName(info->GetTagText());
        if (const wxLanguageInfo* known = wxLocale::FindLanguageInfo(catalogLanguage)) {
            language = known->Language;
        }
    }
    ReplaceToolkitLocale(language, catalog, catalogLanguage);
    return true;
}

void CLocaleManager::ReplaceToolkitLocale(int language, const std::string& catalog,
                                          const wxString& catalogLanguage) {
    m_locale.reset();
    m_locale = tolv::newObject<CLocale>();
    // A language the system lacks shows no message: the texts still come from the table.
    wxLogNull quiet;
    int initLanguage = language;
    if (language != wxLANGUAGE_ENGLISH_US) {
        // The language's own description under a number of its own, written left to right.
        // Without any description (neither the chosen nor the system language is known)
        // the locale stays US English.
        const wxLanguageInfo* known = wxLocale::GetLanguageInfo(language);
        if (known) {
            wxLanguageInfo copy = *known;
            copy.Language = PrivateLanguage;
            copy.LayoutDirection = wxLayout_LeftToRight;
            if (const wxLanguageInfo* added = wxLocale::GetLanguageInfo(PrivateLanguage)) {
                // The table finds the first entry of a number: reuse it.
                *const_cast<wxLanguageInfo*>(added) = copy;
            } else {
                wxLocale::AddLanguage(copy);
            }
            initLanguage = PrivateLanguage;
        } else {
            initLanguage = wxLANGUAGE_ENGLISH_US;
        }
    }
    m_locale->Init(initLanguage, wxLOCALE_LOAD_DEFAULT);
    // Numbers in files are written and read with a decimal point whatever the language; the
    // language's own separators stay for the numbers the program shows.
    jek::SetDisplayNumberSeparators(jek::CurrentNumberSeparators());
    std::setlocale(LC_NUMERIC, "C");
    if (catalog.empty()) return;
    wxTranslations* translations = wxTranslations::Get();
    if (!translations) return;
    const wxString name = catalogLanguage.empty() ? m_locale->GetCanonicalName() : catalogLanguage;
    translations->SetLoader(new CTableTranslationsLoader(catalog, name));
    translations->SetLanguage(name);
    translations->AddCatalog(CTableTranslationsLoader::Domain());
}

const wxString& CLocaleManager::Intern(const tolv::String& text, bool copy) {
    std::lock_guard<std::mutex> lock(m_internLock);
    auto found = m_interned.find(text);
    if (found == m_interned.end()) {
        const tolv::String key = copy ? tolv::toWCharString(text) : text;
        found = m_interned.emplace(key, jek::ToWxString(text)).first;
    }
    return found->second;
}

const wchar_t* CLocaleManager::InternString(const tolv::String& text, bool copy) {
    if (text->isNull()) return nullptr;
    return Intern(text, copy).wc_str();
}

const wxString& CLocaleManager::LookupToolkitText(const wxString& source, const wxString& domain) {
    const tolv::String text =
        m_localizer->CStringLocalizer::localize(ToolkitKey(source), tolv::String());
    if (!text->isNull()) return Intern(text, false);
    return wxGetTranslation(source, domain);
}

const wchar_t* CLocaleManager::LookupToolkitString(const wchar_t* source, const wchar_t* domain) {
    return LookupToolkitText(wxString(source), domain ? wxString(domain) : wxString()).wc_str();
}

const wchar_t* CLocaleManager::LookupString(const char* text) {
    const wxString source = wxString::From8BitData(text);
    const tolv::String translated =
        m_localizer->CStringLocalizer::localize(ToolkitKey(source), tolv::String());
    if (!translated->isNull()) return Intern(translated, false).wc_str();
    const wxString& copy = Intern(tolv::makeLatin1StringCopy(text), true);
    return wxGetTranslation(copy).wc_str();
}

}  // namespace wxutil
