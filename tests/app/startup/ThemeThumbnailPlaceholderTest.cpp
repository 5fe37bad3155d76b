// A theme package without a thumbnail of its own shows the skin's placeholder picture in the
// design page's theme list, when the themes are read by the program's own start-up: the themes
// are read in its first phase, and the placeholder is the skin's.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/stdpaths.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/shell/ZindarexApp.h"
#include "pages/ThemeList.h"
#include "project/Theme.h"
#include "tests/app/startup/ProgramRun.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

namespace fs = std::filesystem;

// A picture of one colour.
wxBitmap Filled(unsigned char red, unsigned char green, unsigned char blue) {
    wxImage image(CTheme::ThumbnailWidth, CTheme::ThumbnailHeight);
    image.SetRGB(wxRect(0, 0, image.GetWidth(), image.GetHeight()), red, green, blue);
    return wxBitmap(image);
}

// The number of pixels whose colour differs between the two pictures of the same size; -1 when
// their sizes differ.
int DifferentPixels(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return -1;
    int different = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y)) {
                ++different;
            }
        }
    }
    return different;
}

TEST(ThemeThumbnailPlaceholderTest, AThemeWithoutAThumbnailShowsTheSkinsPlaceholderAfterStartUp) {
    testsupport::ProgramWorld world;
    for (const auto& [name, value] : world.Environment(""))
        if (name.rfind("XDG_", 0) == 0) setenv(name.c_str(), value.c_str(), 1);

    // A program tree of the test's own: the build's skin, languages and data beside themes of its
    // own, one package with a thumbnail and one without.
    CZindarexApp& app = *CZindarexApp::GetInstance();
    app.SetupFolders(wxStandardPaths::Get().GetExecutablePath());
    const fs::path built = app.GetBaseFolder().GetPath().utf8_string();
    const fs::path base = world.Path("program");
    fs::create_directories(base / "bin");
    fs::create_directories(base / "themes");
    for (const char* folder : {"skins", "lang", "data"})
        fs::create_directory_symlink(built / folder, base / folder);
    const tolv::P<CTheme> bare = CTheme::NewInstance();
    ASSERT_NO_THROW(
        CTheme::Save(*bare, wxFileName(wxString((base / "themes" / "bare.jektheme").string()))));
    const tolv::P<CTheme> pictured = CTheme::NewInstance();
    pictured->SetThumbnail(Filled(200, 30, 40));
    ASSERT_NO_THROW(CTheme::Save(
        *pictured, wxFileName(wxString((base / "themes" / "pictured.jektheme").string()))));
    // The start-up installs the image handlers itself.
    wxImage::CleanUpHandlers();

    app.SetupFolders(wxString((base / "bin" / "quoravel-vellumor").string()));
    ASSERT_TRUE(app.InitBasics());

    const wxBitmap* placeholder = SkinBitmap(wxS("theme_empty_thumb.PNG"));
    ASSERT_NE(placeholder, nullptr) << "the build's skin has no placeholder";
    const wxImage expected = placeholder->ConvertToImage();

    // The list a design page shows.
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("themes"));
    auto* list = new CThemeList(frame);
    ASSERT_EQ(list->GetItemCount(), 2);
    wxImageList* pictures = list->GetImageList(wxIMAGE_LIST_NORMAL);
    ASSERT_NE(pictures, nullptr);
    const auto shown = [&](long row) {
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_IMAGE | wxLIST_MASK_TEXT);
        EXPECT_TRUE(list->GetItem(item));
        return std::make_pair(item.GetText().utf8_string(),
                              pictures->GetBitmap(item.GetImage()).ConvertToImage());
    };
    const auto [bareName, barePicture] = shown(0);
    EXPECT_EQ(bareName, "bare");
    EXPECT_EQ(DifferentPixels(barePicture, expected), 0)
        << "the theme without a thumbnail does not show the skin's placeholder; its first pixel is "
        << int(barePicture.GetRed(0, 0)) << "," << int(barePicture.GetGreen(0, 0)) << ","
        << int(barePicture.GetBlue(0, 0));
    // The other shows its own.
    const auto [picturedName, picturedPicture] = shown(1);
    EXPECT_EQ(picturedName, "pictured");
    EXPECT_EQ(DifferentPixels(picturedPicture, Filled(200, 30, 40).ConvertToImage()), 0);
    frame->Destroy();
    app.ReleaseWindows();
}

}  // namespace
}  // namespace jek
