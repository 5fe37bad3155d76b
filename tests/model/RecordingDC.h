// A device context that records the lines, texts and bitmaps drawn on it instead of judging
// anti-aliased pixels. Everything else (fonts, extents, setters) is a real graphics context over
// the memory context given.
#pragma once

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>

#include <vector>

namespace jek {

struct CRecordedCall {
    char kind;  // 'l' line, 't' text, 'b' bitmap
    wxString text;
    int x;
    int y;
    int x2 = 0;
    int y2 = 0;
    int weight = 0;  // the font weight a text was drawn with
    // The pen and brush of lines and rectangles ('r', x2 and y2 the width and height).
    wxColour pen = wxColour();
    int penWidth = 0;
    wxPenStyle penStyle = wxPENSTYLE_INVALID;
    wxColour brush = wxColour();
    wxBrushStyle brushStyle = wxBRUSHSTYLE_INVALID;
};

class CCallRecorder : public wxGCDCImpl {
public:
    CCallRecorder(wxDC* owner, wxMemoryDC& target) : wxGCDCImpl(owner, target) {}
    void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override {
        calls.push_back(WithPenAndBrush({'l', wxString(), x1, y1, x2, y2}));
    }
    void DoDrawRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override {
        calls.push_back(WithPenAndBrush({'r', wxString(), x, y, width, height}));
    }
    CRecordedCall WithPenAndBrush(CRecordedCall call) const {
        if (m_pen.IsOk()) {
            call.pen = m_pen.GetColour();
            call.penWidth = m_pen.GetWidth();
            call.penStyle = m_pen.GetStyle();
        }
        if (m_brush.IsOk()) {
            call.brush = m_brush.GetColour();
            call.brushStyle = m_brush.GetStyle();
        }
        return call;
    }
    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override {
        calls.push_back({'t', text, x, y, 0, 0, m_font.GetWeight()});
    }
    void DoDrawBitmap(const wxBitmap&, wxCoord x, wxCoord y, bool) override {
        calls.push_back({'b', wxString(), x, y});
    }
    std::vector<CRecordedCall> calls;
};

class CRecordingDC : public wxDC {
public:
    explicit CRecordingDC(wxMemoryDC& target) : wxDC(new CCallRecorder(this, target)) {}
    std::vector<CRecordedCall>& Calls() { return static_cast<CCallRecorder*>(GetImpl())->calls; }
};

}  // namespace jek
