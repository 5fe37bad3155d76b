/*
 * Keeps a grid of rich text cells, stores it as XML, lays it out and paints it, and builds a
 * ready-made table of contents on top. Rows and columns are lists of their own beside m_cells,
 * indexed by row and then column; each structural change must keep the three in step, mark the
 * layout dirty and renumber. Paint calls Layout when the layout is dirty or the resolution has
 * changed. Layout leaves positions in millimetres from the table's corner, which painting and the
 * hit tests read, so a hit test answers from the last layout.
 */
#include "model/GraphicTable.h"

#include <cairo.h>
#include <wx/graphics.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/settings.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/ContentIds.h"
#include "model/DrawHelpers.h"
#include "model/EffectDC.h"
#include "model/GraphicText.h"
#include "model/PaintMatrixDC.h"
#include "model/SharedEffectDC.h"
#include "model/TypedFind.h"
#include "model/XmlHelpers.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "wxutil/Placeholders.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

// The catalogue counts cells against its own limit before FromXml applies MaxCells; the build
// stops if the two numbers part.
static_assert(CGraphicTable::MaxCells == CZipCatalogue::MaxTableCells);

namespace {

const wxString xmlRows = wxS("rows");
const wxString xmlCols = wxS("cols");
const wxString xmlCells = wxS("cells");
const wxString xmlRow = wxS("row");
const wxString xmlCol = wxS("col");
const wxString xmlCell = wxS("cell");
const wxString xmlHeight = wxS("height");
const wxString xmlWidth = wxS("width");
const wxString xmlVisible = wxS("visible");
const wxString xmlContentId = wxS("content-id");
const wxString xmlName = wxS("name");
const wxString xmlHiddenByTheme = wxS("hidden-by-theme");
const wxString xmlMargin = wxS("margin");
const wxString xmlVerticalAlign = wxS("vertical-align");
const wxString attachmentName = wxS("attachment-richtextbuffer");

constexpr double millimetresPerInch = 25.4;
// Millimetres, for a column inserted without a usable width.
constexpr double insertedColWidth = 20.0;
// Millimetres; Layout raises lower rows to this, among them those with the height of -1 that the
// table of contents sets.
constexpr double minimumRowHeight = 4.0;
// Widths closer than this count as equal in SetSize, and a width below it as zero in InsertCol.
constexpr double widthTolerance = 0.0001;
// Degrees; a smaller turn is left out of the cell's matrix.
constexpr double rotationTolerance = 0.0001;
// Device pixels beyond any page or zoom; pixel values are clamped to it before they become ints.
constexpr double pixelLimit = 1e7;

// v truncated toward zero as an int; NaN gives 0 and huge values the limit.
int TruncPixels(double v) {
    // Converting a double beyond the range of int is undefined, so infinities and NaN are sorted
    // out before the cast.
    if (!std::isfinite(v)) return std::isnan(v) ? 0 : (v > 0 ? int(pixelLimit) : -int(pixelLimit));
    // Toward zero on both sides: 2.7 gives 2 and -2.7 gives -2.
    return int(std::trunc(std::clamp(v, -pixelLimit, pixelLimit)));
}

// A rectangle made whole: corner rounded down, size rounded down plus one.
CDoubleRect WholeRect(const CDoubleRect& r) {
    // A left edge of 10.6 with a width of 4.2 becomes 10 and 5. A size that is whole already grows
    // as well: 4 becomes 5.
    return {std::floor(r.x), std::floor(r.y), std::floor(r.width) + 1, std::floor(r.height) + 1};
}

// Skips text and comment nodes. FromXml counts and reads through this one filter, so the number
// checked against the limits is the number of rows and columns made. A missing parent counts as
// one without children.
template <class Visit>
void ForEachElementChild(const wxXmlNode* parent, Visit visit) {
    if (!parent) return;
    for (const wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE) visit(child);
    }
}

std::int64_t CountElementChildren(const wxXmlNode* parent) {
    std::int64_t count = 0;
    ForEachElementChild(parent, [&](const wxXmlNode*) { ++count; });
    return count;
}

}  // namespace

// ---- vertical alignment

wxString CGraphicTable::VerticalAlignToXml(std::int32_t value) {
    switch (value) {
        case AlignTop:
            return wxS("top");
        case AlignCenter:
            return wxS("center");
        case AlignBottom:
            return wxS("bottom");
        default:
            return wxS("unknown");
    }
}

// Throws on any other text, including the empty one that a missing attribute yields, so a cell
// without an alignment ends the reading of the table.
CGraphicTable::VerticalAlign CGraphicTable::VerticalAlignFromXml(const wxString& text) {
    if (text == wxS("top")) return AlignTop;
    if (text == wxS("center")) return AlignCenter;
    if (text == wxS("bottom")) return AlignBottom;
    throw wxutil::CWXError(wxS("VerticalAlignFromXml. Unknown Align String"));
}

// ---- rows, columns and cells

void CGraphicTable::CTableObject::MarkLayoutDirty() {
    // Null once the table's destructor has let go of the object; the setters then change only the
    // object itself.
    if (m_table) m_table->m_layoutDirty = true;
}

void CGraphicTable::CRow::SetHeight(double height) {
    m_height = height;
    MarkLayoutDirty();
}

// Counts from zero, as Reindex numbers the rows.
wxString CGraphicTable::CRow::FormatIndex() const {
    return wxString::Format(wxS("%d"), m_index);
}

// The laid-out height and the position come along, so GetRowAt can answer on a copy before its
// first layout. The index does not: it belongs to the place in the new table and comes from
// Reindex.
void CGraphicTable::CRow::Assign(const CRow& other) {
    SetHeight(other.m_height);
    m_contentId = other.m_contentId;
    m_layoutHeight = other.m_layoutHeight;
    SetPosition(other.GetX(), other.GetY());
}

