/*
 * Exercises a button with a picture and a label on a real frame: where the style bits put the
 * picture, how a click reaches the frame, and how label, margins and picture alter the best size.
 * The tests create their buttons through one helper, which gives them the same id, place and red
 * picture, so differences in size come from the style or from later setters. The panel owns the
 * buttons, and destroying the frame removes those still left.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "controls/CustomButton.h"
#include "tests/controls/ControlsFixture.h"

namespace jek {
namespace {

constexpr int ButtonId = 4711;

// A plain red square, easy to find among the pixels of a button.
wxBitmap RedSquare() {
    wxBitmap bitmap(24, 24, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxRED_BRUSH);
    dc.Clear();
    return bitmap;
}

class CustomButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("buttons"), wxPoint(0, 0), wxSize(400, 300));
        panel = new wxPanel(frame);
        frame->Show();
    }
    void TearDown() override {
        frame->Destroy();
        testing::Settle();
    }
    // Sizes the button to its best size and lets events run, so callers get one that is laid out
    // and can be clicked at its centre.
    CCustomButton* Make(long style) {
        auto* button = new CCustomButton(panel, ButtonId, wxS("Label text"), RedSquare(),
                                         wxPoint(10, 10), wxDefaultSize, style);
        button->SetSize(button->GetBestSize());
        testing::Settle();
        return button;
    }
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
};

TEST_F(CustomButtonTest, ThePictureStandsWhereTheStyleSays) {
    // The size with the picture on the left is the yardstick for the rows below.
    const wxSize left = Make(0)->GetBestSize();
    struct Case {
        long style;
        wxDirection direction;
    };
    // The last row sets both placement bits and shows that 0x8 wins over 0x2.
    const Case cases[] = {{0, wxLEFT}, {0x2, wxRIGHT}, {0x8, wxTOP}, {0x8 | 0x2, wxTOP}};
    for (const Case& c : cases) {
        CCustomButton* button = Make(c.style);
        EXPECT_EQ(button->GetPictureDirection(), c.direction) << c.style;
        // The toolkit lays the picture out beside the label or above it.
        const wxSize best = button->GetBestSize();
        // Stacked, picture and label share the width and add up their heights, so the button gets
        // narrower and taller. Moving the picture from left to right leaves the size as it was.
        if (c.direction == wxTOP) {
            EXPECT_LT(best.x, left.x) << c.style;
            EXPECT_GT(best.y, left.y) << c.style;
        } else {
            EXPECT_EQ(best, left) << c.style;
        }
        // The placement bits are the button's own, not the toolkit's button styles.
        EXPECT_EQ(button->GetWindowStyle() & 0xFFFF, 0) << c.style;
        button->Destroy();
    }
}

TEST_F(CustomButtonTest, AClickIsAButtonEventWithTheButtonsId) {
    CCustomButton* button = Make(0);
    int clicks = 0;
    // Bound on the frame, not the button: the command has to travel up through the panel, as it
    // does for a real parent window.
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        EXPECT_EQ(event.GetId(), ButtonId);
        ++clicks;
    });
    wxUIActionSimulator sim;
    sim.MouseMove(button->ClientToScreen(wxPoint(button->GetSize().x / 2, button->GetSize().y / 2)));
    testing::Settle();
    sim.MouseClick();
    // Simulated input arrives through the event loop, so the count is awaited instead of read at
    // once.
    EXPECT_TRUE(testing::WaitFor([&] { return clicks == 1; }));
}

TEST_F(CustomButtonTest, LabelPictureAndMarginsChangeTheButton) {
    CCustomButton* button = Make(0);
    const wxSize before = button->GetBestSize();
    button->SetLabel(wxS("A much longer label than before"));
    EXPECT_EQ(button->GetLabel(), wxS("A much longer label than before"));
    const wxSize longer = button->GetBestSize();
    EXPECT_GT(longer.x, before.x);
    button->SetMargins(wxSize(20, 4));
    EXPECT_EQ(button->GetMargins(), wxSize(20, 4));
    // Margins apply on both sides: 20 left and right add 40 to the width, 4 above and below add 8
    // to the height.
    EXPECT_EQ(button->GetBestSize(), longer + wxSize(40, 8));
    wxBitmap big(48, 48, 24);
    button->SetBitmapLabel(big);
    EXPECT_EQ(button->GetBitmapLabel().GetSize(), wxSize(48, 48));
    EXPECT_GE(button->GetBestSize().y, 48);
}

}  // namespace
}  // namespace jek
