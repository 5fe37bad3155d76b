// What the suites of the views share: the display's settings, a view made from a resource text in
// a shown frame, the events a simulated input leaves to process, the pixels a view paints, the
// window pixel of a document point and a colour test for one pixel.
#pragma once

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/sstream.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <cmath>
#include <cstdlib>

#include "tests/support/EventPump.h"
#include "editor/DisplayBackend.h"
#include "editor/View.h"
#include "wxutil/PendingEvents.h"

namespace jek::testing {

enum class Input { Direct, Simulated };

// Called from a namespace-scope initialiser, before the toolkit starts. GTK would lay its scroll
// bars over the content, and the bars' thickness is read, never assumed; simulated input needs
// the X11 backend, the only one that answers the pointer and modifier reads.
inline bool PrepareDisplay(Input input) {
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    if (input == Input::Simulated) PreferX11Backend();
    return true;
}

// An editing view of 610 x 310 pixels, named "editor".
inline const char* const editorResource = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="CEditor" name="editor">
    <pos>0,0</pos>
    <size>610,310</size>
  </object>
</resource>)";

// Adds the handler and loads the resource text as the named document; once per suite.
inline void LoadResourceText(wxXmlResourceHandler* handler, const char* xml, const wxString& name) {
    wxXmlResource::Get()->AddHandler(handler);
    wxStringInputStream stream(wxString::FromUTF8(xml));
    ASSERT_TRUE(wxXmlResource::Get()->LoadDocument(new wxXmlDocument(stream), name));
}

// A frame at the screen's origin with a panel in it for the view under test: a frame stretches a
// lone child over itself, a panel leaves the view the size its resource gives. The test makes its
// view in the panel, then shows the frame; the frame goes after each test.
class ViewFrameTest : public ::testing::Test {
protected:
    void MakeFrame(const wxString& title, const wxSize& size) {
        frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), size);
        panel = new wxPanel(frame);
    }
    void ShowFrame() {
        frame->Show();
        ProcessPendingEvents();
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        ProcessPendingEvents();
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
};

// What the view paints, over its client area.
inline wxImage PaintedImage(CView& view) {
    const wxSize size = view.GetClientSize();
    wxBitmap bitmap(size.x, size.y);
    {
        wxMemoryDC dc(bitmap);
        view.PaintTo(dc);
    }
    return bitmap.ConvertToImage();
}

// The window pixel of a document point.
inline wxPoint WindowPoint(const CView& view, double x, double y) {
    const CDoublePoint p = ttm::CMatrix::TransformPoint(view.GetViewMatrix(), {x, y});
    return wxPoint(int(std::floor(p.x)), int(std::floor(p.y)));
}

// Whether the pixel is within the tolerance of the colour in every channel; a point outside the
// image is not.
inline bool NearColour(const wxImage& image, wxPoint at, const wxColour& colour,
                       int tolerance = 2) {
    if (at.x < 0 || at.y < 0 || at.x >= image.GetWidth() || at.y >= image.GetHeight()) {
        return false;
    }
    return std::abs(image.GetRed(at.x, at.y) - colour.Red()) <= tolerance &&
           std::abs(image.GetGreen(at.x, at.y) - colour.Green()) <= tolerance &&
           std::abs(image.GetBlue(at.x, at.y) - colour.Blue()) <= tolerance;
}

}  // namespace jek::testing
