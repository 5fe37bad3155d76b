// A grid of rows and columns whose every cell holds its own rich text. Rows grow to fit their
// texts when the table is laid out, columns keep the widths they are given; the table of
// contents binds rows, columns and cells to content ids so that the content code can fill it.
//
// The table's width is the total of its visible columns. Its height decides how many rows are
// drawn; rows are never stretched to it.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/core/Object.h"
#include "model/GraphicElement.h"
#include "model/SharedRichText.h"

class wxDC;
class wxRichTextBuffer;

namespace jek {

class CEffectDC;

class CGraphicTable : public CGraphicElement {
public:
    enum VerticalAlign : std::int32_t {
        AlignTop = 0,
        AlignCenter = 1,
        AlignBottom = 2,
    };
    // "top", "center", "bottom"; any other value "unknown".
    static wxString VerticalAlignToXml(std::int32_t value);
    // Exactly one of the three names; any other text, the empty one included, throws
    // wxutil::CWXError "VerticalAlignFromXml. Unknown Align String".
    static VerticalAlign VerticalAlignFromXml(const wxString& text);

    // Rows, columns and cells: owned by their table through its lists, each keeping a plain
    // pointer back to it. The table's destructor clears that pointer, so an object that outlives
    // its table (a caller's reference) stores what it is given and marks nothing.
    class CTableObject : public tolv::CObject {
    public:
        explicit CTableObject(CGraphicTable* table) : m_table(table) {}
        // Millimetres in the table's frame, written by the layout.
        double GetX() const { return m_x; }
        double GetY() const { return m_y; }
        void SetPosition(double x, double y) {
            m_x = x;
            m_y = y;
        }
        // Null once the table is gone.
        CGraphicTable* GetTable() const { return m_table; }

    protected:
        ~CTableObject() override = default;
        // Tells the table, when there still is one, that it must be laid out again.
        void MarkLayoutDirty();

    private:
        friend class CGraphicTable;
        double m_x = 0;
        double m_y = 0;
        CGraphicTable* m_table;
    };

    class CRow : public CTableObject {
    public:
        using CTableObject::CTableObject;
        // The minimum height in millimetres; the layout grows the row to fit its texts and
        // never makes it lower than 4 mm, so -1 makes a row exactly as high as its texts.
        double GetHeight() const { return m_height; }
        void SetHeight(double height);
        // The height the last layout gave the row; -1 until laid out.
        double GetLayoutHeight() const { return m_layoutHeight; }
        void SetLayoutHeight(double height) { m_layoutHeight = height; }
        const wxString& GetContentId() const { return m_contentId; }
        void SetContentId(const wxString& id) { m_contentId = id; }
        // The row's place in its table; -1 before it is in one.
        std::int32_t GetIndex() const { return m_index; }
        // The index as the table editor's row header shows it.
        wxString FormatIndex() const;
        // Height, content id, layout height and position. The index stays: it is this row's
        // place in its own table.
        void Assign(const CRow& other);

    protected:
        ~CRow() override = default;

    private:
        friend class CGraphicTable;
        double m_height = 10.0;
        double m_layoutHeight = -1.0;
        wxString m_contentId;
        std::int32_t m_index = -1;
    };

    class CCol : public CTableObject {
    public:
        using CTableObject::CTableObject;
        double GetWidth() const { return m_width; }
        void SetWidth(double width);
        // An invisible column takes no room; its cells are neither laid out nor drawn.
        bool IsVisible() const { return m_visible; }
        void SetVisible(bool visible);
        // The theme wants the column hidden: the content code never shows it.
        bool IsHiddenByTheme() const { return m_hiddenByTheme; }
        void SetHiddenByTheme(bool hidden) { m_hiddenByTheme = hidden; }
        const wxString& GetContentId() const { return m_contentId; }
        void SetContentId(const wxString& id) { m_contentId = id; }
        const wxString& GetName() const { return m_name; }
        void SetName(const wxString& name) { m_name = name; }
        std::int32_t GetIndex() const { return m_index; }
        double GetLayoutWidth() const { return m_layoutWidth; }
        // The caption in the table editor: the content id's display name, else the index and
        // the name, else the index.
        wxString GetDisplayName() const;
        // Everything but the index.
        void Assign(const CCol& other);

