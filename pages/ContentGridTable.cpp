/*
 * Backs a wxGrid with an editable list of content items. Rows come in from a content through
 * LoadFrom, are edited through SetValue or in place through GetRowItem, and go out again through
 * StoreInto, copied both ways. Adding, removing or editing rows also adjusts m_itemsCost, which
 * must stay the sum of the costs kept in m_rows; hence an edit in place has to be followed by
 * RowChanged. The attached grid keeps its own row and column counts, so it is told of changes once
 * the vectors hold the new state.
 */
#include "pages/ContentGridTable.h"

#include <wx/textfile.h>

#include <algorithm>
#include <utility>

#include "model/ValueText.h"

namespace jek {

namespace {

// Tells the attached grid about a change of its rows or columns.
void Notify(wxGridTableBase& table, int message, size_t position, size_t count) {
    // A table not yet attached has no view to tell: the grid reads both counts when it is given
    // the table.
    if (wxGrid* grid = table.GetView()) {
        wxGridTableMessage note(&table, message, static_cast<int>(position),
                                static_cast<int>(count));
        grid->ProcessTableMessage(note);
    }
}

}  // namespace

CContentGridTable::CContentGridTable() : m_columns{DataTitle, DataDuration} {}

CContentGridTable::~CContentGridTable() = default;

std::vector<DataType> CContentGridTable::ColumnsForType(int contentType) {
    switch (contentType) {
        case ContentAudio:
        case ContentVideo:
            return {DataTitle, DataDuration};
        case ContentData:
            return {DataDisplayFilename, DataSize};
        case ContentBackup:
            return {DataTitle};
        default:
            return {};
    }
}

int CContentGridTable::GetNumberRows() {
    return static_cast<int>(m_rows.size());
}

int CContentGridTable::GetNumberCols() {
    return static_cast<int>(m_columns.size());
}

bool CContentGridTable::IsEmptyCell(int row, int col) {
    return !GetRowItem(row)->IsPresent(GetColumnType(col));
}

wxString CContentGridTable::GetValue(int row, int col) {
    const CContentItem& item = *GetRowItem(row);
    const DataType field = GetColumnType(col);
    // A missing field shows as an empty cell, which keeps it apart from a size or duration of 0.
    if (!item.IsPresent(field)) return {};
    switch (field) {
        case DataSize:
            return FormatSizeKB(item.GetSize());
        case DataDuration:
            return FormatDuration(item.GetDuration());
        case DataTitle:
            return item.GetTitle();
        case DataFilename:
            return item.GetFileName().GetFullPath();
        case DataDisplayFilename:
            return item.GetDisplayFileName();
    }
    return {};
}

void CContentGridTable::SetValue(int row, int col, const wxString& value) {
    SetFieldValue(*GetRowItem(row), GetColumnType(col), value);
    RowChanged(row);
}

void CContentGridTable::SetFieldValue(CContentItem& item, DataType field, const wxString& typed) {
    // Lines pasted from another system end in "\r\n" or "\r": kept as lines, without the "\r".
    // Done here, so that the count told for a value before it is set is that of what is kept.
    const wxString value = wxTextFile::Translate(typed, wxTextFileType_Unix);
    switch (field) {
        case DataSize: {
            double bytes = 0;
            // The parsers bound a number from above only: a negative one is no size (and one far
            // below zero would not even fit the item's integer).
            const bool parsed = ParseSize(value, bytes) && bytes >= 0;
            // The cast drops a fraction: 1536.7 is kept as 1536. Text that does not parse leaves 0
            // and marks the field absent, so the cell turns empty instead of keeping its old
            // value.
            item.SetSize(parsed ? static_cast<std::int64_t>(bytes) : 0);
            item.SetPresent(field, parsed);
            return;
        }
        case DataDuration: {
            double seconds = 0;
            const bool parsed = ParseDuration(value, seconds) && seconds >= 0;
            item.SetDuration(parsed ? seconds : 0);
            item.SetPresent(field, parsed);
            return;
        }
        case DataTitle:
            item.SetTitle(value);
            break;
        case DataFilename:
            item.SetFileName(wxFileName(value));
            break;
        case DataDisplayFilename:
            item.SetDisplayFileName(value);
            break;
    }
    // Only the text fields come here: they count as present even when the text is empty.
    item.SetPresent(field, true);
}

wxString CContentGridTable::GetRowLabelValue(int row) {
    // The number belongs to the position, not to the item: after SwapRows the labels still run 1,
    // 2, 3.
    return wxString::Format(wxS("%d"), row + 1);
}

wxString CContentGridTable::GetColLabelValue(int col) {
    return DataTypeToStr(GetColumnType(col));
}

bool CContentGridTable::InsertRows(size_t pos, size_t numRows) {
    pos = std::min(pos, m_rows.size());
    std::vector<SRow> added;
    added.reserve(numRows);
    for (size_t i = 0; i < numRows; ++i) {
        // Each row needs an instance of its own, as rows are edited in place through their handle.
        added.push_back(RowOf(CContentItem::NewInstance()));
        m_itemsCost += added.back().cost;
    }
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(pos), added.begin(), added.end());
    Notify(*this, wxGRIDTABLE_NOTIFY_ROWS_INSERTED, pos, numRows);
    return true;
}

