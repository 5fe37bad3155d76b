/*
 * Draws the background of a preview, fixes the draw mode of its context, and builds the window
 * from XML resources.
 */
#include "editor/PrintPreview.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include "wxutil/SkinServices.h"

namespace jek {

wxIMPLEMENT_DYNAMIC_CLASS(CPrintPreview, CEditor);

void CPrintPreview::DrawBackground(CDrawContext& context, int width, int height) {
    wxDC& dc = *context.dc;
    const int top = GetMarginTop();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetPen(wxPen(face, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(face, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, width, top);
    dc.SetPen(wxPen(wxColour(150, 150, 150), 1, wxPENSTYLE_SOLID));
    dc.DrawLine(0, top - 5, width, top - 5);
    dc.SetPen(
        wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The gradient starts one pixel below the grey line and ends at the bottom edge: with top 40
    // and height 600 the line is at row 35 and the gradient covers rows 36 to 599.
    DrawGradient(dc, wxRect(0, top - 4, width, height - top + 4), SkinColour(4), SkinColour(5),
                 wxNORTH);
    // The brush is transparent by now, so this draws only an outline and leaves the band and
    // gradient visible.
    dc.DrawRectangle(0, 0, width, height);
}

void CPrintPreview::PrepareContext(CDrawContext& context) {
    CView::PrepareContext(context);
    // Written after the base call, which fills in the matrix.
    context.mode = DrawModePrintPreview;
}

CPrintPreviewXmlHandler::CPrintPreviewXmlHandler() {
    AddWindowStyles();
}

wxObject* CPrintPreviewXmlHandler::DoCreateResource() {
    // m_instance is set when a resource is loaded into an existing object. Null or an object of
    // another class fails the cast, and a new preview is made.
    CPrintPreview* preview = dynamic_cast<CPrintPreview*>(m_instance);
    if (!preview) preview = new CPrintPreview();
    if (preview->Create(m_parentAsWindow, GetID(), GetPosition(), GetSize())) preview->Init();
    SetupWindow(preview);
    return preview;
}

bool CPrintPreviewXmlHandler::CanHandle(wxXmlNode* node) {
    return IsOfClass(node, wxS("CPrintPreview"));
}

}  // namespace jek
