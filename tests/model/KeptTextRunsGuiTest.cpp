// Texts drawn from their kept runs (Pango layouts kept since the layout) look exactly as the
// toolkit's own rich-text drawing makes them: several runs, fonts, colours, alignments, line
// breaks, zooms, turns and mirrors, in colour, grey and mask mode, with the text element's area
// culling and the table cells' drawing of every line. A draw at another transform first (a zoom)
// changes nothing of the next one.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/EffectDC.h"
#include "model/GraphicText.h"
#include "model/KeptTextRuns.h"
#include "model/SharedRichText.h"

namespace jek {
namespace {

// At 250 % the 150 by 60 layout area becomes 375 by 150 pixels, wider than the bitmap, so its left
// and right ends are cut off alike in both pictures of a comparison.
constexpr int Width = 260;
constexpr int Height = 200;
// The layout area: narrow, so that texts break into lines, and shorter than the longer texts,
// so that the text element's drawing leaves lines out.
const wxRect layoutRect(0, 0, 150, 60);

wxRichTextAttr Base(int points) {
    wxRichTextAttr style;
    style.SetFontSize(points);
    style.SetFontFaceName(wxS("Liberation Sans"));
    style.SetTextColour(wxColour(30, 30, 30));
    return style;
}

// The default style goes onto text added later, while the basic style stays with the buffer and is
// combined in at display time. Setting both gives added text a size, face and colour of its own.
std::unique_ptr<wxRichTextBuffer> Empty(int points = 11) {
    auto buffer = std::make_unique<wxRichTextBuffer>();
    buffer->SetBasicStyle(Base(points));
    buffer->SetDefaultStyle(Base(points));
    return buffer;
}

// With points at 0 the size stays unset, so the run keeps the size the buffer gave it when a range
// is styled with this.
wxRichTextAttr Styled(const wxColour& colour, int weight = wxFONTWEIGHT_NORMAL,
                      wxFontStyle style = wxFONTSTYLE_NORMAL, int points = 0) {
    wxRichTextAttr attr;
    attr.SetTextColour(colour);
    attr.SetFontWeight(wxFontWeight(weight));
    attr.SetFontStyle(style);
    if (points) attr.SetFontSize(points);
    return attr;
}

// One paragraph of the runs, each styled over its range as an editor styles a selection.
std::unique_ptr<wxRichTextBuffer> Runs(const std::vector<std::pair<wxString, wxRichTextAttr>>& runs,
                                       int alignment = wxTEXT_ALIGNMENT_LEFT) {
    // The whole text goes in as one paragraph first, because styling needs character positions
    // that already exist. No run may be empty, as its range would end before it starts.
    std::unique_ptr<wxRichTextBuffer> buffer = Empty();
    wxString text;
    for (const auto& run : runs) text += run.first;
    wxRichTextAttr paragraphStyle;
    paragraphStyle.SetAlignment(wxTextAttrAlignment(alignment));
    buffer->AddParagraph(text, &paragraphStyle);
    long start = 0;
    for (const auto& run : runs) {
        const long end = start + long(run.first.length());
        // Ranges include both ends, hence end - 1: "Featuring " takes 0 to 9 and "Ada" 10 to 12.
        // Styling characters only leaves the paragraph's alignment as it was set above.
        buffer->SetStyle(wxRichTextRange(start, end - 1), run.second,
                         wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
        start = end;
    }
    return buffer;
}

struct SBufferCase {
    const char* what;
    // A function rather than a finished buffer: the table is filled before main runs and the
    // toolkit starts, and each drawing needs a fresh buffer to lay out.
    std::function<std::unique_ptr<wxRichTextBuffer>()> make;
    // Drawn from kept Pango layouts; else by the toolkit.
    bool kept = true;
};

const std::vector<SBufferCase> buffers = {
    {"one run over several lines",
     [] {
         std::unique_ptr<wxRichTextBuffer> buffer = Empty(12);
         buffer->AddParagraph(wxS("Pack the crates with seven dozen liquor jugs before the ferry"));
         return buffer;
     }},
    {"runs of other colours, weights, slants and sizes",
     [] {
         // The repaint test takes this case by its index 1 and expects at least five layouts from
         // it, so its place in the table and its five runs matter there. The 16 point run also
         // gives one line words of different heights.
         return Runs({{wxS("Featuring "), Styled(*wxBLACK)},
                      {wxS("Ada"), Styled(wxColour(170, 0, 0), wxFONTWEIGHT_BOLD)},
                      {wxS(" and the "), Styled(wxColour(0, 0, 140), wxFONTWEIGHT_NORMAL,
                                                wxFONTSTYLE_NORMAL, 16)},
                      {wxS("analytical"),
                       Styled(wxColour(0, 100, 0), wxFONTWEIGHT_NORMAL, wxFONTSTYLE_ITALIC)},
                      {wxS(" quartet, live at the old mill."), Styled(*wxBLACK)}});
     }},
    {"centred and right-aligned paragraphs, a soft line break",
     [] {
         std::unique_ptr<wxRichTextBuffer> buffer =
             Runs({{wxS("Centred words"), Styled(*wxBLACK)},
                   {wxS(" in two runs"), Styled(wxColour(0, 120, 160), wxFONTWEIGHT_BOLD)}},
                  wxTEXT_ALIGNMENT_CENTRE);
         wxRichTextAttr right;
         right.SetAlignment(wxTEXT_ALIGNMENT_RIGHT);
         // 0x1D is the character a rich-text buffer takes as a line break inside a paragraph, so
         // both lines belong to one paragraph and are both right-aligned.
         buffer->AddParagraph(wxString(wxS("Right")) + wxUniChar(0x1D) + wxS("and below"), &right);
         // An empty paragraph takes up height but has nothing to draw; the paragraph after it must
         // still land at the same place in both drawings.
         buffer->AddParagraph(wxS(""));
         buffer->AddParagraph(wxS("After an empty paragraph"));
         return buffer;
     }},
    {"an underlined run, capitals, a run on a background",
     [] {
         wxRichTextAttr underlined = Styled(wxColour(90, 0, 90));
         underlined.SetFontUnderlined(true);
         wxRichTextAttr capitals = Styled(*wxBLACK);
         capitals.SetTextEffects(wxTEXT_ATTR_EFFECT_CAPITALS);
         // The flags say which effect bits count and the effects give their values, so capitals
         // need the bit in both.
         capitals.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_CAPITALS);
         wxRichTextAttr marked = Styled(wxColour(0, 0, 120));
         marked.SetBackgroundColour(wxColour(255, 230, 120));
         return Runs({{wxS("Underlined"), underlined},
                      {wxS(" quiet words"), capitals},
                      {wxS(" marked words"), marked},
                      {wxS(" plain end"), Styled(*wxBLACK)}});
     }},
    {"text without a colour of its own, as table cells are made",
     [] {
         auto buffer = std::make_unique<wxRichTextBuffer>();
         wxRichTextAttr style;
         style.SetFontSize(10);
         style.SetFontFaceName(wxS("Liberation Sans"));
         // Only the basic style is set, and it has no colour, so neither the text nor the buffer
         // names one and the drawing has to settle it as the toolkit does.
         buffer->SetBasicStyle(style);
         buffer->AddParagraph(wxS("$item-title and more words"));
         return buffer;
     }},
    {"a tab, drawn by the toolkit",
     [] {
         std::unique_ptr<wxRichTextBuffer> buffer = Empty();
         buffer->AddParagraph(wxS("Track\tTitle of the track"));
         return buffer;
     },
     false},
};

// The transform from layout pixels to the bitmap.
struct STransformCase {
    const char* what;
    double scale;
    double rotation;  // degrees
    bool mirrored;
};

// The repaint test uses entries 0 and 3 by index: the plain one for the first draw, the turned and
// mirrored one for a draw that must reuse the layouts.
const std::vector<STransformCase> transforms = {
    {"100 %", 1, 0, false},
    {"250 %", 2.5, 0, false},
    {"37 %", 0.37, 0, false},
    {"turned and mirrored at 120 %", 1.2, 30, true},
};

enum class EMode { Colour, Grey, Mask };

struct SModeCase {
    const char* what;
    EMode mode;
};

const std::vector<SModeCase> modes = {
    {"colour", EMode::Colour}, {"grey", EMode::Grey}, {"mask", EMode::Mask}};

struct SDrawCase {
    const STransformCase* transform;
    EMode mode;
    // The table cells' way: every line, nothing selected; else the text element's area.
    bool everyLine;
};

// Each call acts before those already made, so a point is first moved by the layout area's centre,
// then turned, scaled or mirrored, and last moved to the bitmap's centre. The area's centre (75,
// 30) thus lands on (130, 100) in every case; at 250 % its corner (0, 0) lands on (-57.5, 25).
void SetTransform(wxGraphicsContext& gc, const STransformCase& t) {
    wxGraphicsMatrix matrix = gc.CreateMatrix();
    matrix.Translate(Width / 2.0, Height / 2.0);
    matrix.Scale(t.mirrored ? -t.scale : t.scale, t.scale);
    if (t.rotation != 0) matrix.Rotate(t.rotation * M_PI / 180.0);
    matrix.Translate(-layoutRect.width / 2.0, -layoutRect.height / 2.0);
    gc.SetTransform(matrix);
}

// The buffer laid out as texts lay theirs out and drawn at the case's transform: by the toolkit,
// or from kept runs that were first drawn at another transform.
wxImage Drawn(const SBufferCase& buffer, const SDrawCase& c, bool kept) {
    wxBitmap bitmap(Width, Height, 24);
    wxMemoryDC memory(bitmap);
    memory.SetBackground(c.mode == EMode::Mask ? *wxBLACK_BRUSH : *wxWHITE_BRUSH);
    memory.Clear();
    {
        // The inner scope ends the graphics DC before the bitmap is taken out of the memory DC, so
        // that all drawing has reached the bitmap by then.
        CEffectGCDC dc(memory);
        dc.SetFontFilter(true);
        if (c.mode == EMode::Grey) dc.SetGreyMode(true);
        if (c.mode == EMode::Mask) dc.SetMaskMode(true);
        wxGraphicsContext& gc = *dc.GetGraphicsContext();
        UseLinearTextMetrics(gc);
        // The text is laid out under the identity transform, and the case's transform is set only
        // afterwards, so line breaks are the same at every zoom.
        gc.SetTransform(gc.CreateMatrix());
        CSharedRichText text(buffer.make());
        text.LayOut(dc, layoutRect, wxSize(96, 96), true);
        wxRichTextBuffer& laid = text.Laid();
        wxRichTextSelection selection;
        if (c.everyLine) selection.Set(wxRichTextRange(-2, -2), &laid);
        // The flag turns off the toolkit's check of lines against the rectangle; with 0, lines
        // wholly below the 60 pixel area are left out.
        const int style = c.everyLine ? wxRICHTEXT_DRAW_IGNORE_CACHE : 0;
        if (kept) {
            // This first draw makes the kept layouts at an unrelated zoom and angle. Its pixels
            // are cleared away, so anything it leaves behind in the layouts shows up as a
            // difference in the second draw.
            SetTransform(gc, {"another zoom", 1.7, 10, false});
            text.Draw(dc, selection, layoutRect, style);
            memory.Clear();
            SetTransform(gc, *c.transform);
            text.Draw(dc, selection, layoutRect, style);
        } else {
            SetTransform(gc, *c.transform);
            // The toolkit's own drawing is called on the same laid-out buffer, past the kept runs,
            // so the two ways differ in how they draw and not in how the text was laid out.
            wxRichTextDrawingContext drawing(&laid);
            laid.Draw(dc, drawing, laid.GetOwnRange(), selection, layoutRect, 0, style);
        }
    }
    // The bitmap has to leave the DC before its pixels are read.
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// Counts pixels that differ at all, with no tolerance. It walks the size of the first image, so
// the second must be at least as large; both come from Drawn at one fixed size.
int DifferentPixels(const wxImage& a, const wxImage& b) {
    int different = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                ++different;
        }
    }
    return different;
}

// The top left pixel stands for the ground, white or black by mode, so it must stay free of text;
// even at 250 % the layout area starts 25 pixels down. Red alone is compared: in colour, the
// marked run's background (255, 230, 120) counts as white ground and only its letters as ink.
int InkPixels(const wxImage& image) {
    const unsigned char ground = image.GetRed(0, 0);
    int ink = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) ink += image.GetRed(x, y) != ground ? 1 : 0;
    }
    return ink;
}

