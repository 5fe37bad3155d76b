// Grey levels, pen scaling, the matrix painters' line ends, and the menu, tool bar and list
// helpers on real toolkit objects.

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/DrawHelpers.h"
#include "model/GraphicBase.h"
#include "model/PaintMatrixDC.h"
#include "tests/model/RecordingDC.h"
#include "wxutil/ColorClientData.h"
#include "wxutil/MenuHelpers.h"

namespace jek {
namespace {

// Checks the drawing and interface helpers against values worked out by hand, using real toolkit
// objects where one is needed. The colour and pen cases compare returned values directly. The
// painter cases send lines through a matrix painter into a recording DC and compare the integer
// ends it received, so no pixels are inspected. The menu, tool bar and list cases share a fixture
// whose frame owns the windows they create, and they read the results back through the toolkit's
// own getters.
TEST(GreyColourTest, WeightedLevelsRoundHalfUp) {
    // Each channel is multiplied by its weight and the sum rounded: pure green gives 0.587 * 255 =
    // 149.685, so 150, where truncation would give 149. The mixed colour gives 2.99 + 11.74 + 3.42
    // = 18.15, so 18.
    struct Case {
        wxColour colour;
        int grey;
    } cases[] = {
        {wxColour(255, 255, 255), 255}, {wxColour(255, 0, 0), 76}, {wxColour(0, 255, 0), 150},
        {wxColour(0, 0, 255), 29},      {wxColour(0, 0, 0), 0},    {wxColour(10, 20, 30), 18},
    };
    for (const Case& c : cases) {
        const wxColour grey = GreyColour(c.colour, 255, 0.299, 0.587, 0.114);
        EXPECT_EQ(grey, wxColour(c.grey, c.grey, c.grey, 255)) << c.colour.GetAsString();
    }
    // The alpha is the one given; a sum past 255 wraps.
    EXPECT_EQ(GreyColour(*wxWHITE, 7, 1, 0, 0).Alpha(), 7);
    // Weights of 1, 1 and 0 on white sum to 510, which leaves 254 in a byte; clamping would give
    // 255.
    EXPECT_EQ(GreyColour(*wxWHITE, 255, 1, 1, 0).Red(), (510 + 0) % 256);
}

TEST(ScalePenWidthTest, MillimetresBecomeDevicePixels) {
    wxBitmap bitmap(4, 4, 24);
    wxMemoryDC dc(bitmap);
    // The widths below hold only at 96 pixels per inch, so another resolution stops the test here
    // instead of failing every case.
    ASSERT_EQ(dc.GetPPI().x, 96);
    const wxPen pen(wxColour(1, 2, 3), 7, wxPENSTYLE_DOT);
    // Width is millimetres * 96 / 25.4, rounded to nearest: 0.13 gives 0.49 and becomes 0, while
    // 0.14 gives 0.53 and becomes 1. The sign is kept, so -0.5 gives -1.89 and becomes -2. The
    // pen's own width of 7 plays no part.
    struct Case {
        double millimetres;
        int width;
    } cases[] = {{0.5, 2}, {1, 4}, {0.13, 0}, {0.14, 1}, {-0.5, -2}};
    for (const Case& c : cases) {
        const wxPen scaled = ScalePenWidth(c.millimetres, pen, dc);
        EXPECT_EQ(scaled.GetWidth(), c.width) << c.millimetres;
        EXPECT_EQ(scaled.GetColour(), wxColour(1, 2, 3));
        EXPECT_EQ(scaled.GetStyle(), wxPENSTYLE_DOT);
    }
    // Below 0.0001 mm the pen itself comes back.
    EXPECT_TRUE(ScalePenWidth(0.00005, pen, dc).IsSameAs(pen));
    // The limit applies to the magnitude, since -0.5 above is scaled but this is not. IsSameAs
    // compares the shared data, so an equal but newly built pen would fail.
    EXPECT_TRUE(ScalePenWidth(-0.00005, pen, dc).IsSameAs(pen));
}

// Flattens a recorded line to start x, start y, end x, end y, the order used by the expected
// vectors.
std::vector<int> Line(const CRecordedCall& call) {
    return {call.x, call.y, call.x2, call.y2};
}

TEST(PaintMatrixDCTest, LineEndsAreMappedAndRoundedDown) {
    wxBitmap bitmap(4, 4, 24);
    wxMemoryDC memory(bitmap);
    const CDoubleRect square{0, 0, 10, 10};
    const CDoubleRect moved{20, 0, 10, 10};
    // The ends from and to are given in the coordinates of square, a is the rectangle that square
    // is mapped onto, and line holds the device pixels expected. For the quarter turn, (0.3, 5.5)
    // turns about the centre (5, 5) to (4.5, 0.3), which rounds down to (4, 0).
    struct Case {
        const char* name;
        double rotation;
        bool mirrorX;
        bool mirrorY;
        CDoubleRect a;
        double from[2];
        double to[2];
        std::vector<int> line;
    } cases[] = {
        {"identity floors", 0, false, false, square, {1.7, 2.2}, {3.9, 9.99}, {1, 2, 3, 9}},
        {"negative rounds down", 0, false, false, square, {-0.5, -1.5}, {0, 0}, {-1, -2, 0, 0}},
        {"quarter turn", 90, false, false, square, {0.3, 5.5}, {9.7, 5.5}, {4, 0, 4, 9}},
        {"mirror-y: left edge to the right", 0, false, true, moved, {0, 5}, {5, 5}, {30, 5, 25, 5}},
        {"mirror-x: top edge to the bottom",
         0,
         true,
         false,
         moved,
         {0, 0},
         {10, 0},
         {20, 10, 30, 10}},
        // Rotated first, then mirrored left to right: near the right middle goes to the bottom
        // (mirroring first would take it to the top). Points stay off pixel edges, where the
        // rounding errors of a quarter turn's sine and cosine would decide.
        {"quarter turn then mirror-y",
         90,
         false,
         true,
         square,
         {9.7, 4.5},
         {5.5, 5.5},
         {4, 9, 5, 5}},
        {"half turn with mirror-x", 180, true, false, square, {0.5, 0.5}, {9.5, 0.5}, {9, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const tolv::P<CGraphicBase> element = tolv::newObject<CGraphicBase>();
        element->SetRotation(c.rotation);
        element->SetFlag(FlagMirrorX, c.mirrorX);
        element->SetFlag(FlagMirrorY, c.mirrorY);
        // A fresh recorder for each case keeps call 0 the line of that case.
        CRecordingDC dc(memory);
        CPaintToDC painter(dc, *element, ttm::CMatrix(), c.a, square);
        painter.DrawLine(c.from[0], c.from[1], c.to[0], c.to[1]);
        // Must stop the test on a mismatch, because the next line indexes the first call.
        ASSERT_EQ(dc.Calls().size(), 1u) << c.name;
        EXPECT_EQ(Line(dc.Calls()[0]), c.line) << c.name;
    }
}

TEST(PaintMatrixDCTest, TheParentMatrixMapsLastAndNonFiniteEndsDrawNothing) {
    wxBitmap bitmap(4, 4, 24);
    wxMemoryDC memory(bitmap);
    CRecordingDC dc(memory);
    // The matrix is given row by row: x becomes 2x + 100 and y becomes 3y + 50, so (2.5, 2) lands
    // on (105, 56).
    CPaintMatrixDC scaled(dc, ttm::CMatrix(2, 0, 100, 0, 3, 50, 0, 0, 1));
    scaled.DrawLine(1, 1, 2.5, 2);
    scaled.DrawLine(std::nan(""), 0, 1, 1);
    scaled.DrawLine(1e300, 0, 1, 1);  // saturates instead of wrapping
    // Three lines were drawn but the one with the NaN end left no call, so index 1 below is the
    // 1e300 line.
    ASSERT_EQ(dc.Calls().size(), 2u);
    EXPECT_EQ(Line(dc.Calls()[0]), (std::vector<int>{102, 53, 105, 56}));
    EXPECT_EQ(dc.Calls()[1].x, std::numeric_limits<int>::max());
}

class MenuHelpersTest : public testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("helpers"));
        icon = wxBitmap(16, 16, 24);
    }
    // A top-level window is released with Destroy rather than delete, and it takes its children
    // with it, so the tests don't free the tool bar or list.
    void TearDown() override { frame->Destroy(); }
    wxFrame* frame = nullptr;
    wxBitmap icon;
};

TEST_F(MenuHelpersTest, MenuItemsCarryTheAcceleratorAfterATab) {
    wxMenu menu;
    wxMenuItem* copy = AppendMenuItem(&menu, 11, wxS("Copy"), wxS("Ctrl+C"), &icon);
    wxMenuItem* paste = AppendMenuItem(&menu, 12, wxS("Paste"), wxEmptyString, nullptr);
    wxMenuItem* text = AppendTextMenuItem(&menu, 13, wxS("Text"));
    wxMenuItem* picture = AppendBitmapMenuItem(&menu, 14, wxS("Picture"), &icon);
    wxMenuItem* check = AppendCheckMenuItem(&menu, 15, wxS("Grid"), wxS("Ctrl+G"));
    // The menu takes ownership of the submenu once it is appended, so it is not deleted here.
    auto* sub = new wxMenu;
    wxMenuItem* more = AppendSubMenu(&menu, sub, wxS("More"), nullptr);

    EXPECT_EQ(copy->GetItemLabel(), wxS("Copy\tCtrl+C"));
    EXPECT_EQ(paste->GetItemLabel(), wxS("Paste"));
    EXPECT_EQ(text->GetItemLabel(), wxS("Text"));
    EXPECT_EQ(check->GetItemLabel(), wxS("Grid\tCtrl+G"));
    EXPECT_TRUE(check->IsCheckable());
    EXPECT_TRUE(copy->GetBitmap().IsOk());
    EXPECT_TRUE(picture->GetBitmap().IsOk());
    // A null icon pointer is accepted and leaves the item without a bitmap.
    EXPECT_FALSE(paste->GetBitmap().IsOk());
    EXPECT_EQ(more->GetSubMenu(), sub);
    // The submenu counts as one entry beside the five plain items.
    EXPECT_EQ(menu.GetMenuItemCount(), 6u);
    EXPECT_EQ(menu.FindItem(11), copy);
    EXPECT_TRUE(copy->GetHelp().empty());
}

TEST_F(MenuHelpersTest, ToolTipsLeaveTheAcceleratorOut) {
    wxToolBar* bar = frame->CreateToolBar();
    wxToolBarToolBase* save = AddToolWithAccelerator(bar, 21, wxS("Save"), icon, wxS("Ctrl+S"));
    wxToolBarToolBase* open = AddTool(bar, 22, wxS("Open"), icon);
    bar->Realize();
    EXPECT_EQ(save->GetLabel(), wxS("Save\tCtrl+S"));
    // The label keeps the tab and accelerator, while the short help, shown as the tool tip, holds
    // only the text before them.
    EXPECT_EQ(save->GetShortHelp(), wxS("Save"));
    EXPECT_EQ(open->GetLabel(), wxS("Open"));
    EXPECT_EQ(open->GetShortHelp(), wxS("Open"));
    EXPECT_TRUE(save->GetLongHelp().empty());
    EXPECT_EQ(save->GetKind(), wxITEM_NORMAL);
}

TEST_F(MenuHelpersTest, FirstSelectedItemAndTopLevelParent) {
    // Report mode is needed for the column, and without the single-selection style two rows can be
    // selected at once.
    auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    list->AppendColumn(wxS("name"));
    EXPECT_EQ(GetFirstSelectedItem(*list), -1);
    for (int i = 0; i < 7; ++i) list->InsertItem(i, wxString::Format(wxS("item %d"), i));
    // Rows without a selection give the same -1 as the empty list above.
    EXPECT_EQ(GetFirstSelectedItem(*list), -1);
    // Row 5 is selected before row 2, so the expected 2 shows that the lowest index wins, not the
    // earliest selection.
    list->SetItemState(5, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(GetFirstSelectedItem(*list), 2);

    EXPECT_EQ(FindTopLevelParent(list), frame);
    // A window that is already top-level is its own answer, and null yields null.
    EXPECT_EQ(FindTopLevelParent(frame), frame);
    EXPECT_EQ(FindTopLevelParent(nullptr), nullptr);
}

TEST(ColorClientDataTest, KeepsItsOwnCopyOfTheColour) {
    wxColour colour(1, 2, 3);
    CColorClientData data(colour);
    // Changes the source after construction; data that merely referred to it would now report (9,
    // 9, 9).
    colour.Set(9, 9, 9);
    EXPECT_EQ(data.GetColour(), wxColour(1, 2, 3));
}

}  // namespace
}  // namespace jek
