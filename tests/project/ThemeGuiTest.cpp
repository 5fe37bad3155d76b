// Theme packages and the theme manager, and fitting a theme's design onto a project item.
// Thumbnails and pictures are bitmaps, which needs a display.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/imaglist.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "formats/SheetItemFormat.h"
#include "foundation/core/Exception.h"
#include "model/GraphicImage.h"
#include "model/GraphicRectangle.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "project/Content.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "project/ThemeApplication.h"
#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "tests/WatchedFifo.h"
#include "tests/project/PackageSupport.h"
#include "tests/wxutil/PictureSkin.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

using testing::Entries;
using testing::EntriesOf;
using testing::ZipOf;

// The red channel is the same in every pixel, so a test can tell which picture it is looking at
// from one sample. Green and blue vary with the place; green is cut to a byte, so x = 100 gives
// 300 and is stored as 44. The same arguments give the same pixels, which the comparisons of saved
// packages need.
wxImage Picture(int width, int height, unsigned char red) {
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.SetRGB(x, y, red, static_cast<unsigned char>(x * 3),
                         static_cast<unsigned char>(y));
        }
    }
    return image;
}

// Left and top may be negative, which the fitting tests use for an element that sticks out of its
// item.
tolv::P<CGraphicRectangle> Box(double left, double top, double width, double height) {
    return tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, left, top, width, height);
}

// What a test compares of a theme: its name, thumbnail size and every item's format and design.
std::string StateOf(const CTheme& theme) {
    // Serialising the items into a string lets two themes be compared with one equality. The XML
    // comes first and the other parts follow after "|", so a caller can cut at the first "|" to
    // compare the designs without the name.
    const std::string xml = testing::XmlOf(wxS("theme"), [&](wxXmlNode* root) {
        for (int i = 0; i < theme.GetItemCount(); ++i) {
            auto* child = new wxXmlNode(root, wxXML_ELEMENT_NODE, wxS("item"));
            theme.GetItem(i)->ToXml(child, nullptr, nullptr);
        }
    });
    // A theme may have no thumbnail, so the pointer is tested before its size is read. Only the
    // size goes into the state; a thumbnail of the same size with other pixels would compare equal
    // here.
    const wxBitmap* thumb = theme.GetThumbnail();
    return xml + "|" + theme.GetName().utf8_string() + "|" +
           (thumb ? std::to_string(thumb->GetWidth()) + "x" + std::to_string(thumb->GetHeight())
                  : std::string("none")) +
           "|" + std::to_string(theme.IsThumbnailOnly());
}

// A theme with a thumbnail and a few designs of every kind of element it stores.
tolv::P<CTheme> DesignedTheme() {
    tolv::P<CTheme> theme = CTheme::NewInstance();
    theme->SetThumbnail(wxBitmap(Picture(128, 96, 200)));
    // These are the DVD case, the flat booklet, the folded booklet and the disc; the other six
    // items stay empty, so a round trip covers designs as well as items that have none.
    for (int i : {0, 1, 2, 8}) {
        const tolv::P<CGraphicDocument> design = theme->GetItem(i)->GetGraphicDocument();
        design->Add(Box(1, 2, 30, 40));
        wxRichTextBuffer buffer;
        buffer.AddParagraph(wxS("_(Title)"));
        const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
        text->SetRichTextBuffer(buffer);
        text->SetContentId(wxS("$title"));
        text->SetTopLeft(CDoublePoint{10, 10});
        text->SetSize(CDoubleSize{50, 10});
        design->Add(text);
        const tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
        // The red value i * 20 gives 0, 20, 40 and 160, so the four designs hold four different
        // pictures and the package needs an entry for each of them.
        image->SetBitmap(wxBitmap(Picture(20, 10, static_cast<unsigned char>(i * 20))));
        image->SetTopLeft(CDoublePoint{5, 50});
        image->SetSize(CDoubleSize{20, 10});
        design->Add(image);
        design->Add(CGraphicTableContent::NewInstance());
    }
    return theme;
}

// GoogleTest builds a new fixture for each test, so each works with its own folder object, and
// file names such as "open.jektheme" need to be distinct only within one test.
class ThemePackageTest : public ::testing::Test {
protected:
    testsupport::TemporaryFolder folder{"theme-test"};

    wxFileName File(const std::string& name) const {
        return wxFileName(wxString::FromUTF8(folder.path(name)));
    }
};

