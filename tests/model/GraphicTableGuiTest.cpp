// Tables painted into bitmaps: rows that grow to fit their texts, what each view draws, line
// breaks that do not change with the zoom, a new layout at another resolution, turned and
// mirrored cells, and cell texts through a real package.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/settings.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/GraphicTable.h"
#include "model/PaintMatrixDC.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/PaintedImage.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

using testing::BoxOf;
using testing::CBox;
using testing::ColourBox;
using testing::InkBox;
using testing::LineStarts;

using Table = tolv::P<CGraphicTable>;

// In logical pixels at 96 per inch, so about 158 x 105 mm of the page fit at zoom 1. What lies
// beyond is cut off and cannot be found by the pixel checks.
constexpr int canvasWidth = 600;
constexpr int canvasHeight = 400;
constexpr double pixelsPerMillimetre = 96 / 25.4;

// Returns a buffer the caller owns and passes on to a cell's SetText. The style is set before the
// paragraphs are added, so that their text takes the size, face and colour. One entry gives one
// paragraph, which is how the tests get a known number of lines.
std::unique_ptr<wxRichTextBuffer> Buffer(const std::vector<wxString>& paragraphs, int points = 12,
                                         const wxColour& colour = *wxBLACK) {
    auto buffer = std::make_unique<wxRichTextBuffer>();
    wxRichTextAttr style;
    style.SetFontSize(points);
    style.SetFontFaceName(wxS("Liberation Sans"));
    style.SetTextColour(colour);
    buffer->SetBasicStyle(style);
    buffer->SetDefaultStyle(style);
    for (const wxString& paragraph : paragraphs) buffer->AddParagraph(paragraph);
    return buffer;
}

// A table with its top-left corner at (5, 5) mm, columns of the widths and rows of the heights.
Table MakeTable(const std::vector<double>& widths, const std::vector<double>& heights,
                double height) {
    // The element's height is given apart from the rows, so a test can make the rows reach below
    // it: heights {10, 10, 10} with a height of 15. A row height of -1 leaves the height to the
    // layout.
    Table table = CGraphicTable::NewInstance();
    table->Init(int(widths.size()), int(heights.size()));
    double total = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
        table->GetCol(int(c))->SetWidth(widths[c]);
        total += widths[c];
    }
    for (size_t r = 0; r < heights.size(); ++r) table->GetRow(int(r))->SetHeight(heights[r]);
    // The requested width is the sum of the columns just set, so SetSize has no reason to scale
    // them. It must come after the widths for that.
    table->SetSize({total, height});
    // The element is placed by its centre. Columns of 40 and 40 with a height of 20 give the
    // centre (45, 15), hence a corner at (5, 5).
    table->SetCenter({5 + total / 2, 5 + height / 2});
    return table;
}

// The tests fill this by position, as in {1, mode} or {1, 0, flag}, so the order of the fields
// matters. The zoom multiplies the scale of the matrix, while scaleFactor sets only the density of
// the bitmap.
struct PaintSetup {
    double zoom = 1;
    int mode = 0;
    std::uint8_t flag = 0;
    double scaleFactor = 1;
};

// Draws the element as a view would, on a white page, and returns the pixels. Painting also brings
// a dirty layout up to date, so the tests call this before they read layout heights, text sizes or
// cell positions, even where they drop the image.
wxImage Paint(CGraphicElement& element, const PaintSetup& setup = {}) {
    wxBitmap bitmap;
    // The size counts logical pixels, so a scaleFactor of 2 changes the density of the bitmap but
    // neither the matrix nor the device rectangle below.
    bitmap.CreateWithDIPSize(wxSize(canvasWidth, canvasHeight), setup.scaleFactor, 24);
    {
        // The block ends the life of the DC before the conversion, because a bitmap should not be
        // read while it is still selected into a memory DC.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        CDrawContext context;
        context.dc = &dc;
        const double scale = setup.zoom * pixelsPerMillimetre;
        // Elements are measured in millimetres. At zoom 1 a millimetre becomes about 3.78 pixels,
        // at zoom 4 about 15.1.
        context.matrix = ttm::CMatrix::Scale(scale, scale);
        context.deviceRect = {0, 0, canvasWidth, canvasHeight};
        context.mode = setup.mode;
        context.flag = setup.flag;
        element.Paint(context);
    }
    return bitmap.ConvertToImage();
}