void CGraphicTable::CCol::SetWidth(double width) {
    m_width = width;
    MarkLayoutDirty();
}

void CGraphicTable::CCol::SetVisible(bool visible) {
    m_visible = visible;
    MarkLayoutDirty();
}

wxString CGraphicTable::CCol::GetDisplayName() const {
    // A content ID wins over a name, and a name over the bare number. Column 2 named Label reads
    // "2 (Label)" in the default wording.
    if (!m_contentId.empty()) return ContentIdDisplayName(m_contentId);
    if (!m_name.empty()) {
        wxString text =
            TranslateToWx(tolv::String("jek.CCol.ColumnX"), tolv::String("%INDEX% (%NAME%)"));
        ReplaceKeyInt(text, wxS("INDEX"), m_index);
        ReplaceKey(text, wxS("NAME"), m_name);
        return text;
    }
    return wxString::Format(wxS("%d"), m_index);
}

void CGraphicTable::CCol::Assign(const CCol& other) {
    SetWidth(other.m_width);
    SetVisible(other.m_visible);
    m_contentId = other.m_contentId;
    m_name = other.m_name;
    m_hiddenByTheme = other.m_hiddenByTheme;
    SetPosition(other.GetX(), other.GetY());
    m_layoutWidth = other.m_layoutWidth;
}

CGraphicTable::CCell::CCell(CGraphicTable* table) : CTableObject(table) {}

CGraphicTable::CCell::~CCell() = default;

void CGraphicTable::CCell::SetText(std::unique_ptr<wxRichTextBuffer> text) {
    // Replaces this cell's handle, not the text behind it, so cells that shared the former text
    // keep theirs.
    m_text = CSharedRichText(std::move(text));
    MarkLayoutDirty();
}

void CGraphicTable::CCell::ShareText(const CCell& other) {
    m_text = other.m_text;
    MarkLayoutDirty();
}

void CGraphicTable::CCell::ClearText() {
    m_text.Reset();
}

void CGraphicTable::CCell::SetMargin(double margin) {
    m_margin = margin;
    MarkLayoutDirty();
}

void CGraphicTable::CCell::SetVerticalAlign(std::int32_t align) {
    m_verticalAlign = align;
    MarkLayoutDirty();
}

// A source that has no text leaves this cell's own text in place. For CopyFrom this makes no
// difference, since Init has just filled the grid with new cells.
void CGraphicTable::CCell::Assign(const CCell& other) {
    m_margin = other.m_margin;
    m_contentId = other.m_contentId;
    m_verticalAlign = other.m_verticalAlign;
    MarkLayoutDirty();
    // Shared until either cell changes it (GetText): a copy of a table (the table editor's, an
    // undo step's) costs no text, and its cells name the entries the table's cells name. A text
    // that could not be read goes with its copies, which a save stops on alike.
    if ((other.m_text || other.m_text.IsUnreadable()) && &other != this) m_text = other.m_text;
}

// ---- the table

CGraphicTable::CGraphicTable() {
    SetFlags(GetFlags() | GraphicSelectable | GraphicEditable);
}

CGraphicTable::~CGraphicTable() {
    // Rows, columns and cells are reference counted and may outlive the table. Without this a
    // later SetWidth or SetMargin would write the dirty flag into freed memory.
    for (const tolv::P<CRow>& row : m_rows) row->m_table = nullptr;
    for (const tolv::P<CCol>& col : m_cols) col->m_table = nullptr;
    for (const auto& cells : m_cells) {
        for (const tolv::P<CCell>& cell : cells) cell->m_table = nullptr;
    }
}

tolv::P<CGraphicTable> CGraphicTable::NewInstance() {
    return tolv::newObject<CGraphicTable>();
}

// Rows and cells above fromRow keep their numbers, so the caller must pass the first row whose
// place or cells changed. Columns are renumbered in full each time, since there are few of them
// beside the cells.
void CGraphicTable::Reindex(size_t fromRow) {
    for (size_t r = fromRow; r < m_rows.size(); ++r) m_rows[r]->m_index = std::int32_t(r);
    for (size_t c = 0; c < m_cols.size(); ++c) m_cols[c]->m_index = std::int32_t(c);
    for (size_t r = fromRow; r < m_cells.size(); ++r) {
        for (size_t c = 0; c < m_cells[r].size(); ++c) {
            m_cells[r][c]->m_rowIndex = std::int32_t(r);
            m_cells[r][c]->m_colIndex = std::int32_t(c);
        }
    }
}

// A negative count gives an empty list; without the max it would become a huge unsigned number for
// reserve. The cells get this table as their owner, so that their setters can mark its layout
// dirty.
std::vector<tolv::P<CGraphicTable::CCell>> CGraphicTable::NewCellList(int count) {
    std::vector<tolv::P<CCell>> cells;
    cells.reserve(size_t(std::max(count, 0)));
    for (int c = 0; c < count; ++c) cells.push_back(tolv::newObject<CCell>(this));
    return cells;
}

// Discards the whole grid before building the new one. The arguments name columns first although
// m_cells is indexed by row first: Init(5, 2) makes two lists of five cells.
void CGraphicTable::Init(int cols, int rows) {
    m_rows.clear();
    m_cols.clear();
    m_cells.clear();
    for (int c = 0; c < cols; ++c) m_cols.push_back(tolv::newObject<CCol>(this));
    for (int r = 0; r < rows; ++r) {
        m_rows.push_back(tolv::newObject<CRow>(this));
        m_cells.push_back(NewCellList(cols));
    }
    m_layoutDirty = true;
    Reindex();
}

