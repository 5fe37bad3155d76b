// The eleven checks of the measures page over entered values, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/MeasureChecks.h"

namespace jek {
namespace {

// The messages by check number, 1 to 11.
const char* const messageOf[] = {
    "",
    "The item width is invalid",
    "The item height is invalid",
    "The outer diameter is invalid",
    "The inner diameter is invalid",
    "The inner diameter is invalid (larger than outer diameter)",
    "The item lies outside the sheet",
    "The item size is too large for the sheet",
    "The fold width is invalid",
    "The background overlap is invalid",
    "The item including background overlap lies (parially) outside the sheet",
    "The item size including background overlap is too large for the sheet",
};

// Leaves the inner diameter, overlap and folds at the defaults of SEnteredMeasures; Disc and With
// set them on top.
SEnteredMeasures Item(ItemType type, double width, double height, double left, double top) {
    SEnteredMeasures m;
    m.type = type;
    m.width = width;
    m.height = height;
    m.left = left;
    m.top = top;
    return m;
}

// The outer diameter is entered as the width and the height stays 0, yet the check of the height
// is not expected to fail: a disc's width counts as its height. With 117 at top 180 it ends at
// 297, the bottom edge of the portrait page.
SEnteredMeasures Disc(double outer, double inner, double left = 10, double top = 10) {
    SEnteredMeasures m = Item(ItemDisc, outer, 0, left, top);
    m.innerDiameter = inner;
    return m;
}

// Works on its own copy, so calls can be nested around Item. Without the last two arguments there
// are no folds.
SEnteredMeasures With(SEnteredMeasures m, double overlap, int folds = 0, double fold = 0) {
    m.overlap = overlap;
    m.folds = folds;
    m.widthFold = fold;
    return m;
}

// A4 landscape: a page of 297 x 210.
const SSheetExtent a4Landscape{210, 297, OrientationLandscape};
// The same two lengths as above, but 210 wide and 297 high, so an item 273 wide fits only the
// landscape page.
const SSheetExtent a4Portrait{210, 297, OrientationPortrait};

// The failing checks are indexes into messageOf, in the order the messages are expected; an empty
// list means that the values pass.
struct Case {
    const char* name;
    SEnteredMeasures entered;
    SSheetExtent sheet;
    std::vector<int> failing;
};

TEST(MeasureChecksTest, TableOfChecks) {
    // Reaching an edge already fails: 24 + 273 = 297 is refused on landscape, 23.9 + 273 = 296.9
    // is not. The overlap counts on both sides, so with 2 a left of 22 gives 297 and fails, while
    // a left of 0 gives -2 and fails check 10. A disc's inner diameter may be up to 0.8 of the
    // outer, 93.6 for 117, and 120 breaks both inner checks. Folds count together: 2 x 76 = 152 is
    // too much for 151. A fold of 0 fails on a width of 0, but not on 0.00005.
    const Case cases[] = {
        {"dvd case at the landscape corner", Item(ItemDVDCase, 273, 183, 0, 0), a4Landscape, {}},
        {"dvd case short of the right edge", Item(ItemDVDCase, 273, 183, 23.9, 26.9), a4Landscape,
         {}},
        {"dvd case ending on the right edge", Item(ItemDVDCase, 273, 183, 24, 0), a4Landscape, {7}},
        {"dvd case ending on the bottom edge", Item(ItemDVDCase, 273, 183, 0, 27), a4Landscape,
         {7}},
        {"the same case on portrait is too wide", Item(ItemDVDCase, 273, 183, 0, 0), a4Portrait,
         {7}},
        {"a corner left of the sheet", Item(ItemBooklet, 100, 100, -1, 0), a4Portrait, {6}},
        {"a corner on the right edge", Item(ItemBooklet, 10, 10, 210, 0), a4Portrait, {6, 7}},
        {"zero width fails width and fold", Item(ItemBooklet, 0, 100, 0, 0), a4Portrait, {1, 8}},
        {"a width below the tolerance", Item(ItemBooklet, 0.00005, 100, 0, 0), a4Portrait, {1}},
        {"negative height", Item(ItemBooklet, 100, -3, 10, 10), a4Portrait, {2}},
        {"disc inner 94 above 0.8 x 117", Disc(117, 94), a4Portrait, {4}},
        {"disc inner 93.6 is the limit", Disc(117, 93.6), a4Portrait, {}},
        {"disc inner 120 gives two messages", Disc(117, 120), a4Portrait, {4, 5}},
        {"disc without diameters", Disc(0, 0), a4Portrait, {3, 4, 8}},
        {"disc width is its height too", Disc(117, 15, 10, 180), a4Portrait, {7}},
        {"jewel back fold 2 x 76 >= 151", With(Item(ItemJewelCaseBack, 151, 118, 0, 0), 0, 2, 76),
         a4Portrait, {8}},
        {"jewel back fold 2 x 6 < 151", With(Item(ItemJewelCaseBack, 151, 118, 0, 0), 0, 2, 6),
         a4Portrait, {}},
        {"fold as wide as the item", With(Item(ItemBooklet, 120, 100, 0, 0), 0, 1, 120),
         a4Portrait, {8}},
        {"overlap 0 at the corner skips 10 and 11", With(Item(ItemBooklet, 100, 100, 0, 0), 0),
         a4Portrait, {}},
        {"overlap -1 fails 9", With(Item(ItemBooklet, 100, 100, 10, 10), -1), a4Portrait, {9}},
        {"overlap 2 at the corner fails 10", With(Item(ItemBooklet, 100, 100, 0, 5), 2), a4Portrait,
         {10}},
        {"overlap 2 reaching the right edge fails 11",
         With(Item(ItemDVDCase, 273, 183, 22, 10), 2), a4Landscape, {11}},
        {"overlap 2 inside", With(Item(ItemDVDCase, 273, 183, 21.9, 10), 2), a4Landscape, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        // Numbers become texts here, so a failure prints the messages themselves, and comparing
        // whole lists also catches an extra message or a changed order.
        for (const int check : c.failing) expected.push_back(messageOf[check]);
        std::vector<std::string> found;
        for (const wxString& message : CheckMeasures(c.entered, c.sheet))
            found.push_back(message.utf8_string());
        EXPECT_EQ(found, expected) << c.name;
    }
}

TEST(MeasureChecksTest, TheBoxListsEveryMessageOnALineOfItsOwn) {
    // Each message ends with its own line break, and the closing sentence adds one more, which
    // leaves the blank line after "Second".
    EXPECT_EQ(MeasureErrorsText({wxS("First"), wxS("Second")}).utf8_string(),
              "The following errors were found:\n\nFirst\nSecond\n\nPlease check your inputs.");
}

}  // namespace
}  // namespace jek