// The order of the items is part of what is checked, because the other tests address them by
// index: 1 and 2 are the flat and the folded booklet, 8 is the disc.
TEST_F(ThemePackageTest, ANewThemeHoldsTheTenKindsOnTheirDefaultMeasures) {
    const tolv::P<CTheme> theme = CTheme::NewInstance();
    ASSERT_EQ(theme->GetItemCount(), 10);
    // The type alone does not identify an item: booklet, slim case and jewel-case front each occur
    // twice and differ only in the folded flag.
    const std::pair<ItemType, bool> kinds[] = {
        {ItemDVDCase, false},       {ItemBooklet, false},       {ItemBooklet, true},
        {ItemSlimCase, false},      {ItemSlimCase, true},       {ItemJewelCaseFront, false},
        {ItemJewelCaseFront, true}, {ItemJewelCaseBack, false}, {ItemDisc, false},
        {ItemBluRayCase, false}};
    for (int i = 0; i < 10; ++i) {
        const tolv::P<CSheetItemFormat> format = theme->GetItem(i)->GetFormat();
        EXPECT_EQ(format->GetType(), kinds[i].first) << i;
        EXPECT_EQ(format->m_folded, kinds[i].second) << i;
        EXPECT_EQ(theme->GetItem(i)->GetGraphicDocument()->GetCount(), 0);
        // Looking an item up by its own format must answer that very object. For the kinds that
        // occur twice this fails if the lookup ignores the folded flag, since the flat item would
        // then be found for the folded format.
        EXPECT_EQ(theme->FindItem(*format).get(), theme->GetItem(i).get());
    }
    // The folded booklet is two pages of 110 mm side by side, so its width is 220 and its fold
    // lies at 110. The new design's content box must already have the item's width before anything
    // is drawn.
    const tolv::P<CSheetItemFormat> folded = theme->GetItem(2)->GetFormat();
    EXPECT_DOUBLE_EQ(folded->m_width, 220);
    EXPECT_DOUBLE_EQ(folded->m_height, 180);
    EXPECT_DOUBLE_EQ(folded->m_widthFold, 110);
    const CDoubleRect box = theme->GetItem(2)->GetGraphicDocument()->GetContentBox();
    EXPECT_DOUBLE_EQ(box.width, 220);
    EXPECT_EQ(theme->GetItem(2)->GetDisplayName(), wxS("DVD Booklet,Folded"));
    EXPECT_TRUE(theme->GetName().empty());
    // The valid indices are 0 to 9; the first one past the end throws instead of answering a null
    // item.
    EXPECT_THROW(theme->GetItem(10), tolv::CInvalidArgError);
}

