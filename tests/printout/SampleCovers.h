// A jewel case's front and back as a designer makes them: a photograph, a title and a line of
// styled runs in a frame on the front; a track table and the two spine texts on the back. The
// printout's golden pictures are drawn from them, and the printing benchmark prints them beside
// Cairo and Pango drawing the same texts, photograph and frame from the same descriptions.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>
#include <utility>
#include <vector>

#include "model/GraphicDocument.h"
#include "model/GraphicImage.h"
#include "model/GraphicRectangle.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "tests/model/PaintedImage.h"

namespace jek::testing {

// All texts are set in this face.
constexpr const char* SampleFace = "Liberation Sans";

struct CSampleRun {
    wxString text;
    wxColour colour;
    bool bold = false;
    bool italic = false;
};

// A text box of runs in one size, in design millimetres, turned by degrees around its centre.
struct CSampleText {
    std::vector<CSampleRun> runs;
    int points;
    double cx, cy, width, height;
    double rotation = 0;
};

// A rectangle in design millimetres.
struct CSampleBox {
    double left, top, width, height;
};

const wxColour SampleNavy(20, 20, 90);
const wxColour SampleGrey(90, 90, 90);

// The front: the photograph's place, the frame (a pen of 3 in the navy) and the texts.
const CSampleBox JewelFrontPhoto{10, 30, 100, 66};
const CSampleBox JewelFrontFrame{6, 6, 108, 108};
constexpr int JewelFrontFramePen = 3;
inline std::vector<CSampleText> JewelFrontTexts() {
    return {{{{wxS("Night Engines"), SampleNavy, true}}, 22, 60, 14, 100, 14},
            {{{wxS("Featuring "), *wxBLACK},
              {wxS("Ada"), wxColour(170, 0, 0), true},
              {wxS(" and the "), *wxBLACK},
              {wxS("analytical"), wxColour(0, 100, 0), false, true},
              {wxS(" quartet, live at the old mill."), *wxBLACK}},
             11,
             60,
             106,
             100,
             14}};
}

// The back: a table of twelve tracks (number and title, 9 points) and the spine texts along both
// folds.
constexpr int JewelBackTracks = 12;
constexpr int JewelBackTrackPoints = 9;
constexpr double JewelBackRowHeight = 6;
constexpr double JewelBackColumns[] = {10, 90};
const CSampleBox JewelBackTable{25.5, 15, 100, 80};
inline std::vector<CSampleRun> JewelBackTrack(int row) {
    return {{wxString::Format(wxS("%d."), row + 1), SampleGrey},
            {wxString::Format(wxS("Engine song number %d"), row + 1), *wxBLACK}};
}
inline std::vector<CSampleText> JewelBackSpines() {
    return {{{{wxS("NIGHT ENGINES"), SampleNavy, true}}, 9, 3, 59, 110, 5, 90},
            {{{wxS("LIVE AT THE OLD MILL"), *wxBLACK, true}}, 9, 148, 59, 110, 5, -90}};
}

inline wxRichTextAttr Run(const wxColour& colour, bool bold = false, bool italic = false) {
    wxRichTextAttr style;
    style.SetTextColour(colour);
    if (bold) style.SetFontWeight(wxFONTWEIGHT_BOLD);
    if (italic) style.SetFontStyle(wxFONTSTYLE_ITALIC);
    return style;
}

// One paragraph of the runs in the sample face, black unless a run says otherwise.
inline std::unique_ptr<wxRichTextBuffer> StyledBuffer(
    const std::vector<std::pair<wxString, wxRichTextAttr>>& runs, int points) {
    auto buffer = std::make_unique<wxRichTextBuffer>();
    wxRichTextAttr base;
    base.SetFontSize(points);
    base.SetFontFaceName(wxString::FromUTF8(SampleFace));
    base.SetTextColour(*wxBLACK);
    buffer->SetBasicStyle(base);
    buffer->SetDefaultStyle(base);
    auto* paragraph = new wxRichTextParagraph(buffer.get());
    for (const auto& run : runs) {
        wxRichTextAttr style = run.second;
        paragraph->AppendChild(new wxRichTextPlainText(run.first, paragraph, &style));
    }
    buffer->AppendChild(paragraph);
    buffer->UpdateRanges();
    return buffer;
}

inline std::unique_ptr<wxRichTextBuffer> SampleBuffer(const std::vector<CSampleRun>& runs,
                                                      int points) {
    std::vector<std::pair<wxString, wxRichTextAttr>> styled;
    for (const CSampleRun& run : runs)
        styled.emplace_back(run.text, Run(run.colour, run.bold, run.italic));
    return StyledBuffer(styled, points);
}

inline tolv::P<CGraphicText> TextAt(std::unique_ptr<wxRichTextBuffer> buffer, double cx, double cy,
                                    double width, double height, double rotation = 0) {
    tolv::P<CGraphicText> text = CGraphicText::NewInstance();
    text->SetSize({width, height});
    text->SetCenter({cx, cy});
    text->SetRotation(rotation);
    text->SetRichTextBuffer(*buffer);
    return text;
}

inline tolv::P<CGraphicText> TextOf(const CSampleText& sample) {
    return TextAt(SampleBuffer(sample.runs, sample.points), sample.cx, sample.cy, sample.width,
                  sample.height, sample.rotation);
}

inline wxBitmap Photo(int width, int height) {
    return wxBitmap(RingsPhoto(width, height));
}

// The front with the photograph in its place (the golden pictures' is 90 x 60 pixels).
inline void JewelFrontWithPhoto(CGraphicDocument& design, const wxBitmap& photo) {
    const CSampleBox& p = JewelFrontPhoto;
    design.Add(tolv::newObject<CGraphicImage>(photo, p.left, p.top, p.width, p.height));
    for (const CSampleText& text : JewelFrontTexts()) design.Add(TextOf(text));
    const CSampleBox& f = JewelFrontFrame;
    design.Add(tolv::newObject<CGraphicRectangle>(wxPen(SampleNavy, JewelFrontFramePen),
                                                  *wxTRANSPARENT_BRUSH, f.left, f.top, f.width,
                                                  f.height));
}

inline void JewelFront(CGraphicDocument& design) {
    JewelFrontWithPhoto(design, Photo(90, 60));
}

inline void JewelBack(CGraphicDocument& design) {
    tolv::P<CGraphicTable> table = CGraphicTable::NewInstance();
    table->Init(2, JewelBackTracks);
    for (int col = 0; col < 2; ++col) table->GetCol(col)->SetWidth(JewelBackColumns[col]);
    for (int row = 0; row < JewelBackTracks; ++row) {
        table->GetRow(row)->SetHeight(JewelBackRowHeight);
        const std::vector<CSampleRun> cells = JewelBackTrack(row);
        for (int col = 0; col < 2; ++col)
            table->GetCell(row, col)->SetText(SampleBuffer({cells[col]}, JewelBackTrackPoints));
    }
    const CSampleBox& t = JewelBackTable;
    table->SetSize({t.width, t.height});
    table->SetCenter({t.left + t.width / 2, t.top + t.height / 2});
    design.Add(table);
    for (const CSampleText& text : JewelBackSpines()) design.Add(TextOf(text));
}

}  // namespace jek::testing
