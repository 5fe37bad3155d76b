/*
 * Drives a colour drop-down inside a live window and checks its entries, selection, events and
 * drawing. Each test starts with a shown frame and a fresh box, so entries added in one test do
 * not reach the next. Selection is checked through the box's own getters. Drawing is checked by
 * counting pixels near a colour, first in a bitmap that a derived class lets the box draw into,
 * then in a copy of the screen.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "controls/ColorComboBox.h"
#include "tests/controls/ControlsFixture.h"

namespace jek {
namespace {

// Pixels of the image close to the colour.
int PixelsOf(const wxImage& image, const wxColour& colour) {
    // Each channel may differ by up to 7: for pure red, (248, 7, 7) counts and (247, 0, 0) does
    // not.
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (std::abs(image.GetRed(x, y) - colour.Red()) < 8 &&
                std::abs(image.GetGreen(x, y) - colour.Green()) < 8 &&
                std::abs(image.GetBlue(x, y) - colour.Blue()) < 8) {
                ++count;
            }
        }
    }
    return count;
}

class ColorComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("colours"), wxPoint(0, 0), wxSize(300, 200));
        // The panel lies between because a frame stretches an only child over its client area,
        // which would override the width of 80.
        combo = new CColorComboBox(new wxPanel(frame), 136, wxPoint(10, 10), wxSize(80, -1));
        frame->Show();
        testing::Settle();
    }
    void TearDown() override {
        // Destroying a frame only queues its deletion, so events must run afterwards; the panel
        // and the box are its children and go with it.
        frame->Destroy();
        testing::Settle();
    }
    wxFrame* frame = nullptr;
    CColorComboBox* combo = nullptr;
};

TEST_F(ColorComboBoxTest, ANewBoxHoldsTheSevenStandardColoursAndNoSelection) {
    const wxColour expected[] = {{0, 0, 0},       {0, 0, 255},   {0, 255, 255},  {0, 255, 0},
                                 {192, 192, 192}, {255, 0, 0},   {255, 255, 255}};
    ASSERT_EQ(combo->GetCount(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(combo->GetItemColour(i), expected[i]) << i;
        EXPECT_TRUE(combo->GetString(i).empty());
    }
    EXPECT_EQ(combo->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(combo->GetWindowStyle() & wxCB_READONLY, wxCB_READONLY);
    EXPECT_EQ(combo->GetName(), wxS("comboBox"));
}

TEST_F(ColorComboBoxTest, SelectColourSelectsAKnownColourAndAppendsANewOneOnce) {
    struct Case {
        wxColour colour;
        bool known;
        int selection;
        unsigned count;
    };
    // The rows run in order on one box and build on each other: (1, 2, 3) is unknown at first and
    // lands at index 7, and the next row then finds it there. Half-transparent black differs from
    // entry 0 and becomes entry 8, which is why the final AddColour returns 9.
    const Case cases[] = {
        {wxColour(255, 255, 255), true, 6, 7},
        {wxColour(1, 2, 3), false, 7, 8},
        {wxColour(1, 2, 3), true, 7, 8},
        {wxColour(0, 0, 0), true, 0, 8},
        {wxColour(0, 0, 0, 128), false, 8, 9},  // alpha counts
    };
    for (const Case& c : cases) {
        EXPECT_EQ(combo->SelectColour(c.colour), c.known) << c.colour.GetAsString();
        EXPECT_EQ(combo->GetSelection(), c.selection);
        EXPECT_EQ(combo->GetCount(), c.count);
    }
    EXPECT_EQ(combo->AddColour(wxColour(1, 2, 3)), 9);  // equal colours are not merged
}

TEST_F(ColorComboBoxTest, SelectingFromTheTextSendsNoSelectionEvent) {
    int events = 0;
    combo->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent&) { ++events; });
    combo->SelectColour(wxColour(255, 0, 0));
    // A queued event would arrive only now, so the count is read after the pause.
    testing::Settle();
    EXPECT_EQ(events, 0);
}

// The box's item drawing, as its closed face calls it.
class FaceBox : public CColorComboBox {
public:
    using CColorComboBox::CColorComboBox;
    wxImage Face(int item) const {
        wxBitmap bitmap(40, 20, 24);
        {
            // The context lives in its own block so that it releases the bitmap before the
            // conversion reads it. The white ground keeps undrawn pixels out of the count for red.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            OnDrawItem(dc, wxRect(0, 0, 40, 20), item, wxODCB_PAINTING_CONTROL);
        }
        return bitmap.ConvertToImage();
    }
};

TEST_F(ColorComboBoxTest, TheClosedFaceShowsTheSwatchOnlyWhileEnabled) {
    auto* box = new FaceBox(combo->GetParent(), wxID_ANY);
    // Item 5 is the red of the standard colours. A margin of one pixel on each side of the 40 by
    // 20 face leaves 38 by 18, or 684 pixels.
    const wxImage enabled = box->Face(5);
    EXPECT_EQ(PixelsOf(enabled, *wxRED), 38 * 18);  // a one-pixel margin, no outline
    EXPECT_EQ(PixelsOf(box->Face(wxNOT_FOUND), *wxRED), 0);
    box->Disable();
    EXPECT_EQ(PixelsOf(box->Face(5), *wxRED), 0);
    // On screen as well: the selected colour fills the closed face.
    combo->SelectColour(wxColour(255, 0, 0));
    EXPECT_GT(PixelsOf(testing::ScreenImage(*combo), *wxRED), 20);
}

}  // namespace
}  // namespace jek