bool CContentGridTable::AppendRows(size_t numRows) {
    return InsertRows(m_rows.size(), numRows);
}

bool CContentGridTable::DeleteRows(size_t pos, size_t numRows) {
    if (pos >= m_rows.size()) return false;
    // Cannot wrap, as pos is below the size here. With 5 rows, pos 3 and numRows 10, two rows go.
    numRows = std::min(numRows, m_rows.size() - pos);
    const auto first = m_rows.begin() + static_cast<std::ptrdiff_t>(pos);
    const auto last = first + static_cast<std::ptrdiff_t>(numRows);
    // The costs are taken off before the erase, which destroys the rows and invalidates both
    // iterators.
    for (auto row = first; row != last; ++row) m_itemsCost -= row->cost;
    m_rows.erase(first, last);
    Notify(*this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, pos, numRows);
    return true;
}

void CContentGridTable::Clear() {
    const size_t count = m_rows.size();
    m_rows.clear();
    m_itemsCost = CXmlCost();
    if (count > 0) Notify(*this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, count);
}

bool CContentGridTable::InsertCols(size_t, size_t) {
    return false;
}

bool CContentGridTable::AppendCols(size_t) {
    return false;
}

bool CContentGridTable::DeleteCols(size_t, size_t) {
    return false;
}

// Only the columns change: items keep the values of fields no longer shown, so going from audio to
// data and back brings the durations back.
void CContentGridTable::SetColumnsForType(int contentType) {
    const size_t before = m_columns.size();
    m_columns = ColumnsForType(contentType);
    if (wxGrid* grid = GetView()) {
        // The grid counts its columns itself: it learns of the old ones going and the new ones
        // coming, then lays itself out again.
        if (before > 0) Notify(*this, wxGRIDTABLE_NOTIFY_COLS_DELETED, 0, before);
        if (!m_columns.empty())
            Notify(*this, wxGRIDTABLE_NOTIFY_COLS_INSERTED, 0, m_columns.size());
        grid->Refresh(false);
    }
}

void CContentGridTable::LoadFrom(const CContent& content) {
    Clear();
    const std::int32_t count = content.GetItemCount();
    m_rows.reserve(static_cast<size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        tolv::P<CContentItem> copy = CContentItem::NewInstance();
        copy->CopyFrom(*content.GetItem(i));
        m_rows.push_back(RowOf(std::move(copy)));
        m_itemsCost += m_rows.back().cost;
    }
    // For appended rows wxGrid reads the count from the message's first number, so it goes where
    // the other messages carry a position; the second is unused.
    if (count > 0) Notify(*this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<size_t>(count), 0);
}

void CContentGridTable::StoreInto(CContent& content) const {
    content.RemoveAllItems();
    for (const SRow& row : m_rows) {
        tolv::P<CContentItem> copy = CContentItem::NewInstance();
        copy->CopyFrom(*row.item);
        content.AddItem(copy);
    }
}

void CContentGridTable::SwapRows(int a, int b) {
    // The whole row moves, its cost included, so the sum stays right without RowChanged. An index
    // out of range throws before anything is exchanged.
    std::swap(m_rows.at(static_cast<size_t>(a)), m_rows.at(static_cast<size_t>(b)));
    if (wxGrid* grid = GetView(); grid && !m_columns.empty()) {
        grid->RefreshBlock(std::min(a, b), 0, std::max(a, b),
                           static_cast<int>(m_columns.size()) - 1);
    }
}

tolv::P<CContentItem> CContentGridTable::GetRowItem(int row) const {
    return m_rows.at(static_cast<size_t>(row)).item;
}

void CContentGridTable::RowChanged(int row) {
    SRow& changed = m_rows.at(static_cast<size_t>(row));
    // The old cost must come from the row, since the item has already changed. With a sum of 900
    // and a row going from 100 to 130, the sum becomes 930.
    m_itemsCost -= changed.cost;
    changed.cost = changed.item->GetAddedXmlCost();
    m_itemsCost += changed.cost;
}

CXmlCost CContentGridTable::GetItemsXmlCostWith(int row, int col, const wxString& value) const {
    const SRow& changed = m_rows.at(static_cast<size_t>(row));
    const tolv::P<CContentItem> tried = CContentItem::NewInstance();
    tried->CopyFrom(*changed.item);
    // The trial copy takes the same path as a real edit, line ends and parsing included, so the
    // cost foretold matches what SetValue would lead to.
    SetFieldValue(*tried, GetColumnType(col), value);
    return m_itemsCost - changed.cost + tried->GetAddedXmlCost();
}

CContentGridTable::SRow CContentGridTable::RowOf(tolv::P<CContentItem> item) {
    // Counted before the return, where the item is moved from.
    const CXmlCost cost = item->GetAddedXmlCost();
    return {std::move(item), cost};
}

}  // namespace jek
