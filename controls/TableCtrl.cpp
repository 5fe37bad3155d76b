/*
 * Shows an editable copy of one table over a cached picture of the design around it, and turns
 * mouse and key input into selection, a current cell, column widths and edited text. Cell
 * positions are kept relative to the table's corner in document units; the view transform takes
 * them to window pixels, and mouse positions go back the other way. Row heights and column widths
 * come out of painting, so after a change to them UpdateLayout has to run before positions are
 * read again. The current cell (two plain indices) and the cells' selection flags are separate
 * states; GetChosenRows and GetChosenColumns join them.
 */
#include "controls/TableCtrl.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

#include "controls/CellTextEditor.h"
#include "model/DrawHelpers.h"
#include "model/EffectDC.h"
#include "model/GraphicElement.h"
#include "model/PackageLimits.h"
#include "wxutil/SkinServices.h"

namespace jek {

namespace {

constexpr double millimetresPerInch = 25.4;
constexpr int checkerSize = 8;
const wxColour checkerGrey(210, 210, 210);

// Squares of 8 pixels, grey first and alternating along a row; a row starts with the colour the
// row above ended with. So every row repeats the one two rows up: two rows are drawn square by
// square and copied down the picture. The strip is white first and its grey squares are filled
// without an outline: at a screen scale of 2 an outlined square left pixels of its corner
// undrawn, and a new bitmap's black showed through at every strip's edge.
void DrawCheckerboard(wxDC& dc, int width, int height) {
    // Two rows of squares are one full period of the pattern, so copies set 16 pixels apart join
    // without a seam.
    const int band = 2 * checkerSize;
    wxBitmap strip = ScaledBitmap(width, band, ContentScale(dc));
    {
        // The inner block ends this context before the strip is drawn below: a bitmap has to be
        // out of its memory context before another context may draw it.
        wxMemoryDC stripDC(strip);
        stripDC.SetBackground(*wxWHITE_BRUSH);
        stripDC.Clear();
        stripDC.SetPen(*wxTRANSPARENT_PEN);
        stripDC.SetBrush(wxBrush(checkerGrey, wxBRUSHSTYLE_SOLID));
        bool grey = true;
        for (int y = 0; y < band; y += checkerSize) {
            for (int x = 0; x < width; x += checkerSize) {
                if (grey) stripDC.DrawRectangle(x, y, checkerSize, checkerSize);
                grey = !grey;
            }
            // One more change after the row. At a width of 16 a row is grey, white and the next
            // starts white; at 20 it is grey, white, grey and the next starts grey.
            grey = !grey;
        }
    }
    // The last copy may reach past the height, where the target's own edge cuts it: a height of 40
    // takes copies at 0, 16 and 32.
    for (int y = 0; y < height; y += band) dc.DrawBitmap(strip, 0, y);
}

// Hides the element while it lives and shows it again when it goes, however the painting ends.
class CHiddenElement {
public:
    // A null element is accepted and makes both ends do nothing, so the caller needs no test of
    // its own.
    explicit CHiddenElement(CGraphicElement* element) : m_element(element) {
        if (!m_element) return;
        m_element->SetFlag(FlagVisible, 0);
        m_element->NotifyListeners();
    }
    ~CHiddenElement() {
        if (!m_element) return;
        m_element->SetFlag(FlagVisible, 1);
        m_element->NotifyListeners();
    }
    // A copy's destructor would show the element again while the first object still needs it
    // hidden.
    CHiddenElement(const CHiddenElement&) = delete;
    CHiddenElement& operator=(const CHiddenElement&) = delete;

private:
    // Not owned; the element has to outlive this object, since the destructor writes to it.
    CGraphicElement* m_element;
};

}  // namespace

// The table exists and the handlers are bound before Create makes the window, so an event or paint
// during creation already finds both in place.
CTableCtrl::CTableCtrl(wxWindow* parent) : m_table(CGraphicTable::NewInstance()) {
    Bind(wxEVT_KEY_DOWN, &CTableCtrl::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CTableCtrl::OnChar, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CTableCtrl::OnCaptureLost, this);
    Create(parent, WindowId);
    {
        wxClientDC dc(this);
        const wxSize ppi = LogicalPpi(dc);
        // A resolution of 0 leaves the default of 96 pixels per inch. At 96 the scale is 96 /
        // 25.4, about 3.78 pixels per millimetre, so a column of 100 mm is about 378 pixels wide.
        if (ppi.x > 0) m_pixelsPerMmX = ppi.x / millimetresPerInch;
        if (ppi.y > 0) m_pixelsPerMmY = ppi.y / millimetresPerInch;
    }
    SetRulers(true);
    SetScrollBarMode(3);
    SetMargins(4, 4, 4, 4);
    Refresh(false);
}

CTableCtrl::~CTableCtrl() {
    // A column drag holds the mouse capture, and wxWidgets requires a window to give it up before
    // it is destroyed.
    if (HasCapture()) ReleaseMouse();
}

void CTableCtrl::SetBackgroundDocument(const tolv::P<CGraphicDocument>& document,
                                       const tolv::P<CGraphicElement>& element) {
    m_backgroundDocument = document;
    m_backgroundElement = element;
    // Dropping the picture makes the next paint render it anew. No repaint is asked for here.
    m_background.reset();
}

void CTableCtrl::SetBackgroundMask(const tolv::P<CGraphicDocumentMask>& mask) {
    m_backgroundMask = mask;
    // The cached picture was drawn through the old mask. Without a background document the mask
    // has no effect.
    m_background.reset();
}

void CTableCtrl::SetShowContentIds(bool show) {
    if (show == m_showContentIds) return;
    m_showContentIds = show;
    Refresh(false);
}

// The caller's table is left alone: its content is copied into a new instance, which gets a
// document of its own because the view shows documents. The current column and row are not set
// here; if they lie outside the new table, GetCurrentCell answers null.
void CTableCtrl::SetTable(const CGraphicTable& table) {
    tolv::P<CGraphicTable> copy = CGraphicTable::NewInstance();
    copy->CopyFrom(table);
    m_table = copy;
    tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    document->Add(m_table);
    SetDocument(document);
    const CDoubleRect box = m_table->GetBoundingRect();
    const CDoubleRect view = GetViewRect();
    // Dividing the view's pixels by the pixels per millimetre gives an area that shows the table
    // at its real size: 378 pixels at 96 pixels per inch take in about 100 mm.
    SetVisibleArea(box.x, box.y, view.width / m_pixelsPerMmX, view.height / m_pixelsPerMmY);
    SetContentRect(CDoubleRect());
    UpdateLayout();
    Refresh(false);
}

void CTableCtrl::SetCurrentCell(int column, int row) {
    // The indices are stored unchecked. When they lie outside the table GetCurrentCell answers
    // null, nothing is scrolled, and the window is still repainted.
    m_currentColumn = column;
    m_currentRow = row;
    if (const tolv::P<CGraphicTable::CCell> cell = GetCurrentCell()) {
        CDoubleRect rect = GetCellRect(*cell);
        // The rectangle is shifted, not enlarged: it ends one document unit past the cell's right
        // and bottom borders and starts one unit inside the left and top ones.
        rect.x += 1;
        rect.y += 1;
        ScrollIntoView(rect);
    }
    Refresh(false);
}

tolv::P<CGraphicTable::CCell> CTableCtrl::GetCurrentCell() const {
    // Tested at each call because the stored indices can outlive the rows and columns they pointed
    // to. Code that needs the cell goes through here and treats null as nothing to do.
    const int row = GetCurrentRow();
    const int column = GetCurrentColumn();
    if (row < 0 || column < 0 || row >= m_table->GetRowCount() ||
        column >= m_table->GetColCount()) {
        return nullptr;
    }
    return m_table->GetCell(row, column);
}

bool CTableCtrl::IsCellSelected(int row, int column) const {
    if (row < 0 || column < 0 || row >= m_table->GetRowCount() ||
        column >= m_table->GetColCount()) {
        return false;
    }
    return m_table->GetCell(row, column)->IsSelected();
}

// Cells in hidden columns are set too. OnMouseDown relies on this when it reads the cell in column
// 0 as the state of the whole row.
void CTableCtrl::SelectRow(int row, bool selected) {
    if (row < 0 || row >= m_table->GetRowCount()) return;
    for (int c = 0; c < m_table->GetColCount(); ++c) m_table->GetCell(row, c)->SetSelected(selected);
    Refresh(false);
}

// Sets the flag in each row of the column, so the cell in row 0 can stand for the column when a
// header click asks for its state.
void CTableCtrl::SelectColumn(int column, bool selected) {
    if (column < 0 || column >= m_table->GetColCount()) return;
    for (int r = 0; r < m_table->GetRowCount(); ++r) {
        m_table->GetCell(r, column)->SetSelected(selected);
    }
    Refresh(false);
}

// Sets the flags directly instead of going through SelectRow, which would ask for a repaint once
// per row.
void CTableCtrl::SelectAll(bool selected) {
    for (int r = 0; r < m_table->GetRowCount(); ++r) {
        for (int c = 0; c < m_table->GetColCount(); ++c) m_table->GetCell(r, c)->SetSelected(selected);
    }
    Refresh(false);
}

// One selected cell is enough to take in its row, and the scan then leaves that row. The result is
// therefore ascending and without duplicates, as DeleteRows and its binary search need it.
std::vector<int> CTableCtrl::GetChosenRows() const {
    std::vector<int> rows;
    for (int r = 0; r < m_table->GetRowCount(); ++r) {
        for (int c = 0; c < m_table->GetColCount(); ++c) {
            if (!m_table->GetCell(r, c)->IsSelected()) continue;
            rows.push_back(r);
            break;
        }
    }
    if (rows.empty() && GetCurrentCell()) rows.push_back(GetCurrentRow());
    return rows;
}

// Scans column by column for the same reason: the list has to be ascending and free of duplicates
// for DeleteColumns.
std::vector<int> CTableCtrl::GetChosenColumns() const {
    std::vector<int> columns;
    for (int c = 0; c < m_table->GetColCount(); ++c) {
        for (int r = 0; r < m_table->GetRowCount(); ++r) {
            if (!m_table->GetCell(r, c)->IsSelected()) continue;
            columns.push_back(c);
            break;
        }
    }
    if (columns.empty() && GetCurrentCell()) columns.push_back(GetCurrentColumn());
    return columns;
}

namespace {

// Where the index of a row or column goes when those of `gone` (ascending) go and `count` stay:
// the same place less those gone before it, or, when it went itself, the place of the first gone;
// never past the last, never below 0.
int IndexAfterDeletion(int index, const std::vector<int>& gone, int count) {
    // With {1, 3} gone from five and 3 left, index 4 has two gone before it and becomes 2, while
    // index 3 went itself and becomes 1. With {3, 4} gone, index 4 gives 3, which is past the end,
    // and is cut to 2. With nothing left the answer is 0.
    const bool went = std::binary_search(gone.begin(), gone.end(), index);
    const int before = int(std::lower_bound(gone.begin(), gone.end(), index) - gone.begin());
    const int to = went ? gone.front() : index - before;
    return std::max(std::min(to, count - 1), 0);
}

}  // namespace

void CTableCtrl::DeleteColumns(const std::vector<int>& columns) {
    if (columns.empty()) return;
    // Read before the change and set again after it, so that the table's corner stands where it
    // stood whatever the deletion does to it.
    const CDoublePoint topLeft = m_table->GetTopLeft();
    // From the last to the first, so that the indexes still to come stay right: with {1, 3},
    // deleting 1 first would move column 3 to place 2.
    for (auto c = columns.rbegin(); c != columns.rend(); ++c) m_table->DeleteCols(1, *c);
    m_table->SetTopLeft(topLeft);
    // The count is read after the deletion, as IndexAfterDeletion expects the number that stays.
    // For a table left without columns it answers 0, which the next test keeps from being looked
    // up.
    int current = IndexAfterDeletion(GetCurrentColumn(), columns, m_table->GetColCount());
    // The frame stands on a column that shows.
    if (current < m_table->GetColCount() && !m_table->GetCol(current)->IsVisible()) {
        // The nearest visible column to the right is preferred, then the nearest to the left. When
        // no column shows, the index stays as it is.
        const int after = VisibleColumnFrom(current, 1);
        const int shown = after >= 0 ? after : VisibleColumnFrom(current, -1);
        if (shown >= 0) current = shown;
    }
    // Stored before the layout because UpdateLayout paints the current cell's frame.
    // SetCurrentCell comes after it, since scrolling needs the cell's new rectangle.
    m_currentColumn = current;
    Refresh(false);
    UpdateLayout();
    SetCurrentCell(GetCurrentColumn(), GetCurrentRow());
}

void CTableCtrl::DeleteRows(const std::vector<int>& rows) {
    if (rows.empty()) return;
    m_table->DeleteRows(rows);
    // Worked out against the row count after the deletion, and stored before UpdateLayout paints
    // with it.
    m_currentRow = IndexAfterDeletion(GetCurrentRow(), rows, m_table->GetRowCount());
    Refresh(false);
    UpdateLayout();
    SetCurrentCell(GetCurrentColumn(), GetCurrentRow());
}

void CTableCtrl::DeleteColumns(int first, int count) {
    const CDoublePoint topLeft = m_table->GetTopLeft();
    // The table takes the count first and the position second, the reverse of this method's own
    // parameters.
    m_table->DeleteCols(count, first);
    m_table->SetTopLeft(topLeft);
    // Never below 0, also when nothing is left.
    if (m_currentColumn >= m_table->GetColCount()) {
        m_currentColumn = std::max(m_table->GetColCount() - 1, 0);
    }
    Refresh(false);
    UpdateLayout();
    SetCurrentCell(GetCurrentColumn(), GetCurrentRow());
}

void CTableCtrl::DeleteRows(int first, int count) {
    // The count comes first here as well. As with a range of columns, the current row keeps its
    // number unless that lies past the new end.
    m_table->DeleteRows(count, first);
    if (m_currentRow >= m_table->GetRowCount()) {
        m_currentRow = std::max(m_table->GetRowCount() - 1, 0);
    }
    Refresh(false);
    UpdateLayout();
    SetCurrentCell(GetCurrentColumn(), GetCurrentRow());
}

// Ends with a layout but leaves the current column and row numbers as they are and does not
// scroll.
void CTableCtrl::InsertColumn(int index) {
    const CDoublePoint topLeft = m_table->GetTopLeft();
    m_table->InsertCol(index, -1.0);
    m_table->SetTopLeft(topLeft);
    Refresh(false);
    UpdateLayout();
}

// Marks the layout as out of date without calling UpdateLayout or Refresh, so the new widths are
// not measured here. Several columns can be switched before one layout.
void CTableCtrl::SetColumnVisible(int column, bool visible) {
    if (column < 0 || column >= m_table->GetColCount()) return;
    const CDoublePoint topLeft = m_table->GetTopLeft();
    m_table->GetCol(column)->SetVisible(visible);
    m_table->InvalidateLayout();
    m_table->SetTopLeft(topLeft);
}

void CTableCtrl::UpdateLayout() {
    const wxSize client = GetClientSize();
    // A window without a size yet cannot give a valid bitmap, so the paint is left out and the
    // layout waits for a later call. Otherwise the picture is thrown away; only the measuring done
    // while painting is wanted.
    if (client.x >= 1 && client.y >= 1) {
        wxBitmap bitmap(client.x, client.y);
        wxMemoryDC dc(bitmap);
        UpdateTransform();
        PaintTo(dc);
    }
    // Comes after the paint because the content height is summed from the row heights it produced.
    // The rectangle passed is ignored.
    SetContentRect(CDoubleRect());
}

CDoubleRect CTableCtrl::GetCellRect(const CGraphicTable::CCell& cell) const {
    // A cell's own rectangle counts from the table's corner. With the table at (20, 30), a cell at
    // (50, 10) lies at (70, 40) in the document.
    const CDoublePoint topLeft = m_table->GetTopLeft();
    CDoubleRect rect = cell.GetRect();
    rect.x += topLeft.x;
    rect.y += topLeft.y;
    return rect;
}

// ---- geometry

CDoubleRect CTableCtrl::GetCanvasRect() const {
    const wxSize client = GetClientSize();
    if (!HasRulers()) return {0, 0, double(client.x), double(client.y)};
    // The 2 pixels hold the margin before the header and the line after it. With headers 40 wide
    // and 20 high, a client area of 800 by 600 leaves a canvas at (42, 22) of 758 by 578.
    const double x = m_rowHeaderWidth + 2;
    const double y = m_columnHeaderHeight + 2;
    return {x, y, client.x - x, client.y - y};
}

void CTableCtrl::UpdateTransform() {
    const CDoubleRect view = GetViewRect();
    const CDoubleRect area = GetVisibleArea();
    CMatrixStack& transform = ViewTransform();
    // Reset first, or the steps would pile up on those of the last call. Together they take the
    // visible area's corner to the view's corner: with the area starting at 10, the view at 42 and
    // 3.78 pixels per mm, document x 20 lands at (20 - 10) * 3.78 + 42 = 79.8.
    transform.Reset();
    transform.Push(ttm::CMatrix::TranslationXY(view.x, view.y));
    transform.Push(ttm::CMatrix::Scale(m_pixelsPerMmX, m_pixelsPerMmY));
    transform.Push(ttm::CMatrix::TranslationXY(-area.x, -area.y));
}

// The argument is not used: the extent is worked out from the table itself. Three rows laid out 12
// high give a content height of 36, whatever height the bounding rectangle had. The sum is right
// only once the rows have been laid out.
void CTableCtrl::SetContentRect(const CDoubleRect&) {
    CDoubleRect content = m_table->GetBoundingRect();
    double height = 0;
    for (int r = 0; r < m_table->GetRowCount(); ++r) height += m_table->GetRow(r)->GetLayoutHeight();
    content.height = height;
    CView::SetContentRect(content);
}

void CTableCtrl::PrepareContext(CDrawContext& context) {
    CView::PrepareContext(context);
    // Set after the base class has filled the context, so that this mode is the one that stands.
    context.mode = DrawModeTableControl;
}

// ---- painting

void CTableCtrl::DrawBackground(CDrawContext& context, int width, int height) {
    // The picture is kept between paints, as drawing a whole design is far dearer than copying a
    // bitmap. The tolerance keeps rounding differences in the visible rectangle from causing a new
    // rendering.
    const CDoubleRect visible = GetVisibleDocumentRect();
    if (!RectEquals(visible, m_backgroundRect, 0.001)) {
        m_background.reset();
        m_backgroundRect = visible;
    }
    // The scaled sizes are logical ones, comparable with width and height: a bitmap 1600 pixels
    // wide at scale 2 answers 800. The scale is compared as well, so a move to a screen of another
    // density renders anew.
    if (!m_background || m_background->GetScaledWidth() != width ||
        m_background->GetScaledHeight() != height ||
        m_background->GetScaleFactor() != ContentScale(*context.dc)) {
        RenderBackground(context, width, height);
    }
    // There is no picture when the width or height is not positive.
    if (m_background) context.dc->DrawBitmap(*m_background, 0, 0);
}

void CTableCtrl::RenderBackground(CDrawContext& context, int width, int height) {
    m_background.reset();
    if (width <= 0 || height <= 0) return;
    // At the scale of the back buffer it is copied into.
    auto bitmap = std::make_unique<wxBitmap>(ScaledBitmap(width, height, ContentScale(*context.dc)));
    ++m_backgroundRenders;
    {
        // The block ends the context before the bitmap is handed on, so that it is free to be
        // drawn by another one.
        TEffectDC<wxMemoryDC, wxBitmap&> dc(*bitmap);
        DrawCheckerboard(dc, width, height);
        if (m_backgroundDocument) {
            const CDrawContext inner(&dc, context, this);
            // Without this the design's own table would show behind the edited copy. It lasts to
            // the end of this block, so it covers the masked and the plain painting alike.
            const CHiddenElement hidden(m_backgroundElement.get());
            if (m_backgroundMask) {
                PaintMasked(m_backgroundMask.get(), inner, *m_backgroundDocument);
            } else {
                m_backgroundDocument->Paint(inner);
            }
        }
    }
    // Kept only once complete. If painting throws, the member stays null and the next paint starts
    // over.
    m_background = std::move(bitmap);
}

void CTableCtrl::DrawContent(CDrawContext& context) {
    // The table comes first, then the frame and the drag guide over it, then the labels, so that
    // no cell's painting covers them.
    CView::DrawContent(context);
    DrawCurrentCell(context);
    if (m_showContentIds) DrawCellContentIds(context);
}

void CTableCtrl::DrawCurrentCell(CDrawContext& context) {
    wxDC& dc = *context.dc;
    // Cairo has no inverting mode: a white frame inside a black one shows on light and dark
    // cells alike.
    if (const tolv::P<CGraphicTable::CCell> cell = GetCurrentCell()) {
        const CDoubleRect r = ttm::CMatrix::TransformRect(context.matrix, GetCellRect(*cell));
        // Positions are rounded down and the size gets one pixel more than its whole part, so the
        // frame reaches onto the border line: a width of 75.6 gives 76, and so does 75.
        const wxRect frame(int(std::floor(r.x)), int(std::floor(r.y)),
                           int(std::floor(r.width)) + 1, int(std::floor(r.height)) + 1);
        // Inflate changes the rectangle it is called on, so a copy is grown and the frame itself
        // stays for the white ring.
        DrawRing(dc, wxRect(frame).Inflate(1), 1, *wxBLACK);
        DrawRing(dc, frame, 2, *wxWHITE);
    }
    // A guide of 0 means the mouse has not moved since the drag began, and no line is drawn yet.
    if (m_resizeMode == 1 && m_guideX > 0) {
        const CDoubleRect canvas = GetCanvasRect();
        const int top = int(canvas.y);
        const int bottom = int(canvas.y + canvas.height);
        // Solid white goes under the black dashes, so the gaps show white and the guide can be
        // seen on light and dark cells.
        dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
        dc.DrawLine(m_guideX, top, m_guideX, bottom);
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SHORT_DASH));
        dc.DrawLine(m_guideX, top, m_guideX, bottom);
    }
}

