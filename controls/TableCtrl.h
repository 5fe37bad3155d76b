// The canvas of the table editor: one table shown at its printed size over the rest of the design
// it belongs to, with a header column of row numbers and a header row of column captions. The
// user selects cells, rows and columns with the mouse, moves a current cell with the keys, drags
// column borders to new widths and edits a cell's text in the text editor, which opens over the
// cell. Everything happens on a private copy of the table; the table editor copies it back.
#pragma once

#include <wx/bitmap.h>
#include <wx/cursor.h>

#include <memory>
#include <vector>

#include "editor/View.h"
#include "model/GraphicTable.h"

class wxKeyEvent;
class wxMouseCaptureLostEvent;
class wxRichTextBuffer;

namespace jek {

class CGraphicElement;

class CTableCtrl : public CView {
public:
    static constexpr int WindowId = 107;
    // Skin cursors: west-east sizing over a column border, the hand over the headers.
    static constexpr int ResizeCursor = wxCURSOR_SIZEWE;
    static constexpr int HeaderCursor = wxCURSOR_HAND;
    // A column border is hit within this many pixels.
    static constexpr int BorderReach = 4;

    explicit CTableCtrl(wxWindow* parent);
    ~CTableCtrl() override;

    // The design the table belongs to and the design's own table element, which is hidden while
    // the design is drawn behind the copy. Either may be null.
    void SetBackgroundDocument(const tolv::P<CGraphicDocument>& document,
                               const tolv::P<CGraphicElement>& element);
    // The mask through which the design behind the table is drawn; may be null.
    void SetBackgroundMask(const tolv::P<CGraphicDocumentMask>& mask);
    // Repaints when the flag changes.
    void SetShowContentIds(bool show);
    bool GetShowContentIds() const { return m_showContentIds; }
    // Handed to the text editor: 1 when a theme's design is edited, else 0.
    void SetEditingMode(int mode) { m_editingMode = mode; }
    int GetEditingMode() const { return m_editingMode; }

    // Shows a copy of the table at its printed size, its top-left at the view rectangle's.
    void SetTable(const CGraphicTable& table);
    const tolv::P<CGraphicTable>& GetTable() const { return m_table; }

    // Stores the current cell and scrolls it into view; indices inside the table.
    void SetCurrentCell(int column, int row);
    int GetCurrentColumn() const { return int(m_currentColumn); }
    int GetCurrentRow() const { return int(m_currentRow); }
    // Null when the current indices lie outside the table (a table without rows or columns).
    tolv::P<CGraphicTable::CCell> GetCurrentCell() const;
    // False outside the table.
    bool IsCellSelected(int row, int column) const;
    void SelectRow(int row, bool selected);
    void SelectColumn(int column, bool selected);
    void SelectAll(bool selected);
    // The rows the row commands act on, top to bottom: those shown chosen (a cell of them
    // selected), else the current cell's row alone; none without either.
    std::vector<int> GetChosenRows() const;
    // The same for columns: those with a selected cell, else the current cell's column.
    std::vector<int> GetChosenColumns() const;
    // Structural changes end with a layout; the current cell is pulled back inside the table.
    void DeleteColumns(int first, int count);
    void DeleteRows(int first, int count);
    // The columns or rows of those indexes (ascending, inside the table) go, and nothing
    // between them. The current cell stays on its row or column when that stays; when that went
    // it goes to the one that took the place of the first gone, else to the last.
    void DeleteColumns(const std::vector<int>& columns);
    void DeleteRows(const std::vector<int>& rows);
    void InsertColumn(int index);
    void SetColumnVisible(int column, bool visible);
    // Paints once off screen, so that the table lays its rows and columns out.
    void UpdateLayout();
    // The cell's rectangle in document units.
    CDoubleRect GetCellRect(const CGraphicTable::CCell& cell) const;

    // Mouse, keys and editing.
    // The visible column whose right border lies within reach of the window x, or -1.
    int HitColumnBorder(int x);
    void BeginColumnResize(int column);
    void EndColumnResize();
    // Opens the text editor over the cell, starting with the key when one is given; true when
    // the edit was confirmed and the cell took the new text.
    bool EditCell(CGraphicTable::CCell& cell, wxKeyEvent* key);
    void MoveLeft();
    void MoveRight();
    void MoveUp();
    void MoveDown();
    void MoveNext();
    void MovePrevious();
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    CDoubleRect GetCanvasRect() const override;
    void DrawBackground(CDrawContext& context, int width, int height) override;
    void DrawContent(CDrawContext& context) override;
    void DrawRulers(CDrawContext& context) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnMouseDown(wxMouseEvent& event) override;
    void OnMouseUp(wxMouseEvent& event) override;
    void OnElementDoubleClick(wxMouseEvent& event, CGraphicBase* graphic) override;
    void PrepareContext(CDrawContext& context) override;
    void UpdateTransform() override;
    void SetContentRect(const CDoubleRect& rect) override;
    virtual void DrawCurrentCell(CDrawContext& context);
    virtual void DrawCellContentIds(CDrawContext& context);

    int GetResizeMode() const { return m_resizeMode; }
    int GetGuideX() const { return m_guideX; }
    double GetPixelsPerMmX() const { return m_pixelsPerMmX; }
    double GetPixelsPerMmY() const { return m_pixelsPerMmY; }

protected:
    // Runs the installed cell text editor on the buffer over the screen rectangle and answers
    // whether the user confirmed; the editor writes the edited text into the buffer only then.
    // Without an installed editor nothing is edited.
    virtual bool RunTextEditor(int mode, wxRichTextBuffer& buffer, const wxRect& screenRect,
                               wxKeyEvent* key);
    // How many times the background picture was drawn anew.
    int GetBackgroundRenderCount() const { return m_backgroundRenders; }

private:
    // The window point in logical pixels of a client context prepared for the window.
    wxPoint LogicalPoint(const wxMouseEvent& event);
    // The cell under the window point, or null; visible columns only.
    tolv::P<CGraphicTable::CCell> CellAtWindow(double x, double y) const;
    void RenderBackground(CDrawContext& context, int width, int height);
    void SetDragFlags(bool selected);
    // The row nearest to the given one that holds a selected cell, or -1 when none does.
    int NearestRowWithSelection(int row) const;
    // The nearest visible column from start going by step, or -1.
    int VisibleColumnFrom(int start, int step) const;

    tolv::P<CGraphicTable> m_table;
    double m_currentColumn = 0;
    double m_currentRow = 0;
    double m_pixelsPerMmX = 96 / 25.4;
    double m_pixelsPerMmY = 96 / 25.4;
    double m_columnHeaderHeight = 20.0;
    double m_rowHeaderWidth = 40.0;
    std::unique_ptr<wxBitmap> m_background;
    int m_resizeMode = 0;
    int m_resizedColumn = 0;
    int m_guideX = 0;
    bool m_showContentIds = false;
    CDoubleRect m_dragRect;
    tolv::P<CGraphicDocument> m_backgroundDocument;
    tolv::P<CGraphicElement> m_backgroundElement;
    tolv::P<CGraphicDocumentMask> m_backgroundMask;
    CDoubleRect m_backgroundRect;
    bool m_mouseDown = false;
    int m_editingMode = 0;
    int m_backgroundRenders = 0;
};

}  // namespace jek
