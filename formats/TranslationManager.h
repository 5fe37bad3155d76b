// The fixed vocabulary in which names from data files are written (paper-format names, theme
// names, the "_(" markers of design texts), so that they show in the user's language. A name may
// hold tokens: a "%" followed by a word of letters, digits and underscores.
#pragma once

#include <wx/string.h>

#include "foundation/core/Object.h"

namespace jek {

class CTranslationManager : public tolv::CObject {
public:
    // The process-wide instance; the caller takes no reference.
    static CTranslationManager* GetInstance();

    // True with the translation when the word is in the table, letter case aside; false with an
    // empty output otherwise.
    bool TranslateWord(const wxString& word, wxString& translation) const;
    // The name with every token replaced by its word's translation, or by "XX", the word and
    // "XX" when the table lacks the word. A "%" without a word stays. Always true.
    bool TranslateName(const wxString& name, wxString& translation) const;

    CTranslationManager() = default;

protected:
    ~CTranslationManager() override = default;
};

}  // namespace jek