// Six buffers, four transforms, three modes and two ways of drawing give 144 pairs of pictures.
TEST(KeptTextRuns, DrawTheSamePixelsAsTheToolkitsRichTextDrawing) {
    for (const SBufferCase& buffer : buffers) {
        for (const STransformCase& transform : transforms) {
            for (const SModeCase& mode : modes) {
                for (const bool everyLine : {false, true}) {
                    const SDrawCase c{&transform, mode.mode, everyLine};
                    const wxImage toolkit = Drawn(buffer, c, false);
                    const wxImage kept = Drawn(buffer, c, true);
                    const std::string what = std::string(buffer.what) + ", " + transform.what +
                                             ", " + mode.what +
                                             (everyLine ? ", every line" : ", the text's area");
                    // Two blank pictures would be equal too, so the toolkit's must hold some ink
                    // before the comparison means anything.
                    ASSERT_GT(InkPixels(toolkit), 100) << what;
                    EXPECT_EQ(DifferentPixels(toolkit, kept), 0) << what;
                }
            }
        }
    }
}

TEST(KeptTextRuns, OnlyWhatRunsDoNotCoverIsLeftToTheToolkit) {
    wxBitmap bitmap(Width, Height, 24);
    wxMemoryDC memory(bitmap);
    CEffectGCDC dc(memory);
    for (const SBufferCase& buffer : buffers) {
        CSharedRichText text(buffer.make());
        text.LayOut(dc, layoutRect, wxSize(96, 96), true);
        wxRichTextSelection selection;
        // The counter is only compared with its own earlier value, since other tests in the
        // process raise it as well. Every line is drawn here, so no run is missed for lying below
        // the area.
        const std::uint64_t before = TextRunLayoutCount();
        text.Draw(dc, selection, layoutRect, wxRICHTEXT_DRAW_IGNORE_CACHE);
        EXPECT_EQ(TextRunLayoutCount() > before, buffer.kept) << buffer.what;
    }
}