TEST_F(ThemePackageTest, EmptyDesignsWriteTheRootAlone) {
    const tolv::P<CTheme> theme = CTheme::NewInstance();
    // Saving also names the theme after its file, which is why the name, empty in a new theme, is
    // "empty" on the next line.
    ASSERT_NO_THROW(CTheme::Save(*theme, File("empty.jektheme")));
    EXPECT_EQ(theme->GetName(), wxS("empty"));
    Entries entries = EntriesOf(folder.path("empty.jektheme"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries["theme.xml"].find("<theme/>"), std::string::npos) << entries["theme.xml"];

    // The same theme is saved a second time under another name, now with a thumbnail. The package
    // gains exactly one entry, and the root names it; the ten items still write nothing because
    // their designs are empty.
    theme->SetThumbnail(wxBitmap(Picture(128, 96, 10)));
    ASSERT_NO_THROW(CTheme::Save(*theme, File("thumb.jektheme")));
    entries = EntriesOf(folder.path("thumb.jektheme"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries.count("image0.png"));
    EXPECT_NE(entries["theme.xml"].find(
                  "<theme>\n <attachment-thumbnail name=\"image0.png\"/>\n</theme>"),
              std::string::npos)
        << entries["theme.xml"];
}

// Both children have the element name "booklet", so only the folded attribute of their formats can
// send them to items 1 and 2. One rectangle in the first and two in the second make a mix-up
// visible in the counts. An unknown element and a comment must not make the load fail.
TEST_F(ThemePackageTest, TwoBookletChildrenFillBothBookletItems) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><theme>"
        "<booklet><format width=\"110\" height=\"180\"/><graphic-document>"
        "<rectangle x=\"1\" y=\"1\" width=\"5\" height=\"5\"/></graphic-document></booklet>"
        "<booklet><format width=\"220\" height=\"180\" width-fold=\"110\" folded=\"true\"/>"
        "<graphic-document><rectangle x=\"2\" y=\"2\" width=\"5\" height=\"5\"/>"
        "<rectangle x=\"3\" y=\"3\" width=\"5\" height=\"5\"/></graphic-document></booklet>"
        "<unknown-kind/><!-- a comment --></theme>";
    testsupport::WriteFileBytes(folder.path("two.jektheme"), ZipOf({{"theme.xml", xml}}));
    const tolv::P<CTheme> theme = CTheme::NewInstance();
    ASSERT_TRUE(CTheme::Load(File("two.jektheme"), *theme));
    EXPECT_EQ(theme->GetItem(1)->GetGraphicDocument()->GetCount(), 1);
    EXPECT_EQ(theme->GetItem(2)->GetGraphicDocument()->GetCount(), 2);
    EXPECT_TRUE(theme->GetItem(2)->GetFormat()->m_folded);
    // "unknown-kind" reads as a DVD case without a design.
    EXPECT_EQ(theme->GetItem(0)->GetGraphicDocument()->GetCount(), 0);

    // With a filter only the matching design is read.
    const tolv::P<CTheme> filtered = CTheme::NewInstance();
    // The filter is the folded booklet's format, so item 2 gets its two rectangles while item 1,
    // of the same type but flat, stays empty.
    ASSERT_TRUE(
        CTheme::Load(File("two.jektheme"), *filtered, theme->GetItem(2)->GetFormat().get(), false));
    EXPECT_EQ(filtered->GetItem(1)->GetGraphicDocument()->GetCount(), 0);
    EXPECT_EQ(filtered->GetItem(2)->GetGraphicDocument()->GetCount(), 2);
    // Thumbnails only: no design at all.
    const tolv::P<CTheme> thumbs = CTheme::NewInstance();
    // The load succeeds although this package has no thumbnail: leaving one out is allowed, unlike
    // naming one that the package does not contain.
    ASSERT_TRUE(CTheme::Load(File("two.jektheme"), *thumbs, nullptr, true));
    EXPECT_TRUE(thumbs->IsThumbnailOnly());
    for (int i = 0; i < thumbs->GetItemCount(); ++i) {
        EXPECT_EQ(thumbs->GetItem(i)->GetGraphicDocument()->GetCount(), 0);
    }
}

// The comparison goes by entry names and their bytes, not by the zip files themselves. It
// therefore also holds the numbering of the attachments steady: a picture that came back under
// another number would change both the names and "theme.xml".
TEST_F(ThemePackageTest, WrittenReadAndWrittenAgainGivesTheSameEntries) {
    const tolv::P<CTheme> theme = DesignedTheme();
    ASSERT_NO_THROW(CTheme::Save(*theme, File("first.jektheme")));
    const tolv::P<CTheme> read = CTheme::NewInstance();
    ASSERT_TRUE(CTheme::Load(File("first.jektheme"), *read));
    EXPECT_EQ(read->GetName(), wxS("first"));
    ASSERT_TRUE(read->GetThumbnail());
    EXPECT_EQ(read->GetThumbnail()->GetWidth(), 128);
    ASSERT_NO_THROW(CTheme::Save(*read, File("second.jektheme")));

    const Entries a = EntriesOf(folder.path("first.jektheme"));
    const Entries b = EntriesOf(folder.path("second.jektheme"));
    // The thumbnail, per design a picture and the text, the table of contents' ten cells (the
    // same documents in every design, written once), and "theme.xml".
    EXPECT_EQ(a.size(), 1u + 4 * 2 + 10 + 1);
    EXPECT_EQ(a, b);
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the document begins with the declaration.
    EXPECT_EQ(a.at("theme.xml").rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
    // Only the part before the first "|" is compared. By now the two themes carry the names of the
    // files they were last saved to, "first" and "second", so their full states differ.
    EXPECT_EQ(StateOf(*read).substr(0, StateOf(*read).find('|')),
              StateOf(*theme).substr(0, StateOf(*theme).find('|')));
    // Every picture went in as PNG.
    for (const auto& [name, bytes] : a) {
        EXPECT_TRUE(name.ends_with(".xml") || name.ends_with(".png")) << name;
    }
}

// Opening and saving again, time after time, changes neither the bytes nor a text's look.
TEST_F(ThemePackageTest, SavedOpenedAndSavedAgainSeveralTimesKeepsBytesAndLooks) {
    const tolv::P<CTheme> theme = DesignedTheme();
    const wxRichTextBuffer styled = testing::StyledText();
    const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
    text->SetRichTextBuffer(styled);
    text->SetSize(CDoubleSize{88.125, 14.64});
    text->SetTopLeft(CDoublePoint{12.5, 30});
    // The styled text is added after the elements that DesignedTheme made, so it is the last one
    // of item 0; the end of the test finds it again by that position.
    theme->GetItem(0)->GetGraphicDocument()->Add(text);
    ASSERT_NO_THROW(CTheme::Save(*theme, File("cycle0.jektheme")));
    const Entries first = EntriesOf(folder.path("cycle0.jektheme"));

    tolv::P<CTheme> read;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE(cycle);
        read = CTheme::NewInstance();
        // Each round reads the file that the round before wrote, so small losses would add up, but
        // compares with the entries of the very first save. Comparing only neighbouring files
        // could let a slow drift pass.
        ASSERT_TRUE(CTheme::Load(File("cycle" + std::to_string(cycle - 1) + ".jektheme"), *read));
        ASSERT_NO_THROW(CTheme::Save(*read, File("cycle" + std::to_string(cycle) + ".jektheme")));
        EXPECT_TRUE(testing::SameEntries(
            first, EntriesOf(folder.path("cycle" + std::to_string(cycle) + ".jektheme"))));
    }
    const tolv::P<CGraphicDocument> design = read->GetItem(0)->GetGraphicDocument();
    const auto* last =
        dynamic_cast<const CGraphicText*>(design->GetElement(design->GetCount() - 1).get());
    ASSERT_TRUE(last && last->GetRichTextBuffer());
    EXPECT_TRUE(testing::SameText(styled, *last->GetRichTextBuffer()));
    // Sizes and centres are compared exactly, without a tolerance: rounding in the written
    // numbers, for example of 88.125 or 14.64, would show here.
    EXPECT_EQ(last->GetSize().width, text->GetSize().width);
    EXPECT_EQ(last->GetSize().height, text->GetSize().height);
    EXPECT_EQ(last->GetCenter().x, text->GetCenter().x);
    EXPECT_EQ(last->GetCenter().y, text->GetCenter().y);
}

// The name is the file's name without its extension and is taken anew at each save. The display
// name is looked up as a word, so "birthday" becomes "Birthday", while a name with no translation
// is shown as it stands.
TEST_F(ThemePackageTest, NamesComeFromTheFileAndTranslateAsWords) {
    const tolv::P<CTheme> theme = CTheme::NewInstance();
    ASSERT_NO_THROW(CTheme::Save(*theme, File("birthday.jektheme")));
    EXPECT_EQ(theme->GetName(), wxS("birthday"));
    EXPECT_EQ(theme->GetDisplayName(), wxS("Birthday"));
    ASSERT_NO_THROW(CTheme::Save(*theme, File("Grandma's 80th.jektheme")));
    EXPECT_EQ(theme->GetName(), wxS("Grandma's 80th"));
    EXPECT_EQ(theme->GetDisplayName(), wxS("Grandma's 80th"));
    EXPECT_EQ(theme->GetFileName().GetFullPath(),
              wxString::FromUTF8(folder.path("Grandma's 80th.jektheme")));
}

// The folder holds good packages in mixed order together with entries that must be skipped, and
// the manager is asked for names, thumbnails and lookups. Names and images have to stay in the
// same order, because the image at an index belongs to the theme at that index.
TEST_F(ThemePackageTest, TheManagerReadsThePackagesInNameOrder) {
    // Written in another order than their names'.
    const std::vector<std::pair<std::string, int>> packages = {
        {"summer", 96}, {"Autumn", 0}, {"neutral", 50}, {"birthday", 96}};
    for (const auto& [name, height] : packages) {
        const tolv::P<CTheme> theme = CTheme::NewInstance();
        // A height of 0 stands for a theme without a thumbnail, here "Autumn". For "neutral" the
        // integer arithmetic gives 128 * 50 / 96 = 66, so its thumbnail is 66 by 50 and has to be
        // brought to the list's 128 by 96. The first letter of the name is the red value.
        if (height)
            theme->SetThumbnail(wxBitmap(
                Picture(128 * height / 96 * 2 / 2, height, static_cast<unsigned char>(name[0]))));
        ASSERT_NO_THROW(CTheme::Save(*theme, File(name + ".jektheme")));
    }
    // A wide thumbnail that the generic image list would cut into several images.
    const tolv::P<CTheme> wide = CTheme::NewInstance();
    wide->SetThumbnail(wxBitmap(Picture(400, 96, 'w')));
    ASSERT_NO_THROW(CTheme::Save(*wide, File("wide.jektheme")));
    // None of these three may become a theme or stop the rest from loading: a file with the right
    // extension but no package in it, a file with another extension, and a folder with a theme's
    // extension.
    testsupport::WriteFileBytes(folder.path("broken.jektheme"), "no zip at all");
    testsupport::WriteFileBytes(folder.path("notes.txt"), "not a theme");
    std::filesystem::create_directory(folder.path("folder.jektheme"));

    // A theme without thumbnail shows the skin's empty one.
    testing::CPictureSkin skin;
    skin.Add(wxS("theme_empty_thumb.PNG"), wxBitmap(Picture(128, 96, 77)));
    // The skin is a local object, so it is installed only around the load and taken out again
    // right after it. The pointer would otherwise outlive the skin at the end of the test.
    SetSkinServices(&skin);
    const tolv::P<CThemeManager> manager = tolv::newObject<CThemeManager>();
    manager->Load(wxFileName::DirName(wxString::FromUTF8(folder.path())));
    SetSkinServices(nullptr);
    // The empty picture is asked for once, for "Autumn", the one theme that loads without a
    // thumbnail.
    EXPECT_EQ(skin.asked, std::vector<std::string>{"theme_empty_thumb.PNG"});
    std::vector<std::string> names;
    for (std::size_t i = 0; i < manager->GetThemeCount(); ++i) {
        names.push_back(manager->GetTheme(i)->GetName().utf8_string());
        EXPECT_TRUE(manager->GetTheme(i)->IsThumbnailOnly());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Autumn", "birthday", "neutral", "summer", "wide"}));
    wxImageList* images = manager->GetImageList();
    ASSERT_EQ(images->GetImageCount(), 5);
    for (int i = 0; i < images->GetImageCount(); ++i) {
        const wxBitmap bitmap = images->GetBitmap(i);
        EXPECT_EQ(bitmap.GetWidth(), 128) << i;
        EXPECT_EQ(bitmap.GetHeight(), 96) << i;
    }
    // Index 0 is "Autumn", so the red value must be the 77 of the skin's empty thumbnail.
    EXPECT_EQ(images->GetBitmap(0).ConvertToImage().GetRed(0, 40), 77);
    // Each image shows its own theme's thumbnail: its red channel is the name's first letter.
    for (const int i : {1, 2, 3, 4}) {
        const wxImage image = images->GetBitmap(i).ConvertToImage();
        // Scaling and conversion may shift a colour slightly, hence the tolerance of 2. The
        // closest letters, "s" with 115 and "w" with 119, are 4 apart, so a thumbnail shown for
        // the wrong theme is still noticed.
        EXPECT_NEAR(image.GetRed(0, 40), static_cast<unsigned char>(names[i][0]), 2) << i;
    }
    // The lookup ignores case, and a name that is not there gives null instead of an error.
    EXPECT_EQ(manager->FindTheme(wxS("SUMMER")).get(), manager->GetTheme(3).get());
    EXPECT_EQ(manager->FindTheme(wxS("winter")).get(), nullptr);

    // Only the first call reads the folder.
    testsupport::WriteFileBytes(folder.path("aaa.jektheme"),
                                testsupport::ReadFileBytes(folder.path("summer.jektheme")));
    // The added package is a valid one, so a second read of the folder would raise the count to 6.
    manager->Load(wxFileName::DirName(wxString::FromUTF8(folder.path())));
    EXPECT_EQ(manager->GetThemeCount(), 5u);

    // An empty folder and a missing one give no themes.
    for (const std::string& path : {folder.path("folder.jektheme"), folder.path("missing")}) {
        const tolv::P<CThemeManager> empty = tolv::newObject<CThemeManager>();
        empty->Load(wxFileName::DirName(wxString::FromUTF8(path)));
        EXPECT_EQ(empty->GetThemeCount(), 0u);
        EXPECT_EQ(empty->GetImageList()->GetImageCount(), 0);
    }
}

// A FIFO under a theme's name, in the themes folder or chosen in the editor, is left out without
// being opened: opening it would wait for a writer that may never come.
TEST_F(ThemePackageTest, AFifoIsLeftOutWithoutBeingOpened) {
    ASSERT_NO_THROW(CTheme::Save(*CTheme::NewInstance(), File("autumn.jektheme")));
    ASSERT_NO_THROW(CTheme::Save(*CTheme::NewInstance(), File("summer.jektheme")));
    const std::string fifo = folder.path("pipe.jektheme");
    testsupport::CWatchedFifo watched(fifo);
    ASSERT_TRUE(watched.Made());
    const tolv::P<CThemeManager> manager = tolv::newObject<CThemeManager>();
    // The manager reads the folder first, then the same FIFO is loaded directly. The watcher is
    // stopped only after both, so its answer covers the two ways a theme file is reached.
    manager->Load(wxFileName::DirName(wxString::FromUTF8(folder.path())));
    std::vector<std::string> names;
    for (std::size_t i = 0; i < manager->GetThemeCount(); ++i)
        names.push_back(manager->GetTheme(i)->GetName().utf8_string());
    EXPECT_EQ(names, (std::vector<std::string>{"autumn", "summer"}));
    const tolv::P<CTheme> theme = CTheme::NewInstance();
    const std::string before = StateOf(*theme);
    EXPECT_FALSE(CTheme::Load(File("pipe.jektheme"), *theme));
    EXPECT_EQ(StateOf(*theme), before);
    EXPECT_FALSE(watched.Stop()) << "a theme reader opened the FIFO and waited for a writer";
}

// Each case is refused by returning false, without an exception, and must leave the name, the
// thumbnail, the designs and the thumbnail-only flag untouched. A load therefore has to complete
// before it changes the theme it was given.
TEST_F(ThemePackageTest, ADamagedPackageLeavesTheThemeAsItWas) {
    const tolv::P<CTheme> source = DesignedTheme();
    ASSERT_NO_THROW(CTheme::Save(*source, File("good.jektheme")));
    const std::string bytes = testsupport::ReadFileBytes(folder.path("good.jektheme"));
    const Entries entries = EntriesOf(folder.path("good.jektheme"));
    const std::size_t xmlAt = bytes.rfind("theme.xml");
    ASSERT_NE(xmlAt, std::string::npos);
    // The local header of "theme.xml" comes before its name in the central directory.
    const std::size_t localAt = bytes.find("theme.xml");
    std::string flipped = bytes;
    // The changed byte lies 40 past the start of the entry's name, thus 31 past its end.
    // Exclusive-or with a value other than zero is certain to change it.
    flipped[localAt + 40] = static_cast<char>(flipped[localAt + 40] ^ 0x5A);
    std::string deep = "<theme>";
    for (int i = 0; i < 300; ++i) deep += "<a>";
    for (int i = 0; i < 300; ++i) deep += "</a>";
    deep += "</theme>";
    // A PNG header that claims 100000 x 100000 pixels.
    std::string huge = entries.at("image0.png");
    // The loop below writes bytes 16 to 23, so the picture must be at least that long.
    ASSERT_GT(huge.size(), 24u);
    // In a PNG the header chunk's width starts at byte 16 and its height at byte 20, both with the
    // highest byte first; 100000 is written as 00 01 86 A0. A reader that believed them would
    // reserve room for ten thousand million pixels.
    for (const int at : {16, 20}) {
        const std::uint32_t size = 100000;
        huge[at] = static_cast<char>(size >> 24);
        huge[at + 1] = static_cast<char>(size >> 16);
        huge[at + 2] = static_cast<char>(size >> 8);
        huge[at + 3] = static_cast<char>(size);
    }
    struct Case {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"cut in half", bytes.substr(0, bytes.size() / 2)},
        {"flipped byte in theme.xml", flipped},
        {"no theme.xml", ZipOf({{"image0.png", entries.at("image0.png")}})},
        {"not XML", ZipOf({{"theme.xml", "<theme><booklet></theme>"}})},
        {"300 levels deep", ZipOf({{"theme.xml", deep}})},
        {"a huge thumbnail",
         ZipOf({{"theme.xml", "<theme><attachment-thumbnail name=\"image0.png\"/></theme>"},
                {"image0.png", huge}})},
        {"a missing thumbnail",
         ZipOf({{"theme.xml", "<theme><attachment-thumbnail name=\"image9.png\"/></theme>"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new theme that has been saved once, so it has a name and a file
        // that a failed load could wrongly replace.
        const tolv::P<CTheme> open = DesignedTheme();
        ASSERT_NO_THROW(CTheme::Save(*open, File("open.jektheme")));
        const std::string before = StateOf(*open);
        testsupport::WriteFileBytes(folder.path("damaged.jektheme"), c.file);
        // The thumbnail-only load has to refuse the same packages as the full one. As the state
        // includes that flag, it also shows whether a failed load set it too early.
        for (const bool thumbnailOnly : {false, true}) {
            EXPECT_FALSE(CTheme::Load(File("damaged.jektheme"), *open, nullptr, thumbnailOnly));
            EXPECT_EQ(StateOf(*open), before);
        }
    }
    // A file that does not exist is refused with false too.
    EXPECT_FALSE(CTheme::Load(File("nowhere.jektheme"), *source));
}

// Two failures are tried: one that the program sees as an error, and one that ends the process in
// the middle of writing. In both the target must keep its old bytes, so it may be replaced only
// once the new package is complete.
TEST_F(ThemePackageTest, AFailedSaveLeavesTheOldFile) {
    const tolv::P<CTheme> theme = DesignedTheme();
    const std::string target = folder.path("kept.jektheme");
    testsupport::WriteFileBytes(target, "the old package");
    const wxFileName before = File("before.jektheme");
    // This successful save gives the theme a file name, so that the failed save further down can
    // be shown to leave it alone.
    ASSERT_NO_THROW(CTheme::Save(*theme, before));

    // A folder the user may not write to, where permissions hold.
    if (geteuid() != 0) {
        // Without write permission no new file can be made in the folder. Root is not held back by
        // it, so the save would succeed there and the step is skipped.
        ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
        EXPECT_THROW(CTheme::Save(*theme, File("kept.jektheme")), wxutil::CWXError);
        // The permission is given back at once, as the child process below has to write into the
        // same folder.
        ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
        EXPECT_EQ(theme->GetFileName(), before);
    }

    // A writer killed half way by the file-size limit.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit limited {};
        getrlimit(RLIMIT_FSIZE, &limited);
        limited.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limited);
        // A write past the 4096 bytes raises this signal. Its default action must be in force:
        // were it ignored or handled, the write would only fail with an error and the process
        // would not die half way.
        signal(SIGXFSZ, SIG_DFL);
        CTheme::Save(*theme, File("kept.jektheme"));
        // Reached only if the save stays below the limit; the child then ends normally and the
        // check for a signal in the parent fails. Leaving this way skips the exit handlers that
        // the child inherited from the test program.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(testsupport::ReadFileBytes(target), "the old package");
}

// ---- fitting designs onto items

tolv::P<CSheetItemFormat> Format(ItemType type, double width, double height, double fold = -1,
                                 double overlap = 0, bool folded = false) {
    tolv::P<CSheetItemFormat> format = CSheetItemFormat::NewInstance(type);
    format->m_width = width;
    format->m_height = height;
    // A negative fold keeps the one the new format came with. Zero is a real value and is set,
    // which the test with a back of no width relies on.
    if (fold >= 0) format->m_widthFold = fold;
    format->m_backgroundOverlap = overlap;
    format->m_folded = folded;
    return format;
}

// A theme item and a project item with formats of their own, and the content that fills the texts.
// A test adds elements to the theme's side, applies it and then looks at the project item's design
// by index.
struct Pair {
    tolv::P<CItem> item = CItem::NewInstance();
    tolv::P<CThemeItem> themeItem = CThemeItem::NewInstance();
    tolv::P<CContent> content = CContent::NewInstance();

    Pair(const tolv::P<CSheetItemFormat>& theme, const tolv::P<CSheetItemFormat>& project) {
        themeItem->SetFormat(theme);
        item->SetFormat(project);
        content->SetTitle(wxS("Disc Title"));
    }
    // Answers the element it was given, so that a caller can put a second tag on it. The theme's
    // design holds this same object, while the item gets a copy of it.
    tolv::P<CGraphicElement> AddToTheme(const tolv::P<CGraphicElement>& element,
                                        const wxString& tag = wxString()) {
        if (!tag.empty()) element->SetTag(tag);
        themeItem->GetGraphicDocument()->Add(element);
        return element;
    }
    void Apply() { ApplyThemeItem(*item, *themeItem, *content); }
    tolv::P<CGraphicElement> At(int index) const {
        return item->GetGraphicDocument()->GetElement(index);
    }
};

void ExpectRect(const CGraphicElement& element, double x, double y, double width, double height) {
    const CDoubleRect r = element.GetBoundingRect();
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, width, 1e-9);
    EXPECT_NEAR(r.height, height, 1e-9);
}

// The factors are 120 / 100 = 1.2 across and 60 / 100 = 0.6 down, so the box at 45, 45 of 10 by 10
// lands at 54, 27 and measures 12 by 6. The one at -5, -5 goes to -6, -3: elements that stick out
// are not cut off.
TEST(ThemeApplicationTest, ElementsFollowTheirAreaOrTheWholeItem) {
    // 100 x 100 onto 120 x 60, with an overlap of 3 mm on the project's item.
    Pair pair(Format(ItemBooklet, 100, 100), Format(ItemBooklet, 120, 60, -1, 3));
    pair.AddToTheme(Box(45, 45, 10, 10));
    pair.AddToTheme(Box(-5, -5, 10, 10));
    pair.AddToTheme(Box(0, 0, 100, 100), wxS("background"));
    pair.Apply();
    ASSERT_EQ(pair.item->GetGraphicDocument()->GetCount(), 3);
    ExpectRect(*pair.At(0), 54, 27, 12, 6);
    ExpectRect(*pair.At(1), -6, -3, 12, 6);
    // The background hot spot includes the overlap.
    ExpectRect(*pair.At(2), -3, -3, 126, 66);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(pair.At(i)->HasTag(wxS("theme")));

    // Front hot spots from 150 to 270 and from 140 to 260, of the same height: 10 mm left.
    Pair cases(Format(ItemDVDCase, 270, 183, 30), Format(ItemDVDCase, 260, 183, 20));
    cases.AddToTheme(Box(200, 50, 20, 30), wxS("front"));
    // The first tag by name decides: "back" before "front".
    cases.AddToTheme(Box(10, 50, 20, 30), wxS("front"))->SetTag(wxS("back"));
    cases.Apply();
    ExpectRect(*cases.At(0), 190, 50, 20, 30);
    // The back spans 0 to 120 in the theme and 0 to 120 in the project.
    ExpectRect(*cases.At(1), 10, 50, 20, 30);
}

TEST(ThemeApplicationTest, TheUsersElementsStayAndOldThemeElementsGo) {
    Pair pair(Format(ItemBooklet, 100, 100), Format(ItemBooklet, 100, 100));
    pair.AddToTheme(Box(10, 10, 10, 10));
    const tolv::P<CGraphicDocument> design = pair.item->GetGraphicDocument();
    const tolv::P<CGraphicElement> own = Box(60, 60, 5, 5);
    design->Add(own);
    // This element has no "theme" tag, only the two set here, and yet it must go when a theme is
    // applied.
    const tolv::P<CGraphicElement> cover = Box(0, 0, 100, 100);
    cover->SetTag(wxS("background"));
    cover->SetTag(wxS("from-covers"));
    design->Add(cover);
    pair.item->SetTheme(CTheme::NewInstance(wxS("old")));

    pair.Apply();
    // Applying the bare theme item also takes the old theme off the project item; only
    // ApplyThemeToItem further down puts a theme in its place.
    EXPECT_EQ(pair.item->GetTheme().get(), nullptr);
    ASSERT_EQ(design->GetCount(), 2);
    EXPECT_TRUE(pair.At(0)->HasTag(wxS("theme")));
    // The theme's elements are placed beneath the user's own, which keeps its identity and its
    // place: it is the same object, not a copy.
    EXPECT_EQ(pair.At(1).get(), own.get());
    ExpectRect(*own, 60, 60, 5, 5);

    // Twice: still one copy of the theme's design.
    pair.Apply();
    // The copy from the first round carries the "theme" tag and is removed before the new one is
    // added; without that the count would grow to 3.
    ASSERT_EQ(design->GetCount(), 2);
    EXPECT_EQ(pair.At(1).get(), own.get());

    // A theme element the user changed stays on top, untagged and without content id; one he
    // did not change, or one with a content id, is replaced.
    const tolv::P<CGraphicElement> changed = pair.At(0);
    changed->SetModified(true);
    changed->SetContentId(wxS("label"));
    const tolv::P<CGraphicText> bound = CGraphicText::NewInstance();
    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxS("x"));
    bound->SetRichTextBuffer(buffer);
    bound->SetContentId(wxS("$title"));
    bound->SetTag(wxS("theme"));
    bound->SetModified(true);
    design->Add(bound);
    const tolv::P<CTheme> theme = CTheme::NewInstance(wxS("new"));
    // Before this call the design holds the changed box, the user's own and the bound text.
    // Afterwards a new copy of the theme's box is at the bottom, the user's own follows and the
    // changed one is on top; the text bound to "$title" is gone although it was modified as well.
    ApplyThemeToItem(*pair.content, *pair.themeItem, *pair.item, theme);
    EXPECT_EQ(pair.item->GetTheme().get(), theme.get());
    ASSERT_EQ(design->GetCount(), 3);
    EXPECT_TRUE(pair.At(0)->HasTag(wxS("theme")));
    EXPECT_NE(pair.At(0).get(), changed.get());
    EXPECT_EQ(pair.At(1).get(), own.get());
    EXPECT_EQ(pair.At(2).get(), changed.get());
    // The kept element becomes the user's own: without the tag and the modified mark, the next
    // theme does not take it for one of its elements.
    EXPECT_FALSE(changed->HasTag(wxS("theme")));
    EXPECT_FALSE(changed->IsModified());
    EXPECT_TRUE(changed->GetContentId().empty());
}

// Both kinds of filling are covered: a text bound to the content by its id, whose placeholder
// gives way to the disc's title, and a table whose header cell is translated.
TEST(ThemeApplicationTest, TextsAreTranslatedAndFilled) {
    Pair pair(Format(ItemBooklet, 100, 100), Format(ItemBooklet, 100, 100));
    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxS("placeholder"));
    const tolv::P<CGraphicText> title = CGraphicText::NewInstance();
    title->SetRichTextBuffer(buffer);
    title->SetContentId(wxS("$title"));
    title->SetSize(CDoubleSize{50, 10});
    pair.AddToTheme(title);
    pair.AddToTheme(CGraphicTableContent::NewInstance());
    pair.Apply();
    const auto* text = dynamic_cast<CGraphicText*>(pair.At(0).get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetRichTextBuffer()->GetText(), wxS("Disc Title"));
    const auto* table = dynamic_cast<CGraphicTable*>(pair.At(1).get());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetCell(0, 1)->GetText()->GetText(), wxS("Title"));
    // The theme's own design is not touched.
    EXPECT_EQ(title->GetRichTextBuffer()->GetText(), wxS("placeholder"));
}

