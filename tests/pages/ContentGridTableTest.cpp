// The content grid's table and its clipping cell renderer.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/grid.h>

#include <string>
#include <vector>

#include "model/ValueText.h"
#include "pages/ContentGridTable.h"
#include "pages/GridCellStringRenderer.h"
#include "project/Content.h"
#include "tests/support/EventPump.h"

namespace jek {
namespace {

// Checks a grid table whose rows are content items and whose columns depend on the content type,
// first on its own and then behind a wxGrid. Small helpers build content from a list of titles and
// read the titles back row by row. Cell texts pass through the table into an item's fields and
// come back formatted, while loading and storing copy items between table and content. Tests that
// attach a table to a grid keep ownership of it, so they detach it before the frame is destroyed.
// The last test draws one cell into a bitmap and counts dark pixels.
tolv::P<CContentItem> Item(const wxString& title) {
    tolv::P<CContentItem> item = CContentItem::NewInstance();
    item->SetTitle(title);
    item->SetPresent(DataTitle, true);
    return item;
}

tolv::P<CContent> ContentOf(std::initializer_list<const char*> titles, ContentType type) {
    tolv::P<CContent> content = CContent::NewInstance();
    content->SetContentType(type);
    for (const char* title : titles) content->AddItem(Item(wxString::FromUTF8(title)));
    return content;
}

// Reads the items rather than the cells, so the result doesn't depend on which columns are
// showing.
std::vector<std::string> Titles(CContentGridTable& table) {
    std::vector<std::string> titles;
    for (int row = 0; row < table.GetNumberRows(); ++row) {
        titles.push_back(table.GetRowItem(row)->GetTitle().utf8_string());
    }
    return titles;
}

TEST(ContentGridTableTest, ColumnsFollowTheContentType) {
    CContentGridTable table;
    EXPECT_EQ(table.GetColumns(), (std::vector<DataType>{DataTitle, DataDuration}));
    EXPECT_EQ(table.GetNumberRows(), 0);
    const struct {
        int type;
        std::vector<DataType> columns;
        std::vector<std::string> labels;
    } cases[] = {
        {ContentAudio, {DataTitle, DataDuration}, {"Title", "Duration (Minutes)"}},
        {ContentVideo, {DataTitle, DataDuration}, {"Title", "Duration (Minutes)"}},
        {ContentData, {DataDisplayFilename, DataSize}, {"Filename", "Size"}},
        {ContentBackup, {DataTitle}, {"Title"}},
        {7, {}, {}},
        {-1, {}, {}},
    };
    // One table runs through all the cases, so each type must also replace the columns left by the
    // one before: type 7 has to drop the Title column that ContentBackup set.
    for (const auto& c : cases) {
        table.SetColumnsForType(c.type);
        EXPECT_EQ(table.GetColumns(), c.columns) << c.type;
        // Fatal on a mismatch, because the loop below indexes the expected labels by the table's
        // own column count.
        ASSERT_EQ(table.GetNumberCols(), static_cast<int>(c.labels.size())) << c.type;
        for (int col = 0; col < table.GetNumberCols(); ++col) {
            EXPECT_EQ(table.GetColLabelValue(col).utf8_string(), c.labels[col]) << c.type;
        }
    }
    // The columns change only with the type.
    EXPECT_FALSE(table.InsertCols(0, 1));
    EXPECT_FALSE(table.AppendCols(1));
    EXPECT_FALSE(table.DeleteCols(0, 1));
}

TEST(ContentGridTableTest, TypedTextsAreParsedByTheColumnsField) {
    const std::string longTitle(10000, 'x');
    // Sizes are stored in bytes and durations in seconds: "2 MB" becomes 2 * 1024 * 1024 =
    // 2097152, "3:20" becomes 3 * 60 + 20 = 200, and a bare "4" counts as minutes, giving 240.
    // Text that doesn't parse, or is negative, leaves the field absent. An empty text does so too
    // for sizes and durations, but is a valid value for titles and file names.
    const struct {
        int type;
        int col;
        std::string text;
        DataType field;
        bool present;
        double stored;  // size or duration; unused for texts
        std::string shown;
    } cases[] = {
        {ContentData, 1, "2 MB", DataSize, true, 2097152,
         (FormatIntGrouped(2048) + " KB").utf8_string()},
        {ContentData, 1, "abc", DataSize, false, 0, ""},
        {ContentData, 1, "", DataSize, false, 0, ""},
        {ContentData, 1, "3 kb", DataSize, true, 3072, "3 KB"},
        {ContentData, 1, "-5", DataSize, false, 0, ""},
        {ContentData, 1, "-1e300 GB", DataSize, false, 0, ""},
        {ContentData, 1, "99999", DataSize, true, 9999, "10 KB"},
        {ContentAudio, 1, "3:20", DataDuration, true, 200, "3:20"},
        {ContentAudio, 1, "4", DataDuration, true, 240, "4:00"},
        {ContentAudio, 1, "abc", DataDuration, false, 0, ""},
        {ContentAudio, 1, "-2", DataDuration, false, 0, ""},
        {ContentAudio, 1, "1:-90", DataDuration, false, 0, ""},
        {ContentAudio, 1, "", DataDuration, false, 0, ""},
        {ContentAudio, 0, "", DataTitle, true, 0, ""},
        {ContentAudio, 0, "abc", DataTitle, true, 0, "abc"},
        {ContentAudio, 0, longTitle, DataTitle, true, 0, longTitle},
        {ContentData, 0, "", DataDisplayFilename, true, 0, ""},
        {ContentData, 0, "song.mp3", DataDisplayFilename, true, 0, "song.mp3"},
    };
    for (const auto& c : cases) {
        // Cut to 20 characters because one case's text is 10000 long.
        SCOPED_TRACE(c.text.substr(0, 20));
        CContentGridTable table;
        table.SetColumnsForType(c.type);
        ASSERT_TRUE(table.AppendRows(1));
        // A field that was there before the edit: a failed parse takes it away.
        const tolv::P<CContentItem> item = table.GetRowItem(0);
        // 99 differs from every expected result, so a failed parse must reset the value to 0 as
        // well as clear the presence flag.
        item->SetSize(99);
        item->SetDuration(99);
        table.SetValue(0, c.col, wxString::FromUTF8(c.text));
        EXPECT_EQ(item->IsPresent(c.field), c.present);
        // Emptiness follows the presence flag, not the text: a title set to "" shows nothing, yet
        // its cell doesn't count as empty.
        EXPECT_EQ(table.IsEmptyCell(0, c.col), !c.present);
        if (c.field == DataSize) EXPECT_EQ(item->GetSize(), static_cast<std::int64_t>(c.stored));
        if (c.field == DataDuration) EXPECT_DOUBLE_EQ(item->GetDuration(), c.stored);
        if (c.field == DataTitle) EXPECT_EQ(item->GetTitle().utf8_string(), c.text);
        if (c.field == DataDisplayFilename) {
            EXPECT_EQ(item->GetDisplayFileName().utf8_string(), c.text);
        }
        EXPECT_EQ(table.GetValue(0, c.col).utf8_string(), c.shown);
    }
}

TEST(ContentGridTableTest, SizesShowInWholeKilobytesAndAbsentFieldsAsEmptyCells) {
    tolv::P<CContent> content = ContentOf({"a", "b", "c"}, ContentData);
    content->GetItem(0)->SetSize(1536);
    content->GetItem(1)->SetSize(0);
    content->GetItem(2)->SetPresent(DataSize, false);
    content->GetItem(0)->SetDisplayFileName(wxS("a.wav"));
    CContentGridTable table;
    table.LoadFrom(*content);
    table.SetColumnsForType(ContentData);
    // Sizes round up: 1536 / 1024 = 1.5 shows as 2 KB. A present size of 0 still shows 1 KB, which
    // sets it apart from an absent one.
    EXPECT_EQ(table.GetValue(0, 1), wxS("2 KB"));
    EXPECT_EQ(table.GetValue(1, 1), wxS("1 KB"));
    EXPECT_EQ(table.GetValue(2, 1), wxString());
    EXPECT_FALSE(table.IsEmptyCell(0, 1));
    EXPECT_TRUE(table.IsEmptyCell(2, 1));
    EXPECT_EQ(table.GetValue(0, 0), wxS("a.wav"));
    EXPECT_TRUE(table.IsEmptyCell(1, 0));
    EXPECT_EQ(table.GetRowLabelValue(0), wxS("1"));
    EXPECT_EQ(table.GetRowLabelValue(1), wxS("2"));
    EXPECT_EQ(table.GetRowLabelValue(2), wxS("3"));
    // The items keep every field when the type shows others.
    table.SetColumnsForType(ContentAudio);
    // The exact byte count survives, not the rounded figure that the cell showed.
    EXPECT_EQ(table.GetRowItem(0)->GetSize(), 1536);
    EXPECT_EQ(table.GetValue(0, 0), wxS("a"));
}

TEST(ContentGridTableTest, TheRowsAreCopiesUntilStored) {
    tolv::P<CContent> content = ContentOf({"A", "B"}, ContentAudio);
    CContentGridTable table;
    table.LoadFrom(*content);
    table.SetValue(0, 0, wxS("changed"));
    EXPECT_EQ(content->GetItem(0)->GetTitle(), wxS("A"));

    // A row without title but with a display file name is titled by it in the content.
    table.AppendRows(1);
    table.GetRowItem(2)->SetDisplayFileName(wxS("track.wav"));
    table.GetRowItem(2)->SetPresent(DataDisplayFilename, true);
    table.StoreInto(*content);
    // Storing replaces the content's items; adding to the two already there would give five.
    ASSERT_EQ(content->GetItemCount(), 3);
    EXPECT_EQ(content->GetItem(0)->GetTitle(), wxS("changed"));
    EXPECT_EQ(content->GetItem(2)->GetTitle(), wxS("track.wav"));
    // Storing copies again, so content and table share no item and the later edit of row 1 stays
    // in the table.
    EXPECT_NE(content->GetItem(0).get(), table.GetRowItem(0).get());
    table.SetValue(1, 0, wxS("later"));
    EXPECT_EQ(content->GetItem(1)->GetTitle(), wxS("B"));
}

// Shows a four-row table in a live grid. The table is a fixture member and the grid only borrows
// it; the grid is a child of the frame and goes with it.
class ContentGridTableGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("grid"), wxDefaultPosition, wxSize(400, 300));
        grid = new wxGrid(frame, wxID_ANY);
        // The content is a temporary that dies after this statement, which is fine because the
        // table holds copies.
        table.LoadFrom(*ContentOf({"A", "B", "C", "D"}, ContentAudio));
        grid->SetTable(&table, false);
        frame->Show();
        testing::Settle();
    }
    void TearDown() override {
        // Detached first, so that the grid holds no pointer to the table while it is torn down.
        // Destroying a frame is deferred to the event loop, hence the settling afterwards.
        grid->SetTable(nullptr, false);
        frame->Destroy();
        testing::Settle();
    }

    wxFrame* frame = nullptr;
    wxGrid* grid = nullptr;
    CContentGridTable table;
};

