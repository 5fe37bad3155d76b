// Splits the input as a language tag and asks the locale manager for the best of a fixed set
// of languages: the split keeps every character, and the answer is -1 or a language that
// shares the request's first subtag.

#include <unistd.h>
#include <wx/init.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/chf/LanguageTag.h"
#include "app/locale/LocaleManager.h"
#include "fuzz/FuzzCheck.h"
#include "tests/PlatformPackages.h"
#include "tests/app/LanguageFileWriter.h"

namespace {

constexpr fuzzcheck::Checker check("language tag");

// A lang folder with a few languages, made once.
std::string MakeLanguages() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("fuzz-language-tag-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    int n = 0;
    for (const char* tag : {"de-de", "de-at", "x-klingon", "pt-br", "zh-hans-cn", "de-", "en"}) {
        testlang::LanguageFile file;
        file.tag = tag;
        testlang::WriteFile((folder / ("zindarex-" + std::to_string(n++) + ".SkarnLang")).string(),
                            testlang::Bytes(file));
    }
    return folder.string();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static wxInitializer toolkit(*argc, *argv);
    // Language files are opened through the foundation's stream manager.
    testsupport::LoadPlatformPackages();
    const std::string folder = MakeLanguages();
    auto& manager = wxutil::CLocaleManager::GetInstance();
    manager->LoadLanguages(wxString::FromUTF8(folder), wxS("zindarex-"), wxS("Zindarex"));
    std::filesystem::remove_all(folder);
    check(manager->GetLanguageCount() == 7, "every language is listed");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    const wxutil::CLanguageTag tag(text.ToStdWstring());
    std::wstring joined;
    for (int i = 0; i < tag.GetCount(); ++i) joined += (i ? L"-" : L"") + tag.GetSubtag(i);
    check(joined == tag.GetText(), "the subtags joined give the text");

    const auto& manager = wxutil::CLocaleManager::GetInstance();
    const int best = manager->FindBestLanguage(text);
    check(best >= -1 && best < manager->GetLanguageCount(), "the answer is an index or -1");
    if (best >= 0) {
        const wxutil::CLanguageTag& found = manager->GetLanguage(best)->GetTag();
        check(tag.GetCount() > 0 && found.GetSubtag(0) == tag.GetSubtag(0),
              "the answer shares the first subtag");
    } else {
        for (int i = 0; i < manager->GetLanguageCount(); ++i) {
            const wxutil::CLanguageTag& other = manager->GetLanguage(i)->GetTag();
            check(tag.GetCount() == 0 || other.GetCount() == 0 ||
                      other.GetSubtag(0) != tag.GetSubtag(0),
                  "no language shares the first subtag");
        }
    }
    return 0;
}
