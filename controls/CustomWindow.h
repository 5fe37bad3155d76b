// The base of windows that paint their whole area themselves through one drawing operation,
// double buffered: a paint draws into a bitmap of the client size and copies it to the screen
// in one step, so nothing flickers and nothing is erased first.
#pragma once

#include <wx/dc.h>
#include <wx/window.h>

namespace jek {

class CCustomWindow : public wxWindow {
public:
    CCustomWindow(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0,
                  const wxString& name = wxASCII_STR(wxPanelNameStr));

    // Paints the whole client area into the context.
    virtual void Draw(wxDC& dc) = 0;

protected:
    void OnPaint(wxPaintEvent& event);
};

}  // namespace jek
