/*
 * Checks the skin manager, which serves colours, bitmaps, cursors and icons from one skin folder.
 * Tests of the rules write a folder of their own through SkinFolder and pass its name to
 * NewInstance, while tests of the shipped pictures take the program's skin folder. The manager
 * keeps what it has loaded and hands out pointers that the tests never delete, so many checks
 * compare addresses to show that a second request gives the same object. Files may be added after
 * the manager is made, since a bitmap is looked for when it is asked for.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/shell/ZindarexApp.h"
#include "app/skin/SkinManager.h"
#include "tests/TemporaryFolder.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

namespace fs = std::filesystem;

// A skin folder of the test's own, removed afterwards.
class SkinFolder {
public:
    // The skin lies one level down, so a test can put a file beside it, outside the skin, that is
    // still removed with the temporary folder.
    SkinFolder() : m_path(fs::path(m_folder.path()) / "vellumor") { fs::create_directories(m_path); }
    SkinFolder(const SkinFolder&) = delete;
    SkinFolder& operator=(const SkinFolder&) = delete;

    // DirName takes the whole path as a folder; otherwise "vellumor" would be read as a file name.
    wxFileName Name() const { return wxFileName::DirName(wxString::FromUTF8(m_path.c_str())); }
    const fs::path& Path() const { return m_path; }
    void Write(const std::string& name, const std::string& content) const {
        // The stream is a temporary, so the file is complete and closed at the end of the
        // statement, before a manager can read it.
        std::ofstream(m_path / name) << content;
    }
    // One flat colour is enough, since the tests compare sizes and addresses and not these pixels.
    // The data is PNG whatever ending the name has.
    void WritePngAt(const fs::path& path, int width, int height) const {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 10, 200, 30);
        // A failed ASSERT leaves only this method; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG));
    }
    void WritePng(const std::string& name, int width, int height) const {
        WritePngAt(m_path / name, width, height);
    }

private:
    // Declared before m_path, which is built from its path in the constructor.
    testsupport::TemporaryFolder m_folder{"jekskin"};
    fs::path m_path;
};

TEST(SkinManagerTest, ColoursComeFromSkinXmlOrTheDefaults) {
    const wxColour defaults[] = {wxColour(218, 235, 253), wxColour(173, 206, 237),
                                 wxColour(218, 235, 253), wxColour(173, 206, 237),
                                 wxColour(161, 161, 161), wxColour(224, 224, 224),
                                 wxColour(191, 191, 191), wxColour(128, 128, 128)};
    const wxColour red(255, 0, 0);
    const wxColour blue(0, 0, 255);
    // A colour made without values is not valid. As an expected value it asks that IsOk be false.
    const wxColour invalid;
    struct Case {
        const char* name;
        const char* xml;  // null: no skin.xml at all
        // The expected start and end of the editor gradient, then the start and end of the view
        // gradient.
        wxColour slots[4];
    };
    // A gradient is replaced as a whole: once its element is found directly under the root, both
    // slots come from it, and a missing or unreadable attribute gives an invalid colour, not the
    // default. The defaults stay when the element is absent, the file is missing or the text is
    // not XML. In the fourth case the nested green and the later white are passed over, leaving
    // blue and red.
    const Case cases[] = {
        {"no file", nullptr, {defaults[0], defaults[1], defaults[2], defaults[3]}},
        {"view gradient under a root of any name",
         "<whatever><view-gradient start=\"#FF0000\" end=\"RGB(0, 0, 255)\"/></whatever>",
         {defaults[0], defaults[1], red, blue}},
        {"a missing attribute gives an invalid colour",
         "<skin><view-gradient start=\"#FF0000\"/></skin>",
         {defaults[0], defaults[1], red, invalid}},
        {"the first element counts, nested ones do not",
         "<skin><group><editor-gradient start=\"#00FF00\" end=\"#00FF00\"/></group>"
         "<editor-gradient start=\"blue\" end=\"rgb(255, 0, 0)\"/>"
         "<editor-gradient start=\"#FFFFFF\" end=\"#FFFFFF\"/></skin>",
         {blue, red, defaults[2], defaults[3]}},
        {"not XML",
         "<skin><view-gradient start=",
         {defaults[0], defaults[1], defaults[2], defaults[3]}},
        {"an unreadable value",
         "<skin><view-gradient start=\"#12345\" end=\"nonsense\"/></skin>",
         {defaults[0], defaults[1], invalid, invalid}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinFolder folder;
        if (c.xml) folder.Write("skin.xml", c.xml);
        tolv::P<CSkinManager> skin = CSkinManager::NewInstance(folder.Name());
        for (int slot = 0; slot < 4; ++slot) {
            // Validity is compared first, and the colours themselves only where a valid one is
            // expected.
            EXPECT_EQ(skin->GetColour(slot).IsOk(), c.slots[slot].IsOk()) << slot;
            if (c.slots[slot].IsOk()) {
                EXPECT_EQ(skin->GetColour(slot), c.slots[slot]) << slot;
            }
        }
        // Slots 4 to 7 keep their defaults in each case, whatever skin.xml says about the
        // gradients.
        for (int slot = 4; slot < 8; ++slot) EXPECT_EQ(skin->GetColour(slot), defaults[slot]);
        EXPECT_EQ(skin->GetColour(8), wxColour(191, 205, 219));
        // Numbers without a colour of their own give black, which is a valid colour, and not an
        // invalid one.
        EXPECT_EQ(skin->GetColour(9), wxColour(0, 0, 0));
        EXPECT_EQ(skin->GetColour(-1), wxColour(0, 0, 0));
    }
}

TEST(SkinManagerTest, BitmapsAreLoadedByNameOnceTheyExistAndKept) {
    SkinFolder folder;
    tolv::P<CSkinManager> skin = CSkinManager::NewInstance(folder.Name());

    // Absent: null each time; once the file is there it loads on the next request.
    EXPECT_EQ(skin->GetBitmap(wxS("Splash.png")), nullptr);
    EXPECT_EQ(skin->GetBitmap(wxS("Splash.png")), nullptr);
    folder.WritePng("Splash.png", 30, 20);
    const wxBitmap* splash = skin->GetBitmap(wxS("Splash.png"));
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetSize(), wxSize(30, 20));
    EXPECT_EQ(skin->GetBitmap(wxS("Splash.png")), splash);

    // Names are case-sensitive: another file, another entry.
    EXPECT_EQ(skin->GetBitmap(wxS("splash.png")), nullptr);
    folder.WritePng("splash.png", 5, 6);
    ASSERT_NE(skin->GetBitmap(wxS("splash.png")), nullptr);
    EXPECT_EQ(skin->GetBitmap(wxS("splash.png"))->GetSize(), wxSize(5, 6));
    // `splash` still holds after another bitmap was added, so the store may grow without moving
    // those already handed out.
    EXPECT_EQ(skin->GetBitmap(wxS("Splash.png")), splash);

    // Item pictures by XML name and variant, and the ".bmp" form.
    folder.WritePng("disc,front.png", 7, 7);
    // Item type 5 is called "disc" in the XML; with the variant "front" the file name becomes
    // "disc,front.png".
    ASSERT_NE(skin->GetItemBitmap(5, wxS("front")), nullptr);
    EXPECT_EQ(skin->GetItemBitmap(5, wxS("front")), skin->GetBitmap(wxS("disc,front.png")));
    // The file holds PNG data in spite of its name and is still expected to load, so the content
    // decides and not the ending.
    folder.WritePng("Tool.bmp", 4, 4);
    EXPECT_EQ(skin->GetBmpBitmap(wxS("Tool")), skin->GetBitmap(wxS("Tool.bmp")));
    EXPECT_NE(skin->GetBmpBitmap(wxS("Tool")), nullptr);

    // Names from markup never leave the skin folder, even where the file exists.
    folder.WritePngAt(folder.Path().parent_path() / "outside.png", 3, 3);
    fs::create_directories(folder.Path() / "sub");
    folder.WritePngAt(folder.Path() / "sub" / "inside.png", 3, 3);
    // The files behind the first two names exist, so null comes from the name being refused and
    // not from a missing file. "sub/inside.png" is refused although it lies below the skin folder:
    // a name may not contain a folder at all.
    for (const wxString& name :
         {wxString(wxS("../outside.png")), wxString(wxS("sub/inside.png")), wxString(wxS("..")),
          wxString(wxS("/etc/passwd")), wxString(wxS("a..png")), wxString()}) {
        EXPECT_EQ(skin->GetBitmap(name), nullptr) << name;
    }

    // The key caps exist without a file; their markup looks nothing up.
    EXPECT_EQ(CSkinManager::ImageMarkup(wxS("KEY_SHIFT")), wxS("img[KEY_SHIFT]"));
    for (const wxString key : {wxS("KEY_ALT"), wxS("KEY_CONTROL"), wxS("KEY_SHIFT")}) {
        const wxBitmap* cap = skin->GetBitmap(key);
        ASSERT_NE(cap, nullptr) << key;
        EXPECT_TRUE(cap->IsOk());
        EXPECT_FALSE(fs::exists(folder.Path() / key.ToStdString()));
    }
}

TEST(SkinManagerTest, KeyCapsAreRoundedLabelsWithTransparentCorners) {
    SkinFolder folder;
    tolv::P<CSkinManager> skin = CSkinManager::NewInstance(folder.Name());
    const wxBitmap* cap = skin->GetBitmap(wxS("KEY_CONTROL"));
    ASSERT_NE(cap, nullptr);

    wxCoord w = 0;
    wxCoord h = 0;
    {
        // A memory DC needs a bitmap selected before it can measure text; the size of that bitmap
        // does not affect the result.
        wxBitmap scratch(10, 10);
        wxMemoryDC dc(scratch);
        dc.SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                          wxS("Arial")));
        dc.GetTextExtent(wxS("Ctrl"), &w, &h);
    }
    // The size follows from the label "Ctrl" in the font measured above, plus 4 pixels each way: a
    // label of 20 by 13 would give a cap of 24 by 17.
    EXPECT_EQ(cap->GetSize(), wxSize(w + 4, h + 4));
    ASSERT_NE(cap->GetMask(), nullptr);

    // The conversion carries the bitmap's mask over to the image, which is what IsTransparent
    // looks at.
    const wxImage image = cap->ConvertToImage();
    const int right = image.GetWidth() - 1;
    const int bottom = image.GetHeight() - 1;
    for (const wxPoint corner :
         {wxPoint(0, 0), wxPoint(right, 0), wxPoint(0, bottom), wxPoint(right, bottom)}) {
        EXPECT_TRUE(image.IsTransparent(corner.x, corner.y)) << corner.x << "," << corner.y;
    }
    // The frame is black, the face white, and the label dark in the middle.
    EXPECT_FALSE(image.IsTransparent(right / 2, 0));
    EXPECT_EQ(image.GetRed(right / 2, 0), 0);
    EXPECT_FALSE(image.IsTransparent(0, bottom / 2));
    EXPECT_EQ(image.GetRed(0, bottom / 2), 0);
    // The scan leaves out the outermost pixels, because the black frame there would count as dark.
    // How many pixels the label covers depends on the font rendering, so more than 5 of each kind
    // is enough.
    int dark = 0;
    int white = 0;
    for (int x = 1; x < right; ++x) {
        for (int y = 1; y < bottom; ++y) {
            dark += image.GetRed(x, y) < 100 ? 1 : 0;
            white += image.GetRed(x, y) == 255 && image.GetBlue(x, y) == 255 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 5);
    EXPECT_GT(white, 5);
}

TEST(SkinManagerTest, ItemPicturesIconCursorsAndImageListOfTheProgramsSkin) {
    tolv::P<CSkinManager> skin =
        CSkinManager::NewInstance(CZindarexApp::GetInstance()->GetSkinFolder());

    // Both jewel-case sides share one picture; outside the tables there is none.
    ASSERT_NE(skin->GetItemTypeIcon(3), nullptr);
    EXPECT_EQ(skin->GetItemTypeIcon(3), skin->GetItemTypeIcon(4));
    EXPECT_EQ(skin->GetItemTypeIcon(7), nullptr);
    EXPECT_EQ(skin->GetItemTypeIcon(-1), nullptr);
    EXPECT_EQ(skin->GetItemTypeBitmap(5), skin->GetBitmap(wxS("DiscButton.png")));
    EXPECT_EQ(skin->GetItemTypeBitmap(3), skin->GetItemTypeBitmap(4));
    EXPECT_EQ(skin->GetTargetBitmap(4), skin->GetBitmap(wxS("16x16_blue_ray_button.png")));
    EXPECT_EQ(skin->GetTargetBitmap(5), skin->GetBitmap(wxS("16x16_Disc.png")));
    EXPECT_EQ(skin->GetTargetBitmap(6), nullptr);

    wxImageList* images = skin->GetImageList();
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->GetImageCount(), 7);
    EXPECT_EQ(images->GetSize(), wxSize(16, 16));

    const wxIcon& icon = skin->GetAppIcon();
    EXPECT_TRUE(icon.IsOk());
    // Compares addresses: the icon is made once and later calls refer to the same object.
    EXPECT_EQ(&skin->GetAppIcon(), &icon);

    // Cursors are made once per id; 27 is the busy arrow, unknown ids the arrow.
    const wxCursor* hand = skin->GetCursor(wxCURSOR_HAND);
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->IsOk());
    EXPECT_EQ(skin->GetCursor(wxCURSOR_HAND), hand);
    const wxCursor* arrow = skin->GetCursor(wxCURSOR_ARROW);
    // Differing from the arrow shows that 27 has a cursor of its own and did not fall back, as 28
    // and -5 do below.
    EXPECT_NE(skin->GetCursor(27), arrow);
    EXPECT_TRUE(skin->GetCursor(27)->IsOk());
    EXPECT_EQ(skin->GetCursor(28), arrow);
    EXPECT_EQ(skin->GetCursor(-5), arrow);
    // Every id the program may use makes a cursor without the toolkit objecting.
    for (int id = 0; id < CSkinManager::CursorCount; ++id) {
        SCOPED_TRACE(id);
        ASSERT_NE(skin->GetCursor(id), nullptr);
        // wxCURSOR_NONE stands for no cursor: the pointer is there, but the object behind it is
        // not valid. For the other ids an invalid cursor is a failure.
        EXPECT_EQ(skin->GetCursor(id)->IsOk(), id != wxCURSOR_NONE);
    }
}

TEST(SkinManagerTest, AMissingSmallPictureLeavesAnEmptyPlaceInTheImageList) {
    SkinFolder folder;
    folder.WritePng("16x16_Disc.png", 16, 16);
    tolv::P<CSkinManager> skin = CSkinManager::NewInstance(folder.Name());
    // The missing pictures still count, so each index keeps its meaning; leaving one out would
    // shift those behind it.
    EXPECT_EQ(skin->GetImageList()->GetImageCount(), 7);
    // The folder has no icon file. The reference is returned all the same, to an icon that is not
    // valid.
    EXPECT_FALSE(skin->GetAppIcon().IsOk());
}

TEST(SkinManagerTest, TheInstanceIsTheInstalledSkin) {
    tolv::P<CSkinManager>& skin = CSkinManager::GetInstance();
    ASSERT_TRUE(skin);
    // GetInstance returns a reference to the one holder, so the address of the holder itself is
    // compared.
    EXPECT_EQ(&CSkinManager::GetInstance(), &skin);
    // The same object is installed as the skin services, so the free functions SkinBitmap and
    // SkinColour must answer as its own methods do.
    EXPECT_EQ(GetSkinServices(), skin.get());
    EXPECT_EQ(SkinBitmap(wxS("24x24_Open.png")), skin->GetBitmap(wxS("24x24_Open.png")));
    EXPECT_EQ(SkinColour(1), skin->GetColour(1));
}

TEST(SkinManagerTest, EveryShippedPictureLoadsAtItsSize) {
    tolv::P<CSkinManager> skin =
        CSkinManager::NewInstance(CZindarexApp::GetInstance()->GetSkinFolder());
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {{"Splash.png", 480, 300},
                          {"title.png", 64, 72},
                          {"title_fixed.png", 260, 72},
                          {"16x16_dvdcase.png", 16, 16},
                          {"16x16_Booklet.png", 16, 16},
                          {"16x16_SlimCase.png", 16, 16},
                          {"16x16_JewelCaseButton.png", 16, 16},
                          {"16x16_Disc.png", 16, 16},
                          {"16x16_blue_ray_button.png", 16, 16},
                          {"dvdbutton.png", 64, 64},
                          {"BookletButton.png", 64, 64},
                          {"SlimCase.png", 64, 64},
                          {"JewelCaseButton.png", 64, 64},
                          {"DiscButton.png", 64, 64},
                          {"blue_ray_button.png", 64, 64},
                          {"24x24_Open.png", 24, 24},
                          {"24x24_Save.png", 24, 24}};
    for (const Case& c : cases) {
        const wxBitmap* bitmap = skin->GetBitmap(wxString::FromUTF8(c.name));
        // A missing picture ends the test, as the pointer is used next; a wrong size is only
        // recorded and the loop goes on.
        ASSERT_NE(bitmap, nullptr) << c.name;
        EXPECT_TRUE(bitmap->IsOk()) << c.name;
        EXPECT_EQ(bitmap->GetSize(), wxSize(c.width, c.height)) << c.name;
    }
    // The icon file holds the three sizes.
    const wxString ico =
        wxFileName(CZindarexApp::GetInstance()->GetSkinFolder().GetPath(), wxS("main.ico"))
            .GetFullPath();
    EXPECT_EQ(wxImage::GetImageCount(ico, wxBITMAP_TYPE_ICO), 3);
    // The index picks one picture out of the file. The order of the sizes does not matter, as each
    // may be 16, 32 or 48 pixels wide.
    for (int index = 0; index < 3; ++index) {
        wxImage image;
        ASSERT_TRUE(image.LoadFile(ico, wxBITMAP_TYPE_ICO, index));
        const int size = image.GetWidth();
        EXPECT_TRUE(size == 16 || size == 32 || size == 48) << size;
    }
    // The shipped skin.xml gives both gradients in the default colours.
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(skin->GetColour(slot), DefaultSkinColour(slot));
}

}  // namespace
}  // namespace jek
