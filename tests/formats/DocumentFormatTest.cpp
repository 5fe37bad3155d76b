/*
 * Checks a document format made of sheets that hold items: its display texts, item lookups,
 * resizing and copying, and the shapes it draws for a preview. The tests build formats in memory,
 * mostly through one helper, and then set the public fields directly. Drawing is checked by
 * letting the format add to an empty graphic document and comparing that document's shapes,
 * written as text, in order. The unit setting and the skin services are state outside the format,
 * so the tests that change them confine the change to themselves.
 */
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>

#include <string>
#include <vector>

#include "formats/DocumentFormat.h"
#include "model/GraphicDocument.h"
#include "tests/formats/ShapeText.h"
#include "tests/model/TestSupport.h"
#include "tests/wxutil/PictureSkin.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

using testing::Shapes;
using testing::Utf8;

// Builds a format with one sheet per inner list and the items in list order, so
// m_sheets[i]->m_items[k] has the type sheets[i][k]. An empty inner list gives a sheet without
// items.
tolv::P<CDocumentFormat> FormatWith(const std::vector<std::vector<ItemType>>& sheets) {
    auto format = CDocumentFormat::Create();
    // The count comes first because the loop indexes m_sheets, which must already hold that many
    // sheets.
    format->SetSheetCount(static_cast<std::int32_t>(sheets.size()));
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        for (const ItemType type : sheets[i]) {
            format->m_sheets[i]->AddItem(CSheetItemFormat::NewInstance(type));
        }
    }
    return format;
}

TEST(DocumentFormatTest, DisplayNamesJoinVendorNameAndNotes) {
    struct Case {
        std::string vendor, name;
        bool temporary;
        MediaType media;
        std::string shown;
    };
    // An empty vendor adds no leading space. The temporary note ends in a space and the disc note
    // starts with one, hence the two spaces between them. A word after % is looked up, underscore
    // included, and ends at the "!"; an unknown one comes back between XX marks.
    const Case cases[] = {
        {"Acme", "Plain", false, MediaDisc, "Acme Plain (Print direct on CD)"},
        {"Acme", "Plain", true, MediaDisc, "Acme Plain (Temporary)  (Print direct on CD)"},
        {"", "%a4_sheet %labels", false, MediaLabel, "A4 Sheet Labels"},
        {"", "Plain", true, MediaPaper, "Plain (Temporary) "},
        {"", "%nosuchword!", false, MediaPaper, "XXnosuchwordXX!"},
    };
    for (const Case& c : cases) {
        const auto format = CDocumentFormat::Create();
        format->m_vendor = wxString::FromUTF8(c.vendor.c_str());
        format->m_name = wxString::FromUTF8(c.name.c_str());
        format->m_temporary = c.temporary;
        format->m_mediaType = c.media;
        EXPECT_EQ(Utf8(format->GetDisplayName()), c.shown);
    }
}

TEST(DocumentFormatTest, TheSizeTextFollowsTheUnitSetting) {
    const auto format = CDocumentFormat::Create();
    struct Case {
        Unit unit;
        std::string text;
    };
    // The untouched format measures 210 x 297 mm. Each unit has its own number of decimals: 210 /
    // 25.4 = 8.2677 shows as 8.268 inches.
    const Case cases[] = {
        {UnitMillimetres, "210.00 mm x 297.00 mm"},
        {UnitCentimetres, "21.0 cm x 29.7 cm"},
        {UnitInches, "8.268 \" x 11.693 \""},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each pass has its own setting object, destroyed before
        // the next unit is set.
        testing::ScopedUnitSetting unit(c.unit);
        EXPECT_EQ(Utf8(format->GetSizeText()), c.text);
    }
    // A format read from an element without sheets has no size to tell.
    format->SetSheetCount(0);
    EXPECT_EQ(Utf8(format->GetSizeText()), "");
    EXPECT_EQ(format->GetFirstPaperId(), -1);
}

