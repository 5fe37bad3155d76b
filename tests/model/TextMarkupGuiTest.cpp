// What the markup routines and the circle runs draw, recorded call by call, with a small fake
// skin that has one picture.

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/richtext/richtextbuffer.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "model/DrawHelpers.h"
#include "model/EffectDC.h"
#include "model/OutlinedText.h"
#include "model/TextMarkup.h"
#include "tests/model/RecordingDC.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

class CFakeSkin : public ISkinServices {
public:
    CFakeSkin() : key(10, 16, 24) {}
    wxColour GetColour(int slot) const override { return DefaultSkinColour(slot); }
    const wxBitmap* GetBitmap(const wxString& name) override {
        return name == wxS("KEY_ALT") ? &key : nullptr;
    }
    const wxCursor* GetCursor(int) override { return nullptr; }
    const wxBitmap* GetStyledText(const wxString&, int, int) override { return nullptr; }
    std::unique_ptr<wxRichTextBuffer> NewRichTextBuffer(const wxRichTextBuffer*) override {
        return std::make_unique<wxRichTextBuffer>();
    }
    wxBitmap key;
};

class TextMarkupDrawTest : public testing::Test {
protected:
    void SetUp() override {
        SetSkinServices(&skin);
        memory.SelectObject(bitmap);
        dc = std::make_unique<CRecordingDC>(memory);
        dc->SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           wxS("Liberation Sans")));
    }
    void TearDown() override {
        dc.reset();
        memory.SelectObject(wxNullBitmap);
        SetSkinServices(nullptr);
    }
    int Width(const wxString& text) { return dc->GetTextExtent(text).x; }
    int Height(const wxString& text) { return dc->GetTextExtent(text).y; }

    CFakeSkin skin;
    wxBitmap bitmap{100, 40, 24};
    wxMemoryDC memory;
    std::unique_ptr<CRecordingDC> dc;
};

TEST_F(TextMarkupDrawTest, APictureSitsBetweenItsNeighboursCentredOnTheLine) {
    const wxString text = wxS("Pp img[KEY_ALT]Qq");
    const int lineHeight = Height(text);
    DrawImageMarkup(*dc, text, 20);
    const auto& calls = dc->Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, wxS("Pp "));
    EXPECT_EQ(calls[0].x, 2);
    EXPECT_EQ(calls[0].y, 20);
    EXPECT_EQ(calls[1].kind, 'b');
    EXPECT_EQ(calls[1].x, 2 + Width(wxS("Pp ")));
    EXPECT_EQ(calls[1].y, 20 + lineHeight / 2 - 8);
    EXPECT_EQ(calls[2].text, wxS("Qq"));
    EXPECT_EQ(calls[2].x, 2 + Width(wxS("Pp ")) + 10);
}

TEST_F(TextMarkupDrawTest, MissingPicturesAndUnclosedOpeners) {
    DrawImageMarkup(*dc, wxS("img[NOPE]Q img[]R"), 0);
    ASSERT_EQ(dc->Calls().size(), 2u);
    EXPECT_EQ(dc->Calls()[0].text, wxS("Q "));
    EXPECT_EQ(dc->Calls()[0].x, 2);
    EXPECT_EQ(dc->Calls()[1].text, wxS("R"));
    EXPECT_EQ(dc->Calls()[1].x, 2 + Width(wxS("Q ")));

    dc->Calls().clear();
    DrawImageMarkup(*dc, wxS("open img[KEY_ALT"), 0);
    ASSERT_EQ(dc->Calls().size(), 1u);
    EXPECT_EQ(dc->Calls()[0].text, wxS("open img[KEY_ALT"));
}

