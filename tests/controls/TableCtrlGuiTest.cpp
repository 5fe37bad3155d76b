/*
 * Paints a table control into an image and checks it pixel by pixel, then checks the geometry and
 * the current cell without looking at pixels. A test usually calls MakeCtrl, hands over a table
 * with SetTable, sets the state it needs and takes the picture with Paint; WindowRect tells where
 * a cell should lie in it. The fixture's frame and ctrl are shared state, so tests that loop
 * destroy the frame and clear the pointer before the next MakeCtrl. CCountingElement stands in a
 * design to show which elements were painted and what happens when one throws.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <cmath>
#include <stdexcept>

#include "model/DrawHelpers.h"
#include "model/EffectDC.h"
#include "model/GraphicDocument.h"
#include "model/GraphicElement.h"
#include "model/GraphicRectangle.h"
#include "tests/controls/TableFixture.h"

namespace jek {
namespace {

using testing::MakeTable;
using testing::Pixel;

const wxColour grey(210, 210, 210);

// A design element that counts its paints and throws from them when told to.
class CCountingElement : public CGraphicElement {
public:
    CCountingElement() { SetSize({10, 10}); }
    GraphicType GetType() const override { return GraphicTypeRectangle; }
    void Paint(const CDrawContext&) override {
        // Counted before the throw, so a failed paint counts as well.
        ++paints;
        if (fail) throw std::runtime_error("paint failed");
    }
    int paints = 0;
    bool fail = false;
};

class TableCtrlPaintTest : public testing::TableCtrlTest {
protected:
    // Whether any pixel of the rectangle differs between the two pictures.
    static bool Differs(const wxImage& a, const wxImage& b, const wxRect& rect) {
        for (int y = rect.y; y < rect.GetBottom(); ++y) {
            for (int x = rect.x; x < rect.GetRight(); ++x) {
                if (Pixel(a, x, y) != Pixel(b, x, y)) return true;
            }
        }
        return false;
    }
};

TEST_F(TableCtrlPaintTest, TheCheckerboardStartsGreyAndEachRowStartsWithTheColourTheRowAboveEnded) {
    // 600 pixels make 75 squares a row: a row ends grey and the next starts grey. 608 make 76:
    // a row ends white and the next starts white.
    for (const int width : {600, 608}) {
        MakeCtrl(wxSize(width, 400));
        ctrl->SetTable(*MakeTable({10}, 1));
        const wxImage image = Paint();
        // The pattern depends on the width in pixels, so the expected colours hold only if the
        // picture has exactly this width.
        ASSERT_EQ(image.GetWidth(), width);
        // Rounded up, so that a partly visible square at the right edge counts: 600 gives 75 and
        // 608 gives 76.
        const int squares = (width + 7) / 8;
        // These squares, from x 244 and y 164 on, lie to the right of the single 10 mm column, so
        // the bare background shows there.
        for (int row = 20; row < 30; ++row) {
            for (int column = 30; column < 40; ++column) {
                // Starting with the colour the row above ended shifts the pattern by squares - 1
                // for each row, which has the parity of squares + 1. With 75 squares the factor 76
                // is even, so the colour depends on the column alone and gives stripes; with 76
                // the factor 77 is odd and the rows alternate.
                const bool greyExpected = (row * (squares + 1) + column) % 2 == 0;
                EXPECT_EQ(Pixel(image, column * 8 + 4, row * 8 + 4), greyExpected ? grey : *wxWHITE)
                    << width << " row " << row << " column " << column;
            }
        }
        frame->Destroy();
        // Destroy leaves the pointer behind, so it is cleared before the next pass builds its own
        // frame.
        frame = nullptr;
        testing::Settle();
    }
}

TEST_F(TableCtrlPaintTest, TheBackgroundPictureIsReusedAfterATableChangeAndDrawnAnewAfterResizeOrScroll) {
    MakeCtrl(wxSize(600, 400));
    ctrl->SetTable(*MakeTable({40, 40, 40, 40, 40}, 30));
    Paint();
    const int first = ctrl->GetBackgroundRenderCount();
    // Only a lower bound, since showing the frame may already have painted; the later checks count
    // from this value.
    ASSERT_GE(first, 1);
    Paint();
    // Nothing has changed since the last paint, so the picture must be taken from the cache.
    EXPECT_EQ(ctrl->GetBackgroundRenderCount(), first);
    ctrl->SelectAll(true);
    ctrl->DeleteColumns(4, 1);
    ctrl->SetCurrentCell(1, 1);
    Paint();
    EXPECT_EQ(ctrl->GetBackgroundRenderCount(), first) << "a change of the table alone";

    frame->SetClientSize(640, 420);
    testing::Settle();
    Paint();
    const int resized = ctrl->GetBackgroundRenderCount();
    EXPECT_EQ(resized, first + 1) << "a resize";

    const CDoubleRect area = ctrl->GetVisibleArea();
    // Width and height stay as they are, so this moves the view without zooming.
    ctrl->SetVisibleArea(area.x, area.y + 20, area.width, area.height);
    Paint();
    EXPECT_EQ(ctrl->GetBackgroundRenderCount(), resized + 1) << "a scroll";
    Paint();
    // A second paint at the new position shows that the picture drawn after the scroll is kept
    // too.
    EXPECT_EQ(ctrl->GetBackgroundRenderCount(), resized + 1);
}

TEST_F(TableCtrlPaintTest, AHiddenColumnTakesNoRoomInTheColumnHeader) {
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // The test tells lines from plain header by these two system colours, so it means nothing
    // where they are equal.
    ASSERT_NE(shadow, face);
    // Turns millimetres from the table's left edge into a window x, cut to whole pixels. At 96
    // pixels per inch, 20 mm gives 46 + 75.6, so 121, and 50 mm gives 46 + 189.0, so 234.
    const auto at = [](double mm) { return int(46 + mm * testing::PixelsPerMm); };
    struct Case {
        bool hidden;
        // Where a column border must be drawn. With the middle column hidden the third one moves
        // up to 20 mm and ends at 40 mm.
        std::vector<int> lines;
        // Where the header must be bare: inside the middle column when it is shown, at the old
        // borders when it is hidden.
        std::vector<int> plain;
    };
    // Columns of 20, 30 and 20 mm; the view's left is 46 pixels (header, margin).
    const Case cases[] = {
        {false, {at(20), at(50), at(70)}, {at(40)}},
        {true, {at(20), at(40)}, {at(50), at(70)}},
    };
    for (const Case& c : cases) {
        MakeCtrl();
        tolv::P<CGraphicTable> table = MakeTable({20, 30, 20}, 2);
        table->GetCol(1)->SetVisible(!c.hidden);
        ctrl->SetTable(*table);
        const wxImage image = Paint();
        EXPECT_EQ(Pixel(image, 46, 18), shadow) << "the table's left line";
        for (int x : c.lines) EXPECT_EQ(Pixel(image, x, 18), shadow) << c.hidden << " line " << x;
        for (int x : c.plain) EXPECT_EQ(Pixel(image, x, 18), face) << c.hidden << " no line " << x;
        frame->Destroy();
        frame = nullptr;
        testing::Settle();
    }
}

TEST_F(TableCtrlPaintTest, TheRowHeaderCountsFromZero) {
    MakeCtrl();
    ctrl->SetTable(*MakeTable({20, 20}, 2));
    const wxImage image = Paint();
    const CDoubleRect row = testing::TableCtrlTest::WindowRect(0, 0);
    // The header text as the header draws it: the same font, centred in the same band.
    const wxRect band(2, int(row.y) + 1, 38, int(row.height) - 2);
    // Draws the expected text on a ground of the header's colour. Font, rectangle and centring
    // have to match the control's own header drawing, so a change there has to be repeated here.
    auto header = [&](const wxString& text) {
        const wxSize size = ctrl->GetClientSize();
        wxBitmap bitmap(size.x, size.y);
        {
            // The block ends the device context, which releases the bitmap before it is converted.
            TEffectDC<wxMemoryDC, wxBitmap&> dc(bitmap);
            const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
            dc.SetPen(wxPen(face));
            dc.SetBrush(wxBrush(face));
            dc.DrawRectangle(0, 0, size.x, size.y);
            dc.SetFont(wxFont(wxFontInfo(8).FaceName(wxS("Arial"))));
            dc.SetTextForeground(*wxBLACK);
            DrawTextCentered(text, {1, row.y, 40, row.height}, dc);
        }
        return bitmap.ConvertToImage();
    };
    EXPECT_FALSE(Differs(image, header(wxS("0")), band));
    // The counter-check: if the band were blank or the comparison too coarse, "1" would match as
    // well.
    EXPECT_TRUE(Differs(image, header(wxS("1")), band));
}

TEST_F(TableCtrlPaintTest, ContentIdLabelsShowOnlyWithTheFlag) {
    MakeCtrl();
    tolv::P<CGraphicTable> plain = MakeTable({30, 30}, 2);
    tolv::P<CGraphicTable> marked = MakeTable({30, 30}, 2);
    // The column's content id names its caption, so both tables carry it.
    plain->GetCol(1)->SetContentId(wxS("$size"));
    marked->GetCol(1)->SetContentId(wxS("$size"));
    // Only the cell and row ids set the two tables apart, so a difference between their pictures
    // can come from nothing else.
    marked->GetCell(1, 1)->SetContentId(wxS("$title"));
    marked->GetRow(1)->SetContentId(wxS("$items"));
    ctrl->SetTable(*plain);
    const wxImage without = Paint();
    ctrl->SetTable(*marked);
    const wxImage off = Paint();
    ctrl->SetShowContentIds(true);
    const wxImage on = Paint();

    const wxSize size = ctrl->GetClientSize();
    // With the flag off the ids must leave no trace in the window, headers included.
    EXPECT_FALSE(Differs(without, off, wxRect(0, 0, size.x, size.y)));
    const CDoubleRect cell = WindowRect(1, 1);
    EXPECT_TRUE(Differs(off, on, wxRect(int(cell.x), int(cell.y), 30, 12))) << "cell label";
    EXPECT_TRUE(Differs(off, on, wxRect(int(cell.x), 2, 30, 15))) << "column label";
    EXPECT_TRUE(Differs(off, on, wxRect(2, int(cell.y), 38, 12))) << "row label";
    const CDoubleRect first = WindowRect(0, 0);
    // Starts three pixels inside the cell, clear of its border.
    EXPECT_FALSE(Differs(off, on, wxRect(int(first.x) + 3, int(first.y) + 3, 30, 20)))
        << "a cell without content id";
}

TEST_F(TableCtrlPaintTest, TheCurrentCellFrameShowsOnBlackAndOnWhiteCells) {
    for (const wxColour& ground : {*wxBLACK, *wxWHITE}) {
        MakeCtrl();
        tolv::P<CGraphicDocument> design = CGraphicDocument::NewInstance();
        // From -20 to 180 in both directions, the rectangle covers the cells, so the ground colour
        // is known at the pixels read below.
        design->Add(tolv::newObject<CGraphicRectangle>(wxPen(ground), wxBrush(ground), -20.0,
                                                        -20.0, 200.0, 200.0));
        ctrl->SetBackgroundDocument(design, nullptr);
        ctrl->SetTable(*MakeTable({30, 30}, 2));
        ctrl->SetCurrentCell(1, 1);
        const wxImage image = Paint();
        const CDoubleRect r = WindowRect(1, 1);
        const int left = int(std::floor(r.x));
        const int right = left + int(std::floor(r.width));
        // Half-way down the cell, a horizontal scan meets only the left and right sides of the
        // frame and not its corners.
        const int middle = int(r.y + r.height / 2);
        // The frame is black on the outside and white inside, so one of the two stands out on
        // either ground. The left side is read at left - 1 for black, then left and left + 1 for
        // white; at left + 3 the ground must be back.
        EXPECT_EQ(Pixel(image, left - 1, middle), *wxBLACK) << ground.GetAsString();
        EXPECT_EQ(Pixel(image, left, middle), *wxWHITE) << ground.GetAsString();
        EXPECT_EQ(Pixel(image, left + 1, middle), *wxWHITE) << ground.GetAsString();
        EXPECT_EQ(Pixel(image, left + 3, middle), ground) << ground.GetAsString();
        EXPECT_EQ(Pixel(image, right, middle), *wxWHITE) << ground.GetAsString();
        EXPECT_EQ(Pixel(image, right + 1, middle), *wxBLACK) << ground.GetAsString();
        // The other cells carry no frame.
        const CDoubleRect other = WindowRect(0, 0);
        // One pixel inside the left edge, where a frame would be white, so the pass on black
        // decides this check.
        EXPECT_EQ(Pixel(image, int(other.x) + 1, int(other.y + other.height / 2)), ground);
        frame->Destroy();
        frame = nullptr;
        testing::Settle();
    }
}

TEST_F(TableCtrlPaintTest, TheDesignsOwnTableIsLeftOutBehindTheCopyAndShownAgainEvenWhenPaintingFails) {
    MakeCtrl();
    tolv::P<CGraphicDocument> design = CGraphicDocument::NewInstance();
    auto own = tolv::newObject<CCountingElement>();
    auto other = tolv::newObject<CCountingElement>();
    design->Add(own);
    design->Add(other);
    // The second argument names the element of the design that the control's table stands for and
    // that has to be left out.
    ctrl->SetBackgroundDocument(design, own);
    ctrl->SetTable(*MakeTable({20}, 1));
    Paint();
    EXPECT_EQ(own->paints, 0);
    // Shows that the design was painted at all, without which the zero above would mean nothing.
    EXPECT_GE(other->paints, 1);
    EXPECT_EQ(own->GetFlag(FlagVisible), 1);

    // Setting the design again drops the cached picture, so the next paint draws it.
    other->fail = true;
    ctrl->SetBackgroundDocument(design, own);
    // The exception has to come out through Paint, and the own element must be made visible again
    // on that path too.
    EXPECT_THROW(Paint(), std::runtime_error);
    // Cleared at once, so that a later paint, such as one while the window closes, does not throw.
    other->fail = false;
    EXPECT_EQ(own->GetFlag(FlagVisible), 1);
    EXPECT_EQ(own->paints, 0);
}

TEST_F(TableCtrlPaintTest, ATableWithoutRowsHasNoFrame) {
    MakeCtrl();
    tolv::P<CGraphicTable> table = CGraphicTable::NewInstance();
    // Two columns and no rows: widths can be set, but there is no cell to be current.
    table->Init(2, 0);
    table->GetCol(0)->SetWidth(30);
    table->GetCol(1)->SetWidth(30);
    ctrl->SetTable(*table);
    EXPECT_FALSE(ctrl->GetCurrentCell());
    const wxImage image = Paint();
    for (int y = 24; y < 120; ++y) {
        for (int x = 43; x < 300; ++x) {
            // The outer line of the frame is black, so a single black pixel in this area would
            // give it away.
            ASSERT_NE(Pixel(image, x, y), *wxBLACK) << x << "," << y;
        }
    }
}

// ---- geometry

TEST_F(TableCtrlPaintTest, AFiftyMillimetreColumnIs189PixelsWithItsTopLeftAtTheViews) {
    MakeCtrl();
    // The expected width rests on this scale: 50 mm * 96 / 25.4 is 188.98 pixels, which rounds to
    // 189.
    ASSERT_DOUBLE_EQ(ctrl->GetPixelsPerMmX(), testing::PixelsPerMm) << "96 pixels per inch";
    for (const CDoublePoint& at : {CDoublePoint{0, 0}, CDoublePoint{35.5, 12.25}}) {
        tolv::P<CGraphicTable> table = MakeTable({50, 20}, 2);
        // The view starts at the table's top left, so a table that lies at 35.5, 12.25 must appear
        // at the same place in the window as one at the origin.
        table->SetTopLeft(at);
        ctrl->SetTable(*table);
        const CDoubleRect view = ctrl->GetViewRect();
        const CDoubleRect cell = WindowRect(0, 0);
        EXPECT_NEAR(cell.x, view.x, 1e-9) << at.x;
        EXPECT_NEAR(cell.y, view.y, 1e-9) << at.x;
        EXPECT_EQ(std::lround(cell.width), 189) << at.x;
        // Cell positions stay fractional: the second column starts 188.98 pixels on, not at the
        // rounded 189.
        EXPECT_NEAR(WindowRect(0, 1).x, view.x + cell.width, 1e-9) << at.x;
    }
}

TEST_F(TableCtrlPaintTest, DeletingToTheEndMovesTheCurrentCellToTheNewLastAndNeverBelowZero) {
    MakeCtrl();
    ctrl->SetTable(*MakeTable({20, 20, 20, 20}, 5));
    // The column comes first here: column 3 and row 4 are the last of each. GetCell takes the row
    // first.
    ctrl->SetCurrentCell(3, 4);
    const CDoublePoint topLeft = ctrl->GetTable()->GetTopLeft();
    // The arguments are start and count. Columns 2 and 3 go, so the current column 3 falls back to
    // 1, the new last.
    ctrl->DeleteColumns(2, 2);
    EXPECT_EQ(ctrl->GetCurrentColumn(), 1);
    EXPECT_EQ(ctrl->GetTable()->GetColCount(), 2);
    EXPECT_NEAR(ctrl->GetTable()->GetTopLeft().x, topLeft.x, 1e-9);
    EXPECT_NEAR(ctrl->GetTable()->GetTopLeft().y, topLeft.y, 1e-9);
    // Rows 3 and 4 of five go, and the current row 4 becomes 2.
    ctrl->DeleteRows(3, 2);
    EXPECT_EQ(ctrl->GetCurrentRow(), 2);
    EXPECT_EQ(ctrl->GetCurrentCell(), ctrl->GetTable()->GetCell(2, 1));
    // The last rows go. The current row stops at 0 instead of -1, although no cell is left for it,
    // so GetCurrentCell is empty.
    ctrl->DeleteRows(0, 3);
    EXPECT_EQ(ctrl->GetCurrentRow(), 0);
    EXPECT_FALSE(ctrl->GetCurrentCell());
    // Indexes outside the table are allowed and count as not selected.
    EXPECT_FALSE(ctrl->IsCellSelected(0, 0));
    EXPECT_FALSE(ctrl->IsCellSelected(-1, 0));
    // Painting must also cope with a table that lost its rows while it was shown.
    Paint();
}

}  // namespace
}  // namespace jek