// The limit of 250 lets almost white pixels pass as background. An empty box therefore means that
// nothing visible was drawn.
CBox NonWhite(const wxImage& image) {
    return BoxOf(image, [](int r, int g, int b) { return r < 250 || g < 250 || b < 250; });
}

// The text size is in pixels at 96 per inch whatever the zoom, so this one factor turns it into
// millimetres. It has a value only after a paint has laid out the cell.
double TextHeightMm(const CGraphicTable& table, int row, int col) {
    return table.GetCell(row, col)->GetTextSize().height / pixelsPerMillimetre;
}

TEST(GraphicTablePaint, RowsGrowToTheirTexts) {
    const std::vector<wxString> twoLines = {wxS("first line"), wxS("second line")};
    // Each text's own height, measured by a layout of its own.
    Table probe = MakeTable({60, 60}, {-1}, 50);
    probe->GetCell(0, 0)->SetText(Buffer(twoLines));
    probe->GetCell(0, 1)->SetText(Buffer({wxS("x")}, 6));
    Paint(*probe);
    const double t = TextHeightMm(*probe, 0, 0);
    const double small = TextHeightMm(*probe, 0, 1);
    // The cases below rest on these bounds. With t above 5 the row of 5 mm has to grow, and with
    // the small text below 4 mm it is the minimum height, not the text, that decides.
    ASSERT_GT(t, 5);
    ASSERT_GT(small, 0);
    ASSERT_LT(small, 4);
    EXPECT_DOUBLE_EQ(probe->GetRow(0)->GetLayoutHeight(), t);

    // The heights are relative to the measured t, so they hold whatever the font's metrics. The
    // bare text is compared with the row, and the margins are added only when the row grows: at t
    // + 0.5 the row stays, though text and margins together would need t + 2. In the last case the
    // first cell grows the row to t + 2, and the second text, only t high, changes nothing.
    const struct {
        const char* name;
        double rowHeight;
        double margin;
        std::vector<int> texts;  // per column: 0 none, 1 the two lines, 2 the small text
        double expected;
    } cases[] = {
        {"grows to the text and both margins", t - 1, 1, {1, 0}, t + 2},
        {"stays when the text is not above the row", t + 0.5, 1, {1, 0}, t + 0.5},
        {"a small text in a row of -1 gets 4 mm", -1, 0, {2, 0}, 4},
        {"a row of -1 without text gets 4 mm", -1, 0, {0, 0}, 4},
        {"a second text not above the grown row", 5, 1, {1, 1}, t + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table = MakeTable({60, 60}, {c.rowHeight}, 50);
        for (int col = 0; col < 2; ++col) {
            table->GetCell(0, col)->SetMargin(c.margin);
            if (c.texts[col] == 1) table->GetCell(0, col)->SetText(Buffer(twoLines));
            if (c.texts[col] == 2) table->GetCell(0, col)->SetText(Buffer({wxS("x")}, 6));
        }
        Paint(*table);
        EXPECT_FALSE(table->IsLayoutDirty());
        EXPECT_NEAR(table->GetRow(0)->GetLayoutHeight(), c.expected, 1e-9);
        EXPECT_NEAR(table->GetLaidOutHeight(), c.expected, 1e-9);
        EXPECT_EQ(table->GetLaidOutWidth(), 120);
        // The cells sit inside their margins below and beside one another.
        EXPECT_EQ(table->GetCell(0, 1)->GetX(), 60 + c.margin);
        // Margins are taken from both sides: a column of 60 with a margin of 1 leaves 58.
        // Positions count from the table's own corner, not from the page, so the 5 mm offset does
        // not appear.
        EXPECT_EQ(table->GetCell(0, 1)->GetInnerWidth(), 60 - 2 * c.margin);
        EXPECT_NEAR(table->GetCell(0, 1)->GetInnerHeight(), c.expected - 2 * c.margin, 1e-9);
    }
}

TEST(GraphicTablePaint, HitTestsOnTheLastLayout) {
    Table table = MakeTable({10, 50, 20}, {10, 10}, 30);
    // The hidden column takes no room, so column 2 follows column 0 at 10 mm instead of 60.
    table->GetCol(1)->SetVisible(false);
    table->GetCell(0, 2)->SetMargin(1);
    Paint(*table);
    // Column 2 lies from 10 to 30 mm: both edges are outside.
    EXPECT_FALSE(table->GetColAt(10));
    EXPECT_FALSE(table->GetColAt(30));
    ASSERT_TRUE(table->GetColAt(10.001));
    EXPECT_EQ(table->GetColAt(10.001)->GetIndex(), 2);
    EXPECT_EQ(table->GetColAt(9.999)->GetIndex(), 0);
    EXPECT_FALSE(table->GetColAt(0));
    // Rows treat their edges as columns do: 10 lies on the border of both rows and belongs to
    // neither, as do the table's own edges at 0 and 20.
    EXPECT_FALSE(table->GetRowAt(10));
    EXPECT_FALSE(table->GetRowAt(0));
    EXPECT_EQ(table->GetRowAt(10.5)->GetIndex(), 1);
    EXPECT_FALSE(table->GetRowAt(20));
    // A cell's inner left and top edges are inside, its right and bottom edges are not.
    const tolv::P<CGraphicTable::CCell> cell = table->GetCellAt(11, 1);
    // With a margin of 1 the inner rectangle runs from 11 to 29 mm across and from 1 to 9 mm down,
    // so (11, 1) is exactly its top-left corner.
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->GetColIndex(), 2);
    EXPECT_EQ(cell->GetRowIndex(), 0);
    EXPECT_FALSE(table->GetCellAt(10.5, 5));  // in the margin
    EXPECT_FALSE(table->GetCellAt(29, 5));    // the right edge of the inner rectangle
    // A cell without a margin starts at the table's corner, so (0, 0) hits it, although
    // GetColAt(0) and GetRowAt(0) find nothing there.
    EXPECT_EQ(table->GetCellAt(0, 0)->GetColIndex(), 0);
    EXPECT_FALSE(table->GetCellAt(5, 20));
}

