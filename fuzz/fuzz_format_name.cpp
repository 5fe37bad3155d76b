// Feeds arbitrary text to the format-name translation, with the English texts and with
// translations that themselves hold tokens: it always ends, and a name without a "%" comes back
// unchanged.

#include <wx/init.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/TranslationManager.h"
#include "foundation/core/StringLocalizer.h"
#include "fuzz/FuzzCheck.h"

namespace {

constexpr std::size_t maximumInput = 4096;

constexpr fuzzcheck::Checker check("format name");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first call and kept until the process ends, so the toolkit is set up once,
    // before the first conversion.
    static wxInitializer toolkit;
    if (size > maximumInput) return 0;
    // Bytes that are not valid UTF-8 convert to an empty string, so such inputs test the empty
    // name.
    const wxString name = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    const bool tokens = name.find('%') != wxString::npos;

    static const tolv::P<tolv::CStringLocalizer> table = [] {
        auto localizer = tolv::newObject<tolv::CStringLocalizer>();
        // Both texts hold "%" themselves, so what a translation puts in can look like another
        // token.
        localizer->setString("jek.CTranslationManager.Label", "a%label");
        localizer->setString("jek.CTranslationManager.Sheet", "%%sheet%");
        return localizer;
    }();
    jek::CTranslationManager* manager = jek::CTranslationManager::GetInstance();
    for (const bool translated : {false, true}) {
        // The first pass runs without a localizer, the second with the table, which its static
        // pointer keeps alive.
        tolv::IStringLocalizer::global =
            translated ? tolv::P<tolv::IStringLocalizer>(table) : tolv::P<tolv::IStringLocalizer>();
        wxString shown;
        check(manager->TranslateName(name, shown), "always true");
        if (!tokens) check(shown == name, "a name without tokens stays");
        wxString word;
        if (!manager->TranslateWord(name, word)) check(word.empty(), "no word, no text");
    }
    // The global outlives this call; clearing it keeps the table from staying installed between
    // inputs.
    tolv::IStringLocalizer::global = nullptr;
    return 0;
}