TEST_F(ContentGridTableGridTest, TheGridFollowsRowsAndColumns) {
    ASSERT_EQ(grid->GetNumberRows(), 4);
    ASSERT_TRUE(grid->DeleteRows(1, 2));
    EXPECT_EQ(Titles(table), (std::vector<std::string>{"A", "D"}));
    // wxGrid keeps its own row and column counts, so they match only if the table notifies it of
    // each change. The same holds for the direct calls on the table below.
    EXPECT_EQ(grid->GetNumberRows(), 2);

    ASSERT_TRUE(grid->InsertRows(1, 1));
    EXPECT_EQ(grid->GetNumberRows(), 3);
    EXPECT_EQ(table.GetRowItem(1)->GetTitle(), wxString());
    EXPECT_TRUE(table.IsEmptyCell(1, 0));

    table.SetColumnsForType(ContentBackup);
    EXPECT_EQ(grid->GetNumberCols(), 1);
    table.SetColumnsForType(ContentData);
    EXPECT_EQ(grid->GetNumberCols(), 2);
    EXPECT_EQ(grid->GetColLabelValue(0), wxS("Filename"));

    table.Clear();
    EXPECT_EQ(grid->GetNumberRows(), 0);
    EXPECT_EQ(table.GetNumberRows(), 0);
}