TEST(GraphicTablePaint, InvisibleColumnsAreNeitherLaidOutNorDrawn) {
    Table table = MakeTable({30, 30, 30}, {10}, 20);
    table->GetCell(0, 1)->SetText(Buffer({wxS("HIDDEN TEXT")}));
    table->GetCol(1)->SetVisible(false);
    const wxImage image = Paint(*table);
    EXPECT_TRUE(NonWhite(image).Empty());
    // The hidden text was never measured, so its size is still 0, and the column after it starts
    // at 30 instead of 60.
    EXPECT_EQ(table->GetCell(0, 1)->GetTextSize().height, 0);
    EXPECT_EQ(table->GetCell(0, 2)->GetX(), 30);
    EXPECT_EQ(table->GetLaidOutWidth(), 60);

    table->GetCol(1)->SetVisible(true);
    // Showing the column only marks the layout. The next Paint lays the table out again and then
    // finds the text.
    EXPECT_TRUE(table->IsLayoutDirty());
    EXPECT_FALSE(InkBox(Paint(*table)).Empty());
}

TEST(GraphicTablePaint, AnEmptyTableShowsOnlyInTheEditingViews) {
    // Columns alone do not make a table filled: without rows it counts as empty and has just its
    // placeholder to show.
    Table table = MakeTable({40, 40}, {}, 30);
    ASSERT_TRUE(table->IsEmpty());
    const wxColour frame = SkinColour(7);
    // 5 mm are 18.9 pixels, and the frame is expected on the pixel that contains this point, 18.
    // The same number serves for the top, as the table's offset is equal both ways.
    const int left = int(std::floor(5 * pixelsPerMillimetre));
    for (int mode : {1, 2}) {
        const wxImage image = Paint(*table, {1, mode});
        const CBox box = ColourBox(image, frame);
        ASSERT_FALSE(box.Empty()) << mode;
        EXPECT_EQ(box.left, left) << mode;
        EXPECT_EQ(box.top, left) << mode;
        // The placeholder's text lies inside the frame.
        const CBox ink = BoxOf(image, [&](int r, int g, int b) {
            return (r < 250 || g < 250 || b < 250) &&
                   !(r == frame.Red() && g == frame.Green() && b == frame.Blue());
        });
        ASSERT_FALSE(ink.Empty()) << mode;
        EXPECT_GE(ink.left, box.left);
        EXPECT_LE(ink.right, box.right);
        EXPECT_GE(ink.top, box.top);
        EXPECT_LE(ink.bottom, box.bottom);
    }
    for (int mode : {0, 3, 4, 5}) EXPECT_TRUE(NonWhite(Paint(*table, {1, mode})).Empty()) << mode;
}