TEST_F(TextMarkupDrawTest, FontTagsSwitchTheWeightAndTheWidthsAddUp) {
    const int boldWidth = [&] {
        wxFont bold = dc->GetFont();
        bold.SetWeight(wxFONTWEIGHT_BOLD);
        dc->SetFont(bold);
        const int width = Width(wxS("Pp"));
        bold.SetWeight(wxFONTWEIGHT_NORMAL);
        dc->SetFont(bold);
        return width;
    }();
    const int total = DrawFontMarkup(*dc, wxS("font[BOLD]Ppfont[NORMAL]Qq"), 5, 7);
    const auto& calls = dc->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].weight, wxFONTWEIGHT_BOLD);
    EXPECT_EQ(calls[0].x, 5);
    EXPECT_EQ(calls[1].weight, wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(calls[1].x, 5 + boldWidth);
    EXPECT_EQ(total, boldWidth + Width(wxS("Qq")));
    EXPECT_EQ(dc->GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);

    dc->Calls().clear();
    EXPECT_EQ(DrawFontMarkup(*dc, wxS("font[ITALIC]P"), 0, 0), Width(wxS("P")));
    ASSERT_EQ(dc->Calls().size(), 1u);
    EXPECT_EQ(dc->Calls()[0].text, wxS("P"));
    EXPECT_EQ(DrawFontMarkup(*dc, wxS("plain"), 0, 0), Width(wxS("plain")));
}

// A text too wide for its line is cut at spaces outside tags into lines that each fit; drawn one
// below the other they show every word in order, and one that fits stays as it is.
TEST_F(TextMarkupDrawTest, ATextTooWideGoesOnOverLinesThatFitWithItsTagsWhole) {
    struct Case {
        const char* name;
        wxString text;
        int width;
        std::vector<wxString> lines;  // empty: any lines that fit
    };
    const Case cases[] = {
        {"fits", wxS("Drag  to move"), 500, {wxS("Drag  to move")}},
        {"one word too wide", wxS("Unbreakable"), 10, {wxS("Unbreakable")}},
        {"a picture whose name has a space",
         wxS("img[KEY ALT] held img[KEY ALT] too"),
         ImageMarkupWidth(*dc, wxS("img[KEY ALT] held")) + 1,
         {wxS("img[KEY ALT] held"), wxS("img[KEY ALT] too")}},
        {"a hint in a narrow view",
         wxS("The distance from the top edge of the sheet to the beginning of the item"),
         150,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<wxString> lines = WrapImageMarkup(*dc, c.text, c.width);
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines);
            continue;
        }
        EXPECT_GT(lines.size(), 1u);
        wxString joined;
        for (const wxString& line : lines) {
            EXPECT_LE(ImageMarkupWidth(*dc, line), c.width) << line;
            joined += (joined.empty() ? wxString() : wxS(" ")) + line;
        }
        EXPECT_EQ(joined, c.text);
    }
    // The measured width is where drawing ends, and measuring leaves the font as it was.
    const wxString marked = wxS("font[BOLD]Pp img[KEY_ALT]Qq");
    const int measured = ImageMarkupWidth(*dc, marked);
    EXPECT_EQ(dc->GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);
    DrawImageMarkup(*dc, marked, 0);
    const CRecordedCall last = dc->Calls().back();
    EXPECT_EQ(measured, last.x + Width(last.text));  // the context is bold after drawing
}