// The columns stay, so rows added later get a cell for each of them. Without rows the table counts
// as empty, and Paint shows the placeholder while editing.
void CGraphicTable::Clear() {
    m_rows.clear();
    m_cells.clear();
    m_layoutDirty = true;
    Reindex();
}

void CGraphicTable::InsertCol(int index, double width) {
    tolv::P<CCol> col = tolv::newObject<CCol>(this);
    // The negated comparison also catches NaN, for which every ordering test is false: 0, -5 and
    // NaN all give 20, while 12.5 stays.
    col->m_width = (std::abs(width) < widthTolerance || !(width > 0)) ? insertedColWidth : width;
    // The index must lie between 0 and the column count; the count itself appends. Every row gets
    // its new cell at the same place, or the grid would no longer be rectangular.
    m_cols.insert(m_cols.begin() + index, col);
    for (auto& cells : m_cells) cells.insert(cells.begin() + index, tolv::newObject<CCell>(this));
    m_layoutDirty = true;
    Reindex();
}

void CGraphicTable::DeleteCols(int count, int first) {
    // From the last column back to the first, so that the indices still to come stay valid: two
    // columns from 1 on are erased as 2, then 1. The range must lie within the table.
    for (int c = first + count - 1; c >= first; --c) {
        m_cols.erase(m_cols.begin() + c);
        for (auto& cells : m_cells) cells.erase(cells.begin() + c);
    }
    m_layoutDirty = true;
    Reindex();
}

void CGraphicTable::InsertRow(int index) {
    tolv::P<CRow> row = tolv::newObject<CRow>(this);
    // The new row takes the height of the row it pushes down or, at the end, of the last row. In a
    // table without rows it keeps the height it was created with.
    if (index < GetRowCount())
        row->m_height = m_rows.at(index)->m_height;
    else if (!m_rows.empty())
        row->m_height = m_rows.back()->m_height;
    // Stands in until the next Layout has measured the texts.
    row->m_layoutHeight = row->m_height;
    m_rows.insert(m_rows.begin() + index, row);
    m_cells.insert(m_cells.begin() + index, NewCellList(GetColCount()));
    m_layoutDirty = true;
    Reindex(size_t(index));
}

tolv::P<CGraphicTable::CRow> CGraphicTable::AddRow(double height) {
    tolv::P<CRow> row = tolv::newObject<CRow>(this);
    row->m_height = height;
    m_rows.push_back(row);
    m_cells.push_back(NewCellList(GetColCount()));
    m_layoutDirty = true;
    // Only the new row: a table filled row by row would otherwise cost its cells squared.
    Reindex(m_rows.size() - 1);
    return row;
}

void CGraphicTable::DeleteRows(int count, int first) {
    for (int r = first + count - 1; r >= first; --r) {
        m_rows.erase(m_rows.begin() + r);
        m_cells.erase(m_cells.begin() + r);
    }
    m_layoutDirty = true;
    Reindex(size_t(std::max(first, 0)));
}

// The rows must exist, be ascending and be distinct: `gone` moves on only at a match, so an entry
// out of order would keep the later ones from being deleted. Deleting 1 and 3 of five rows moves
// row 2 to place 1 and row 4 to place 2, and `kept` ends at 3.
void CGraphicTable::DeleteRows(const std::vector<int>& rows) {
    if (rows.empty()) return;
    // One pass however many rows go: a range chosen in a long table took a pass per row.
    std::size_t kept = std::size_t(rows.front());
    auto gone = rows.begin();
    for (std::size_t r = kept; r < m_rows.size(); ++r) {
        if (gone != rows.end() && std::size_t(*gone) == r) {
            ++gone;
            continue;
        }
        m_rows[kept] = std::move(m_rows[r]);
        m_cells[kept] = std::move(m_cells[r]);
        ++kept;
    }
    // Cuts off the places at the end whose contents have moved forward.
    m_rows.resize(kept);
    m_cells.resize(kept);
    m_layoutDirty = true;
    Reindex(std::size_t(rows.front()));
}

// Expects ascending rows. The order of the swaps keeps a block together: moving rows 1 and 2 of A
// B C D up by one gives B A C D, then B C A D. Starting with row 2 would give A C B D, then C A B
// D, and B would not have moved. A target outside the table makes `at` throw.
void CGraphicTable::MoveRows(const std::vector<int>& rows, int step) {
    if (rows.empty()) return;
    const auto swap = [this, step](int r) {
        std::swap(m_rows.at(std::size_t(r)), m_rows.at(std::size_t(r + step)));
        std::swap(m_cells.at(std::size_t(r)), m_cells.at(std::size_t(r + step)));
    };
    if (step < 0) {
        for (const int r : rows) swap(r);
    } else {
        for (auto r = rows.rbegin(); r != rows.rend(); ++r) swap(*r);
    }
    m_layoutDirty = true;
    // Renumbering starts at the first place touched: moving row 2 up by one changes row 1 as well,
    // while moving it down brings another row to place 2.
    Reindex(std::size_t(std::max(std::min(rows.front(), rows.front() + step), 0)));
}

void CGraphicTable::SwapRows(int a, int b) {
    // A row and its cells live in separate lists, so both must be swapped.
    std::swap(m_rows.at(a), m_rows.at(b));
    std::swap(m_cells.at(a), m_cells.at(b));
    m_layoutDirty = true;
    Reindex();
}

// Goes further than the dirty flag. Layout forces a fresh layout only on texts that are not
// shared, so the flag alone does not make a shared text give up a layout it already has for the
// same width.
void CGraphicTable::InvalidateLayout() {
    m_layoutDirty = true;
    for (const auto& cells : m_cells) {
        for (const tolv::P<CCell>& cell : cells) {
            cell->m_text.Forget();
        }
    }
}