TEST(GraphicTablePaint, OnlyTheTableControlDrawsRowsBelowTheTable) {
    Table table = MakeTable({40}, {10, 10, 10}, 15);
    // The second row's two lines reach below the element's bottom.
    for (int r = 0; r < 3; ++r) table->GetCell(r, 0)->SetText(Buffer({wxS("MMMM"), wxS("MMMM")}));
    // The element ends at 20 mm, or 75.6 pixels, which gives 76 here. The check below allows one
    // pixel more for anti-aliased edges at the clip.
    const double bottom = std::floor((5 + 15) * pixelsPerMillimetre) + 1;
    for (int mode : {0, 1, 3, 4}) {
        const CBox ink = InkBox(Paint(*table, {1, mode}));
        ASSERT_FALSE(ink.Empty()) << mode;
        EXPECT_LE(ink.bottom, bottom + 1) << mode;
    }
    const wxImage control = Paint(*table, {1, 5});
    const CBox ink = InkBox(control);
    // The third row starts 20 mm down, beyond the element's 15 mm.
    EXPECT_GT(ink.bottom, (5 + 20) * pixelsPerMillimetre);
    // The dotted grid: lines at the laid-out edges, broken by gaps.
    const CBox grid = ColourBox(control, wxColour(128, 128, 128));
    ASSERT_FALSE(grid.Empty());
    EXPECT_EQ(grid.left, int(std::floor(5 * pixelsPerMillimetre)));
    // The bottom line at 35 mm also shows that the grid follows the laid-out rows, three times 10
    // mm, and not the element's height of 15.
    EXPECT_NEAR(grid.bottom, (5 + 30) * pixelsPerMillimetre, 1.5);
    const int row = int(std::floor(5 * pixelsPerMillimetre));
    int onTopLine = 0;
    for (int x = grid.left; x <= grid.right; ++x) {
        if (control.GetRed(x, row) == 128 && control.GetGreen(x, row) == 128) ++onTopLine;
    }
    // Grey pixels are counted along the top edge alone. More than 10 of them, but fewer than the
    // width of the line, means a line with gaps.
    EXPECT_GT(onTopLine, 10);
    EXPECT_LT(onTopLine, grid.right - grid.left);
    // Other modes draw no grid.
    EXPECT_TRUE(ColourBox(Paint(*table, {1, 1}), wxColour(128, 128, 128)).Empty());
}

TEST(GraphicTablePaint, HoverFrameAndSelectedCells) {
    Table table = MakeTable({40, 40}, {10}, 20);
    // The flag is added to those already set and later taken out alone, so the table keeps its
    // other flags throughout.
    table->SetFlags(table->GetFlags() | GraphicHovered);
    const wxColour frame = SkinColour(7);
    for (int mode : {1, 2}) EXPECT_FALSE(ColourBox(Paint(*table, {1, mode}), frame).Empty());
    EXPECT_TRUE(ColourBox(Paint(*table, {1, 0}), frame).Empty());
    table->SetFlags(table->GetFlags() & ~GraphicHovered);
    EXPECT_TRUE(ColourBox(Paint(*table, {1, 1}), frame).Empty());

    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    table->GetCell(0, 1)->SetSelected(true);
    const CBox selected = ColourBox(Paint(*table, {1, 5}), highlight);
    ASSERT_FALSE(selected.Empty());
    const double left = (5 + 40) * pixelsPerMillimetre;
    EXPECT_NEAR(selected.left, left, 1.5);
    EXPECT_NEAR(selected.right, (5 + 80) * pixelsPerMillimetre, 1.5);
    // The cell covers 40 x 10 mm, about 5700 pixels. Asking for four fifths of them tells a filled
    // background from a mere outline and leaves room for edges.
    EXPECT_GT(selected.count, 0.8 * 40 * 10 * pixelsPerMillimetre * pixelsPerMillimetre);
}

