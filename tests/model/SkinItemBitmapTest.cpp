/*
 * Checks that item type and area together form the picture name asked of the installed skin, and
 * that a missing skin or picture gives null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Enumerations.h"
#include "model/SkinItemBitmap.h"
#include "tests/wxutil/PictureSkin.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

TEST(SkinItemBitmapTest, ItemPicturesAreNamedByTypeAndArea) {
    EXPECT_EQ(SkinItemBitmap(ItemDVDCase, wxS("spine")), nullptr);

    testing::CPictureSkin skin;
    skin.Add(wxS("dvd-case,spine.png"), wxBitmap());
    SetSkinServices(&skin);
    const wxBitmap* spine = SkinItemBitmap(ItemDVDCase, wxS("spine"));
    const wxBitmap* body = SkinItemBitmap(ItemJewelCaseBack, wxS("body"));
    const wxBitmap* unknown = SkinItemBitmap(9, wxS("back"));
    // The services point at a local object, so they are reset before it goes out of scope.
    SetSkinServices(nullptr);

    EXPECT_NE(spine, nullptr);
    EXPECT_EQ(body, nullptr);
    EXPECT_EQ(unknown, nullptr);
    // Names the skin lacks are still asked for, in call order; type 9 becomes "unknown".
    EXPECT_EQ(skin.asked,
              (std::vector<std::string>{"dvd-case,spine.png", "jewel-case-back,body.png",
                                        "unknown,back.png"}));
}

}  // namespace
}  // namespace jek
