#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/shell/ZindarexApp.h"
#include "model/Enumerations.h"
#include "model/ValueText.h"
#include "tests/model/TestSupport.h"

namespace jek {
namespace {

using testing::Utf8;

// A configuration held in memory only: read from an empty text, never written to a file.
std::unique_ptr<wxFileConfig> NewMemoryConfig() {
    wxStringInputStream empty(wxEmptyString);
    return std::make_unique<wxFileConfig>(empty);
}

class ZindarexAppTest : public ::testing::Test {
protected:
    void TearDown() override {
        app->SetConfig(nullptr);
        app->SetMeasurementSystem(0);
    }

    CZindarexApp* app = CZindarexApp::GetInstance().get();
};

TEST_F(ZindarexAppTest, IsOneObjectThatTheModelReadsItsUnitFrom) {
    EXPECT_EQ(CZindarexApp::GetInstance().get(), app);
    EXPECT_EQ(GetApplicationSettings(), app);

    struct Case {
        std::int32_t system;
        const char* unitName;
        const char* length;
    };
    // Metric systems show centimetres, the US one inches, an unknown one millimetres.
    const Case cases[] = {{0, "mm", "210.0 mm"}, {1, "cm", "21 cm"}, {2, "inches", "8.27 \""}};
    for (const Case& c : cases) {
        app->SetMeasurementSystem(c.system);
        EXPECT_EQ(Utf8(UnitToStr(true)), c.unitName) << c.system;
        EXPECT_EQ(Utf8(FormatLength(210, 1, true)), c.length) << c.system;
    }
}

TEST_F(ZindarexAppTest, RemembersLoadFoldersUnderTheModeNames) {
    const std::unique_ptr<wxFileConfig> config = NewMemoryConfig();
    app->SetConfig(config.get());

    struct Case {
        std::int32_t mode;
        const char* key;
    };
    const Case cases[] = {{LoadImages, "load-images"},
                          {LoadBackground, "load-background"},
                          {LoadDefault, "default"},
                          {7, "default"},
                          {-1, "default"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        config->DeleteAll();
        EXPECT_TRUE(app->GetDefaultPath(c.mode).GetFullPath().empty());

        const wxFileName folder(wxS("/home/user/Pictures/covers"), wxEmptyString);
        app->SetDefaultPath(c.mode, folder);
        EXPECT_EQ(Utf8(config->Read(wxS("/default-pathes/") + wxString::FromAscii(c.key))),
                  "/home/user/Pictures/covers/");
        EXPECT_EQ(app->GetDefaultPath(c.mode).GetFullPath(), folder.GetFullPath());
    }

    // The two named folders and the default one are separate values.
    config->DeleteAll();
    app->SetDefaultPath(LoadImages, wxFileName(wxS("/a/"), wxEmptyString));
    app->SetDefaultPath(LoadBackground, wxFileName(wxS("/b/"), wxEmptyString));
    EXPECT_EQ(Utf8(app->GetDefaultPath(LoadImages).GetFullPath()), "/a/");
    EXPECT_EQ(Utf8(app->GetDefaultPath(LoadBackground).GetFullPath()), "/b/");
    EXPECT_TRUE(app->GetDefaultPath(LoadDefault).GetFullPath().empty());
}

TEST_F(ZindarexAppTest, WithoutAConfigurationNothingIsRemembered) {
    ASSERT_EQ(app->GetConfig(), nullptr);
    app->SetDefaultPath(LoadImages, wxFileName(wxS("/a/"), wxEmptyString));
    EXPECT_TRUE(app->GetDefaultPath(LoadImages).GetFullPath().empty());

    // A configuration handed over stays with the application object.
    std::unique_ptr<wxConfigBase> owned = NewMemoryConfig();
    wxConfigBase* config = owned.get();
    app->SetConfig(std::move(owned));
    EXPECT_EQ(app->GetConfig(), config);
    app->SetDefaultPath(LoadImages, wxFileName(wxS("/a/"), wxEmptyString));
    EXPECT_EQ(Utf8(app->GetDefaultPath(LoadImages).GetFullPath()), "/a/");
}

}  // namespace
}  // namespace jek
