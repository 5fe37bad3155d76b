// The table's grid, size and XML, with cells that hold no text, so nothing is laid out.
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/GraphicDocument.h"
#include "model/GraphicTable.h"
#include "tests/model/GraphicXmlSupport.h"
#include "tests/model/TestSupport.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

using Table = tolv::P<CGraphicTable>;

// Every row, column and cell knows its own place, and the grid is rectangular.
void ExpectIndexed(const CGraphicTable& table) {
    for (int r = 0; r < table.GetRowCount(); ++r) {
        EXPECT_EQ(table.GetRow(r)->GetIndex(), r);
        for (int c = 0; c < table.GetColCount(); ++c) {
            EXPECT_EQ(table.GetCell(r, c)->GetRowIndex(), r);
            EXPECT_EQ(table.GetCell(r, c)->GetColIndex(), c);
        }
    }
    // The columns are checked apart from the rows, so a table without rows still has its columns
    // looked at.
    for (int c = 0; c < table.GetColCount(); ++c) EXPECT_EQ(table.GetCol(c)->GetIndex(), c);
}

// The table's columns as their widths.
std::vector<double> Widths(const CGraphicTable& table) {
    // Hidden columns are included, so the result can be compared with what was set, whatever is
    // visible.
    std::vector<double> widths;
    for (int c = 0; c < table.GetColCount(); ++c) widths.push_back(table.GetCol(c)->GetWidth());
    return widths;
}

// These are the heights as stored, where -1 stays -1. The heights found by a layout are read with
// GetLayoutHeight instead.
std::vector<double> Heights(const CGraphicTable& table) {
    std::vector<double> heights;
    for (int r = 0; r < table.GetRowCount(); ++r) heights.push_back(table.GetRow(r)->GetHeight());
    return heights;
}

// Marks a cell by its margin so that moves of cells can be followed.
void MarkCells(CGraphicTable& table) {
    // The cell in row 1, column 2 gets 12, so a mark names its origin as long as there are no more
    // than ten columns. A new cell has a margin of 0, which is also the mark of the first cell.
    for (int r = 0; r < table.GetRowCount(); ++r) {
        for (int c = 0; c < table.GetColCount(); ++c) table.GetCell(r, c)->SetMargin(r * 10 + c);
    }
}

// One inner list per row. Rows without columns give empty lists, while a table without rows gives
// no list at all, so the two cases stay apart in a comparison.
std::vector<std::vector<double>> Marks(const CGraphicTable& table) {
    std::vector<std::vector<double>> marks(table.GetRowCount());
    for (int r = 0; r < table.GetRowCount(); ++r) {
        for (int c = 0; c < table.GetColCount(); ++c)
            marks[r].push_back(table.GetCell(r, c)->GetMargin());
    }
    return marks;
}