TEST(GraphicTablePaint, TextStaysSmoothWhenShapesAreNot) {
    // The quick mode (flag 0) turns shape smoothing off; text keeps its anti-aliased edges.
    Table table = MakeTable({60}, {10}, 20);
    table->GetCell(0, 0)->SetText(Buffer({wxS("Smooth edges")}, 14));
    for (std::uint8_t flag : {0, 1}) {
        // Equal parts of red, green and blue between black and white are what smoothed black text
        // leaves at its edges. Text drawn without smoothing would have only the two extremes.
        const CBox partial = BoxOf(Paint(*table, {1, 0, flag}), [](int r, int g, int b) {
            return r == g && g == b && r > 40 && r < 215;
        });
        EXPECT_GT(partial.count, 20) << int(flag);
    }
}

TEST(GraphicTablePaint, GreyModeWhenNotColoured) {
    Table table = MakeTable({60}, {10}, 20);
    table->GetCell(0, 0)->SetText(Buffer({wxS("RED TEXT")}, 14, *wxRED));
    auto reddish = [](int r, int g, int b) { return r > g + 40 && r > b + 40; };
    // The coloured paint comes first to show that the test for red finds the text at all.
    // Otherwise the empty box after SetColoured(false) would prove nothing.
    EXPECT_FALSE(BoxOf(Paint(*table), reddish).Empty());
    table->SetColoured(false);
    const wxImage grey = Paint(*table);
    EXPECT_TRUE(BoxOf(grey, reddish).Empty());
    EXPECT_FALSE(NonWhite(grey).Empty());
}

TEST(GraphicTablePaint, LineBreaksDoNotChangeWithTheZoom) {
    Table table = MakeTable({35}, {-1}, 100);
    table->GetCell(0, 0)->SetText(
        Buffer({wxS("Pack the crates with seven dozen liquor jugs before the amber ferry leaves "
                    "the quay at dawn, then count them twice.")}));
    // The reference is into the buffer held by the cell and stays usable because the text is not
    // replaced during the test.
    wxRichTextBuffer& buffer = *table->GetCell(0, 0)->GetText();
    Paint(*table, {1});
    const std::vector<long> atOne = LineStarts(buffer);
    // With more than two line starts there are at least two breaks that a zoom could move.
    ASSERT_GT(atOne.size(), 2u);
    const double height = table->GetRow(0)->GetLayoutHeight();
    for (double zoom : {0.25, 4.0}) {
        // Without this the table could keep the layout of the first paint, and the comparison
        // would hold trivially. The line starts come from the buffer and not from pixels, so it
        // does not matter that the table runs off the canvas at zoom 4.
        table->InvalidateLayout();
        Paint(*table, {zoom});
        EXPECT_EQ(LineStarts(buffer), atOne) << zoom;
        EXPECT_DOUBLE_EQ(table->GetRow(0)->GetLayoutHeight(), height) << zoom;
    }
}

// A bitmap of twice the pixels per logical pixel (a high-density screen's back buffer) is drawn
// into in logical pixels: the table keeps the layout it has at 96 pixels per inch, so that its
// texts keep their size there.
TEST(GraphicTablePaint, ABitmapOfTwiceTheDensityKeepsTheLayoutOfItsLogicalPixels) {
    auto make = [] {
        Table table = MakeTable({60}, {-1}, 100);
        table->GetCell(0, 0)->SetText(Buffer({wxS("one"), wxS("two")}));
        return table;
    };
    const PaintSetup at192{1, 0, 0, 2.0};  // a bitmap of 192 pixels per inch
    // Each density gets a table of its own, so neither can reuse the other's layout. The heights
    // are compared exactly, since both layouts should do the same arithmetic.
    Table dense = make();
    Paint(*dense, at192);
    Table table = make();
    Paint(*table);
    EXPECT_EQ(dense->GetRow(0)->GetLayoutHeight(), table->GetRow(0)->GetLayoutHeight());
    EXPECT_EQ(dense->GetCell(0, 0)->GetLayoutRect().width,
              table->GetCell(0, 0)->GetLayoutRect().width);
}