    protected:
        ~CCol() override = default;

    private:
        friend class CGraphicTable;
        double m_width = 0;
        bool m_visible = true;
        bool m_hiddenByTheme = false;
        wxString m_contentId;
        wxString m_name;
        std::int32_t m_index = -1;
        double m_layoutWidth = 0;
    };

    class CCell : public CTableObject {
    public:
        explicit CCell(CGraphicTable* table);
        // Null when the cell has no text. Cells loaded from one package entry share a buffer
        // until one changes it: this gives the cell a buffer of its own first, to change; a
        // change asks the table for a new layout (InvalidateLayout).
        wxRichTextBuffer* GetText() const { return m_text.Edit(); }
        // The text for reading, shared or not; null when the cell has none.
        const wxRichTextBuffer* ReadText() const { return m_text.Get(); }
        // Takes the buffer over; null leaves the cell without text. Marks the layout.
        void SetText(std::unique_ptr<wxRichTextBuffer> text);
        // The other's text itself, shared until either cell changes it (GetText). Marks the
        // layout.
        void ShareText(const CCell& other);
        virtual void ClearText();
        double GetMargin() const { return m_margin; }
        void SetMargin(double margin);
        std::int32_t GetVerticalAlign() const { return m_verticalAlign; }
        void SetVerticalAlign(std::int32_t align);
        const wxString& GetContentId() const { return m_contentId; }
        void SetContentId(const wxString& id) { m_contentId = id; }
        bool IsSelected() const { return m_selected; }
        void SetSelected(bool selected) { m_selected = selected; }
        std::int32_t GetRowIndex() const { return m_rowIndex; }
        std::int32_t GetColIndex() const { return m_colIndex; }
        double GetInnerWidth() const { return m_innerWidth; }
        double GetInnerHeight() const { return m_innerHeight; }
        // The inner rectangle in the table's frame (millimetres).
        CDoubleRect GetRect() const { return {GetX(), GetY(), m_innerWidth, m_innerHeight}; }
        // Pixels: where the text was last laid out, and the laid-out text's size.
        CDoubleRect GetLayoutRect() const { return m_layoutRect; }
        CDoubleSize GetTextSize() const { return m_textSize; }
        // Margin, content id and alignment; the other's text, shared until either cell changes it
        // (a cell keeps its text when the other has none, unless the other holds a text that
        // could not be read, which it then holds too). Marks the layout.
        void Assign(const CCell& other);

    protected:
        ~CCell() override;

    private:
        friend class CGraphicTable;
        mutable CSharedRichText m_text;
        // Where the last layout laid the text out, in pixels.
        wxRect m_fitRect;
        double m_innerWidth = 0;
        double m_innerHeight = 0;
        CDoubleRect m_layoutRect;
        CDoubleSize m_textSize;
        double m_margin = 0;
        std::int32_t m_verticalAlign = AlignTop;
        wxString m_contentId;
        bool m_selected = false;
        std::int32_t m_rowIndex = -1;
        std::int32_t m_colIndex = -1;
    };

    // Empty, selectable and edited by a double click.
    CGraphicTable();

    int GetRowCount() const { return int(m_rows.size()); }
    int GetColCount() const { return int(m_cols.size()); }
    // Indexes count from 0 and must lie in the grid.
    tolv::P<CRow> GetRow(int row) const { return m_rows.at(row); }
    tolv::P<CCol> GetCol(int col) const { return m_cols.at(col); }
    tolv::P<CCell> GetCell(int row, int col) const { return m_cells.at(row).at(col); }

