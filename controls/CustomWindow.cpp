#include "controls/CustomWindow.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "model/DrawHelpers.h"

namespace jek {

CCustomWindow::CCustomWindow(wxWindow* parent, wxWindowID id, const wxPoint& position,
                             const wxSize& size, long style, const wxString& name) {
    Bind(wxEVT_PAINT, &CCustomWindow::OnPaint, this);
    // Set before creation: GTK asks for it when the window is realised.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, position, size, style, name);
}

void CCustomWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC paintDC(this);
    const wxSize size = GetClientSize();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0) return;
    // At the window's scale, so that texts are as sharp as the toolkit's own on a high-density
    // screen.
    wxBitmap buffer = ScaledBitmap(size.GetWidth(), size.GetHeight(), GetContentScaleFactor());
    wxMemoryDC memoryDC(buffer);
    Draw(memoryDC);
    paintDC.Blit(0, 0, size.GetWidth(), size.GetHeight(), &memoryDC, 0, 0, wxCOPY, false);
}

}  // namespace jek
