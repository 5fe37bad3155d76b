// A lang folder of the test's own and the process-wide locale manager brought back to its
// loaded state, with English defaults, around each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/locale/LocaleManager.h"
#include "tests/PlatformPackages.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/LanguageFileWriter.h"

namespace testlang {

class LocaleFixture : public testing::Test {
protected:
    // Language files are opened through the foundation's stream manager.
    LocaleFixture() : m_manager(wxutil::CLocaleManager::GetInstance()) {
        testsupport::LoadPlatformPackages();
    }

    ~LocaleFixture() override {
        m_manager->LoadLanguages(wxString(), wxS("zindarex-"), wxS("Zindarex"));
        m_manager->SetLanguage(-1);
        testsupport::UnloadPlatformPackages();
    }

    void Add(const std::string& name, const LanguageFile& file) { Add(name, Bytes(file)); }
    void Add(const std::string& name, const std::string& bytes) {
        WriteFile(m_lang.path(name), bytes);
    }

    void Load() {
        m_manager->LoadLanguages(wxString::FromUTF8(m_lang.path()), wxS("zindarex-"),
                                 wxS("Zindarex"));
    }

    static LanguageFile German(std::string tag, Entries entries) {
        LanguageFile file;
        file.tag = std::move(tag);
        file.entries = std::move(entries);
        return file;
    }

    testsupport::TemporaryFolder m_lang{"jek-test"};
    tolv::P<wxutil::CLocaleManager> m_manager;
};

}  // namespace testlang