// A bold run that goes on over a line break is measured bold on the next lines too: every line
// fits when drawn bold.
TEST_F(TextMarkupDrawTest, TheWeightALineChoosesGoesOnOnTheNext) {
    const wxFont font(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wxString three = wxS("Wwww Wwww Wwww");
    memory.SetFont(font);
    const int width = ImageMarkupWidth(memory, three);
    memory.SetFont(font.Bold());
    ASSERT_GT(ImageMarkupWidth(memory, three), width);
    memory.SetFont(font);
    const std::vector<wxString> lines =
        WrapImageMarkup(memory, wxS("font[BOLD]Wwww Wwww Wwww Wwww Wwww Wwww Wwww Wwww"), width);
    EXPECT_EQ(memory.GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);
    ASSERT_GE(lines.size(), 3u);
    memory.SetFont(font.Bold());
    for (const wxString& line : lines) EXPECT_LE(ImageMarkupWidth(memory, line), width) << line;
    memory.SetFont(font);
}

TEST_F(TextMarkupDrawTest, CentredTextOnlyWhenItFitsStrictly) {
    const wxSize size = dc->GetTextExtent(wxS("Fit"));
    DrawTextCentered(wxS("Fit"), CDoubleRect{10.5, 20, size.x + 7.0, size.y + 4.0}, *dc);
    ASSERT_EQ(dc->Calls().size(), 1u);
    EXPECT_EQ(dc->Calls()[0].x, 14);  // (int)(7 / 2 + 10.5)
    EXPECT_EQ(dc->Calls()[0].y, 22);
    // Exactly as wide, or exactly as high: nothing.
    DrawTextCentered(wxS("Fit"), CDoubleRect{0, 0, double(size.x), size.y + 4.0}, *dc);
    DrawTextCentered(wxS("Fit"), CDoubleRect{0, 0, size.x + 4.0, double(size.y)}, *dc);
    EXPECT_EQ(dc->Calls().size(), 1u);
}

TEST_F(TextMarkupDrawTest, OutlinedTextIsNineOutlinesThenTheTextLineByLine) {
    DrawOutlinedText(*dc, wxS("A\n\nB"), 10, 20, *wxWHITE, *wxBLACK);
    const auto& calls = dc->Calls();
    ASSERT_EQ(calls.size(), 20u);
    const int lineHeight = Height(wxS("A"));
    EXPECT_EQ(calls[0].x, 9);
    EXPECT_EQ(calls[0].y, 19);
    EXPECT_EQ(calls[1].text, wxS("B"));
    EXPECT_EQ(calls[1].y, 19 + lineHeight);  // the blank line takes no space
    EXPECT_EQ(calls[18].x, 10);
    EXPECT_EQ(calls[18].y, 20);
    EXPECT_EQ(dc->GetTextForeground(), *wxWHITE);
}

TEST(CircleRunTest, RingsShrinkByAGlyphAndStopBeforeTheCentre) {
    wxBitmap bitmap(200, 200, 24);
    CEffectBitmapDC dc(bitmap);
    dc.SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                      wxS("Liberation Sans")));
    const wxSize glyph = dc.GetTextExtent(wxS("M"));

    // Nothing to draw, or no radius: the state comes back unchanged.
    for (double radius : {50.0, 0.0, -3.0}) {
        const SCircleRun run =
            dc.DrawCircleRun(radius == 50 ? wxString() : wxS("MM"), 100, 100, radius, 1.5, 0.25);
        EXPECT_EQ(run.radius, radius);
        EXPECT_EQ(run.angle, 1.5);
        EXPECT_EQ(run.turn, 0.25);
    }

    // One glyph: the angle and the turn advance by 1.1 widths per radius.
    const SCircleRun one = dc.DrawCircleRun(wxS("M"), 100, 100, 50, 0, 0);
    EXPECT_DOUBLE_EQ(one.turn, 1.1 * glyph.x / 50);
    EXPECT_DOUBLE_EQ(one.angle, 1.1 * glyph.x / 50);
    EXPECT_EQ(one.radius, 50);

    // Passing 0.975 of a turn moves one glyph height inwards.
    const SCircleRun ring = dc.DrawCircleRun(wxS("M"), 100, 100, 50, 0, 6.1);
    EXPECT_EQ(ring.radius, 50 - glyph.y);
    EXPECT_NEAR(ring.turn, 6.1 + 1.1 * glyph.x / 50 - 2 * std::numbers::pi, 1e-12);

    // A long text spirals inwards and stops once a ring would reach the centre.
    const SCircleRun spiral = dc.DrawCircleRun(wxString(wxS('M'), 2000), 100, 100, 40, 0, 0);
    EXPECT_LE(spiral.radius, 0);
    EXPECT_GT(spiral.radius, -glyph.y);

    // In circle mode consecutive texts continue the run.
    dc.SetCircleMode(true);
    dc.SetCircleCentre(100, 100);
    dc.SetCircleRadius(50);
    dc.DrawText(wxS("M"), 0, 0);
    dc.DrawText(wxS("M"), 0, 0);
    EXPECT_DOUBLE_EQ(dc.GetCircleAngle(), 2 * 1.1 * glyph.x / 50);
    dc.DrawText(wxString(), 0, 0);
    EXPECT_DOUBLE_EQ(dc.GetCircleAngle(), 2 * 1.1 * glyph.x / 50);
}

}  // namespace
}  // namespace jek