TEST(GraphicTable, NewTablesAndInit) {
    Table table = CGraphicTable::NewInstance();
    EXPECT_TRUE(table->IsEmpty());
    EXPECT_EQ(table->GetType(), GraphicTypeTable);
    EXPECT_EQ(table->GetSize().width, 0);
    EXPECT_TRUE(table->IsLayoutDirty());
    EXPECT_EQ(table->GetFlags() & (GraphicSelectable | GraphicEditable),
              GraphicSelectable | GraphicEditable);

    // The columns come first, then the rows. New columns have a width of 0 until they are given
    // one, new rows a height of 10.
    table->Init(3, 2);
    EXPECT_FALSE(table->IsEmpty());
    EXPECT_EQ(Widths(*table), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(Heights(*table), (std::vector<double>{10, 10}));
    ExpectIndexed(*table);
    // A row made by Init has no laid-out height yet, which -1 stands for.
    EXPECT_EQ(table->GetRow(0)->GetLayoutHeight(), -1);
    EXPECT_EQ(table->GetCell(1, 2)->GetVerticalAlign(), CGraphicTable::AlignTop);

    // Clear takes away the rows and their cells but keeps the columns, so the table is empty and
    // yet has three columns to fill again.
    table->Clear();
    EXPECT_EQ(table->GetColCount(), 3);
    EXPECT_EQ(table->GetRowCount(), 0);
    EXPECT_TRUE(table->IsEmpty());
}

TEST(GraphicTable, GridOperationsKeepEveryIndex) {
    Table table = CGraphicTable::NewInstance();
    table->Init(2, 2);
    MarkCells(*table);
    using Marks2 = std::vector<std::vector<double>>;

    // A width that is not clearly above 0 is replaced by 20. This holds for 0, for negative values
    // and for 0.00005, which is too small to count, while 12.5 is taken as it is.
    const struct {
        double width;
        double expected;
    } insertCases[] = {{0, 20}, {-5, 20}, {0.00005, 20}, {12.5, 12.5}};
    for (const auto& c : insertCases) {
        table->InsertCol(1, c.width);
        EXPECT_EQ(table->GetCol(1)->GetWidth(), c.expected) << c.width;
        ExpectIndexed(*table);
        EXPECT_EQ(table->GetCell(0, 1)->GetMargin(), 0) << "a new cell at the new column";
        // Takes the new column out again, so each case starts from the same two columns, and the
        // marks after the loop show that the old cells came through unchanged.
        table->DeleteCols(1, 1);
    }
    EXPECT_EQ(Marks(*table), (Marks2{{0, 1}, {10, 11}}));

    // A position equal to the number of columns is allowed and puts the new column at the end.
    table->InsertCol(2, 7);  // appends
    EXPECT_EQ(Widths(*table), (std::vector<double>{0, 0, 7}));
    EXPECT_EQ(Marks(*table), (Marks2{{0, 1, 0}, {10, 11, 0}}));
    // The count comes first and then the position: two columns go, starting at 0. What is left is
    // the appended column, whose cells both have the mark 0.
    table->DeleteCols(2, 0);
    EXPECT_EQ(Marks(*table), (Marks2{{0}, {0}}));
    ExpectIndexed(*table);

    table->Init(2, 2);
    MarkCells(*table);
    table->GetRow(0)->SetHeight(7);
    table->GetRow(1)->SetHeight(3);
    // A new row takes its height from a neighbour: at the front it gets the 7 of the row it pushes
    // down, and at the end the 3 of the last row. Its layout height is set along with it, unlike
    // that of a row made by Init.
    table->InsertRow(0);
    EXPECT_EQ(Heights(*table), (std::vector<double>{7, 7, 3}));
    EXPECT_EQ(table->GetRow(0)->GetLayoutHeight(), 7);
    table->InsertRow(3);
    EXPECT_EQ(Heights(*table), (std::vector<double>{7, 7, 3, 3}));
    EXPECT_EQ(Marks(*table), (Marks2{{0, 0}, {0, 1}, {10, 11}, {0, 0}}));
    ExpectIndexed(*table);

    // Whole rows change places, with their heights and cells, and the indices are renewed to
    // match.
    table->SwapRows(1, 2);
    EXPECT_EQ(Marks(*table), (Marks2{{0, 0}, {10, 11}, {0, 1}, {0, 0}}));
    EXPECT_EQ(Heights(*table), (std::vector<double>{7, 3, 7, 3}));
    ExpectIndexed(*table);

    // Two rows are deleted from position 1 on, which leaves the inserted first and last rows with
    // heights 7 and 3.
    table->DeleteRows(2, 1);
    EXPECT_EQ(Marks(*table), (Marks2{{0, 0}, {0, 0}}));
    EXPECT_EQ(Heights(*table), (std::vector<double>{7, 3}));
    ExpectIndexed(*table);

    table->Clear();
    // With no neighbour to take a height from, the row gets the default of 10. It has two cells
    // because the columns survived Clear.
    table->InsertRow(0);
    EXPECT_EQ(Heights(*table), (std::vector<double>{10}));
    EXPECT_EQ(table->GetRow(0)->GetLayoutHeight(), 10);
    EXPECT_EQ(Marks(*table), (Marks2{{0, 0}}));

    // AddRow appends and returns the new row. The -1 is stored as given and not replaced by a
    // default.
    const tolv::P<CGraphicTable::CRow> added = table->AddRow(-1);
    EXPECT_EQ(added->GetIndex(), 1);
    EXPECT_EQ(added->GetHeight(), -1);
    ExpectIndexed(*table);
}

// Rows chosen apart from each other go or move by one without the rows between them; each row
// and cell knows its new place.
TEST(GraphicTable, ChosenRowsGoOrMoveWithoutTheRowsBetween) {
    using Marks2 = std::vector<std::vector<double>>;
    // Builds the expected marks from the old row numbers in their new order, for two columns: row
    // 3 becomes {30, 31}.
    const auto rows = [](std::initializer_list<int> order) {
        Marks2 marks;
        for (const int r : order) marks.push_back({r * 10.0, r * 10.0 + 1});
        return marks;
    };
    const struct {
        const char* name;
        std::vector<int> chosen;
        // Otherwise -1 moves the chosen rows up and 1 moves them down. Neighbouring rows move as a
        // block: with 2, 3 and 5 going up, row 1 lands behind 3 and row 4 behind 5, which gives 0,
        // 2, 3, 1, 5, 4.
        int step;  // 0 deletes
        Marks2 expected;
    } cases[] = {
        {"delete 1 and 4", {1, 4}, 0, rows({0, 2, 3, 5})},
        {"delete 0, 1 and 5", {0, 1, 5}, 0, rows({2, 3, 4})},
        {"delete every row", {0, 1, 2, 3, 4, 5}, 0, {}},
        {"up 1 and 4", {1, 4}, -1, rows({1, 0, 2, 4, 3, 5})},
        {"up 2, 3 and 5: a block and a row", {2, 3, 5}, -1, rows({0, 2, 3, 1, 5, 4})},
        {"down 0, 1 and 4", {0, 1, 4}, 1, rows({2, 0, 1, 3, 5, 4})},
        {"down the rows 1 to 4", {1, 2, 3, 4}, 1, rows({0, 5, 1, 2, 3, 4})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table = CGraphicTable::NewInstance();
        // Six rows of two columns, made anew for each case because deleting and moving change the
        // numbers that the next case would refer to.
        table->Init(2, 6);
        MarkCells(*table);
        if (c.step == 0) {
            table->DeleteRows(c.chosen);
        } else {
            table->MoveRows(c.chosen, c.step);
        }
        EXPECT_EQ(Marks(*table), c.expected);
        EXPECT_TRUE(table->IsLayoutDirty());
        ExpectIndexed(*table);
    }
}

TEST(GraphicTable, SettersMarkTheLayoutOfTheirOwnTableOnly) {
    Table table = CGraphicTable::NewInstance();
    table->Init(1, 1);
    const tolv::P<CGraphicTable::CRow> row = table->GetRow(0);
    const tolv::P<CGraphicTable::CCol> col = table->GetCol(0);
    const tolv::P<CGraphicTable::CCell> cell = table->GetCell(0, 0);
    EXPECT_EQ(row->GetTable(), table.get());
    // Drops the table while the row, the column and the cell are still held. They do not keep
    // their table alive, so their way back to it has to become null rather than dangle.
    table = Table();
    // The objects outlive their table: setters store and mark nothing.
    EXPECT_EQ(row->GetTable(), nullptr);
    EXPECT_EQ(col->GetTable(), nullptr);
    EXPECT_EQ(cell->GetTable(), nullptr);
    // Each setter would normally mark the table's layout as dirty. Without a table it has to store
    // the value and skip the marking.
    row->SetHeight(3);
    col->SetWidth(4);
    col->SetVisible(false);
    cell->SetMargin(1);
    EXPECT_EQ(row->GetHeight(), 3);
    EXPECT_EQ(col->GetWidth(), 4);
    EXPECT_FALSE(col->IsVisible());
    EXPECT_EQ(cell->GetMargin(), 1);
}

TEST(GraphicTable, SizeIsTheVisibleColumnsTotal) {
    Table table = CGraphicTable::NewInstance();
    table->Init(3, 1);
    table->GetCol(0)->SetWidth(10);
    table->GetCol(1)->SetWidth(50);
    table->GetCol(1)->SetVisible(false);
    table->GetCol(2)->SetWidth(20);
    table->SetCenter({100, 100});
    // The width is the sum of the visible columns, 10 + 20, and the hidden 50 does not count.
    // Around the centre at 100 the left edge is therefore at 85.
    EXPECT_EQ(table->GetSize().width, 30);
    EXPECT_EQ(table->GetTopLeft().x, 85);
    EXPECT_EQ(table->GetBoundingRect().width, 30);
}

// One call of SetSize: the widths and visibility before it, the width asked for, the widths
// expected after it and the total the table then reports. Both lists of columns must have the same
// length.
struct SizeCase {
    const char* name;
    std::vector<double> widths;
    std::vector<bool> visible;
    double request;
    std::vector<double> expected;
    double reportedWidth;
};

// Visible widths of 10 and 20 make 30, so a request of 60 doubles every column, the hidden one
// from 50 to 100. When the visible widths are all 0 there is no factor, and the 60 is shared
// equally between the two visible columns, while the hidden 5 stays. A request that differs by
// only 0.00005, has no visible column to work on, or is not finite changes no width.
const SizeCase sizeCases[] = {
    {"scaled with an invisible column", {10, 50, 20}, {true, false, true}, 60, {20, 100, 40}, 60},
    {"within the tolerance", {10, 50, 20}, {true, false, true}, 30.00005, {10, 50, 20}, 30},
    {"all visible widths 0", {0, 5, 0}, {true, false, true}, 60, {30, 5, 30}, 60},
    {"no visible column", {10, 20}, {false, false}, 60, {10, 20}, 0},
    {"no column at all", {}, {}, 60, {}, 0},
    {"an infinite request", {10, 20}, {true, true}, INFINITY, {10, 20}, 30},
    {"a NaN request", {10, 20}, {true, true}, NAN, {10, 20}, 30},
};

TEST(GraphicTable, SetSizeScalesEveryColumn) {
    for (const SizeCase& c : sizeCases) {
        SCOPED_TRACE(c.name);
        Table table = CGraphicTable::NewInstance();
        table->Init(int(c.widths.size()), 1);
        for (size_t i = 0; i < c.widths.size(); ++i) {
            table->GetCol(int(i))->SetWidth(c.widths[i]);
            table->GetCol(int(i))->SetVisible(c.visible[i]);
        }
        table->SetSize({c.request, 25});
        EXPECT_EQ(Widths(*table), c.expected);
        EXPECT_DOUBLE_EQ(table->GetSize().width, c.reportedWidth);
        // The height is taken over in every case, even when the width asked for is refused.
        EXPECT_EQ(table->GetSize().height, 25);
        // One infinite or NaN factor would spoil the widths for good, since later scaling could
        // not bring them back to numbers.
        for (double width : Widths(*table)) EXPECT_TRUE(std::isfinite(width));
    }
}

TEST(GraphicTable, ColumnCaptionsRowHeadersAndHints) {
    // An empty set of translations, so that the names below come from the built-in texts.
    testing::ScopedTranslations none;
    Table table = CGraphicTable::NewInstance();
    table->Init(3, 3);
    table->GetCol(0)->SetContentId(wxS("$item-title"));
    table->GetCol(0)->SetName(wxS("ignored"));
    table->GetCol(1)->SetName(wxS("Artist"));
    // A column bound to a known content id shows the caption of that content and ignores its own
    // name. Otherwise the index is shown, followed by the name in brackets if there is one.
    EXPECT_EQ(table->GetCol(0)->GetDisplayName(), wxS("Title"));
    EXPECT_EQ(table->GetCol(1)->GetDisplayName(), wxS("1 (Artist)"));
    EXPECT_EQ(table->GetCol(2)->GetDisplayName(), wxS("2"));
    EXPECT_EQ(table->GetRow(2)->FormatIndex(), wxS("2"));

    testing::ScopedTranslations translations;
    // The text is a template in which the name and the index are filled in, so a translation may
    // put them in another order. It is looked up on each call, as the column itself has not
    // changed since the last check.
    translations.Set("jek.CCol.ColumnX", "%NAME% #%INDEX%");
    EXPECT_EQ(table->GetCol(1)->GetDisplayName(), wxS("Artist #1"));

    // The default hint holds only until the table is given its own.
    EXPECT_EQ(table->GetHint(), wxS("Double click to edit table"));
    table->SetHint(wxS("own"));
    EXPECT_EQ(table->GetHint(), wxS("own"));
}

TEST(GraphicTable, AssignsCopyAllButTheIndex) {
    Table source = CGraphicTable::NewInstance();
    source->Init(2, 2);
    const tolv::P<CGraphicTable::CRow> row = source->GetRow(1);
    row->SetHeight(7);
    row->SetContentId(wxS("$items"));
    row->SetLayoutHeight(8);
    row->SetPosition(1, 2);
    const tolv::P<CGraphicTable::CCol> col = source->GetCol(1);
    col->SetWidth(12);
    col->SetVisible(false);
    col->SetHiddenByTheme(true);
    col->SetContentId(wxS("$item-size"));
    col->SetName(wxS("n"));
    const tolv::P<CGraphicTable::CCell> cell = source->GetCell(1, 1);
    cell->SetMargin(2);
    cell->SetContentId(wxS("$item-size"));
    cell->SetVerticalAlign(CGraphicTable::AlignBottom);
    cell->SetSelected(true);

    Table target = CGraphicTable::NewInstance();
    // The target has a single row and column, so its index is 0 where the source has 1. An index
    // copied by mistake would show.
    target->Init(1, 1);
    target->GetRow(0)->Assign(*row);
    target->GetCol(0)->Assign(*col);
    target->GetCell(0, 0)->Assign(*cell);
    EXPECT_EQ(target->GetRow(0)->GetIndex(), 0);
    EXPECT_EQ(target->GetRow(0)->GetHeight(), 7);
    EXPECT_EQ(target->GetRow(0)->GetContentId(), wxS("$items"));
    EXPECT_EQ(target->GetRow(0)->GetLayoutHeight(), 8);
    EXPECT_EQ(target->GetRow(0)->GetY(), 2);
    EXPECT_EQ(target->GetCol(0)->GetIndex(), 0);
    EXPECT_EQ(target->GetCol(0)->GetWidth(), 12);
    EXPECT_FALSE(target->GetCol(0)->IsVisible());
    EXPECT_TRUE(target->GetCol(0)->IsHiddenByTheme());
    EXPECT_EQ(target->GetCol(0)->GetName(), wxS("n"));
    const tolv::P<CGraphicTable::CCell> copied = target->GetCell(0, 0);
    EXPECT_EQ(copied->GetMargin(), 2);
    EXPECT_EQ(copied->GetContentId(), wxS("$item-size"));
    EXPECT_EQ(copied->GetVerticalAlign(), CGraphicTable::AlignBottom);
    // The selection is not carried over either, although the source cell was selected.
    EXPECT_FALSE(copied->IsSelected());
    EXPECT_EQ(copied->GetRowIndex(), 0);

    Table copy = CGraphicTable::NewInstance();
    // Unlike the single assigns, this takes over the whole grid, including the number of rows and
    // columns, and gives the new objects their own indices.
    copy->CopyFrom(*source);
    EXPECT_EQ(copy->GetRowCount(), 2);
    EXPECT_EQ(copy->GetColCount(), 2);
    EXPECT_EQ(copy->GetRow(1)->GetIndex(), 1);
    EXPECT_EQ(copy->GetCol(1)->GetWidth(), 12);
    EXPECT_EQ(copy->GetCell(1, 1)->GetMargin(), 2);
    ExpectIndexed(*copy);
}

TEST(GraphicTable, VerticalAlignNames) {
    const struct {
        std::int32_t value;
        const char* name;
    } cases[] = {{0, "top"}, {1, "center"}, {2, "bottom"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CGraphicTable::VerticalAlignToXml(c.value), wxString(c.name));
        EXPECT_EQ(CGraphicTable::VerticalAlignFromXml(wxString(c.name)), c.value);
    }
    // Writing does not fail on a value out of range but yields a word that reading refuses, as the
    // list below shows.
    EXPECT_EQ(CGraphicTable::VerticalAlignToXml(3), wxS("unknown"));
    EXPECT_EQ(CGraphicTable::VerticalAlignToXml(-1), wxS("unknown"));
    // The names must match exactly: another case, a leading space or an empty text is not
    // accepted.
    for (const char* text : {"middle", "", "Top", "unknown", " top"}) {
        try {
            CGraphicTable::VerticalAlignFromXml(wxString(text));
            // Reached only if nothing was thrown, so a name accepted by mistake fails the test
            // instead of passing unnoticed.
            ADD_FAILURE() << text;
        } catch (const wxutil::CWXError& e) {
            EXPECT_EQ(e.GetWxMessage(), wxS("VerticalAlignFromXml. Unknown Align String"));
        }
    }
}

// Opened as binary so that line ends stay as they are and the comparison is exact to the byte. A
// file that cannot be opened gives an empty text, and the comparison then fails.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(VELLUMOR_FIXTURES_DIR) + "/table/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Table GoldenTable(int cols, int rows) {
    Table table = CGraphicTable::NewInstance();
    table->SetCenter({50, 40});
    // Set while there are no columns, so only the height has an effect. The widths follow below as
    // 10 and 11.
    table->SetSize({0, 30});
    table->Init(cols, rows);
    for (int c = 0; c < cols; ++c) table->GetCol(c)->SetWidth(10 + c);
    // Column 1 differs from the defaults in visibility, theme flag and binding, and column 0 has a
    // name, so the files hold attributes of several kinds.
    if (cols > 1) {
        table->GetCol(1)->SetVisible(false);
        table->GetCol(1)->SetHiddenByTheme(true);
        table->GetCol(1)->SetContentId(wxS("$item-size"));
        table->GetCol(0)->SetName(wxS("No."));
    }
    if (rows > 1) {
        table->GetRow(1)->SetHeight(-1);
        table->GetRow(1)->SetContentId(wxS("$items"));
    }
    if (rows > 0 && cols > 1) {
        table->GetCell(0, 1)->SetMargin(1.5);
        table->GetCell(0, 1)->SetContentId(wxS("$item-size"));
        table->GetCell(1, 0)->SetVerticalAlign(CGraphicTable::AlignBottom);
        table->GetCell(1, 1)->SetVerticalAlign(CGraphicTable::AlignCenter);
    }
    return table;
}

TEST(GraphicTable, XmlMatchesTheGoldenFiles) {
    const struct {
        const char* file;
        int cols;
        int rows;
    } cases[] = {{"rows-only.xml", 0, 2}, {"cols-only.xml", 2, 0}, {"rows-and-cols.xml", 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Table table = GoldenTable(c.cols, c.rows);
        const std::string written = testing::ElementXml(*table, wxS("table"));
        EXPECT_EQ(written, ReadFixture(c.file));

        // Read back, it writes the same again.
        const std::unique_ptr<wxXmlDocument> document = testing::LoadXml(written);
        ASSERT_TRUE(document);
        Table read = CGraphicTable::NewInstance();
        // The two null arguments take the place of the zip and its catalogue, which are not needed
        // because no cell has a text.
        read->FromXml(document->GetRoot(), nullptr, nullptr);
        EXPECT_EQ(read->GetRowCount(), c.rows);
        EXPECT_EQ(read->GetColCount(), c.cols);
        EXPECT_TRUE(read->IsLayoutDirty());
        ExpectIndexed(*read);
        // Comparing the two texts covers each attribute that is written, without a getter for
        // every one of them.
        EXPECT_EQ(testing::ElementXml(*read, wxS("table")), written);
    }
}

// A table element of 2 rows and 3 columns with the given cells.
std::string TableWithCells(const std::string& cells, int rows = 2, int cols = 3) {
    std::string text = "<table><rows>";
    for (int r = 0; r < rows; ++r) text += "<row height=\"5\"/>";
    text += "</rows><cols>";
    for (int c = 0; c < cols; ++c) text += "<col width=\"10\"/>";
    return text + "</cols><cells>" + cells + "</cells></table>";
}

// The margins count from 1, so a mark tells which element a cell was read from, and 0 is left for
// cells that were given none.
std::string Cells(int count) {
    std::string cells;
    for (int i = 0; i < count; ++i)
        cells += "<cell margin=\"" + std::to_string(i + 1) + "\" vertical-align=\"top\"/>";
    return cells;
}

// For texts that should load and be read. An exception from FromXml passes through to the test and
// fails it there.
Table ReadTable(const std::string& text) {
    const std::unique_ptr<wxXmlDocument> document = testing::LoadXml(text);
    if (!document) throw std::runtime_error("the XML does not load");
    Table table = CGraphicTable::NewInstance();
    table->FromXml(document->GetRoot(), nullptr, nullptr);
    return table;
}

TEST(GraphicTable, CellsFillTheGridRowByRow) {
    using Marks2 = std::vector<std::vector<double>>;
    // The cells carry no position of their own, so their order alone decides. Four of them fill
    // the first row and the first place of the second, and the rest of that row gets new cells
    // with margin 0.
    const struct {
        const char* name;
        int count;
        Marks2 expected;
    } cases[] = {
        {"six cells", 6, {{1, 2, 3}, {4, 5, 6}}},
        {"a surplus cell is ignored", 7, {{1, 2, 3}, {4, 5, 6}}},
        {"rows short of cells get empty ones", 4, {{1, 2, 3}, {4, 0, 0}}},
        {"no cells", 0, {{0, 0, 0}, {0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table = ReadTable(TableWithCells(Cells(c.count)));
        EXPECT_EQ(Marks(*table), c.expected);
        ExpectIndexed(*table);
    }
    // Rows without columns: every cell is surplus.
    Table noCols = ReadTable(TableWithCells(Cells(3), 2, 0));
    // With no columns there is no place for the three cells, but the rows are still read.
    EXPECT_EQ(noCols->GetRowCount(), 2);
    EXPECT_EQ(noCols->GetColCount(), 0);
}

// Checks the exact message and then the table itself: after a failed read the indices must be
// right and each place in the grid must hold a cell, so that the table can still be used.
void ExpectThrows(const std::string& text, const wxString& message, const char* name) {
    SCOPED_TRACE(name);
    const std::unique_ptr<wxXmlDocument> document = testing::LoadXml(text);
    ASSERT_TRUE(document);
    Table table = CGraphicTable::NewInstance();
    try {
        table->FromXml(document->GetRoot(), nullptr, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const wxutil::CWXError& e) {
        EXPECT_EQ(e.GetWxMessage(), message);
    }
    ExpectIndexed(*table);
    for (int r = 0; r < table->GetRowCount(); ++r) {
        for (int c = 0; c < table->GetColCount(); ++c) EXPECT_TRUE(table->GetCell(r, c));
    }
}

TEST(GraphicTable, MalformedCellsThrowTheExactText) {
    const wxString align = wxS("VerticalAlignFromXml. Unknown Align String");
    ExpectThrows(TableWithCells(Cells(2) + "<cell margin=\"9\" vertical-align=\"middle\"/>"), align,
                 "middle");
    // A missing attribute is treated like an unknown name and gives the same message, so there is
    // no silent default to the top.
    ExpectThrows(TableWithCells(Cells(4) + "<cell margin=\"9\"/>"), align, "missing");
    {
        // The grid stays whole and keeps what was read before the bad cell.
        Table table = CGraphicTable::NewInstance();
        const auto document = testing::LoadXml(TableWithCells(Cells(4) + "<cell/>"));
        EXPECT_THROW(table->FromXml(document->GetRoot(), nullptr, nullptr), wxutil::CWXError);
        // The fifth cell was the bad one. The four before it keep their margins, and its own place
        // and the last one hold new cells.
        EXPECT_EQ(Marks(*table), (std::vector<std::vector<double>>{{1, 2, 3}, {4, 0, 0}}));
    }

    // 2000 x 2000 would be four million cells. There is no cells element here, so the limit
    // applies to the product of the declared rows and columns and not to the cells found.
    std::string huge = "<table><rows>";
    for (int r = 0; r < 2000; ++r) huge += "<row/>";
    huge += "</rows><cols>";
    for (int c = 0; c < 2000; ++c) huge += "<col/>";
    huge += "</cols></table>";
    ExpectThrows(huge, wxS("a table has more than 1000000 cells"), "2000 x 2000");
}

TEST(GraphicTable, AtTheCellLimitTheTableIsRead) {
    // 1000 x 1000 is the most a stored table may declare.
    std::string text = "<table><rows>";
    for (int r = 0; r < 1000; ++r) text += "<row/>";
    text += "</rows><cols>";
    for (int c = 0; c < 1000; ++c) text += "<col/>";
    text += "</cols></table>";
    // This is 1000000 cells, exactly the limit named in the error text, so only a greater number
    // is refused.
    Table table = ReadTable(text);
    EXPECT_EQ(table->GetRowCount(), 1000);
    EXPECT_EQ(table->GetColCount(), 1000);
}

TEST(GraphicTable, TablesOfContentsKeepTheirTypeAndAClearedBinding) {
    Table toc = CGraphicTableContent::NewInstance();
    EXPECT_EQ(toc->GetType(), GraphicTypeTableContent);
    EXPECT_EQ(toc->GetContentId(), wxS("$items"));
    // Creating an element by its type, as needed when only the type is known, must lead to the
    // right class for both kinds of table.
    EXPECT_EQ(CGraphicElement::NewInstance(GraphicTypeTableContent)->GetType(),
              GraphicTypeTableContent);
    EXPECT_EQ(CGraphicElement::NewInstance(GraphicTypeTable)->GetType(), GraphicTypeTable);

    const auto container = CGraphicDocument::NewInstance();
    // An empty binding set on purpose has to differ from one that was never written. It is
    // therefore stored as an empty attribute, and reading that must not bring back the
    // constructor's value.
    toc->SetContentId(wxString());
    container->Add(toc);
    const std::string written = testing::ContainerXml(*container);
    EXPECT_NE(written.find("<table-content"), std::string::npos);
    EXPECT_NE(written.find("content-id=\"\""), std::string::npos);

    const auto read = CGraphicDocument::NewInstance();
    testing::ReadContainerXml(*read, written);
    ASSERT_EQ(read->GetCount(), 1);
    const tolv::P<CGraphicElement> element = read->GetElement(0);
    EXPECT_EQ(element->GetType(), GraphicTypeTableContent);
    EXPECT_EQ(element->GetContentId(), wxString());

    // A file without the attribute still gets the constructor's binding.
    Table withoutId = CGraphicTableContent::NewInstance();
    const auto document = testing::LoadXml("<table-content/>");
    withoutId->FromXml(document->GetRoot(), nullptr, nullptr);
    EXPECT_EQ(withoutId->GetContentId(), wxS("$items"));
    // The rows are another matter: an element without any leaves the table empty, even though a
    // new table of contents starts with two.
    EXPECT_TRUE(withoutId->IsEmpty());
}

}  // namespace
}  // namespace jek