// Scaling goes by the ratio of the project's extent to the theme's. With a theme extent of zero,
// 120 / 0 would be infinite and 0 times that not a number, and such a position would spoil the
// design. The test asks only for finite values, not for a certain place.
TEST(ThemeApplicationTest, AnAreaWithoutExtentMovesWithoutScaling) {
    struct Case {
        const char* name;
        tolv::P<CSheetItemFormat> theme;
        tolv::P<CSheetItemFormat> project;
        wxString tag;
    };
    const Case cases[] = {
        // A folded booklet whose fold is zero: its back has no width.
        {"zero-width back", Format(ItemBooklet, 100, 100, 0, 0, true),
         Format(ItemBooklet, 200, 100, 100, 0, true), wxS("back")},
        {"zero-size item", Format(ItemBooklet, 0, 0), Format(ItemBooklet, 120, 60), wxString()},
        {"zero-height item", Format(ItemBooklet, 100, 0), Format(ItemBooklet, 120, 60),
         wxS("background")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair(c.theme, c.project);
        pair.AddToTheme(Box(0, 0, 4, 4), c.tag);
        pair.Apply();
        ASSERT_EQ(pair.item->GetGraphicDocument()->GetCount(), 1);
        const CDoubleRect r = pair.At(0)->GetBoundingRect();
        for (const double v : {r.x, r.y, r.width, r.height}) EXPECT_TRUE(std::isfinite(v)) << v;
    }
}

// The theme's list has three hot spots and the project's only one, so just the backgrounds form a
// pair. From 200 by 100 to 100 by 50 the factor is one half in both directions, which takes the
// box from 120, 10 to 60, 5.
TEST(ThemeApplicationTest, HotSpotsPairOnlyAsFarAsBothListsGo) {
    // A folded theme item (background, back, front) onto an unfolded one (background).
    Pair pair(Format(ItemBooklet, 200, 100, 100, 0, true), Format(ItemBooklet, 100, 50));
    pair.AddToTheme(Box(120, 10, 20, 20), wxS("front"));
    pair.Apply();
    // "front" pairs with nothing: the whole item halves the element.
    ExpectRect(*pair.At(0), 60, 5, 10, 10);
}

}  // namespace
}  // namespace jek
