// The table behind the content page's grid: copies of the content's items, one per row, and a
// column per data field that the content type shows. Edits stay in the copies until they are
// stored into a content. The table keeps what each row takes in a project's XML, as a content
// stores it, and the rows' sum: a value typed is checked against what a file holds in a time
// that does not grow with the rows.
#pragma once

#include <wx/grid.h>

#include <vector>

#include "model/Enumerations.h"
#include "project/Content.h"

namespace jek {

class CContentGridTable : public wxGridTableBase {
public:
    // Title and Duration, no rows.
    CContentGridTable();
    ~CContentGridTable() override;

    int GetNumberRows() override;
    int GetNumberCols() override;
    // True when the row's item lacks the column's field.
    bool IsEmptyCell(int row, int col) override;
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override;
    bool InsertRows(size_t pos = 0, size_t numRows = 1) override;
    bool AppendRows(size_t numRows = 1) override;
    bool DeleteRows(size_t pos = 0, size_t numRows = 1) override;
    void Clear() override;
    // The columns follow the content type only.
    bool InsertCols(size_t pos = 0, size_t numCols = 1) override;
    bool AppendCols(size_t numCols = 1) override;
    bool DeleteCols(size_t pos = 0, size_t numCols = 1) override;

    // The columns of the content type (ContentType); none for an unknown type.
    void SetColumnsForType(int contentType);
    // The data field of the column.
    DataType GetColumnType(int col) const { return m_columns.at(static_cast<std::size_t>(col)); }
    const std::vector<DataType>& GetColumns() const { return m_columns; }
    // Copies of the content's items, in order, replace the rows.
    void LoadFrom(const CContent& content);
    // The content's items become copies of the rows, in order.
    void StoreInto(CContent& content) const;
    // Exchanges the items of two existing rows.
    void SwapRows(int a, int b);
    // The item of an existing row, to read it or to edit it in place; an edit in place is told
    // with RowChanged.
    tolv::P<CContentItem> GetRowItem(int row) const;
    // The item of the row was edited in place.
    void RowChanged(int row);

    // What the rows' items take together in a project's XML, as StoreInto gives them to a content
    // (CContentItem::GetAddedXmlCost).
    const CXmlCost& GetItemsXmlCost() const { return m_itemsCost; }
    // The same were the value set into the cell (SetValue): the rows stay as they are.
    CXmlCost GetItemsXmlCostWith(int row, int col, const wxString& value) const;
    // Sets the value into the item's field of that data type, as SetValue sets a cell's.
    static void SetFieldValue(CContentItem& item, DataType field, const wxString& value);

    // The columns shown for a content type.
    static std::vector<DataType> ColumnsForType(int contentType);

private:
    struct SRow {
        tolv::P<CContentItem> item;
        // What the item took when the table last counted it.
        CXmlCost cost;
    };
    // A row of the item, counted.
    static SRow RowOf(tolv::P<CContentItem> item);

    std::vector<DataType> m_columns;
    std::vector<SRow> m_rows;
    CXmlCost m_itemsCost;
};

}  // namespace jek
