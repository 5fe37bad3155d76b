// The drawn look of the markup, outlined text, circle runs, placeholders and content-id labels,
// compared with reference pictures in tests/fixtures/golden/ (drawn with Liberation Sans, which
// stands in for "Arial"). A small anti-aliasing difference passes; a moved or missing glyph or
// picture does not. scripts/update-golden-images.sh draws the references again.

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "model/DrawHelpers.h"
#include "model/EffectDC.h"
#include "model/TextMarkup.h"
#include "tests/support/PictureDifference.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

// Pictures made here: a key cap, an icon and the two label styles as plain blocks.
wxBitmap Block(int width, int height, const wxColour& fill, const wxColour& edge) {
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const wxColour& c = border ? edge : fill;
            image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
        }
    }
    return wxBitmap(image, 24);
}

// Gives the drawing code fixed answers, so that the pictures do not depend on a real skin. The
// returned bitmaps are members, so the pointers stay valid only as long as this object lives.
class CGoldenSkin : public ISkinServices {
public:
    wxColour GetColour(int slot) const override { return DefaultSkinColour(slot); }
    const wxBitmap* GetBitmap(const wxString& name) override {
        // Any other name yields null, which is what the img[NOPE] case relies on.
        return name == wxS("KEY_ALT") ? &key : nullptr;
    }
    const wxCursor* GetCursor(int) override { return nullptr; }
    const wxBitmap* GetStyledText(const wxString&, int style, int maxWidth) override {
        // Each call overwrites the same member, so a pointer from an earlier call then shows the
        // newer label.
        label = Block(std::min(40, maxWidth), 14,
                      style == 2 ? wxColour(250, 200, 0) : *wxLIGHT_GREY, *wxBLACK);
        return &label;
    }
    std::unique_ptr<wxRichTextBuffer> NewRichTextBuffer(const wxRichTextBuffer*) override {
        return std::make_unique<wxRichTextBuffer>();
    }
    // ThePictureSitsRightAfterTheFirstPart depends on this fill colour and on the height of 16.
    wxBitmap key = Block(12, 16, wxColour(40, 90, 200), *wxBLACK);
    wxBitmap label;
};

wxFont LineFont() {
    return wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                  wxS("Arial"));
}

// One picture to draw and compare. The name becomes both the file name of the reference and the
// name of the test, so it must be unique and hold only letters, digits and underscores, as
// GoogleTest demands.
struct CGoldenCase {
    const char* name;
    int width;
    int height;
    std::function<void(CEffectDC&)> draw;
};

wxString GoldenPath(const char* name) {
    return wxString::FromUTF8(VELLUMOR_FIXTURES_DIR) + wxS("/golden/") + wxString(name) +
           wxS(".png");
}

wxImage Render(const CGoldenCase& c) {
    wxBitmap bitmap(c.width, c.height, 24);
    {
        // The inner scope destroys dc before the bitmap is converted, so the pixels are read only
        // after drawing has ended.
        CEffectBitmapDC dc(bitmap);
        // A new bitmap has no defined content, so it is cleared before the case draws.
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(LineFont());
        dc.SetTextForeground(*wxBLACK);
        c.draw(dc);
    }
    return bitmap.ConvertToImage();
}