TEST_F(ContentGridTableGridTest, SwappedRowsShowInTheGrid) {
    table.SwapRows(3, 1);
    EXPECT_EQ(Titles(table), (std::vector<std::string>{"A", "D", "C", "B"}));
    EXPECT_EQ(grid->GetCellValue(1, 0), wxS("D"));
    EXPECT_EQ(grid->GetCellValue(3, 0), wxS("B"));
    // The item itself moves: an edit through the grid reaches the moved item.
    const tolv::P<CContentItem> moved = table.GetRowItem(1);
    // The edit goes from grid to table to the item now in row 1; the handle taken before sees it
    // because the swap exchanged the items, not their fields.
    grid->SetCellValue(1, 0, wxS("edited"));
    EXPECT_EQ(moved->GetTitle(), wxS("edited"));
}

// The renderer draws a long text only inside its cell, shrunk by one pixel.
TEST(ContentGridTableTest, ALongTitleStopsAtTheCellsEdge) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("render"));
    auto* grid = new wxGrid(frame, wxID_ANY);
    CContentGridTable table;
    table.LoadFrom(*ContentOf({"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"}, ContentAudio));
    grid->SetTable(&table, false);

    // The cell takes the left 100 of 300 pixels, leaving 200 on the right to catch text that runs
    // over.
    wxBitmap bitmap(300, 24, 24);
    {
        // The inner scope ends the DC's hold on the bitmap before its pixels are read.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxGridCellAttr* attr = grid->GetOrCreateCellAttr(0, 0);
        attr->SetBackgroundColour(*wxWHITE);
        attr->SetTextColour(*wxBLACK);
        attr->SetAlignment(wxALIGN_LEFT, wxALIGN_CENTRE_VERTICAL);
        CGridCellStringRenderer renderer;
        renderer.Draw(*grid, *attr, dc, wxRect(0, 0, 100, 24), 0, 0, false);
        // GetOrCreateCellAttr handed over a counted reference, which is released here.
        attr->DecRef();
    }
    const wxImage image = bitmap.ConvertToImage();
    int inkInside = 0;
    int inkOutside = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 300; ++x) {
            // Background is white and text black, so a dark red channel is enough to mark ink,
            // with faint antialiased edges left out.
            const bool ink = image.GetRed(x, y) < 128;
            // The inside region is the cell less one pixel on each side: x 1 to 98, y 1 to 22. Ink
            // on that border is counted in neither total.
            if (x >= 1 && x < 99 && y >= 1 && y < 23) inkInside += ink;
            if (x >= 100) inkOutside += ink;
        }
    }
    // Without this lower bound, a renderer that drew nothing would pass the check for ink outside.
    EXPECT_GT(inkInside, 50);
    EXPECT_EQ(inkOutside, 0);
    // The text itself is far wider than the cell.
    {
        wxMemoryDC dc(bitmap);
        dc.SetFont(grid->GetDefaultCellFont());
        // Confirms the premise: a text that fitted the cell would prove nothing about clipping.
        EXPECT_GT(dc.GetTextExtent(table.GetValue(0, 0)).x, 200);
    }
    // The table is a local variable, so the grid must let go of it before the function returns.
    grid->SetTable(nullptr, false);
    frame->Destroy();
}

}  // namespace
}  // namespace jek
