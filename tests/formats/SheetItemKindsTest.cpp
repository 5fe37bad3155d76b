/*
 * Checks the geometry, hotspot areas, cut marks and drawings of each kind of sheet item. The
 * helpers turn rectangles, areas and drawn shapes into short texts, so a whole result is compared
 * as one list, where order counts as much as content. Every drawing goes into a fresh document,
 * which keeps the shapes of one call out of the next. Several tests change an item's public fields
 * between calls and expect the next call to follow, so the order of the steps within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/SheetItemFormat.h"
#include "model/GraphicDocument.h"
#include "tests/formats/ShapeText.h"
#include "tests/model/TestSupport.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

using testing::Number;
using testing::Shapes;
using testing::Utf8;

// Going through Number keeps the texts short and stable, with 273 for 273.0 and 0 for a negative
// zero, at the cost of comparing six significant digits.
std::string RectText(const CDoubleRect& r) {
    return Number(r.x) + " " + Number(r.y) + " " + Number(r.width) + " " + Number(r.height);
}

// Gives one text per area, "name 'label' x y w h", in the order the item reports them. Tests rely
// on that order when they pick the spine as entry 2.
std::vector<std::string> Areas(const CSheetItemFormat& item) {
    std::vector<CHotspotArea> areas;
    item.GetHotspotAreas(areas);
    std::vector<std::string> texts;
    for (const CHotspotArea& a : areas) {
        texts.push_back(Utf8(a.name) + " '" + Utf8(a.label) + "' " + RectText(a.rect));
    }
    return texts;
}

// Takes the drawing method as a member pointer, so preview, outline and background fill share one
// path and differ in the argument alone. The returned list shows what was drawn; the optional
// result receives the method's own answer, for the cases where drawing is refused.
std::vector<std::string> Drawn(const CSheetItemFormat& item,
                               bool (CSheetItemFormat::*add)(CGraphicContainer&, int) const,
                               int mode, bool* result = nullptr) {
    const auto document = CGraphicDocument::NewInstance();
    const bool added = (item.*add)(*document, mode);
    if (result) *result = added;
    return Shapes(*document);
}

// Counts the shapes added to an empty document, and also checks that the marks were reported as
// added and that the document's update count is back at 0.
std::size_t CutMarkCount(const CSheetItemFormat& item) {
    const auto document = CGraphicDocument::NewInstance();
    EXPECT_TRUE(item.AddCutMarks(*document));
    EXPECT_EQ(document->GetUpdateCount(), 0);
    return static_cast<std::size_t>(document->GetCount());
}

TEST(SheetItemKindsTest, EveryKindHasItsDefaultsAndFolds) {
    struct Case {
        ItemType type;
        double width, height, widthFold, inner;
        int folds;
        std::string fold0, fold1;
    };
    // A single fold is centred: (273 - 16) / 2 = 128.5 for the DVD case and (270 - 10) / 2 = 130
    // for the Blu-ray case, and both indexes give the same rectangle. The jewel case back has a
    // flap at each side, the right one at 151 - 6 = 145. Kinds without a fold give a rectangle of
    // width 0 at the left edge.
    const Case cases[] = {
        {ItemDVDCase, 273, 183, 16, 0, 1, "128.5 0 16 183", "128.5 0 16 183"},
        {ItemBooklet, 110, 180, 0, 0, 0, "0 0 0 180", "0 0 0 180"},
        {ItemSlimCase, 121, 121, 0, 0, 0, "0 0 0 121", "0 0 0 121"},
        {ItemJewelCaseFront, 121, 121, 0, 0, 0, "0 0 0 121", "0 0 0 121"},
        {ItemJewelCaseBack, 151, 118, 6, 0, 2, "0 0 6 118", "145 0 6 118"},
        {ItemDisc, 117, 117, 0, 41, 0, "0 0 0 117", "0 0 0 117"},
        {ItemBluRayCase, 270, 150, 10, 0, 1, "130 0 10 150", "130 0 10 150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto item = CSheetItemFormat::NewInstance(c.type);
        EXPECT_EQ(item->GetType(), c.type);
        EXPECT_EQ(item->m_width, c.width);
        EXPECT_EQ(item->m_height, c.height);
        EXPECT_EQ(item->m_widthFold, c.widthFold);
        EXPECT_EQ(item->m_innerDiameter, c.inner);
        EXPECT_EQ(item->m_topDistance + item->m_leftDistance + item->m_backgroundOverlap, 0);
        EXPECT_FALSE(item->m_folded);
        EXPECT_EQ(item->HasFold(), c.folds);
        EXPECT_EQ(RectText(item->GetFoldRect(0)), c.fold0);
        EXPECT_EQ(RectText(item->GetFoldRect(1)), c.fold1);
    }

    // The zero test: 0.0001 is a fold, less is none; the jewel back's flaps go together.
    const auto booklet = CSheetItemFormat::NewInstance(ItemBooklet);
    booklet->m_widthFold = 0.0001;
    EXPECT_EQ(booklet->HasFold(), 1);
    booklet->m_widthFold = 0.00009;
    EXPECT_EQ(booklet->HasFold(), 0);
    const auto back = CSheetItemFormat::NewInstance(ItemJewelCaseBack);
    back->m_widthFold = 0;
    EXPECT_EQ(back->HasFold(), 0);
}

TEST(SheetItemKindsTest, AnUnknownTypeIsRefusedWithItsText) {
    for (const std::int32_t type : {7, -1}) {
        try {
            CSheetItemFormat::NewInstance(type);
            // Reached when nothing was thrown; without it the test would pass although the type
            // was accepted.
            ADD_FAILURE() << type;
        } catch (const wxutil::CWXError& error) {
            // The message is compared letter for letter, so its spelling has to stay the same here
            // and where it is thrown.
            EXPECT_EQ(Utf8(error.GetWxMessage()), "CSheetItemFormat.NewInstance unknwown type");
        }
    }
}

TEST(SheetItemKindsTest, HotspotAreasNameEveryPartOfTheItem) {
    const auto dvd = CSheetItemFormat::NewInstance(ItemDVDCase);
    // Back, spine and front fill the width without a gap: 128.5 + 16 + 128.5 = 273.
    EXPECT_EQ(Areas(*dvd), (std::vector<std::string>{
                               "background 'Background' 0 0 273 183",
                               "back 'Back' 0 0 128.5 183",
                               "spine 'Spine' 128.5 0 16 183",
                               "front 'Front' 144.5 0 128.5 183",
                           }));
    const auto bluRay = CSheetItemFormat::NewInstance(ItemBluRayCase);
    EXPECT_EQ(Areas(*bluRay)[2], "spine 'Spine' 130 0 10 150");

    const auto back = CSheetItemFormat::NewInstance(ItemJewelCaseBack);
    // The body is what the two flaps leave: 151 - 2 * 6 = 139.
    EXPECT_EQ(Areas(*back), (std::vector<std::string>{
                                "background 'Background' 0 0 151 118",
                                "fold-left 'Left Fold' 0 0 6 118",
                                "body 'Body' 6 0 139 118",
                                "fold-right 'Right Fold' 145 0 6 118",
                            }));

    // A folded item: the back half left of the fold, the front right of it, both with the
    // overlap on their outer edges.
    const auto slim = CSheetItemFormat::NewInstance(ItemSlimCase);
    slim->m_width = 240;
    slim->m_widthFold = 120;
    slim->m_backgroundOverlap = 3;
    slim->m_folded = true;
    // The height is the slim case's default: 121 + 2 * 3 = 127. Each half is 120 wide plus the
    // overlap on one side, 123, and the front starts exactly at the fold.
    EXPECT_EQ(Areas(*slim), (std::vector<std::string>{
                                "background 'Background' -3 -3 246 127",
                                "back 'Back' -3 -3 123 127",
                                "front 'Front' 120 -3 123 127",
                            }));
    // The box around the hotspots equals the background area, overlap included.
    EXPECT_EQ(RectText(slim->GetHotspotBox()), "-3 -3 246 127");

    // The labels are translated; the DVD and Blu-ray cases have keys of their own.
    testing::ScopedTranslations translations;
    translations.Set("jek.CSheetItemFormatBluRayCase.Fold", L"R\u00fccken");
    translations.Set("jek.CSheetItemFormatDVDCase.Fold", "Falz");
    // The same items gave 'Spine' before the translations were set, so labels are looked up on
    // every call. The area's name stays "spine" in any language, which keeps it usable as a key.
    EXPECT_EQ(Areas(*bluRay)[2], "spine 'Rücken' 130 0 10 150");
    EXPECT_EQ(Areas(*dvd)[2], "spine 'Falz' 128.5 0 16 183");
}

TEST(SheetItemKindsTest, CutMarksCountTheirLines) {
    struct Case {
        ItemType type;
        bool folded;
        std::size_t lines;
    };
    // The folded flag alone adds 6 lines, 12 to 18: the booklet's fold width is 0 here. The kinds
    // with a spine or flaps have 24 lines without the flag.
    const Case cases[] = {
        {ItemBooklet, false, 12},        {ItemBooklet, true, 18},  {ItemSlimCase, true, 18},
        {ItemJewelCaseFront, false, 12}, {ItemDVDCase, false, 24}, {ItemBluRayCase, false, 24},
        {ItemJewelCaseBack, false, 24},  {ItemDisc, false, 2},
    };
    for (const Case& c : cases) {
        const auto item = CSheetItemFormat::NewInstance(c.type);
        item->m_folded = c.folded;
        EXPECT_EQ(CutMarkCount(*item), c.lines) << c.type << " folded " << c.folded;
    }

    // Each line runs 5 mm towards its point; the disc's marks are its two circles.
    const auto document = CGraphicDocument::NewInstance();
    // With all four directions on, the lines come in the order left, above, right, below, and each
    // ends at the point 10, 20.
    CSheetItemFormat::AddCutMark(*document, true, true, true, true, 10, 20);
    EXPECT_EQ(Shapes(*document), (std::vector<std::string>{
                                     "line 5 20 10 20 grey@0.2",
                                     "line 10 15 10 20 grey@0.2",
                                     "line 15 20 10 20 grey@0.2",
                                     "line 10 25 10 20 grey@0.2",
                                 }));
    const auto disc = CSheetItemFormat::NewInstance(ItemDisc);
    const auto marks = CGraphicDocument::NewInstance();
    disc->AddCutMarks(*marks);
    // Both circles share the centre at 117 / 2 = 58.5, one with the disc's width as diameter and
    // one with the inner diameter.
    EXPECT_EQ(Shapes(*marks), (std::vector<std::string>{"circle 58.5 58.5 117 dots none@0.2",
                                                        "circle 58.5 58.5 41 dots none@0.2"}));
}

TEST(SheetItemKindsTest, PreviewsAndOutlinesDrawEachKind) {
    const auto dvd = CSheetItemFormat::NewInstance(ItemDVDCase);
    dvd->m_backgroundOverlap = 2;
    // The dotted frame marks the overlap, 2 on every side: 273 + 4 = 277 and 183 + 4 = 187. The
    // outline below is drawn from the same item and leaves that frame out.
    EXPECT_EQ(Drawn(*dvd, &CSheetItemFormat::AddPreview, 0),
              (std::vector<std::string>{"rect 0 0 273 183 black 200,200,200",
                                        "rect 128.5 0 16 183 black 170,170,170",
                                        "rect -2 -2 277 187 dots none"}));
    EXPECT_EQ(
        Drawn(*dvd, &CSheetItemFormat::AddOutline, 0),
        (std::vector<std::string>{"rect 0 0 273 183 black none", "rect 128.5 0 16 183 dots none"}));

    const auto back = CSheetItemFormat::NewInstance(ItemJewelCaseBack);
    // The outline holds the two fold lines at full height and no frame. In the preview they stop 1
    // short of the top and bottom edges and follow the filled rectangle, so that it does not cover
    // them.
    EXPECT_EQ(Drawn(*back, &CSheetItemFormat::AddOutline, 0),
              (std::vector<std::string>{"line 6 0 6 118 dots", "line 145 0 145 118 dots"}));
    EXPECT_EQ(Drawn(*back, &CSheetItemFormat::AddPreview, 0),
              (std::vector<std::string>{"rect 0 0 151 118 black 200,200,200", "line 6 1 6 117 dots",
                                        "line 145 1 145 117 dots"}));

    const auto slim = CSheetItemFormat::NewInstance(ItemSlimCase);
    slim->m_folded = true;
    slim->m_width = 242;
    slim->m_widthFold = 121;
    // The fold line stands at the fold width, 121, and runs from 1 to 121 - 1 = 120.
    EXPECT_EQ(Drawn(*slim, &CSheetItemFormat::AddOutline, 0),
              (std::vector<std::string>{"rect 0 0 242 121 black none", "line 121 1 121 120 dots"}));

    // A kind without an outline of its own has none.
    const auto booklet = CSheetItemFormat::NewInstance(ItemBooklet);
    bool added = true;
    // An unfolded booklet gets a single outline shape, whereas the folded slim case above has its
    // fold line as a second.
    EXPECT_EQ(Drawn(*booklet, &CSheetItemFormat::AddOutline, 0).size(), 1u);
    EXPECT_EQ(Drawn(*booklet, &CSheetItemFormat::AddBackgroundFill, 0, &added),
              (std::vector<std::string>{"rect 0 0 110 180 none white"}));
    EXPECT_TRUE(added);
}

TEST(SheetItemKindsTest, TheEditorShadingLightensTheItemArea) {
    // The first shape is the item's area; the slim case and jewel front stay grey in the editor.
    struct Case {
        ItemType type;
        std::string editor, preview;
    };
    const Case cases[] = {
        {ItemDVDCase, "white", "200,200,200"},
        {ItemBluRayCase, "white", "200,200,200"},
        {ItemBooklet, "white", "200,200,200"},
        {ItemJewelCaseBack, "white", "200,200,200"},
        {ItemDisc, "white", "170,170,170"},
        {ItemSlimCase, "230,230,230", "170,170,170"},
        {ItemJewelCaseFront, "230,230,230", "170,170,170"},
    };
    for (const Case& c : cases) {
        const auto item = CSheetItemFormat::NewInstance(c.type);
        // Cuts the brush out of the first shape's text: it is the last word, as a brush text has
        // no spaces and these shapes carry no line width after it. If nothing was drawn, at(0)
        // throws instead of reading past the end. Mode 1 is the editor, mode 0 the preview.
        const auto brushOfFirst = [&](int mode) {
            const std::string text = Drawn(*item, &CSheetItemFormat::AddPreview, mode).at(0);
            return text.substr(text.rfind(' ') + 1);
        };
        EXPECT_EQ(brushOfFirst(1), c.editor) << c.type;
        EXPECT_EQ(brushOfFirst(0), c.preview) << c.type;
    }
}

TEST(SheetItemKindsTest, TheDiscDrawsCirclesAndRefusesWhatItCannotDraw) {
    const auto disc = CSheetItemFormat::NewInstance(ItemDisc);
    disc->m_backgroundOverlap = 2;
    // The disc is built from full circles painted over one another, so the order matters: the
    // large white one has to come first or it would hide the smaller ones. The dotted outer circle
    // has the diameter 117 + 2 = 119, so the overlap is added once to the diameter, not on each
    // side as with rectangles.
    EXPECT_EQ(Drawn(*disc, &CSheetItemFormat::AddPreview, 1),
              (std::vector<std::string>{
                  "circle 58.5 58.5 117 black white", "circle 58.5 58.5 41 black 230,230,230",
                  "circle 58.5 58.5 15 black white", "circle 58.5 58.5 119 dots none",
                  "circle 58.5 58.5 40 dots none"}));
    // The mask is a white circle with a black one painted on top as the hole. The overlap enlarges
    // the first and shrinks the second: 117 + 2 = 119 and 41 - 2 = 39.
    EXPECT_EQ(Drawn(*disc, &CSheetItemFormat::AddBackgroundFill, 0),
              (std::vector<std::string>{"circle 58.5 58.5 119 white white",
                                        "circle 58.5 58.5 39 black black"}));
    const auto bounds = CGraphicDocument::NewInstance();
    disc->AddBoundingRect(*bounds);
    // The bounds of a disc are a circle too, as wide as the mask, with neither pen nor brush.
    EXPECT_EQ(Shapes(*bounds), (std::vector<std::string>{"circle 58.5 58.5 119 none none"}));

    // An overlap that reaches the centre leaves no hole in the mask.
    disc->m_backgroundOverlap = 41;
    // The hole would be 41 - 41 = 0 wide, so its circle is left out, while the outer one grows to
    // 117 + 41 = 158.
    EXPECT_EQ(Drawn(*disc, &CSheetItemFormat::AddBackgroundFill, 0),
              (std::vector<std::string>{"circle 58.5 58.5 158 white white"}));

    // Without a centre nothing is previewed or outlined; the mask still shows.
    disc->m_backgroundOverlap = 0;
    disc->m_innerDiameter = 0;
    // Preset to true, so the false expected next must come from the call.
    bool added = true;
    EXPECT_TRUE(Drawn(*disc, &CSheetItemFormat::AddPreview, 0, &added).empty());
    EXPECT_FALSE(added);
    EXPECT_TRUE(Drawn(*disc, &CSheetItemFormat::AddOutline, 0, &added).empty());
    EXPECT_FALSE(added);
    EXPECT_EQ(Drawn(*disc, &CSheetItemFormat::AddBackgroundFill, 0, &added).size(), 1u);
    // The refused outline left this at false, so true shows that the mask call reported success.
    EXPECT_TRUE(added);

    // Without a width not even the mask.
    disc->m_innerDiameter = 41;
    disc->m_width = 0;
    EXPECT_TRUE(Drawn(*disc, &CSheetItemFormat::AddBackgroundFill, 0, &added).empty());
    EXPECT_FALSE(added);
}

TEST(SheetItemKindsTest, WithoutOverlapTheMaskAndBoundsAreTheItem) {
    const auto item = CSheetItemFormat::NewInstance(ItemJewelCaseFront);
    // With an overlap of 0 the mask covers exactly 121 by 121, and the bounding rectangle below
    // has the same size but is drawn with no pen and no brush.
    EXPECT_EQ(Drawn(*item, &CSheetItemFormat::AddBackgroundFill, 0),
              (std::vector<std::string>{"rect 0 0 121 121 none white"}));
    const auto bounds = CGraphicDocument::NewInstance();
    item->AddBoundingRect(*bounds);
    EXPECT_EQ(Shapes(*bounds), (std::vector<std::string>{"rect 0 0 121 121 none none"}));
    // A jewel case front that is not folded has no parts, so the background is its one area.
    EXPECT_EQ(Areas(*item), (std::vector<std::string>{"background 'Background' 0 0 121 121"}));
}

TEST(SheetItemKindsTest, TheDisplayNameTellsAFoldedItem) {
    const auto booklet = CSheetItemFormat::NewInstance(ItemBooklet);
    EXPECT_EQ(Utf8(booklet->GetDisplayName()), "DVD Booklet");
    booklet->m_folded = true;
    // The suffix follows the flag as it stands at the call, joined by a comma without a space.
    EXPECT_EQ(Utf8(booklet->GetDisplayName()), "DVD Booklet,Folded");
}

}  // namespace
}  // namespace jek
