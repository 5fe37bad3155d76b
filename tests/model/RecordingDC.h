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
};

class CCallRecorder : public wxGCDCImpl {
public:
    CCallRecorder(wxDC* owner, wxMemoryDC& target) : wxGCDCImpl(owner, target) {}
    void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override {
        calls.push_back({'l', wxString(), x1, y1, x2, y2});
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