TEST(KeptTextRuns, ARepaintMakesNoPangoLayoutAndAChangeDropsThem) {
    wxBitmap bitmap(Width, Height, 24);
    wxMemoryDC memory(bitmap);
    CEffectGCDC dc(memory);
    wxGraphicsContext& gc = *dc.GetGraphicsContext();
    CSharedRichText text(buffers[1].make());
    text.LayOut(dc, layoutRect, wxSize(96, 96), true);
    wxRichTextSelection selection;
    // Returns how many Pango layouts a single draw made, which is 0 when all of them were kept.
    const auto draw = [&](const STransformCase& transform) {
        SetTransform(gc, transform);
        const std::uint64_t before = TextRunLayoutCount();
        text.Draw(dc, selection, layoutRect, 0);
        return TextRunLayoutCount() - before;
    };
    // One layout per run on a line: five runs, broken over three lines into seven.
    const std::uint64_t first = draw(transforms[0]);
    // Only a lower bound, one for each run, because the number of pieces depends on where the
    // font's widths break the lines.
    EXPECT_GE(first, 5u);
    EXPECT_EQ(draw(transforms[0]), 0u) << "a repaint";
    EXPECT_EQ(draw(transforms[3]), 0u) << "a zoom and a turn shape the kept layouts again";
    // Nothing is altered in the text here: asking to edit is enough to drop the layouts, and the
    // next draw makes exactly as many as the first.
    text.Edit();
    EXPECT_EQ(draw(transforms[3]), first) << "a change of the text";
    // At 90 pixels instead of 150 the lines break elsewhere, so some layouts must be made anew,
    // but their number is not fixed.
    text.LayOut(dc, wxRect(0, 0, 90, 60), wxSize(96, 96), false);
    EXPECT_GT(draw(transforms[3]), 0u) << "a new layout";
}

}  // namespace
}  // namespace jek