// Takes millimetres from the table's corner and tests the area inside the margins: a column from 0
// to 20 with a margin of 1 is hit from 1 up to but not including 19. A point in a margin or over a
// hidden column finds no cell and gives null.
tolv::P<CGraphicTable::CCell> CGraphicTable::GetCellAt(double x, double y) const {
    for (size_t r = 0; r < m_rows.size(); ++r) {
        for (size_t c = 0; c < m_cols.size(); ++c) {
            if (!m_cols[c]->m_visible) continue;
            const tolv::P<CCell>& cell = m_cells[r][c];
            if (x >= cell->GetX() && y >= cell->GetY() && x < cell->GetX() + cell->m_innerWidth &&
                y < cell->GetY() + cell->m_innerHeight)
                return cell;
        }
    }
    return tolv::P<CCell>();
}

// A column's X is its right edge, so its left edge is X less the laid-out width. With widths 20
// and 30 the edges are 20 and 50, and 25 finds the second column. A point exactly on an edge
// belongs to neither side.
tolv::P<CGraphicTable::CCol> CGraphicTable::GetColAt(double x) const {
    for (const tolv::P<CCol>& col : m_cols) {
        if (col->m_visible && col->GetX() - col->m_layoutWidth < x && x < col->GetX()) return col;
    }
    return tolv::P<CCol>();
}

tolv::P<CGraphicTable::CRow> CGraphicTable::GetRowAt(double y) const {
    for (const tolv::P<CRow>& row : m_rows) {
        // Y is the row's lower edge, in the same way as X is a column's right one.
        if (row->GetY() - row->m_layoutHeight < y && y < row->GetY()) return row;
    }
    return tolv::P<CRow>();
}

// The width is the sum of the visible columns and not a stored value, so hiding a column narrows
// the table at once. The height is the element's own, which Layout does not change even when rows
// grow past it.
CDoubleSize CGraphicTable::GetSize() const {
    double width = 0;
    for (const tolv::P<CCol>& col : m_cols) {
        if (col->m_visible) width += col->m_width;
    }
    return {width, CGraphicElement::GetSize().height};
}

void CGraphicTable::SetSize(const CDoubleSize& size) {
    const double current = GetSize().width;
    // An unchanged width needs no scaling, and one that is not finite cannot be applied to the
    // columns; both go to the base without touching them.
    if (std::abs(size.width - current) < widthTolerance || !std::isfinite(size.width)) {
        CGraphicElement::SetSize(size);
        return;
    }
    std::vector<CCol*> visible;
    for (const tolv::P<CCol>& col : m_cols) {
        if (col->m_visible) visible.push_back(col.get());
    }
    if (visible.empty()) {
        CGraphicElement::SetSize(size);
        return;
    }
    const double factor = size.width / current;
    // The base gets no width, since GetSize takes it from the columns.
    CGraphicElement::SetSize({0, size.height});
    if (current != 0 && std::isfinite(factor)) {
        // Hidden columns are scaled too, so they keep their proportion when shown again: 20 and 30
        // brought from 50 to 100 become 40 and 60. A product that overflows is set to 0.
        for (const tolv::P<CCol>& col : m_cols) {
            const double width = col->m_width * factor;
            col->SetWidth(std::isfinite(width) ? width : 0);
        }
    } else {
        // No width to scale: the visible columns share the requested width.
        const double share = size.width / double(visible.size());
        for (CCol* col : visible) col->SetWidth(share);
    }
    InvalidateLayout();
}

bool CGraphicTable::IsEmpty() const {
    return m_rows.empty();
}

wxString CGraphicTable::GetHint() const {
    const wxString& hint = GetOwnHint();
    if (!hint.empty()) return hint;
    return TranslateToWx(tolv::String("jek.CGraphicElement.ClickToEditTable"),
                         tolv::String("Double click to edit table"));
}

void CGraphicTable::ClearContent() {
    Clear();
}

void CGraphicTable::CopyFrom(const CGraphicBase& source) {
    CGraphicElement::CopyFrom(source);
    const auto* other = queryObject<CGraphicTable>(&source, true);
    // Copying a table onto itself must stop here, because Init would discard the very rows and
    // cells that are to be copied.
    if (!other || other == this) return;
    Init(other->GetColCount(), other->GetRowCount());
    for (size_t c = 0; c < m_cols.size(); ++c) m_cols[c]->Assign(*other->m_cols[c]);
    for (size_t r = 0; r < m_rows.size(); ++r) {
        m_rows[r]->Assign(*other->m_rows[r]);
        for (size_t c = 0; c < m_cols.size(); ++c) m_cells[r][c]->Assign(*other->m_cells[r][c]);
    }
    Reindex();
}