TEST(GraphicTablePaint, TurnedAndMirroredTextsStayInTheirCells) {
    const int rotations[] = {0, 90, 180, 270};
    for (int rotation : rotations) {
        for (int mirror = 0; mirror < 3; ++mirror) {
            SCOPED_TRACE(::testing::Message() << rotation << " degrees, mirror " << mirror);
            for (int target = 0; target < 4; ++target) {
                Table table = MakeTable({40, 25}, {12, 8}, 20);
                // The table is 65 x 20 mm. Turned by 90 degrees around (60, 50) it reaches from
                // 17.5 to 82.5 mm down, which still fits the canvas.
                table->SetCenter({60, 50});
                table->SetRotation(rotation);
                if (mirror == 1) table->SetFlag(FlagMirrorX, 1);
                if (mirror == 2) table->SetFlag(FlagMirrorY, 1);
                // The target counts through the four cells row by row: 2 is row 1, column 0. Only
                // that cell holds text, so all the ink in the image must come from it.
                const int r = target / 2;
                const int c = target % 2;
                table->GetCell(r, c)->SetText(Buffer({wxS("MW")}, 14));
                table->GetCell(r, c)->SetVerticalAlign(CGraphicTable::AlignCenter);
                const wxImage image = Paint(*table);
                const CBox ink = InkBox(image);
                ASSERT_FALSE(ink.Empty()) << target;

                const CDoubleSize size = table->GetSize();
                const CDoublePoint centre = table->GetCenter();
                // The same kind of matrix as for painting: it takes the table's own millimetres,
                // with the origin at its corner, to pixels on the canvas, including the turn and
                // the mirroring.
                const ttm::CMatrix painter = CPaintToDC::BuildMatrix(
                    *table, ttm::CMatrix::Scale(pixelsPerMillimetre, pixelsPerMillimetre),
                    {centre.x - size.width / 2, centre.y - size.height / 2, size.width,
                     size.height},
                    {0, 0, size.width, size.height});
                CDoubleRect cell =
                    ttm::CMatrix::TransformRect(painter, table->GetCell(r, c)->GetRect());
                // A turned or mirrored rectangle can come out with a negative side. It is made
                // positive for the comparisons: x 100 with width -40 becomes x 60 with width 40.
                if (cell.width < 0) cell = {cell.x + cell.width, cell.y, -cell.width, cell.height};
                if (cell.height < 0)
                    cell = {cell.x, cell.y + cell.height, cell.width, -cell.height};
                EXPECT_GE(ink.left, cell.x - 1) << target;
                EXPECT_GE(ink.top, cell.y - 1) << target;
                EXPECT_LE(ink.right, cell.x + cell.width + 1) << target;
                EXPECT_LE(ink.bottom, cell.y + cell.height + 1) << target;
            }
        }
    }
}

TEST(GraphicTablePaint, ANewTableOfContents) {
    tolv::P<CGraphicTableContent> toc = CGraphicTableContent::NewInstance();
    // The columns below add up to this: 10 + 50 + 50 + 20 + 20.
    EXPECT_EQ(toc->GetSize().width, 150);
    EXPECT_EQ(toc->GetRowCount(), 2);
    const char* ids[] = {"$item-index", "$item-title", "$item-filename", "$item-duration",
                         "$item-size"};
    const double widths[] = {10, 50, 50, 20, 20};
    const char* captions[] = {"_(No.)", "_(Title)", "_(File)", "_(Duration)", "_(Size)"};
    for (int r = 0; r < 2; ++r) EXPECT_EQ(toc->GetRow(r)->GetHeight(), -1);
    // Only the second row is bound to the items. The first is the header, and neither it nor its
    // cells have a content id.
    EXPECT_EQ(toc->GetRow(1)->GetContentId(), wxS("$items"));
    EXPECT_TRUE(toc->GetRow(0)->GetContentId().empty());
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(ids[c]);
        EXPECT_EQ(toc->GetCol(c)->GetWidth(), widths[c]);
        EXPECT_EQ(toc->GetCol(c)->GetContentId(), wxString(ids[c]));
        wxRichTextBuffer* header = toc->GetCell(0, c)->GetText();
        ASSERT_TRUE(header);
        EXPECT_EQ(header->GetText(), wxString(captions[c]));
        wxRichTextAttr style;
        // Position 1 lies within the first word, so the style read is that of the text and not of
        // a paragraph's end.
        ASSERT_TRUE(header->GetStyle(1, style));
        EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_TRUE(toc->GetCell(0, c)->GetContentId().empty());
        wxRichTextBuffer* item = toc->GetCell(1, c)->GetText();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->GetText(), wxString(ids[c]));
        ASSERT_TRUE(item->GetStyle(1, style));
        EXPECT_NE(style.GetFontWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_EQ(toc->GetCell(1, c)->GetContentId(), wxString(ids[c]));
    }
    // Laid out, both rows are as high as their one line.
    toc->SetSize({150, 30});
    toc->SetCenter({80, 40});
    EXPECT_FALSE(InkBox(Paint(*toc)).Empty());
    for (int r = 0; r < 2; ++r) EXPECT_GE(toc->GetRow(r)->GetLayoutHeight(), 4);
}

