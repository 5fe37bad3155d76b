// Setting a language of 5,000 keys (reading the file, filling the localiser, starting the
// toolkit locale with the table's catalog) beside the toolkit parsing a .mo catalog of the
// same texts, the way it loads its own translations.

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/init.h>
#include <wx/translation.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchRatios.h"
#include "app/chf/CountedString.h"
#include "app/locale/LocaleManager.h"
#include "app/locale/MessageCatalog.h"
#include "app/locale/TableTranslationsLoader.h"
#include "tests/PlatformPackages.h"
#include "tests/app/LanguageFileWriter.h"

namespace {

constexpr int KeyCount = 5000;

// The file's texts, and the same as UTF-8 for the toolkit's catalog.
testlang::Entries Texts() {
    testlang::Entries texts;
    for (int i = 0; i < KeyCount; ++i) {
        const std::u16string number = testlang::U16(std::to_string(i));
        texts.emplace_back(u"jek.CBenchDialog.Text" + number,
                           u"Ein übersetzter Text der Oberfläche Nummer " + number);
    }
    // A few toolkit texts, as a real file holds.
    texts.emplace_back(u"id:&Cancel", u"Ab&brechen");
    texts.emplace_back(u"id:&Open", u"Ö&ffnen");
    return texts;
}

class LanguageFolder {
public:
    LanguageFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("locale-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(m_path);
        testlang::LanguageFile file;
        file.entries = Texts();
        testlang::WriteFile((m_path / "zindarex-de.SkarnLang").string(), testlang::Bytes(file));
    }
    ~LanguageFolder() { std::filesystem::remove_all(m_path); }
    wxString Path() const { return wxString::FromUTF8(m_path.string()); }

private:
    std::filesystem::path m_path;
};

void BM_SetLanguage5000Keys(benchmark::State& state) {
    const LanguageFolder folder;
    auto& manager = wxutil::CLocaleManager::GetInstance();
    manager->LoadLanguages(folder.Path(), wxS("zindarex-"), wxS("Zindarex"));
    if (manager->GetLanguageCount() != 1) state.SkipWithError("the language file was not listed");
    for (auto _ : state) {
        if (!manager->SetLanguage(0)) state.SkipWithError("the language could not be set");
    }
    manager->SetLanguage(-1);
}
BENCHMARK(BM_SetLanguage5000Keys)->Unit(benchmark::kMillisecond);

void BM_ToolkitMoCatalog5000Texts(benchmark::State& state) {
    std::vector<std::pair<std::string, std::string>> messages;
    for (const auto& [key, text] : Texts()) {
        messages.emplace_back(wxutil::ToWxString(key).utf8_string(),
                              wxutil::ToWxString(text).utf8_string());
    }
    const std::string catalog = wxutil::BuildMessageCatalog(std::move(messages));
    for (auto _ : state) {
        // The toolkit parses the catalog (wxMsgCatalog::CreateFromData) as it loads its own.
        wxTranslations translations;
        translations.SetLoader(new wxutil::CTableTranslationsLoader(catalog, wxS("de_DE")));
        translations.SetLanguage(wxS("de_DE"));
        if (!translations.AddCatalog(wxutil::CTableTranslationsLoader::Domain())) {
            state.SkipWithError("the catalog was not loaded");
        }
    }
}
BENCHMARK(BM_ToolkitMoCatalog5000Texts)->Unit(benchmark::kMillisecond);
// The same 5,000 texts read from a file and made ready for lookup on each side.
BENCH_RATIO(BM_SetLanguage5000Keys, BM_ToolkitMoCatalog5000Texts);

}  // namespace

int main(int argc, char** argv) {
    wxInitializer toolkit(argc, argv);
    // A language file is read through the platform's streams, started as the program starts them.
    testsupport::LoadPlatformPackages();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RunBenchmarksAndRatios();
    benchmark::Shutdown();
    testsupport::UnloadPlatformPackages();
    return 0;
}