void CGraphicTable::ToXml(wxXmlNode* node, wxZipOutputStream* stream,
                          CZipResources* resources) const {
    CGraphicElement::ToXml(node, stream, resources);
    if (!m_rows.empty()) {
        CXmlChildAppender rows(AddXmlChild(node, xmlRows));
        for (const tolv::P<CRow>& row : m_rows) {
            wxXmlNode* child = rows.Add(xmlRow);
            SetXmlAttrDouble(child, xmlHeight, row->m_height);
            if (!row->m_contentId.empty()) SetXmlAttrText(child, xmlContentId, row->m_contentId);
        }
    }
    if (!m_cols.empty()) {
        CXmlChildAppender cols(AddXmlChild(node, xmlCols));
        for (const tolv::P<CCol>& col : m_cols) {
            wxXmlNode* child = cols.Add(xmlCol);
            SetXmlAttrDouble(child, xmlWidth, col->m_width);
            SetXmlAttrBool(child, xmlVisible, col->m_visible);
            if (!col->m_contentId.empty()) SetXmlAttrText(child, xmlContentId, col->m_contentId);
            SetXmlAttrText(child, xmlName, col->m_name);
            if (col->m_hiddenByTheme) SetXmlAttrBool(child, xmlHiddenByTheme, true);
        }
    }
    // Counted as an open counts them, before any of their texts.
    if (resources)
        resources->GetBudget().AddCells(std::uint64_t(m_rows.size()) *
                                        std::uint64_t(m_cols.size()));
    // Cells are written row by row without indices. FromXml finds each one's place by counting, so
    // this order is part of the format.
    if (!m_rows.empty() && !m_cols.empty()) {
        CXmlChildAppender cells(AddXmlChild(node, xmlCells));
        for (const auto& list : m_cells) {
            for (const tolv::P<CCell>& cell : list) {
                wxXmlNode* child = cells.Add(xmlCell);
                if ((cell->m_text || cell->m_text.IsUnreadable()) && resources)
                    resources->AddRichText(child, attachmentName, cell->m_text, true);
                SetXmlAttrDouble(child, xmlMargin, cell->m_margin);
                if (!cell->m_contentId.empty())
                    SetXmlAttrText(child, xmlContentId, cell->m_contentId);
                SetXmlAttrText(child, xmlVerticalAlign, VerticalAlignToXml(cell->m_verticalAlign));
            }
        }
    }
}

void CGraphicTable::FromXml(const wxXmlNode* node, wxZipInputStream* stream,
                            CZipCatalogue* catalogue) {
    CGraphicElement::FromXml(node, stream, catalogue);
    // Rows and columns are appended below, so what is there must go first. A table of contents,
    // for one, arrives with the grid its constructor built.
    Init(0, 0);
    const wxXmlNode* rows = FindXmlChild(node, xmlRows);
    const wxXmlNode* cols = FindXmlChild(node, xmlCols);
    const std::int64_t rowCount = CountElementChildren(rows);
    const std::int64_t colCount = CountElementChildren(cols);
    // Counted before a cell is made: a package counts them against its limits, which name it.
    if (catalogue) catalogue->SpendOnCells(std::uint64_t(rowCount) * std::uint64_t(colCount));
    // Divides instead of multiplying, so that huge counts cannot overflow. With a limit of 100 and
    // 7 columns, 100 / 7 gives 14 rows, or 98 cells; a fifteenth row is refused. The first test
    // keeps a zero out of the division.
    if (colCount > 0 && rowCount > MaxCells / colCount)
        throw wxutil::CWXError(
            wxString::Format(wxS("a table has more than %lld cells"), (long long)MaxCells));

    wxString text;
    ForEachElementChild(rows, [&](const wxXmlNode* child) {
        tolv::P<CRow> row = tolv::newObject<CRow>(this);
        GetXmlAttrDouble(child, xmlHeight, row->m_height);
        if (child->GetAttribute(xmlContentId, &text)) row->m_contentId = text;
        m_rows.push_back(row);
    });
    ForEachElementChild(cols, [&](const wxXmlNode* child) {
        tolv::P<CCol> col = tolv::newObject<CCol>(this);
        GetXmlAttrDouble(child, xmlWidth, col->m_width);
        GetXmlAttrBool(child, xmlVisible, col->m_visible);
        if (child->GetAttribute(xmlContentId, &text)) col->m_contentId = text;
        if (child->GetAttribute(xmlName, &text)) col->m_name = text;
        GetXmlAttrBool(child, xmlHiddenByTheme, col->m_hiddenByTheme);
        m_cols.push_back(col);
    });
    // The whole grid first, so that it stays rectangular whatever the stored cells: rows short of
    // cells keep empty ones, surplus cells are ignored, and a cell that fails to read leaves a
    // whole grid behind.
    for (size_t r = 0; r < m_rows.size(); ++r) m_cells.push_back(NewCellList(GetColCount()));
    m_layoutDirty = true;
    Reindex();

    const size_t total = m_rows.size() * m_cols.size();
    size_t next = 0;
    ForEachElementChild(FindXmlChild(node, xmlCells), [&](const wxXmlNode* child) {
        // Besides dropping surplus cells, this keeps a table without columns, whose total is 0,
        // from dividing by zero below.
        if (next >= total) return;
        // The place follows from the count: with 3 columns the fifth cell, `next` being 4, goes to
        // row 1, column 1.
        CCell& cell = *m_cells[next / m_cols.size()][next % m_cols.size()];
        ++next;
        GetXmlAttrDouble(child, xmlMargin, cell.m_margin);
        if (child->GetAttribute(xmlContentId, &text)) cell.m_contentId = text;
        cell.m_verticalAlign = VerticalAlignFromXml(child->GetAttribute(xmlVerticalAlign));
        // Without a catalogue the cells get their attributes but no text.
        if (catalogue && !catalogue->LogMissingAttachment(child, attachmentName))
            cell.m_text = catalogue->LoadSharedRichText(child, attachmentName);
    });
}

void CGraphicTable::ForEachText(const std::function<void(const CSharedRichText&)>& visit) const {
    // As ToXml writes them: only a grid of rows and columns has cells.
    if (m_rows.empty() || m_cols.empty()) return;
    // A text shared by three cells is visited three times, and one that could not be read is
    // passed over.
    for (const auto& list : m_cells) {
        for (const tolv::P<CCell>& cell : list) {
            if (cell->m_text) visit(cell->m_text);
        }
    }
}

