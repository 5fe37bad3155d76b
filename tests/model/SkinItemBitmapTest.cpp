#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Enumerations.h"
#include "model/SkinServices.h"

namespace jek {
namespace {

// A skin that holds one picture and records every name it is asked for.
class RecordingSkin : public ISkinServices {
public:
    wxColour GetColour(int slot) const override { return DefaultSkinColour(slot); }
    const wxBitmap* GetBitmap(const wxString& name) override {
        asked.push_back(std::string(name.utf8_str().data()));
        return name == wxS("dvd-case,spine.png") ? &m_picture : nullptr;
    }
    const wxCursor* GetCursor(int) override { return nullptr; }
    const wxBitmap* GetStyledText(const wxString&, int, int) override { return nullptr; }
    std::unique_ptr<wxRichTextBuffer> NewRichTextBuffer(const wxRichTextBuffer*) override {
        return std::make_unique<wxRichTextBuffer>();
    }

    std::vector<std::string> asked;

private:
    wxBitmap m_picture;
};

TEST(SkinItemBitmapTest, ItemPicturesAreNamedByTypeAndArea) {
    EXPECT_EQ(SkinItemBitmap(ItemDVDCase, wxS("spine")), nullptr);

    RecordingSkin skin;
    SetSkinServices(&skin);
    const wxBitmap* spine = SkinItemBitmap(ItemDVDCase, wxS("spine"));
    const wxBitmap* body = SkinItemBitmap(ItemJewelCaseBack, wxS("body"));
    const wxBitmap* unknown = SkinItemBitmap(9, wxS("back"));
    SetSkinServices(nullptr);

    EXPECT_NE(spine, nullptr);
    EXPECT_EQ(body, nullptr);
    EXPECT_EQ(unknown, nullptr);
    EXPECT_EQ(skin.asked,
              (std::vector<std::string>{"dvd-case,spine.png", "jewel-case-back,body.png",
                                        "unknown,back.png"}));
}

}  // namespace
}  // namespace jek
