/*
 * Tests a menu drawn by the program itself: layout of its entries, highlights under the mouse, and
 * the commands it sends. A simulated pointer moves over a live window, and the menu's state is
 * read from its getters and from pixels. Most pixels come from calling the menu's Draw on a
 * bitmap, which needs no paint cycle; the last test reads the screen instead. Commands climb to
 * the frame, where the fixture collects their ids. Moves must be settled before hover or pressed
 * state is read.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <vector>

#include "controls/PrettyMenu.h"
#include "tests/controls/ControlsFixture.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

wxBitmap Square(int size, const wxColour& colour) {
    wxBitmap bitmap(size, size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    return bitmap;
}

::testing::AssertionResult Near(const wxImage& image, wxPoint at, const wxColour& colour,
                                int tolerance = 2) {
    // Needed only for the failure text, which names the colour that was found.
    const wxColour seen(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y),
                        image.GetBlue(at.x, at.y));
    // The tolerance is inclusive and applies to each channel: with 2, a red of 195 still passes
    // for HoverFill's 193 and 196 does not.
    const bool near = std::abs(image.GetRed(at.x, at.y) - colour.Red()) <= tolerance &&
           std::abs(image.GetGreen(at.x, at.y) - colour.Green()) <= tolerance &&
           std::abs(image.GetBlue(at.x, at.y) - colour.Blue()) <= tolerance;
    if (near) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << at.x << ", " << at.y << ") is "
                                         << seen.GetAsString().utf8_str().data();
}

// The first three are expected with frame style 0, SunkenHover with style 1, where hovered and
// pressed entries look the same.
const wxColour HoverFill(193, 210, 238);
const wxColour PressedFill(152, 181, 226);
const wxColour HoverFrame(49, 106, 197);
const wxColour SunkenHover(170, 194, 200);

class PrettyMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("menu"), wxPoint(0, 0), wxSize(400, 400));
        // A panel between, so the frame does not stretch its only child over its client area.
        menu = new CPrettyMenu(new wxPanel(frame), wxS("menu"));
        // The rectangles expected in the tests follow from this size of 300 by 300.
        menu->SetSize(10, 10, 300, 300);
        // A command must carry the entry's id twice, as event id and as integer, and name the menu
        // as its sender.
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            commands.push_back(event.GetId());
            EXPECT_EQ(event.GetInt(), event.GetId());
            EXPECT_EQ(event.GetEventObject(), menu);
        });
        frame->Show();
        testing::Settle();
    }
    void TearDown() override {
        // A test may end with the button still down, which would carry over into the next one.
        sim.MouseUp();
        frame->Destroy();
        testing::Settle();
    }
    // What the menu draws, through its own drawing into a bitmap of the client size.
    wxImage Painted() {
        const wxSize size = menu->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            // The block ends the context before the bitmap is converted, so the finished drawing
            // is read.
            wxMemoryDC dc(bitmap);
            menu->Draw(dc);
        }
        return bitmap.ConvertToImage();
    }
    // A point inside the entry, at its left edge where no text is drawn.
    wxPoint Inside(const CPrettyMenuItem& item) const {
        // For an entry at (2, 2) that is 35 high this gives (3, 35). The tests then probe at an
        // offset of (2, -2), here (5, 33), to get clear of the outline and into the fill.
        const wxRect& r = item.GetRect();
        return wxPoint(r.x + 1, r.y + r.height - 2);
    }
    void MoveTo(const wxPoint& point) {
        sim.MouseMove(menu->ClientToScreen(point));
        // The menu learns of the move through the event loop; without the pause the hover state
        // would still be the old one.
        testing::Settle();
    }

    wxFrame* frame = nullptr;
    CPrettyMenu* menu = nullptr;
    std::vector<int> commands;
    wxUIActionSimulator sim;
};

TEST_F(PrettyMenuTest, EntriesAreLaidOutFromTheTopWithTheirHeights) {
    auto gap = menu->AddItem(wxS("-"), wxS(""), wxNullBitmap, 1);
    auto big = menu->AddItem(wxS("Open"), wxS("Opens a project"), Square(48, *wxBLUE), 2);
    auto line = menu->AddItem(wxS("New"), wxS(""), wxNullBitmap, 3);
    auto two = menu->AddItem(wxS("Print"), wxS("Prints the covers"), wxNullBitmap, 4);
    const wxRect inner = menu->GetInnerRect();
    EXPECT_EQ(inner, wxRect(2, 2, 296, 297));
    // Each entry starts where the one above ends. The "-" entry takes 17, so the next begins at
    // 19; the 48-pixel picture plus 2 makes 50, giving 69; then 35 each, with or without a help
    // text, up to 139. The best height is 3 more, 142.
    EXPECT_EQ(gap->GetRect(), wxRect(2, 2, 296, 17));
    EXPECT_EQ(big->GetRect(), wxRect(2, 19, 296, 50));
    EXPECT_EQ(line->GetRect(), wxRect(2, 69, 296, 35));
    EXPECT_EQ(two->GetRect(), wxRect(2, 104, 296, 35));
    EXPECT_EQ(menu->GetBestSize().y, 139 + 3);
}

TEST_F(PrettyMenuTest, TheInnerAreaFollowsTheFrameStyle) {
    struct Case {
        int style, border;
        wxRect inner;
    };
    // The margins are not the same on all sides. In a 300 by 300 menu, style 0 without border
    // keeps 1 pixel left, right and top but 3 at the bottom; style 1 with border 2 keeps 4 at left
    // and top and 2 at right and bottom.
    const Case cases[] = {
        {0, 1, wxRect(2, 2, 296, 297)},
        {0, 0, wxRect(1, 1, 298, 296)},
        {1, 0, wxRect(2, 2, 296, 296)},
        {1, 2, wxRect(4, 4, 294, 294)},
    };
    for (const Case& c : cases) {
        menu->frameStyle = c.style;
        menu->borderWidth = c.border;
        EXPECT_EQ(menu->GetInnerRect(), c.inner) << c.style << " " << c.border;
    }
    // A menu without entries asks for no height at all, not even for its frame.
    EXPECT_EQ(menu->GetBestSize().y, 0);
}

TEST_F(PrettyMenuTest, HoverAndPressedEntriesAreHighlightedAndLeavingClearsThem) {
    auto first = menu->AddItem(wxS("First"), wxS("help"), wxNullBitmap, 11);
    auto second = menu->AddItem(wxS("Second"), wxS("help"), wxNullBitmap, 12);
    const wxPoint inFirst = Inside(*first);
    const wxPoint inSecond = Inside(*second);
    MoveTo(inFirst);
    EXPECT_EQ(menu->GetHoverItem(), first.get());
    wxImage image = Painted();
    EXPECT_TRUE(Near(image, inFirst + wxPoint(2, -2), HoverFill));
    // One-pixel lines are blended a little by the antialiased context.
    EXPECT_TRUE(Near(image, first->GetRect().GetTopLeft(), HoverFrame, 12));
    EXPECT_FALSE(Near(image, inSecond + wxPoint(2, -2), HoverFill));

    // The button stays down through the next move, so one entry is pressed while another is
    // hovered.
    sim.MouseDown();
    testing::Settle();
    EXPECT_EQ(menu->GetPressedItem(), first.get());
    EXPECT_TRUE(Near(Painted(), inFirst + wxPoint(2, -2), PressedFill));

    // The pressed entry no longer under the mouse shows no highlight; the hovered one does.
    MoveTo(inSecond);
    image = Painted();
    EXPECT_FALSE(Near(image, inFirst + wxPoint(2, -2), PressedFill));
    EXPECT_FALSE(Near(image, inFirst + wxPoint(2, -2), HoverFill));
    EXPECT_TRUE(Near(image, inSecond + wxPoint(2, -2), HoverFill));
    sim.MouseUp();
    testing::Settle();
    EXPECT_TRUE(commands.empty());  // pressed on one entry, released on another

    // A point outside the menu's client area makes the pointer leave it, which has to clear the
    // hovered entry.
    MoveTo(wxPoint(-20, -20));
    EXPECT_EQ(menu->GetHoverItem(), nullptr);
    EXPECT_FALSE(Near(Painted(), inSecond + wxPoint(2, -2), HoverFill));
}

TEST_F(PrettyMenuTest, StyleOneHighlightsInOneColourPressedOrNot) {
    // Style and border are set before the entry is added, since they decide the inner area it is
    // laid out in.
    menu->frameStyle = 1;
    menu->borderWidth = 0;
    auto first = menu->AddItem(wxS("First"), wxS("help"), wxNullBitmap, 11);
    MoveTo(Inside(*first));
    EXPECT_TRUE(Near(Painted(), Inside(*first) + wxPoint(2, -2), SunkenHover));
    sim.MouseDown();
    testing::Settle();
    EXPECT_TRUE(Near(Painted(), Inside(*first) + wxPoint(2, -2), SunkenHover));
    const wxImage image = Painted();
    // The frame of style 1 is two lines thick: darker ones in rows 0 and 1, lighter ones in the
    // last two rows. Column 5 keeps the probes away from the corners.
    EXPECT_TRUE(Near(image, wxPoint(5, 0), wxColour(172, 168, 153), 12));
    EXPECT_TRUE(Near(image, wxPoint(5, 1), wxColour(113, 111, 100), 12));
    EXPECT_TRUE(Near(image, wxPoint(5, image.GetHeight() - 1), wxColour(255, 255, 255), 12));
    EXPECT_TRUE(Near(image, wxPoint(5, image.GetHeight() - 2), wxColour(241, 239, 226), 12));
}

TEST_F(PrettyMenuTest, PressAndReleaseOnOneEntrySendsItsId) {
    auto first = menu->AddItem(wxS("First"), wxS("help"), wxNullBitmap, 11);
    auto second = menu->AddItem(wxS("Second"), wxS("help"), wxNullBitmap, 12);
    MoveTo(Inside(*second));
    sim.MouseClick();
    EXPECT_TRUE(testing::WaitFor([&] { return commands.size() == 1; }));
    // The id is the second entry's, so the command follows the pointer and not the order of the
    // entries.
    EXPECT_EQ(commands, std::vector<int>{12});
    EXPECT_EQ(menu->GetPressedItem(), nullptr);
}

TEST_F(PrettyMenuTest, ClearThenPaintShowsAnEmptyFramedArea) {
    menu->AddItem(wxS("First"), wxS("help"), Square(48, *wxRED), 11);
    menu->Clear();
    const wxImage image = Painted();
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    EXPECT_TRUE(Near(image, wxPoint(0, 0), SkinColour(8), 8));
    EXPECT_TRUE(Near(image, wxPoint(image.GetWidth() - 1, 40), SkinColour(8), 8));
    // Samples every seventh pixel inside the frame line. ASSERT stops at the first mismatch, so
    // one leftover picture does not produce hundreds of messages.
    for (int y = 1; y < image.GetHeight() - 1; y += 7) {
        for (int x = 1; x < image.GetWidth() - 1; x += 7) {
            ASSERT_TRUE(Near(image, wxPoint(x, y), window)) << x << "," << y;
        }
    }
    auto again = menu->AddItem(wxS("Again"), wxS(""), wxNullBitmap, 5);
    // Clear also resets the layout: the new entry starts at the top again, not below the removed
    // one.
    EXPECT_EQ(again->GetRect().y, 2);
}

TEST_F(PrettyMenuTest, ACommandThatDestroysTheMenuEndsTheClickSafely) {
    auto first = menu->AddItem(wxS("First"), wxS("help"), wxNullBitmap, 21);
    bool destroyed = false;
    // Bound after the fixture's handler and therefore called before it. The menu's own click code
    // is still running at this point and carries on after its window is gone, so it must not touch
    // the menu once the command is sent.
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
        if (!destroyed) {
            // Gone at once, as a page rebuilding its menu would leave it.
            static_cast<wxWindow*>(event.GetEventObject())->Destroy();
            destroyed = true;
        }
        // Passes the command on to the fixture's handler, which only compares the sender's address
        // and does not use the window.
        event.Skip();
    });
    MoveTo(Inside(*first));
    sim.MouseClick();
    EXPECT_TRUE(testing::WaitFor([&] { return destroyed; }));
    testing::Settle();
}

// Saves what the menu shows for a look by eye, and checks the picture reached the screen.
TEST_F(PrettyMenuTest, Screenshot) {
    menu->AddItem(wxS("Design covers"), wxS("Edit the designs of the cover items"),
                  Square(48, wxColour(40, 160, 60)), 1);
    menu->AddItem(wxS("-"), wxS(""), wxNullBitmap, 2);
    auto print = menu->AddItem(wxS("Print"), wxS("Print the covers"), wxNullBitmap, 3);
    menu->AddItem(wxS("Save"), wxS("Save the project"), wxNullBitmap, 4);
    MoveTo(Inside(*print));
    // The hovered entry is painted anew once the move is handled, and reaches the screen after.
    wxImage image;
    // Takes a new picture on each try until both the hover fill and the green square are there.
    // The last one stays in the variable, so it is saved even when the wait runs out, and the
    // checks after it report what was missing.
    testing::WaitFor([&] {
        image = testing::ScreenImage(*menu);
        return Near(image, Inside(*print) + wxPoint(2, -2), HoverFill, 4) &&
               Near(image, wxPoint(20, 30), wxColour(40, 160, 60), 4);
    });
    image.SaveFile(wxS("/tmp/controls-prettymenu.png"), wxBITMAP_TYPE_PNG);
    EXPECT_TRUE(Near(image, wxPoint(20, 30), wxColour(40, 160, 60), 4));
    EXPECT_TRUE(Near(image, Inside(*print) + wxPoint(2, -2), HoverFill, 4));
}

}  // namespace
}  // namespace jek