GraphicType CGraphicTable::GetType() const {
    return GraphicTypeTable;
}

// ---- layout and painting

void CGraphicTable::Layout(CEffectDC& dc, const wxSize& ppi) {
    // Positions stay in millimetres, and only texts are measured in pixels; at 254 pixels per inch
    // there are 10 to the millimetre. The passes depend on one another: text needs the column
    // widths, and the cells' places need the row heights that the texts have settled.
    const double ppmmX = ppi.x / millimetresPerInch;
    const double ppmmY = ppi.y / millimetresPerInch;
    double x = 0;
    double y = 0;
    m_laidOutWidth = 0;
    m_laidOutHeight = 0;
    for (const tolv::P<CCol>& col : m_cols) {
        if (!col->m_visible) continue;
        col->m_layoutWidth = col->m_width;
        x += col->m_width;
        // The position is the right edge, which GetColAt and the grid lines count on: widths 20
        // and 30 give 20 and 50.
        col->SetPosition(x, 0);
        m_laidOutWidth = x;
    }
    // Rows grow to fit their texts. Every text is laid out once, under the identity transform,
    // at its cell's inner width: the placing below reuses that layout, whose line breaks
    // therefore do not change with the zoom.
    for (size_t r = 0; r < m_rows.size(); ++r) {
        CRow& row = *m_rows[r];
        double h = row.m_height;
        for (size_t c = 0; c < m_cols.size(); ++c) {
            const CCol& col = *m_cols[c];
            if (!col.m_visible) continue;
            CCell& cell = *m_cells[r][c];
            if (!cell.m_text) continue;
            const double m = cell.m_margin;
            // A column of 50 with a margin of 2 at 10 pixels per millimetre leaves 460 pixels for
            // the text. Margins that use up the whole column still leave a width of 1.
            cell.m_fitRect =
                wxRect(0, 0, std::max(TruncPixels((col.m_layoutWidth - 2 * m) * ppmmX), 1),
                       TruncPixels((h - 2 * m) * ppmmY));
            // A buffer of the cell's own may have been changed through GetText; a shared one
            // cannot have been, and is laid out once for every cell of the same width.
            cell.m_text.LayOut(dc, cell.m_fitRect, ppi, !cell.m_text.IsShared());
            // Read at once: a cell sharing the buffer may lay it out for another width.
            const wxSize laidOut = cell.m_text.Laid().GetCachedSize();
            cell.m_textSize = {double(laidOut.x), double(laidOut.y)};
            // Back to millimetres, as h is. In a row 6 high, a text of 80 pixels at 10 per
            // millimetre gives 8 and, with margins of 1, a height of 10. The greater h carries
            // over to the next cell, so a row only grows.
            const double t = laidOut.y / ppmmY;
            if (t > h) h = t + 2 * m;
        }
        h = std::max(h, minimumRowHeight);
        row.m_layoutHeight = h;
        y += h;
        // The lower right corner of the row, so the columns must have been added up before.
        row.SetPosition(m_laidOutWidth, y);
        m_laidOutHeight = y;
    }
    // x0 and y0 are the cell's upper left corner, taken from the far edges of the column and row
    // before it. With column edges at 20 and 50 and a margin of 2, the second cell starts at 22
    // and is 26 wide inside.
    double y0 = 0;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        double x0 = 0;
        for (size_t c = 0; c < m_cols.size(); ++c) {
            const CCol& col = *m_cols[c];
            if (!col.m_visible) continue;
            CCell& cell = *m_cells[r][c];
            const double m = cell.m_margin;
            cell.SetPosition(x0 + m, y0 + m);
            cell.m_innerWidth = col.m_layoutWidth - 2 * m;
            cell.m_innerHeight = m_rows[r]->m_layoutHeight - 2 * m;
            // Every cell gets its layout rectangle, so that a selected cell without text is
            // highlighted too.
            cell.m_layoutRect = {0, 0, double(TruncPixels(cell.m_innerWidth * ppmmX)),
                                 double(TruncPixels(cell.m_innerHeight * ppmmY))};
            x0 = col.GetX();
        }
        y0 = m_rows[r]->GetY();
    }
    m_layoutDirty = false;
    // Paint compares this with its device, so a table shown on the screen and then printed at
    // another resolution is laid out anew.
    m_layoutPpi = ppi;
}

