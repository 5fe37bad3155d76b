// The one place where translation keys are resolved: the languages of the "lang" folder, the
// active one's table behind the foundation's localiser, and the toolkit locale that gives the
// toolkit's own texts (button labels, standard dialogs) from the same table.
#pragma once

#include <wx/string.h>

#include <map>
#include <mutex>
#include <vector>

#include "app/chf/LanguageInfo.h"
#include "foundation/core/StringLocalizer.h"

namespace wxutil {

class CLocale;

class CLocaleManager : public tolv::CObject {
public:
    // Resolves keys from the active table. A key the table lacks gives its default, except an
    // "id:" key whose default is the rest of the key: that gives the toolkit's own translation
    // of the default.
    class CMyStringLocalizer : public tolv::CStringLocalizer {
    public:
        explicit CMyStringLocalizer(CLocaleManager* manager) : m_manager(manager) {}
        tolv::String localize(const tolv::String& key, const tolv::String& defaultText) override;

    private:
        // Not a reference: the manager owns the localiser. Resolving a key needs nothing of
        // the manager yet; the back-pointer is kept for what will.
        [[maybe_unused]] CLocaleManager* m_manager;
    };

    // The process-wide manager, created on first use and released at process exit.
    static tolv::P<CLocaleManager>& GetInstance();

    // Lists the files "<prefix>*.SkarnLang" of the folder (sorted by name) whose header reads
    // and whose application id is `applicationName` (any id when that is empty), makes the
    // toolkit locale US English and installs the manager's localiser as the global one, empty
    // until a language is set.
    void LoadLanguages(const wxString& folder, const wxString& filePrefix,
                       const wxString& applicationName);

    int GetLanguageCount() const { return static_cast<int>(m_languages.size()); }
    // The language at an index below GetLanguageCount().
    tolv::P<CLanguageInfo> GetLanguage(int index) const;
    // The active language's index; -1 while none is set.
    int GetSelectedIndex() const { return m_selectedIndex; }

    // The index of the language sharing the most leading subtags with the tag; on a tie the
    // later one wins when the request is less specific than it (de picks de-at after de-de,
    // de-ch keeps de-de). -1 when no language shares the first subtag.
    int FindBestLanguage(const wxString& tagText) const;

    // Makes the language at `index` (none for -1) the active one: its table becomes the
    // translations and the toolkit locale follows its language. False when its file cannot
    // be read; the table then stays empty, so every text is its English default.
    bool SetLanguage(int index);

    // The translation of a toolkit text ("id:" and the text in the table, else the toolkit's
    // catalogs). The pointers stay valid until the next SetLanguage.
    const wchar_t* LookupString(const char* text);
    const wchar_t* LookupToolkitString(const wchar_t* source, const wchar_t* domain);
    // The same as a toolkit string, for the toolkit locale's lookup.
    const wxString& LookupToolkitText(const wxString& source, const wxString& domain);

    // A buffer holding the text that stays valid until the next SetLanguage; equal texts
    // share one. With `copy` the manager keeps its own copy of the text as the key. Null for
    // the null string.
    const wchar_t* InternString(const tolv::String& text, bool copy);

protected:
    CLocaleManager();
    ~CLocaleManager() override;

private:
    struct StringLess {
        bool operator()(const tolv::String& a, const tolv::String& b) const {
            return a->compare(*b) < 0;
        }
    };

    const wxString& Intern(const tolv::String& text, bool copy);
    void ReplaceToolkitLocale(int language, const std::string& catalog,
                              const wxString& catalogLanguage);

    std::vector<tolv::P<CLanguageInfo>> m_languages;
    int m_selectedIndex = -1;
    std::map<tolv::String, wxString, StringLess> m_interned;
    std::mutex m_internLock;
    tolv::P<CLocale> m_locale;
    tolv::P<CMyStringLocalizer> m_localizer;
};

}  // namespace wxutil