TEST(GraphicTablePaint, CopiesHaveTheirOwnCellTexts) {
    Table source = MakeTable({30, 30}, {10}, 20);
    source->GetCell(0, 1)->SetText(Buffer({wxS("source")}));
    Table copy = CGraphicTable::NewInstance();
    copy->CopyFrom(*source);
    ASSERT_TRUE(copy->GetCell(0, 1)->GetText());
    EXPECT_NE(copy->GetCell(0, 1)->GetText(), source->GetCell(0, 1)->GetText());
    EXPECT_FALSE(copy->GetCell(0, 0)->GetText());
    // Changing the copy's buffer must leave the source as it was. Different pointers alone would
    // not show that the content is separate too.
    copy->GetCell(0, 1)->GetText()->AddParagraph(wxS("changed"));
    EXPECT_EQ(source->GetCell(0, 1)->GetText()->GetText(), wxS("source"));
    copy->GetCell(0, 1)->ClearText();
    EXPECT_FALSE(copy->GetCell(0, 1)->GetText());
    EXPECT_TRUE(source->GetCell(0, 1)->GetText());
    // A cell keeps its text when the other has none.
    copy->GetCell(0, 0)->SetText(Buffer({wxS("own")}));
    copy->GetCell(0, 0)->Assign(*source->GetCell(0, 0));
    ASSERT_TRUE(copy->GetCell(0, 0)->GetText());
    EXPECT_EQ(copy->GetCell(0, 0)->GetText()->GetText(), wxS("own"));
}

TEST(GraphicTablePaint, CellTextsGoThroughARealPackage) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.path("table.zip");
    tolv::P<CGraphicTableContent> toc = CGraphicTableContent::NewInstance();
    // One cell is left without a text so that the package also has to carry the absence of one.
    toc->GetCell(1, 1)->ClearText();
    // The node stays in memory and serves both directions. Only what ToXml puts into the zip goes
    // through the file.
    wxXmlNode node(wxXML_ELEMENT_NODE, wxS("table-content"));
    {
        wxFileOutputStream file(path);
        wxZipOutputStream zip(file, -1, wxConvUTF8);
        {
            // The resources work on the zip stream, so they are released before the zip is closed,
            // and the file is closed before it is opened again for reading.
            const tolv::P<CZipResources> resources = CZipResources::NewInstance(&zip);
            toc->ToXml(&node, &zip, resources.get());
        }
        ASSERT_TRUE(zip.Close());
    }
    wxFileInputStream file(path);
    wxZipInputStream zip(file, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
    tolv::P<CGraphicTableContent> read = CGraphicTableContent::NewInstance();
    // Removes the rows and columns a new table of contents starts with, so that the checks below
    // can pass only with what FromXml read.
    read->Init(0, 0);
    read->FromXml(&node, &zip, catalogue.get());
    EXPECT_EQ(read->GetType(), GraphicTypeTableContent);
    ASSERT_EQ(read->GetRowCount(), 2);
    ASSERT_EQ(read->GetColCount(), 5);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(::testing::Message() << r << "," << c);
            wxRichTextBuffer* written = toc->GetCell(r, c)->GetText();
            wxRichTextBuffer* back = read->GetCell(r, c)->GetText();
            // Both cells must have a text or neither. This stops the test before a null buffer
            // could be used in the next line.
            ASSERT_EQ(written == nullptr, back == nullptr);
            if (written) EXPECT_EQ(back->GetText(), written->GetText());
            EXPECT_EQ(read->GetCell(r, c)->GetContentId(), toc->GetCell(r, c)->GetContentId());
        }
    }
    wxRichTextAttr style;
    ASSERT_TRUE(read->GetCell(0, 0)->GetText()->GetStyle(1, style));
    EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(read->GetCell(1, 1)->GetText() == nullptr);
}

}  // namespace
}  // namespace jek