void CGraphicTable::Paint(const CDrawContext& context) {
    if (!context.dc) return;
    wxDC& dc = *context.dc;
    const wxSize ppi = TextLayoutPpi(dc);
    const double ppmmX = ppi.x / millimetresPerInch;
    const double ppmmY = ppi.y / millimetresPerInch;
    // The factor from layout pixels to device pixels: a matrix of 20 pixels per millimetre over a
    // layout of 10 gives 2. Zooming changes only this factor and leaves the line breaks alone.
    double sx = context.matrix(0, 0) / ppmmX;
    double sy = context.matrix(1, 1) / ppmmY;
    // The flags name the axis the table is mirrored about, so FlagMirrorY turns the x scale round
    // and FlagMirrorX the y scale.
    if (GetFlag(FlagMirrorY)) sx = -sx;
    if (GetFlag(FlagMirrorX)) sy = -sy;
    const CDoubleSize size = GetSize();
    const CDoublePoint centre = GetCenter();
    const CDoubleSize rotated = GetRotatedSize();
    // Surrounds the rotated table and serves the clip, the frame and the placeholder; the cells
    // are placed by the painter matrix instead.
    const CDoubleRect box = WholeRect(ttm::CMatrix::TransformRect(
        context.matrix, {centre.x - rotated.width / 2, centre.y - rotated.height / 2, rotated.width,
                         rotated.height}));
    const bool editing = DrawsEditingDecorations(context.mode);
    const bool hovered = (GetFlags() & GraphicHovered) != 0;
    const wxRect deviceBox(TruncPixels(box.x), TruncPixels(box.y), TruncPixels(box.width),
                           TruncPixels(box.height));

    if (IsEmpty()) {
        // An empty table leaves no trace in output that shows no editing decorations.
        if (!editing) return;
        dc.SetPen(wxPen(SkinColour(7), 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(deviceBox);
        const wxBitmap* icon = SkinBitmap(wxS("22x22_ClickTable.png"));
        DrawPlaceholder(box, dc,
                        TranslateToWx(tolv::String("jek.GraphicTable.ClickToEdit"),
                                      tolv::String("Double click to edit!")),
                        hovered, icon ? *icon : wxNullBitmap);
        return;
    }

    const CTextEffectDC lent(context);
    CEffectDC* effect = lent.Get();
    wxGraphicsContext* gc = effect ? effect->GetGraphicsContext() : nullptr;
    // Without a graphics context neither layout nor cell matrices are possible, so nothing is
    // drawn.
    if (!gc) return;
    effect->SetFontFilter(true);
    if (!IsColoured()) effect->SetGreyMode(true);
    // Text keeps its anti-aliasing (Cairo takes it from the font options, not from the shape
    // setting); shapes are drawn without smoothing unless the context asks for quality.
    gc->SetAntialiasMode(context.flag == DrawFlagScreen ? wxANTIALIAS_NONE : wxANTIALIAS_DEFAULT);
    if (auto* cairo = static_cast<cairo_t*>(gc->GetNativeContext())) {
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_get_font_options(cairo, options);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_set_font_options(cairo, options);
        cairo_font_options_destroy(options);
    }
    // As in the text element: cells keep their word gaps at every zoom and resolution.
    UseLinearTextMetrics(*gc);
    // Texts are measured under the identity transform; one left over from earlier drawing would
    // end up in the layout.
    gc->SetTransform(gc->CreateMatrix());
    if (m_layoutDirty || ppi != m_layoutPpi) Layout(*effect, ppi);

    // Maps millimetres counted from the table's own corner, as Layout leaves them, to the
    // element's place on the device.
    const ttm::CMatrix painter = CPaintToDC::BuildMatrix(
        *this, context.matrix,
        {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height},
        {0, 0, size.width, size.height});
    gc->ResetClip();
    // Rows that have grown past the element's height are cut off at its box; the table control
    // goes without the clip and shows them.
    if (context.mode != DrawModeTableControl) gc->Clip(box.x, box.y, box.width + 1, box.height + 1);
    effect->SetFont(wxFont(wxFontInfo(10).FaceName(wxS("Arial")).Bold()));
    PaintCells(*effect, context, painter, sx, sy, size.width, size.height);
    effect->SetUserScale(1, 1);

    // The table control's grid follows the laid-out extent, not the element's size, so it also
    // encloses rows that have grown. The lines stand at the right and lower edges that Layout
    // stored; the first two close the grid at the top and left.
    if (context.mode == DrawModeTableControl) {
        CPaintMatrixDC grid(*effect, painter);
        effect->SetPen(wxPen(wxColour(128, 128, 128), 1, wxPENSTYLE_DOT));
        effect->SetBrush(*wxTRANSPARENT_BRUSH);
        grid.DrawLine(0, 0, m_laidOutWidth, 0);
        grid.DrawLine(0, 0, 0, m_laidOutHeight);
        for (const tolv::P<CRow>& row : m_rows)
            grid.DrawLine(0, row->GetY(), m_laidOutWidth, row->GetY());
        for (const tolv::P<CCol>& col : m_cols) {
            if (col->m_visible) grid.DrawLine(col->GetX(), 0, col->GetX(), m_laidOutHeight);
        }
    }
    // The clip is lifted first, so that it cannot cut into the hover frame.
    gc->ResetClip();
    effect->DestroyClippingRegion();
    if (editing && hovered) {
        effect->SetPen(wxPen(SkinColour(7), 1));
        effect->SetBrush(*wxTRANSPARENT_BRUSH);
        effect->DrawRectangle(deviceBox);
    }
}

void CGraphicTable::PaintCells(CEffectDC& dc, const CDrawContext& context,
                               const ttm::CMatrix& painter, double sx, double sy, double width,
                               double height) {
    wxGraphicsContext& gc = *dc.GetGraphicsContext();
    const double rotation = GetRotation();
    for (size_t r = 0; r < m_rows.size(); ++r) {
        for (size_t c = 0; c < m_cols.size(); ++c) {
            if (!m_cols[c]->m_visible) continue;
            CCell& cell = *m_cells[r][c];
            // The cell's corner decides: in a table 50 high, a cell starting at 52 is skipped,
            // while one starting at 48 is drawn and the clip cuts it.
            const bool inside =
                cell.GetX() >= 0 && cell.GetX() < width && cell.GetY() >= 0 && cell.GetY() < height;
            if (!inside && context.mode != DrawModeTableControl) continue;
            const CDoubleRect device =
                WholeRect(ttm::CMatrix::TransformRect(painter, cell.GetRect()));
            // The table editor shows every row of a long table; only those in the window cost.
            if (context.mode == DrawModeTableControl && context.deviceRect.width > 0 &&
                context.deviceRect.height > 0 && !RectsIntersect(device, context.deviceRect))
                continue;
            const CDoubleRect& l = cell.m_layoutRect;
            if (cell.m_text && !cell.m_text.IsLaidOutFor(cell.m_fitRect, m_layoutPpi)) {
                // Another cell or text laid the shared buffer out since; the layout is made
                // under the identity transform, as the table's own.
                gc.SetTransform(gc.CreateMatrix());
                cell.m_text.LayOut(dc, cell.m_fitRect, m_layoutPpi, false);
            }
            // The steps act on a point in the reverse of their order here: the cell's centre goes
            // to the origin, the alignment shifts the text, then it is turned, scaled and
            // mirrored, and last moved to the cell's centre on the device. A centred text 20
            // pixels high in a cell of 60 is shifted down by 20.
            wxGraphicsMatrix matrix = gc.CreateMatrix();
            matrix.Translate(device.x + device.width / 2, device.y + device.height / 2);
            matrix.Scale(sx, sy);
            if (std::abs(rotation) >= rotationTolerance) matrix.Rotate(rotation * M_PI / 180.0);
            // The alignment moves the text down the cell before it is turned with the cell, so
            // that a turned cell keeps its text inside.
            if (cell.m_verticalAlign == AlignCenter)
                matrix.Translate(0, (l.height - cell.m_textSize.height) / 2);
            else if (cell.m_verticalAlign == AlignBottom)
                matrix.Translate(0, l.height - cell.m_textSize.height);
            matrix.Translate(-(l.x + l.width / 2), -(l.y + l.height / 2));
            gc.SetTransform(matrix);
            if (cell.m_selected) {
                const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
                dc.SetPen(wxPen(highlight, 1));
                dc.SetBrush(wxBrush(highlight));
                dc.DrawRectangle(TruncPixels(l.x), TruncPixels(l.y), TruncPixels(l.width),
                                 TruncPixels(l.height));
            }
            if (cell.m_text) {
                wxRichTextSelection selection;
                selection.Set(wxRichTextRange(-2, -2), &cell.m_text.Laid());
                // The larger of cell and text on each side, so a text that outgrows its cell still
                // gets its full area.
                const wxRect area(
                    0, 0, std::max(TruncPixels(l.width), TruncPixels(cell.m_textSize.width)),
                    std::max(TruncPixels(l.height), TruncPixels(cell.m_textSize.height)));
                cell.m_text.Draw(dc, selection, area, wxRICHTEXT_DRAW_IGNORE_CACHE);
            } else if (cell.m_text.IsUnreadable() && (DrawsEditingDecorations(context.mode) ||
                                                      context.mode == DrawModeTableControl)) {
                // The notice appears only while editing or in the table control; other output
                // leaves the cell without text.
                DrawUnreadableText({l.x, l.y, l.width, l.height}, dc);
            }
        }
    }
}

// ---- the table of contents

namespace {

// One column of the table of contents: its width in millimetres, the ID that fills its second row,
// and its heading.
struct CContentColumn {
    double width;
    const char* contentId;
    const char* caption;
};

// The order here is the order of the columns, and the constructor takes their number from this
// list. The widths add up to 150.
const CContentColumn contentColumns[] = {
    {10, ContentIdItemIndex, "_(No.)"},     {50, ContentIdItemTitle, "_(Title)"},
    {50, ContentIdItemFilename, "_(File)"}, {20, ContentIdItemDuration, "_(Duration)"},
    {20, ContentIdItemSize, "_(Size)"},
};

}  // namespace

std::unique_ptr<wxRichTextBuffer> NewCellText(const wxString& text, bool bold) {
    std::unique_ptr<wxRichTextBuffer> buffer = NewSkinRichTextBuffer(nullptr);
    // The insertion below needs a paragraph to go into.
    if (buffer->GetChildCount() == 0) buffer->AddParagraph(wxString());
    if (bold) buffer->BeginBold();
    // Keeps the first text out of the buffer's undo history, so that undoing in the editor cannot
    // take it away. The insertion stands between BeginBold and EndBold to pick up the style.
    buffer->BeginSuppressUndo();
    buffer->InsertTextWithUndo(0, text, nullptr);
    buffer->EndSuppressUndo();
    if (bold) buffer->EndBold();
    return buffer;
}

CGraphicTableContent::CGraphicTableContent() {
    Init(int(std::size(contentColumns)), 2);
    SetContentId(wxString::FromAscii(ContentIdItems));
    // Leaves the height to Layout, which goes by the texts and the minimum.
    for (int r = 0; r < 2; ++r) GetRow(r)->SetHeight(-1.0);
    // Row 0 holds the headings. Row 1 carries the items' ID, and its cells hold their column's ID
    // both as text and as content ID.
    GetRow(1)->SetContentId(wxString::FromAscii(ContentIdItems));
    for (int c = 0; c < int(std::size(contentColumns)); ++c) {
        const CContentColumn& column = contentColumns[c];
        const wxString id = wxString::FromAscii(column.contentId);
        GetCol(c)->SetWidth(column.width);
        GetCol(c)->SetContentId(id);

        GetCell(0, c)->SetText(NewCellText(wxString::FromAscii(column.caption), true));
        GetCell(1, c)->SetText(NewCellText(id, false));
        GetCell(1, c)->SetContentId(id);
    }
}

GraphicType CGraphicTableContent::GetType() const {
    return GraphicTypeTableContent;
}

void CGraphicTableContent::ToXml(wxXmlNode* node, wxZipOutputStream* stream,
                                 CZipResources* resources) const {
    CGraphicTable::ToXml(node, stream, resources);
    // The constructor presets an ID, so one that has been emptied is written out as an empty
    // attribute and the file says so outright.
    if (GetContentId().empty()) SetXmlAttrText(node, xmlContentId, wxString());
}

tolv::P<CGraphicTableContent> CGraphicTableContent::NewInstance() {
    return tolv::newObject<CGraphicTableContent>();
}

}  // namespace jek