// The first entry must stay first, because the sanity test at the end renders it by index. Each
// function gets a white canvas with LineFont and black text already set, and changes only what it
// needs.
const CGoldenCase goldenCases[] = {
    {"markup_picture", 140, 30,
     [](CEffectDC& dc) { DrawImageMarkup(dc, wxS("Pp img[KEY_ALT]Qq"), 8); }},
    {"markup_missing_picture", 140, 30,
     [](CEffectDC& dc) { DrawImageMarkup(dc, wxS("img[NOPE]Qq"), 8); }},
    {"markup_unclosed_opener", 140, 30,
     [](CEffectDC& dc) { DrawImageMarkup(dc, wxS("Pp img[KEY_ALT Qq"), 8); }},
    {"markup_bold_then_normal", 160, 30,
     [](CEffectDC& dc) { DrawImageMarkup(dc, wxS("font[BOLD]Bold font[NORMAL]normal"), 8); }},
    {"outlined_text", 120, 30,
     [](CEffectDC& dc) {
         dc.SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                           wxS("Arial")));
         dc.DrawOutlinedText(wxS("Outline"), 10, 6, *wxWHITE, wxColour(0, 0, 160));
     }},
    {"circle_run_crossing_a_ring", 120, 120,
     [](CEffectDC& dc) {
         dc.SetTextForeground(wxColour(160, 0, 0));
         dc.DrawCircleRun(wxS("AROUND THE DISC AND IN"), 60, 60, 50, 0, 4.5);
     }},
    {"placeholder_icon_and_label", 80, 60,
     [](CEffectDC& dc) {
         DrawPlaceholder(CDoubleRect{0, 0, 80, 60}, dc, wxS("text"), false,
                         Block(22, 22, wxColour(0, 160, 80), *wxBLACK));
     }},
    {"placeholder_drops_the_icon_first", 80, 30,
     [](CEffectDC& dc) {
         // The same icon and width as in the case before, but half the height: 22 pixels of icon
         // and 14 of label make 36, which fits into 60 and not into 30.
         DrawPlaceholder(CDoubleRect{0, 0, 80, 30}, dc, wxS("text"), true,
                         Block(22, 22, wxColour(0, 160, 80), *wxBLACK));
     }},
    {"content_id_labels", 90, 40,
     [](CEffectDC& dc) {
         DrawContentIdLabel(wxS("$title"), false, 4, 2, dc);
         // Differs from the label above only in the flag and the lower position, so one picture
         // shows both states.
         DrawContentIdLabel(wxS("$title"), true, 4, 21, dc);
     }},
};

class GoldenImageTest : public ::testing::TestWithParam<CGoldenCase> {
protected:
    // The drawing functions take no skin argument, so the skin has to be installed before Render
    // runs. TearDown takes it out again while the member still exists, which leaves no pointer to
    // a destroyed fixture.
    void SetUp() override { SetSkinServices(&skin); }
    void TearDown() override { SetSkinServices(nullptr); }
    CGoldenSkin skin;
};

TEST_P(GoldenImageTest, MatchesItsReference) {
    const CGoldenCase& c = GetParam();
    const wxImage drawn = Render(c);
    const wxString path = GoldenPath(c.name);
    // The variable only has to exist, whatever its value. In this mode the reference is
    // overwritten and nothing is compared, so a pass then says nothing about the look.
    if (std::getenv("VELLUMOR_UPDATE_GOLDEN")) {
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(drawn.SaveFile(path, wxBITMAP_TYPE_PNG));
        return;
    }
    wxImage golden;
    ASSERT_TRUE(golden.LoadFile(path, wxBITMAP_TYPE_PNG)) << path;
    // Stops here on a size mismatch, since a comparison pixel by pixel needs pictures of equal
    // size.
    ASSERT_EQ(golden.GetSize(), drawn.GetSize());
    const testing::CPictureDifference difference = testing::ComparePictures(golden, drawn);
    EXPECT_EQ(difference.large, 0) << c.name;
    // One pixel in a hundred may differ slightly, rounded down: a 140x30 picture has 4200 pixels
    // and allows 42.
    EXPECT_LE(difference.slight, c.width * c.height / 100) << c.name;
}

INSTANTIATE_TEST_SUITE_P(References, GoldenImageTest, ::testing::ValuesIn(goldenCases),
                         [](const ::testing::TestParamInfo<CGoldenCase>& info) {
                             return std::string(info.param.name);
                         });

// The references are not blank: a reference drawn wrongly would be caught by these.
TEST(GoldenImageSanityTest, ThePictureSitsRightAfterTheFirstPart) {
    CGoldenSkin skin;
    SetSkinServices(&skin);
    const wxImage image = Render(goldenCases[0]);
    SetSkinServices(nullptr);
    // This bitmap is only there to measure text with the font Render uses, so the expected
    // position follows the font's real metrics instead of fixed numbers.
    wxBitmap probe(10, 10, 24);
    CEffectBitmapDC dc(probe);
    dc.SetFont(LineFont());
    const wxSize part = dc.GetTextExtent(wxS("Pp "));
    const wxSize line = dc.GetTextExtent(wxS("Pp img[KEY_ALT]Qq"));
    // The key cap's blue fill, one pixel inside its top left corner.
    const int x = 2 + part.x + 1;
    const int y = 8 + line.y / 2 - 8 + 1;
    EXPECT_EQ(image.GetRed(x, y), 40);
    EXPECT_EQ(image.GetGreen(x, y), 90);
    EXPECT_EQ(image.GetBlue(x, y), 200);
}

}  // namespace
}  // namespace jek