TEST(DocumentFormatTest, ItemLookupsGoThroughSheetsInOrder) {
    // Booklets stand first on the first sheet and last on the second, and only the later one is
    // folded, so a lookup that ignores the order or the folded flag returns the wrong object.
    const auto format = FormatWith({{ItemBooklet, ItemDisc}, {ItemJewelCaseBack, ItemBooklet}});
    format->m_sheets[1]->m_items[1]->m_folded = true;

    EXPECT_EQ(format->GetFirstItemOfType(ItemBooklet).get(), format->m_sheets[0]->m_items[0].get());
    EXPECT_EQ(format->FindItem(ItemBooklet, true).get(), format->m_sheets[1]->m_items[1].get());
    // The disc exists but is not folded, so type and flag must both match; a failed lookup gives a
    // null pointer.
    EXPECT_FALSE(format->FindItem(ItemDisc, true));
    EXPECT_FALSE(format->GetFirstItemOfType(ItemSlimCase));

    EXPECT_TRUE(format->HasItems({}, {}));
    // One disc satisfies both entries: a matched item is not used up. The two lists run in
    // parallel, so lists of different length, as in the last check, give false.
    EXPECT_TRUE(format->HasItems({ItemDisc, ItemDisc}, {false, false}));
    EXPECT_TRUE(format->HasItems({ItemBooklet, ItemBooklet}, {false, true}));
    EXPECT_FALSE(format->HasItems({ItemDisc, ItemSlimCase}, {false, false}));
    EXPECT_FALSE(format->HasItems({ItemDisc}, {false, false}));

    struct Case {
        std::int32_t target;
        bool supported;
    };
    // The jewel case counts as supported although the format holds only its back. Numbers such as
    // 6 and -1 are answered with false.
    const Case cases[] = {{TargetBooklet, true},
                          {TargetDisc, true},
                          {TargetJewelCase, true},
                          {TargetDVDCase, false},
                          {TargetSlimCase, false},
                          {TargetBluRayCase, false},
                          {6, false},
                          {-1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(format->SupportsTarget(c.target), c.supported) << c.target;
    }
}

TEST(DocumentFormatTest, SheetCountsAndCopies) {
    const auto format = FormatWith({{ItemDisc}, {ItemBooklet}});
    // 1 differs from the paper id 3 that a new sheet gets, so the checks can tell a kept sheet
    // from a recreated one.
    format->m_sheets[0]->m_paperId = 1;
    format->SetSheetCount(1);
    ASSERT_EQ(format->GetSheetCount(), 1);
    EXPECT_EQ(format->GetSheet(0)->m_paperId, 1);
    format->SetSheetCount(3);
    // ASSERT stops the test here on a wrong count, since the next lines reach into the third
    // sheet.
    ASSERT_EQ(format->GetSheetCount(), 3);
    EXPECT_EQ(format->GetSheet(2)->m_orientation, OrientationPortrait);
    EXPECT_EQ(format->GetSheet(2)->m_paperId, 3);
    EXPECT_EQ(format->GetSheet(2)->GetItemCount(), 0);

    format->m_id = wxS("x");
    format->m_vendor = wxS("V");
    format->m_mediaType = MediaLabel;
    format->m_sheets[0]->m_items[0]->m_backgroundOverlap = 2;
    format->m_sheets[0]->m_items[0]->m_folded = true;
    const auto copy = CDocumentFormat::Create();
    // Set before copying to show that CopyFrom leaves the target's own read-only flag in place.
    copy->m_readOnly = true;
    copy->CopyFrom(*format);
    EXPECT_EQ(Utf8(copy->m_id), "x");
    EXPECT_EQ(Utf8(copy->GetVendor()), "V");
    EXPECT_EQ(copy->m_mediaType, MediaLabel);
    EXPECT_TRUE(copy->m_readOnly);
    ASSERT_EQ(copy->GetSheetCount(), 3);
    const auto item = copy->GetSheet(0)->GetItem(0);
    // The copy must own separate items with equal values; sharing them would let a change to one
    // format show in the other.
    EXPECT_NE(item.get(), format->m_sheets[0]->m_items[0].get());
    EXPECT_EQ(item->GetType(), ItemDisc);
    EXPECT_EQ(item->m_backgroundOverlap, 2);
    EXPECT_TRUE(item->m_folded);
    EXPECT_EQ(copy->GetSheet(0)->m_paperId, 1);
}

TEST(DocumentFormatTest, ThePaperOfALandscapeSheetLiesOnItsSide) {
    const auto sheet = CSheetFormat::Create();
    sheet->m_orientation = OrientationLandscape;
    const auto paper = CGraphicDocument::NewInstance();
    EXPECT_TRUE(sheet->AddPaperGraphic(*paper));
    EXPECT_EQ(Shapes(*paper), (std::vector<std::string>{"paper 0 0 297 210"}));

    // A sheet this narrow gets no paper shape, yet the call still reports success.
    sheet->m_width = 0.1;
    const auto none = CGraphicDocument::NewInstance();
    EXPECT_TRUE(sheet->AddPaperGraphic(*none));
    EXPECT_EQ(none->GetCount(), 0);
}

TEST(DocumentFormatTest, ThePreviewStacksTheSheetsTenMillimetresApart) {
    // Sheet tops lie at 0, 297 + 10 = 307 and 307 + 297 + 10 = 614; the empty middle sheet still
    // takes its place. Circles are written as centre and diameter, so a disc at the sheet's top
    // left has its centre at 117 / 2 = 58.5 across and 614 + 58.5 = 672.5 down.
    const auto format = FormatWith({{ItemJewelCaseBack}, {}, {ItemDisc}});
    format->m_sheets[0]->m_items[0]->m_leftDistance = 29.5;
    format->m_sheets[0]->m_items[0]->m_topDistance = 155;
    const auto preview = CGraphicDocument::NewInstance();
    EXPECT_TRUE(format->AddPreview(*preview));
    EXPECT_EQ(Shapes(*preview), (std::vector<std::string>{
                                    "paper 0 0 210 297",
                                    "rect 29.5 155 151 118 black 200,200,200",
                                    "line 35.5 156 35.5 272 dots",
                                    "line 174.5 156 174.5 272 dots",
                                    "paper 0 307 210 297",
                                    "paper 0 614 210 297",
                                    "circle 58.5 672.5 117 black 170,170,170",
                                    "circle 58.5 672.5 41 black 200,200,200",
                                    "circle 58.5 672.5 15 black white",
                                }));
}

TEST(DocumentFormatTest, ThePreviewShowsTheSkinsPicturesOfAnItemsAreas) {
    const auto format = FormatWith({{ItemDVDCase, ItemDisc}});
    format->m_sheets[0]->m_items[0]->m_leftDistance = 10;
    format->m_sheets[0]->m_items[0]->m_topDistance = 20;
    format->m_sheets[0]->m_items[1]->m_topDistance = 210;
    // A skin with pictures of some of a DVD case's areas.
    testing::CPictureSkin skin;
    // The bitmaps differ in pixel size so that the shape text shows which picture went where. They
    // are drawn at the area's size: the spine starts at 10 + 128.5 = 138.5 and is 16 wide, so the
    // front starts at 154.5.
    skin.Add(wxS("dvd-case,spine.png"), wxBitmap(wxImage(4, 30)));
    skin.Add(wxS("dvd-case,front.png"), wxBitmap(wxImage(20, 30)));
    SetSkinServices(&skin);
    const auto preview = CGraphicDocument::NewInstance();
    EXPECT_TRUE(format->AddPreview(*preview));
    // The skin is a local object, so the pointer to it is taken back before the test ends. The
    // check above is an EXPECT, which does not return early and skip this.
    SetSkinServices(nullptr);
    // The case's spine and front pictures over their areas, moved with the item, and no case
    // shapes; the disc, which has no pictures, keeps its shapes.
    EXPECT_EQ(Shapes(*preview), (std::vector<std::string>{
                                    "paper 0 0 210 297",
                                    "image 138.5 20 16 183 4x30",
                                    "image 154.5 20 128.5 183 20x30",
                                    "circle 58.5 268.5 117 black 170,170,170",
                                    "circle 58.5 268.5 41 black 200,200,200",
                                    "circle 58.5 268.5 15 black white",
                                }));
    // The order of requests matters too. A missing background does not stop the search for the
    // case's other areas, while the disc is asked for a background alone.
    EXPECT_EQ(skin.asked, (std::vector<std::string>{
                              "dvd-case,background.png",
                              "dvd-case,back.png",
                              "dvd-case,spine.png",
                              "dvd-case,front.png",
                              "disc,background.png",
                          }));
}

}  // namespace
}  // namespace jek
