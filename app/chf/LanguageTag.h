// A language tag such as de-de or en-us, split into its subtags.
#pragma once

#include <string>
#include <vector>

namespace wxutil {

class CLanguageTag {
public:
    CLanguageTag() = default;
    // Cuts the text at every "-"; a first subtag "x" stays joined with the one after it
    // (x-klingon is one subtag), and a trailing "-" gives an empty last subtag. The text is
    // kept as given; an empty text has no subtags.
    explicit CLanguageTag(const std::wstring& text);

    // The tag of the user's language as the toolkit reads it from the environment (LANGUAGE,
    // LC_ALL, LC_MESSAGES, LANG), lower case with "-" (de_DE gives de-de); "en-us" when the
    // language is unknown or the plain C locale.
    static CLanguageTag SystemDefault();

    const std::wstring& GetText() const { return m_text; }
    int GetCount() const { return static_cast<int>(m_subtags.size()); }
    const std::wstring& GetSubtag(int index) const {
        return m_subtags.at(static_cast<size_t>(index));
    }

private:
    std::wstring m_text;
    std::vector<std::wstring> m_subtags;
};

}  // namespace wxutil