void CTableCtrl::DrawCellContentIds(CDrawContext& context) {
    for (int r = 0; r < m_table->GetRowCount(); ++r) {
        for (int c = 0; c < m_table->GetColCount(); ++c) {
            // A hidden column has no place of its own in the picture, so its cells get no label.
            if (!m_table->GetCol(c)->IsVisible()) continue;
            const tolv::P<CGraphicTable::CCell> cell = m_table->GetCell(r, c);
            if (cell->GetContentId().empty()) continue;
            const CDoubleRect rect = ttm::CMatrix::TransformRect(context.matrix, GetCellRect(*cell));
            DrawContentIdLabel(cell->GetContentId(), false, int(std::floor(rect.x)),
                               int(std::floor(rect.y)), *context.dc);
        }
    }
}

void CTableCtrl::DrawRulers(CDrawContext& context) {
    wxDC& dc = *context.dc;
    const wxSize client = GetClientSize();
    const int w = client.x;
    const int h = client.y;
    const int rowWidth = int(m_rowHeaderWidth);
    const int columnHeight = int(m_columnHeaderHeight);
    dc.SetFont(wxFont(wxFontInfo(8).FaceName(wxS("Arial"))));
    dc.SetTextForeground(*wxBLACK);
    // Without a document the box is a default one, and both headers are measured from its corner.
    const CDoubleRect box = GetDocument() ? GetDocument()->GetBoundingBox() : CDoubleRect();
    const CDoubleRect view = GetViewRect();
    const ttm::CMatrix& m = context.matrix;
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxPen shadow(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), 1, wxPENSTYLE_SOLID);

    // Row header: the row numbers from 0.
    dc.SetPen(wxPen(face, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(face, wxBRUSHSTYLE_SOLID));
    // Drawn before the column header, whose face spans the full width and so covers the corner
    // where the two meet.
    dc.DrawRectangle(1, 1, rowWidth, h - 2);
    dc.SetPen(shadow);
    {
        const CDoubleRect top = ttm::CMatrix::TransformRect(m, {box.x, box.y, 0, 40});
        dc.DrawLine(1, int(top.y), rowWidth + 1, int(top.y));
        dc.SetClippingRegion(1, int(view.y), rowWidth + 1, int(view.height));
        // Heights are added up in document units and each sum is transformed afresh, so rounding
        // to pixels does not build up down the table.
        double y = box.y;
        for (int i = 0; i < m_table->GetRowCount(); ++i) {
            const tolv::P<CGraphicTable::CRow> row = m_table->GetRow(i);
            const double height = row->GetLayoutHeight();
            const CDoubleRect r = ttm::CMatrix::TransformRect(m, {box.x, y, 0, height});
            // Advanced before the test below, because a row that is not drawn still pushes the
            // following ones down.
            y += height;
            // Rows outside the band are not drawn; a long table has many.
            if (r.y + r.height < view.y || r.y > view.y + view.height) continue;
            DrawTextCentered(row->FormatIndex(), {1, r.y, double(rowWidth), r.height}, dc);
            if (m_showContentIds && !row->GetContentId().empty()) {
                DrawContentIdLabel(row->GetContentId(), false, 3, int(r.y) + 2, dc);
                dc.SetPen(shadow);
            }
            const int bottom = int(r.y + r.height);
            dc.DrawLine(1, bottom, rowWidth + 1, bottom);
        }
        // Clipping regions in a wxDC combine by intersection, so the row band has to go before the
        // column band is set.
        dc.DestroyClippingRegion();
    }

    // Column header: the captions of the visible columns.
    dc.SetPen(wxPen(face, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(face, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(1, 1, w - 2, columnHeight);
    dc.SetPen(shadow);
    dc.SetTextForeground(*wxBLACK);
    {
        const CDoubleRect left = ttm::CMatrix::TransformRect(m, {box.x, box.y, 0, 20});
        dc.SetClippingRegion(int(view.x) - 2, 1, int(view.width), columnHeight + 1);
        dc.DrawLine(int(left.x), 1, int(left.x), columnHeight + 1);
        double x = box.x;
        for (int i = 0; i < m_table->GetColCount(); ++i) {
            const tolv::P<CGraphicTable::CCol> col = m_table->GetCol(i);
            // Skipped before the width is added: a hidden column takes no room in the header.
            if (!col->IsVisible()) continue;
            const double width = col->GetLayoutWidth();
            const CDoubleRect r = ttm::CMatrix::TransformRect(m, {x, box.y, width, 20});
            x += width;
            if (r.x + r.width < view.x - 2 || r.x > view.x + view.width) continue;
            DrawTextCentered(col->GetDisplayName(), {r.x, 1, r.width, double(columnHeight)}, dc);
            if (m_showContentIds && !col->GetContentId().empty()) {
                DrawContentIdLabel(col->GetContentId(), false, int(r.x) + 2, 3, dc);
                // Drawing the label can change the pen and the text colour, which the border line
                // and the next caption need.
                dc.SetPen(shadow);
                dc.SetTextForeground(*wxBLACK);
            }
            const int right = int(r.x + r.width);
            dc.DrawLine(right, 1, right, columnHeight + 1);
        }
        dc.DestroyClippingRegion();
    }
    dc.SetPen(shadow);
    // Drawn last and unclipped. With the default header sizes the lines run at y 21 and x 41, just
    // before the canvas at (42, 22).
    dc.DrawLine(rowWidth + 1, columnHeight + 1, w - 1, columnHeight + 1);
    dc.DrawLine(rowWidth + 1, columnHeight + 1, rowWidth + 1, h - 1);
}

// ---- mouse

wxPoint CTableCtrl::LogicalPoint(const wxMouseEvent& event) {
    // A prepared client context turns the event's device position into the logical coordinates
    // used for the headers and for hit tests.
    wxClientDC dc(this);
    PrepareDC(dc);
    return {dc.DeviceToLogicalX(event.GetX()), dc.DeviceToLogicalY(event.GetY())};
}

tolv::P<CGraphicTable::CCell> CTableCtrl::CellAtWindow(double x, double y) const {
    CDoublePoint p;
    // A point that cannot be taken back to the document has no cell. Otherwise the table's corner
    // is subtracted, the reverse of what GetCellRect adds.
    if (!TryViewToDocument({x, y}, p)) return nullptr;
    const CDoublePoint topLeft = m_table->GetTopLeft();
    return m_table->GetCellAt(p.x - topLeft.x, p.y - topLeft.y);
}

int CTableCtrl::HitColumnBorder(int x) {
    if (!GetDocument()) return -1;
    const CDoubleRect box = GetDocument()->GetBoundingBox();
    const ttm::CMatrix& m = GetViewMatrix();
    // The right borders are found by adding up the widths of the visible columns from the table's
    // left edge, as the column header does when it draws them.
    double probe = box.x;
    for (int i = 0; i < m_table->GetColCount(); ++i) {
        const tolv::P<CGraphicTable::CCol> col = m_table->GetCol(i);
        if (!col->IsVisible()) continue;
        const double width = col->GetLayoutWidth();
        const CDoubleRect r = ttm::CMatrix::TransformRect(m, {probe, box.y, width, 20});
        // The distance has to be under 4 pixels: for a border at 117.6, x 114 is 3.6 away and
        // hits, while 113 is 4.6 away and does not. Where narrow columns put two borders in reach,
        // the left one wins.
        if (std::fabs(x - (r.x + r.width)) < BorderReach) return i;
        probe += width;
    }
    return -1;
}

void CTableCtrl::OnMouseDown(wxMouseEvent& event) {
    // Remembers that the press began in this window; OnMouseMove extends a selection only then.
    m_mouseDown = true;
    SetFocus();
    if (!GetDocument()) return;
    const wxPoint point = LogicalPoint(event);
    const double x = point.x;
    const double y = point.y;
    const bool ctrl = event.ControlDown();
    CDoublePoint p;
    const bool mapped = TryViewToDocument({x, y}, p);
    const CDoublePoint topLeft = m_table->GetTopLeft();
    const bool hasCells = m_table->GetRowCount() > 0 && m_table->GetColCount() > 0;

    // The corner switches everything at once, going by the current cell: if it is selected, all
    // cells are cleared, otherwise, or without a current cell, all are selected.
    if (y < m_columnHeaderHeight && x < m_rowHeaderWidth) {
        const tolv::P<CGraphicTable::CCell> current = GetCurrentCell();
        SelectAll(!current || !current->IsSelected());
    } else if (y < m_columnHeaderHeight) {
        // The old selection goes before the column's state is read, so a plain click always ends
        // with the column selected. Only with Ctrl does the click switch it on or off.
        if (!ctrl) SelectAll(false);
        // Borders are tested before columns, so a press near a border starts a resize and does not
        // choose the column.
        const int border = HitColumnBorder(int(x));
        if (border >= 0) {
            BeginColumnResize(border);
        } else if (mapped && hasCells) {
            if (const tolv::P<CGraphicTable::CCol> col = m_table->GetColAt(p.x - topLeft.x)) {
                SelectColumn(col->GetIndex(), !IsCellSelected(0, col->GetIndex()));
            }
        }
    } else if (x < m_rowHeaderWidth) {
        if (!ctrl) SelectAll(false);
        if (mapped && hasCells) {
            const tolv::P<CGraphicTable::CRow> row = m_table->GetRowAt(p.y - topLeft.y);
            if (row && event.ShiftDown() && GetCurrentCell()) {
                // The range from the last row chosen, which the current cell stands on, as the
                // data page's grid takes it; the current cell stays, so that a next Shift+click
                // takes its range from there again.
                const int from = std::min(GetCurrentRow(), row->GetIndex());
                const int to = std::max(GetCurrentRow(), row->GetIndex());
                for (int r = from; r <= to; ++r) SelectRow(r, true);
            } else if (row) {
                const int index = row->GetIndex();
                // Column 0 answers for the row. After a plain click the flags are already cleared,
                // so this is true; with Ctrl it turns the row's state round.
                const bool chosen = !IsCellSelected(index, 0);
                SelectRow(index, chosen);
                // The row commands act on the rows shown chosen: the current cell's frame goes
                // there too (its column kept), so that frame, highlight and commands show one
                // row. A row unchosen again hands the frame to the nearest row still chosen.
                const int current = chosen ? index : NearestRowWithSelection(index);
                // The answer is -1 when the last chosen row was just cleared; the frame then stays
                // where it is.
                if (current >= 0) SetCurrentCell(GetCurrentColumn(), current);
            }
        }
    } else {
        if (!ctrl) SelectAll(false);
        if (const tolv::P<CGraphicTable::CCell> cell = CellAtWindow(x, y)) {
            // With Ctrl the cell joins the selection and the current cell stays. A plain click
            // moves the current cell and selects nothing.
            if (ctrl) {
                cell->SetSelected(true);
                Refresh(false);
            } else {
                SetCurrentCell(cell->GetColIndex(), cell->GetRowIndex());
            }
        }
    }
}

int CTableCtrl::NearestRowWithSelection(int row) const {
    const int rows = m_table->GetRowCount();
    const auto hasSelection = [&](int r) {
        if (r < 0 || r >= rows) return false;
        for (int c = 0; c < m_table->GetColCount(); ++c) {
            if (m_table->GetCell(r, c)->IsSelected()) return true;
        }
        return false;
    };
    // Searches outwards from the row, looking above first: from row 5 with rows 3 and 7 chosen,
    // the answer is 3. Two rows of the table are at most one less than the row count apart, so the
    // loop reaches them all.
    for (int distance = 0; distance < rows; ++distance) {
        if (hasSelection(row - distance)) return row - distance;
        if (hasSelection(row + distance)) return row + distance;
    }
    return -1;
}

void CTableCtrl::SetDragFlags(bool selected) {
    // The drag rectangle counts in cells, with x and width for columns and y and height for rows;
    // its ends are exclusive. {1, 2, 3, 1} means columns 1 to 3 of row 2. Cutting it to the table
    // matters when it dates from before rows or columns were deleted.
    const int firstColumn = std::max(int(m_dragRect.x), 0);
    const int firstRow = std::max(int(m_dragRect.y), 0);
    const int endColumn = std::min(int(m_dragRect.x + m_dragRect.width), m_table->GetColCount());
    const int endRow = std::min(int(m_dragRect.y + m_dragRect.height), m_table->GetRowCount());
    for (int r = firstRow; r < endRow; ++r) {
        for (int c = firstColumn; c < endColumn; ++c) m_table->GetCell(r, c)->SetSelected(selected);
    }
}

void CTableCtrl::OnMouseMove(wxMouseEvent& event) {
    const wxPoint point = LogicalPoint(event);
    CView::OnMouseMove(event);
    if (m_resizeMode == 1) {
        // While a border is dragged the guide follows the pointer's position on the screen, and
        // the return below keeps the drag from selecting cells.
        m_guideX = ScreenToClient(wxGetMousePosition()).x;
        SetCursorById(ResizeCursor);
        Refresh(false);
        return;
    }
    if (point.y < m_columnHeaderHeight) {
        SetCursorById(HitColumnBorder(point.x) >= 0 ? ResizeCursor : HeaderCursor);
        return;
    }
    if (point.x < m_rowHeaderWidth) {
        SetCursorById(HeaderCursor);
        return;
    }
    // The button alone is not enough: a drag that began in another window and enters with the
    // button down must not select.
    if (event.LeftIsDown() && m_mouseDown && GetCurrentCell()) {
        const tolv::P<CGraphicTable::CCell> cell = CellAtWindow(point.x, point.y);
        // Movement inside the current cell is ignored, so a slightly shaky click does not select
        // it.
        if (cell && (cell->GetColIndex() != GetCurrentColumn() ||
                     cell->GetRowIndex() != GetCurrentRow())) {
            // The last rectangle has to be cleared before it is replaced, or cells would stay
            // selected when the drag shrinks. From the current cell in column 1, row 1 to column
            // 3, row 2 the union is {1, 1, 3, 2}: columns 1 to 3 of rows 1 and 2.
            SetDragFlags(false);
            m_dragRect = {m_currentColumn, m_currentRow, 1, 1};
            UnionRect(m_dragRect, {double(cell->GetColIndex()), double(cell->GetRowIndex()), 1, 1});
            SetDragFlags(true);
            Refresh(false);
        }
    }
    SetCursor(*wxSTANDARD_CURSOR);
}

void CTableCtrl::OnMouseUp(wxMouseEvent& event) {
    m_mouseDown = false;
    if (m_resizeMode == 1) {
        EndColumnResize();
        // Runs after the resize mode has ended, so it sets the cursor that suits the place where
        // the button was released.
        OnMouseMove(event);
    }
}

void CTableCtrl::OnElementDoubleClick(wxMouseEvent& event, CGraphicBase*) {
    if (!m_table) return;
    const wxPoint point = LogicalPoint(event);
    if (const tolv::P<CGraphicTable::CCell> cell = CellAtWindow(point.x, point.y)) {
        EditCell(*cell, nullptr);
    }
}

void CTableCtrl::BeginColumnResize(int column) {
    // With the capture, moves and the release arrive even when the pointer leaves the window.
    // EndColumnResize gives it back.
    if (!HasCapture()) CaptureMouse();
    m_resizedColumn = column;
    m_guideX = 0;
    m_resizeMode = 1;
    Refresh(false);
}

void CTableCtrl::EndColumnResize() {
    // Reached from the button's release and from a lost capture; in the second case there may be
    // nothing left to release.
    if (HasCapture()) ReleaseMouse();
    if (m_resizeMode == 1 && m_resizedColumn >= 0 && m_resizedColumn < m_table->GetColCount()) {
        CDoublePoint guide;
        if (TryViewToDocument({double(m_guideX), 0}, guide)) {
            const tolv::P<CGraphicTable::CCol> col = m_table->GetCol(m_resizedColumn);
            const CDoublePoint topLeft = m_table->GetTopLeft();
            // The column's GetX is taken as its right border, counted from the table's corner.
            // With the corner at 20, GetX 50 and a width of 30, the left border is at 40, and a
            // guide at 75 gives a new width of 35.
            const double left = topLeft.x + col->GetX() - col->GetLayoutWidth();
            // A guide on or left of the column's left border would make the width zero or
            // negative, so the old width is kept.
            if (guide.x > left) {
                col->SetWidth(guide.x - left);
                m_table->InvalidateLayout();
                m_table->SetTopLeft(topLeft);
                UpdateLayout();
            }
        }
    }
    // Reset whether or not a width was taken, so the guide disappears and mouse moves are handled
    // normally again.
    m_resizeMode = 0;
    m_guideX = 0;
    Refresh(false);
}

void CTableCtrl::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // wxWidgets requires a window that captures the mouse to handle this event. The drag ends as
    // on a release, taking the width the guide had reached.
    EndColumnResize();
}

// ---- keys

void CTableCtrl::OnKeyDown(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_LEFT:
            MoveLeft();
            break;
        case WXK_RIGHT:
            MoveRight();
            break;
        case WXK_UP:
            MoveUp();
            break;
        case WXK_DOWN:
            MoveDown();
            break;
        case WXK_TAB:
            // Tab moves between the cells; Ctrl+Tab leaves the grid for the editor's other
            // controls, as it leaves other controls that keep Tab for themselves.
            if (event.ControlDown()) {
                event.Skip();
            } else if (event.ShiftDown()) {
                MovePrevious();
            } else {
                MoveNext();
            }
            break;
        case WXK_RETURN:
            if (const tolv::P<CGraphicTable::CCell> cell = GetCurrentCell()) {
                // The current cell moves on only after a confirmed edit; a cancelled one leaves it
                // in place.
                if (EditCell(*cell, nullptr)) MoveNext();
            }
            break;
        default:
            // Skipping lets wxWidgets go on to produce the character event that OnChar needs to
            // start an edit. The keys handled above are not skipped and so start none.
            event.Skip();
    }
}

void CTableCtrl::OnChar(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    const bool starts = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
                        (code >= '0' && code <= '9') || code == WXK_BACK;
    // Alt or Ctrl with a letter is a menu's letter or a command's key, not the cell's text.
    if (!starts || (event.GetModifiers() & ~wxMOD_SHIFT) != 0) {
        event.Skip();
        return;
    }
    // The key goes along, so that the character that opened the editor is not lost.
    if (const tolv::P<CGraphicTable::CCell> cell = GetCurrentCell()) EditCell(*cell, &event);
}

int CTableCtrl::VisibleColumnFrom(int start, int step) const {
    // The start itself counts, and a start outside the table gives -1 at once, so callers can pass
    // the neighbour of an edge column. With column 2 of 0 to 3 hidden, going right from 2 finds 3.
    for (int c = start; c >= 0 && c < m_table->GetColCount(); c += step) {
        if (m_table->GetCol(c)->IsVisible()) return c;
    }
    return -1;
}

void CTableCtrl::MoveLeft() {
    if (!GetCurrentCell()) return;
    // Hidden columns are passed over. At the first visible column the cell stays put; it does not
    // go on to the row above.
    const int column = VisibleColumnFrom(GetCurrentColumn() - 1, -1);
    if (column >= 0) SetCurrentCell(column, GetCurrentRow());
}

void CTableCtrl::MoveRight() {
    if (!GetCurrentCell()) return;
    const int column = VisibleColumnFrom(GetCurrentColumn() + 1, 1);
    if (column >= 0) SetCurrentCell(column, GetCurrentRow());
}

void CTableCtrl::MoveUp() {
    if (!GetCurrentCell()) return;
    if (GetCurrentRow() > 0) SetCurrentCell(GetCurrentColumn(), GetCurrentRow() - 1);
}

void CTableCtrl::MoveDown() {
    if (!GetCurrentCell()) return;
    if (GetCurrentRow() < m_table->GetRowCount() - 1) {
        SetCurrentCell(GetCurrentColumn(), GetCurrentRow() + 1);
    }
}

void CTableCtrl::MoveNext() {
    if (!GetCurrentCell()) return;
    // Goes on to the first visible column of the next row when nothing visible is left in this
    // one. In a table of two rows and three columns, row 0, column 2 leads to row 1, column 0, and
    // the last cell keeps its place.
    const int column = VisibleColumnFrom(GetCurrentColumn() + 1, 1);
    if (column >= 0) {
        SetCurrentCell(column, GetCurrentRow());
    } else if (GetCurrentRow() < m_table->GetRowCount() - 1) {
        const int first = VisibleColumnFrom(0, 1);
        if (first >= 0) SetCurrentCell(first, GetCurrentRow() + 1);
    }
}

void CTableCtrl::MovePrevious() {
    if (!GetCurrentCell()) return;
    // The mirror of MoveNext: from the first visible column to the last visible one of the row
    // above, stopping at the table's first cell.
    const int column = VisibleColumnFrom(GetCurrentColumn() - 1, -1);
    if (column >= 0) {
        SetCurrentCell(column, GetCurrentRow());
    } else if (GetCurrentRow() > 0) {
        const int last = VisibleColumnFrom(m_table->GetColCount() - 1, -1);
        if (last >= 0) SetCurrentCell(last, GetCurrentRow() - 1);
    }
}

// ---- editing

bool CTableCtrl::EditCell(CGraphicTable::CCell& cell, wxKeyEvent* key) {
    // A copy to work on: the cell keeps sharing its text until the edit is confirmed.
    std::unique_ptr<wxRichTextBuffer> working = NewSkinRichTextBuffer(cell.ReadText());
    // Brings the matrix read below in line with the present size and scroll position, so that the
    // editor opens exactly over the cell.
    UpdateTransform();
    const CDoubleRect rect = GetCellRect(cell);
    const ttm::CMatrix& m = GetViewMatrix();
    const CDoublePoint a = ttm::CMatrix::TransformPoint(m, RectAnchor(0, rect));
    const CDoublePoint b = ttm::CMatrix::TransformPoint(m, RectAnchor(1, rect));
    // The editor is placed in screen coordinates. Both corners are converted and the size is their
    // difference.
    const wxPoint topLeft = ClientToScreen(wxPoint(int(a.x), int(a.y)));
    const wxPoint bottomRight = ClientToScreen(wxPoint(int(b.x), int(b.y)));
    const wxRect screen(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);

    const bool confirmed = RunTextEditor(m_editingMode, *working, screen, key);
    // A text confirmed as it was stays the one the cell shares with others, which a package
    // writes once.
    const bool unchanged = confirmed && cell.ReadText() &&
                           *RichTextEntry(*working) == *RichTextEntry(*cell.ReadText());
    // A cell that had no text yet counts as changed, so a confirmed edit gives it a text even when
    // that is empty.
    if (confirmed && !unchanged) {
        std::unique_ptr<wxRichTextBuffer> text = NewSkinRichTextBuffer(working.get());
        // The text may carry a layout from elsewhere; invalidating all of it has it measured again
        // for the cell.
        text->Invalidate(wxRICHTEXT_ALL);
        cell.SetText(std::move(text));
        m_table->InvalidateLayout();
        Refresh(false);
        // New text can change a row's height, so the table is laid out before its positions are
        // used again.
        UpdateLayout();
    }
    working.reset();
    // Done after a cancelled edit as well, so that the arrow keys work in the grid at once.
    SetFocus();
    // A text confirmed without a change answers true too, so Return still moves to the next cell.
    return confirmed;
}

bool CTableCtrl::RunTextEditor(int mode, wxRichTextBuffer& buffer, const wxRect& screenRect,
                               wxKeyEvent* key) {
    ICellTextEditor* editor = GetCellTextEditor();
    // Without an editor the answer is false, which EditCell treats like a cancelled edit.
    return editor && editor->EditCellText(this, mode, buffer, screenRect, key);
}

}  // namespace jek