    // A new grid: columns of width 0, rows of height 10, one empty cell per place.
    void Init(int cols, int rows);
    // Every row and cell goes; the columns stay.
    void Clear();
    // 0 <= index <= column count. A width within 0.0001 of 0, or not positive, gives 20 mm.
    void InsertCol(int index, double width);
    void DeleteCols(int count, int first);
    // 0 <= index <= row count. The new row takes the height of the row now at index, of the last
    // row when appending, and 10 in a table without rows.
    void InsertRow(int index);
    tolv::P<CRow> AddRow(double height);
    void DeleteRows(int count, int first);
    // The rows of those indexes, ascending and inside the table, go at once.
    void DeleteRows(const std::vector<int>& rows);
    void SwapRows(int a, int b);
    // Each row of those indexes (ascending, inside the table) changes place with its neighbour
    // one up (step -1) or down (step 1), the row nearest that end first: rows next to each other
    // move as a block, the rows between them keep their order. The caller keeps the rows off the
    // end they move to.
    void MoveRows(const std::vector<int>& rows, int step);
    // The next paint lays every cell out again.
    void InvalidateLayout();
    bool IsLayoutDirty() const { return m_layoutDirty; }
    double GetLaidOutWidth() const { return m_laidOutWidth; }
    double GetLaidOutHeight() const { return m_laidOutHeight; }

    // Hit tests on the last layout, in millimetres from the table's top-left corner; null when
    // nothing is there.
    tolv::P<CCell> GetCellAt(double x, double y) const;
    tolv::P<CCol> GetColAt(double x) const;
    tolv::P<CRow> GetRowAt(double y) const;

    // The visible columns' total width and the stored height.
    CDoubleSize GetSize() const override;
    // Scales every column to the requested width; the rows keep their heights.
    void SetSize(const CDoubleSize& size) override;
    void Paint(const CDrawContext& context) override;
    // No rows.
    bool IsEmpty() const override;
    wxString GetHint() const override;
    void CopyFrom(const CGraphicBase& source) override;
    void ToXml(wxXmlNode* node, wxZipOutputStream* stream, CZipResources* resources) const override;
    // The stored grid replaces this one. A cell with an unknown vertical alignment throws; the
    // grid is whole (one cell per row and column) even then.
    void FromXml(const wxXmlNode* node, wxZipInputStream* stream,
                 CZipCatalogue* catalogue) override;
    // The cells' texts, row by row.
    void ForEachText(const std::function<void(const CSharedRichText&)>& visit) const override;
    GraphicType GetType() const override;
    void ClearContent() override;

    static tolv::P<CGraphicTable> NewInstance();

    // The most cells a stored table may declare.
    static constexpr std::int64_t MaxCells = 1000000;

protected:
    ~CGraphicTable() override;

private:
    friend class CTableObject;
    // The indexes of the columns, and of the rows and their cells from that row on.
    void Reindex(size_t fromRow = 0);
    std::vector<tolv::P<CCell>> NewCellList(int count);
    // Lays every visible cell out at 100 % under the identity transform, at the context's
    // resolution, and places rows, columns and cells.
    void Layout(CEffectDC& dc, const wxSize& ppi);
    void PaintCells(CEffectDC& dc, const CDrawContext& context, const ttm::CMatrix& painter,
                    double sx, double sy, double width, double height);

    std::vector<tolv::P<CRow>> m_rows;
    std::vector<tolv::P<CCol>> m_cols;
    std::vector<std::vector<tolv::P<CCell>>> m_cells;
    bool m_layoutDirty = true;
    double m_laidOutWidth = 0;
    double m_laidOutHeight = 0;
    // The resolution of the last layout: a paint at another one lays the table out again.
    wxSize m_layoutPpi;
};

// A table whose columns, rows and cells are bound to content ids, filled with one row per item
// of the disc's content. It starts with a bold header row and one item row.
class CGraphicTableContent : public CGraphicTable {
public:
    CGraphicTableContent();
    GraphicType GetType() const override;
    // An empty content id is written as such, so that a cleared binding stays cleared.
    void ToXml(wxXmlNode* node, wxZipOutputStream* stream, CZipResources* resources) const override;

    static tolv::P<CGraphicTableContent> NewInstance();

protected:
    ~CGraphicTableContent() override = default;
};

// A new buffer of the skin's style holding the text, in bold when asked.
std::unique_ptr<wxRichTextBuffer> NewCellText(const wxString& text, bool bold);

}  // namespace jek
