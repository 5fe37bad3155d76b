// A laid-out rich text drawn from runs kept since its layout. The toolkit's drawing walks the
// buffer anew at every draw: it finds each run's font through the font table (making a key string
// per run), measures the run again and makes and shapes a new Pango layout for it. The runs here
// (each line's part of each text object, with its font, colour and Pango layout) are made at the
// first draw after a layout and kept until the holder drops them at the next one; a draw then sets
// each run's colour and shows its layout.
//
// The runs are placed the toolkit's way, and that depends on measurements at the drawing
// transform (its scale and rotation) and on the surface's font options: when those change, the
// places are measured again and Pango shapes the runs again for them, once. The colours go
// through the effect context (grey and mask modes). A buffer holding what runs do not cover
// (pictures, fields, bullets, tabs, boxes with backgrounds or borders, raised, lowered or struck
// text, a context that outlines text) is drawn by the toolkit, as it always was.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;
typedef struct _cairo_font_options cairo_font_options_t;
class wxRichTextBuffer;
class wxRichTextPlainText;
class wxRichTextSelection;

namespace jek {

class CEffectDC;

class CKeptTextRuns {
public:
    CKeptTextRuns();
    ~CKeptTextRuns();
    CKeptTextRuns(const CKeptTextRuns&) = delete;
    CKeptTextRuns& operator=(const CKeptTextRuns&) = delete;

    // Draws the laid-out buffer onto dc at its graphics context's current transform, as
    // buffer.Draw(dc, context, range, selection, rect, 0, style) over the whole buffer would with
    // nothing selected. The buffer must be the one the runs were first drawn from, unchanged
    // and laid out the same way since.
    void Draw(wxRichTextBuffer& buffer, CEffectDC& dc, wxRichTextSelection& selection,
              const wxRect& rect, int style);

private:
    struct SColour;
    struct SRun;
    struct SLine;

    // Whether every part of the buffer is drawn by runs.
    static bool Covers(wxRichTextBuffer& buffer);
    void Collect(wxRichTextBuffer& buffer);
    // A new placing for the transform and font options the context has now: Pango's context
    // follows them, and every line is measured again when it is next drawn.
    void Place(cairo_t* cr);
    bool IsPlacedFor(cairo_t* cr) const;
    void PlaceLine(SLine& line, wxRichTextBuffer& buffer, CEffectDC& dc);
    void DrawRun(SRun& run, CEffectDC& dc, cairo_t* cr);

    enum class EState { Unknown, Runs, Toolkit };
    EState m_state = EState::Unknown;
    std::vector<SLine> m_lines;
    PangoContext* m_context = nullptr;
    // Counts the placings; 0 before the first. What the last was made for:
    std::uint64_t m_placing = 0;
    std::array<double, 4> m_matrix{};
    cairo_font_options_t* m_surfaceOptions = nullptr;
    cairo_font_options_t* m_options = nullptr;
};

// How many Pango layouts kept text runs have made in this process: a repaint of texts that did
// not change makes none.
std::uint64_t TextRunLayoutCount();

}  // namespace jek
