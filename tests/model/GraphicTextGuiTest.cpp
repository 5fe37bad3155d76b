// The text element painted into bitmaps: a layout that breaks lines the same way at every zoom,
// the overflow marker, mirrors, the editing views' decorations, and packages read back.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/GraphicText.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/PaintedImage.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

using testing::BoxOf;
using testing::CBox;
using testing::ColourBox;
using testing::InkBox;
using testing::LineStarts;

constexpr int canvasWidth = 400;
constexpr int canvasHeight = 300;
const wxString longText =
    wxS("Pack the crates with seven dozen liquor jugs before the amber ferry leaves the quay at "
        "dawn, then count them twice.");

std::unique_ptr<wxRichTextBuffer> Buffer(const std::vector<wxString>& paragraphs, int points = 12) {
    auto buffer = std::make_unique<wxRichTextBuffer>();
    wxRichTextAttr style;
    style.SetFontSize(points);
    style.SetFontFaceName(wxS("Liberation Sans"));
    style.SetTextColour(*wxBLACK);
    buffer->SetBasicStyle(style);
    buffer->SetDefaultStyle(style);
    for (const wxString& paragraph : paragraphs) buffer->AddParagraph(paragraph);
    return buffer;
}

tolv::P<CGraphicText> Text(const std::vector<wxString>& paragraphs, double width, double height) {
    tolv::P<CGraphicText> text = CGraphicText::NewInstance();
    text->SetSize({width, height});
    text->SetCenter({width * 0.5 + 5, height * 0.5 + 5});
    if (!paragraphs.empty()) text->SetRichTextBuffer(*Buffer(paragraphs));
    return text;
}

// The element painted on white at the zoom (1 is 96 pixels per inch) in the mode.
wxImage Paint(CGraphicElement& element, double zoom, int mode = 0) {
    wxBitmap bitmap(canvasWidth, canvasHeight, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        CDrawContext context;
        context.dc = &dc;
        const double scale = zoom * 96 / 25.4;
        context.matrix = ttm::CMatrix::Scale(scale, scale);
        context.deviceRect = {0, 0, canvasWidth, canvasHeight};
        context.mode = mode;
        element.Paint(context);
    }
    return bitmap.ConvertToImage();
}

CBox RedBox(const wxImage& image) {
    return BoxOf(image, [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; });
}

TEST(GraphicText, NameEmptinessHintAndClearing) {
    tolv::P<CGraphicText> text = CGraphicText::NewInstance();
    EXPECT_TRUE(text->IsEmpty());
    EXPECT_EQ(text->GetType(), GraphicTypeText);
    EXPECT_EQ(text->GetFlags() & (GraphicSelectable | GraphicEditable),
              GraphicSelectable | GraphicEditable);
    EXPECT_EQ(text->GetHint(), wxS("Double click to edit text"));
    text->SetHint(wxS("own"));
    EXPECT_EQ(text->GetHint(), wxS("own"));

    const struct {
        std::vector<wxString> paragraphs;
        wxString name;
    } cases[] = {
        {{wxS("first"), wxS("second")}, wxS("first second")},
        {{wxS("soft") + wxString(wxUniChar(0x1D)) + wxS("break")}, wxS("soft break")},
        {{wxS("")}, wxS("")},
    };
    for (const auto& c : cases) {
        text->SetRichTextBuffer(*Buffer(c.paragraphs));
        EXPECT_FALSE(text->IsEmpty());
        EXPECT_EQ(text->GetOwnName(), c.name);
    }
    text->ClearContent();
    EXPECT_TRUE(text->IsEmpty());
    EXPECT_EQ(text->GetOwnName(), wxS(""));
}

// The element's name is made from the whole plain text at once: it is the plain text the toolkit
// gives of the buffer's whole range, line breaks and soft breaks made blanks, whatever the text
// holds (empty paragraphs, a picture, thousands of paragraphs).
TEST(GraphicText, TheNameIsTheWholePlainTextAsTheToolkitGivesIt) {
    const auto withPicture = [] {
        auto buffer = Buffer({wxS("before")});
        buffer->AddImage(wxImage(4, 4));
        buffer->AddParagraph(wxS("after"));
        return buffer;
    };
    const auto many = [] {
        std::vector<wxString> paragraphs;
        for (int i = 0; i < 3000; ++i) paragraphs.push_back(wxString::Format(wxS("line %d"), i));
        return Buffer(paragraphs);
    };
    const struct {
        const char* name;
        std::unique_ptr<wxRichTextBuffer> buffer;
    } cases[] = {
        {"one paragraph", Buffer({wxS("one")})},
        {"empty paragraphs around and between", Buffer({wxS(""), wxS("mid"), wxS(""), wxS("")})},
        {"a soft break", Buffer({wxS("soft") + wxString(wxUniChar(0x1D)) + wxS("break")})},
        {"a picture", withPicture()},
        {"thousands of paragraphs", many()},
        {"no paragraph", std::make_unique<wxRichTextBuffer>()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString whole = c.buffer->GetTextForRange(c.buffer->GetOwnRange());
        EXPECT_EQ(CGraphicText::PlainTextOf(*c.buffer), whole);
        const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
        text->SetRichTextBuffer(*c.buffer);
        EXPECT_EQ(text->GetOwnName(), CGraphicText::NameOfText(whole));
    }
}

TEST(GraphicText, CopyKeepsTheBufferWhenTheSourceHasNone) {
    tolv::P<CGraphicText> source = Text({wxS("kept words")}, 40, 20);
    tolv::P<CGraphicText> target = CGraphicText::NewInstance();
    target->CopyFrom(*source);
    ASSERT_FALSE(target->IsEmpty());
    EXPECT_EQ(target->GetOwnName(), wxS("kept words"));
    EXPECT_NE(target->GetRichTextBuffer(), source->GetRichTextBuffer());
    target->CopyFrom(*CGraphicText::NewInstance());
    ASSERT_FALSE(target->IsEmpty());
    EXPECT_EQ(target->GetRichTextBuffer()->GetText(), wxS("kept words"));
}

TEST(GraphicText, BreaksLinesAtTheSameCharactersAtEveryZoom) {
    tolv::P<CGraphicText> text = Text({longText}, 50, 60);
    std::vector<long> first;
    for (double zoom : {1.0, 0.25, 4.0}) {
        text->SetSize({50, 60});  // forces a new layout
        const CBox ink = InkBox(Paint(*text, zoom));
        EXPECT_FALSE(ink.Empty()) << zoom;
        const std::vector<long> starts = LineStarts(*text->GetRichTextBuffer());
        EXPECT_GT(starts.size(), 2u);
        if (first.empty())
            first = starts;
        else
            EXPECT_EQ(starts, first) << zoom;
    }
    // The same buffer laid out on a plain memory context at 96 dots per inch.
    auto plain = Buffer({longText});
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    const int width = int(50 * 96 / 25.4);
    wxRichTextDrawingContext drawing(plain.get());
    plain->SetMargins(0);
    plain->Layout(dc, drawing, wxRect(0, 0, width, 1000), wxRect(0, 0, width, 1000),
                  wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
    EXPECT_EQ(LineStarts(*plain), first);
}

// The words as one paragraph: one run of black, or one run per word in five colours.
std::unique_ptr<wxRichTextBuffer> RunsBuffer(const std::vector<wxString>& words, bool styled) {
    auto buffer = Buffer({});
    buffer->DeleteChildren();
    auto* paragraph = new wxRichTextParagraph(buffer.get());
    const wxColour colours[] = {*wxBLACK, wxColour(190, 0, 0), wxColour(0, 110, 0),
                                wxColour(0, 0, 190), wxColour(110, 0, 110)};
    wxString plain;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const wxString word = words[i] + (i + 1 < words.size() ? wxS(" ") : wxS(""));
        if (!styled) {
            plain += word;
            continue;
        }
        wxRichTextAttr style;
        style.SetTextColour(colours[i % 5]);
        paragraph->AppendChild(new wxRichTextPlainText(word, paragraph, &style));
    }
    if (!styled) {
        wxRichTextAttr style;
        style.SetTextColour(*wxBLACK);
        paragraph->AppendChild(new wxRichTextPlainText(plain, paragraph, &style));
    }
    buffer->AppendChild(paragraph);
    buffer->UpdateRanges();
    return buffer;
}

// The element with the buffer, painted at the zoom on a canvas wide enough for one line.
wxImage PaintWide(const wxRichTextBuffer& buffer, double width, double zoom) {
    tolv::P<CGraphicText> text = CGraphicText::NewInstance();
    text->SetSize({width, 12});
    text->SetCenter({width * 0.5 + 2, 8});
    text->SetRichTextBuffer(buffer);
    const double scale = zoom * 96 / 25.4;
    return testing::PaintOnWhite(*text, scale, int((width + 4) * scale) + 2,
                                 int(16 * scale) + 2);
}

// The first column where the two pictures differ, -1 when they do not.
int FirstDifferingColumn(const wxImage& a, const wxImage& b) {
    for (int x = 0; x < a.GetWidth(); ++x) {
        for (int y = 0; y < a.GetHeight(); ++y) {
            if (std::abs(a.GetRed(x, y) - b.GetRed(x, y)) > 60 ||
                std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)) > 60 ||
                std::abs(a.GetBlue(x, y) - b.GetBlue(x, y)) > 60)
                return x;
        }
    }
    return -1;
}

TEST(GraphicText, StyleRunsKeepTheWordGapsOfOneRunAtEveryScale) {
    // 2.5 is a zoom; 3.125 is 300 dots per inch, as the printout draws the design. A word's left
    // edge is where the paragraph up to it and the paragraph with it first differ.
    const std::vector<wxString> words = {wxS("Featuring"), wxS("Ada"), wxS("Lovelace"),
                                         wxS("and"), wxS("Babbage")};
    for (const double zoom : {1.0, 0.37, 2.5, 3.125}) {
        for (std::size_t k = 1; k < words.size(); ++k) {
            const std::vector<wxString> before(words.begin(), words.begin() + long(k));
            const std::vector<wxString> with(words.begin(), words.begin() + long(k) + 1);
            int edge[2] = {0, 0};
            for (const bool styled : {false, true}) {
                edge[styled] = FirstDifferingColumn(PaintWide(*RunsBuffer(before, styled), 90, zoom),
                                                    PaintWide(*RunsBuffer(with, styled), 90, zoom));
            }
            EXPECT_GT(edge[0], 0) << zoom << " " << words[k];
            EXPECT_NEAR(edge[1], edge[0], 1) << zoom << " " << words[k];
        }
    }

    // Lines break at the same characters, styled or not, at every scale.
    std::vector<wxString> many;
    for (int i = 0; i < 4; ++i) many.insert(many.end(), words.begin(), words.end());
    std::vector<long> first;
    for (const double zoom : {1.0, 0.37, 2.5, 3.125}) {
        for (const bool styled : {false, true}) {
            tolv::P<CGraphicText> text = CGraphicText::NewInstance();
            text->SetSize({40, 40});
            text->SetCenter({22, 22});
            text->SetRichTextBuffer(*RunsBuffer(many, styled));
            Paint(*text, zoom);
            const std::vector<long> starts = LineStarts(*text->GetRichTextBuffer());
            EXPECT_GT(starts.size(), 2u);
            if (first.empty())
                first = starts;
            else
                EXPECT_EQ(starts, first) << zoom << " " << styled;
        }
    }
}

TEST(GraphicText, ArialMeasuresLikeLiberationSans) {
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    wxFont arial(20, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                 wxS("Arial"));
    wxFont liberation(20, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                      wxS("Liberation Sans"));
    dc.SetFont(arial);
    const wxSize a = dc.GetTextExtent(longText);
    dc.SetFont(liberation);
    EXPECT_EQ(dc.GetTextExtent(longText), a);
}

// A text holding a picture among its words paints both. Texts of plain runs are drawn from runs
// kept since their layout, others by the toolkit; telling them apart once took the picture for a
// run of text, which the sanitizers' build stops at.
TEST(GraphicText, APictureAmongTheWordsIsPaintedWithThem) {
    std::unique_ptr<wxRichTextBuffer> buffer = Buffer({wxS("Before")});
    auto* paragraph = dynamic_cast<wxRichTextParagraph*>(buffer->GetChild(0));
    ASSERT_NE(paragraph, nullptr);
    wxImage picture(24, 24);
    picture.SetRGB(wxRect(0, 0, 24, 24), 0, 0, 255);
    paragraph->AppendChild(new wxRichTextImage(picture, paragraph));
    paragraph->AppendChild(new wxRichTextPlainText(wxS("after"), paragraph));
    buffer->AddParagraph(wxS("Below the picture"));
    buffer->UpdateRanges();
    tolv::P<CGraphicText> text = Text({}, 80, 40);
    text->SetRichTextBuffer(*buffer);
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode ? "editing view" : "canvas view");
        const wxImage painted = Paint(*text, 2, mode);
        EXPECT_GT(
            BoxOf(painted, [](int r, int g, int b) { return b > 200 && r < 60 && g < 60; }).count,
            24 * 24);
        EXPECT_GT(InkBox(painted).count, 200);
    }
}

TEST(GraphicText, OverflowMarkerShowsUntilTheTextIsTallEnough) {
    tolv::P<CGraphicText> text = Text({longText}, 30, 5);
    const CBox marker = RedBox(Paint(*text, 1, 1));
    EXPECT_TRUE(text->IsOverflowing());
    ASSERT_FALSE(marker.Empty());
    // On the bottom edge of the element's device rectangle (5 + 5 mm down).
    const int bottom = int(10 * 96 / 25.4);
    EXPECT_NEAR(marker.top, bottom, 2);
    EXPECT_NEAR(marker.bottom, bottom, 2);
    // Not in the canvas view.
    EXPECT_TRUE(RedBox(Paint(*text, 1, 0)).Empty());

    text->SetSize({30, 80});
    EXPECT_TRUE(RedBox(Paint(*text, 1, 1)).Empty());
    EXPECT_FALSE(text->IsOverflowing());
}

TEST(GraphicText, OverflowMarkerTurnsAndMirrorsWithTheText) {
    tolv::P<CGraphicText> text = Text({longText}, 30, 10);
    text->SetCenter({50, 40});
    text->SetRotation(90);
    text->SetFlag(FlagMirrorX, 1);
    const CBox marker = RedBox(Paint(*text, 1, 1));
    ASSERT_FALSE(marker.Empty());
    // Turned a quarter, the bottom edge is vertical; mirrored upside down first it lies on the
    // side the text's bottom went to.
    EXPECT_LT(marker.right - marker.left, 4);
    EXPECT_GT(marker.bottom - marker.top, 20);
    const CBox ink = InkBox(Paint(*text, 1, 0));
    ASSERT_FALSE(ink.Empty());
    const int centreX = int(50 * 96 / 25.4);
    // The marker is on the side opposite to where the first lines' ink starts.
    const bool inkLeft = ink.left < centreX - 10;
    const bool inkRight = ink.right > centreX + 10;
    EXPECT_TRUE(inkLeft || inkRight);
    EXPECT_NEAR(std::abs(marker.left - centreX), 10 * 96 / 25.4 / 2, 3);
}

// The marker lies on the edge the text's last lines run to, whatever the turn and the mirror: it
// is drawn by the line painter and the text through the graphics context, and both must turn
// before they mirror. The side is found from the ink of a short first line, which stays at the
// text's top: marker and ink lie on opposite sides of the centre.
TEST(GraphicText, OverflowMarkerStaysOnTheTextsBottomEdgeAtEveryTurnAndMirror) {
    const struct {
        double rotation;
        bool mirrorX, mirrorY;
        int dx, dy;  // the side of the centre the marker lies on
    } cases[] = {
        {0, false, false, 0, 1},    {0, true, false, 0, -1},  {0, false, true, 0, 1},
        {90, false, false, -1, 0},  {90, true, false, -1, 0}, {90, false, true, 1, 0},
        {180, false, false, 0, -1}, {180, true, false, 0, 1}, {180, false, true, 0, -1},
        {270, false, false, 1, 0},  {270, true, false, 1, 0}, {270, false, true, -1, 0},
    };
    // Device rectangle of a 30 x 10 mm element centred at (50, 40) mm: 114 x 38 pixels at
    // (132, 132), centre (189, 151).
    const double px = 96 / 25.4;
    const int left = int(std::floor(35 * px)), top = int(std::floor(35 * px));
    const int width = int(std::floor(30 * px)) + 1, height = int(std::floor(10 * px)) + 1;
    const double cx = left + width * 0.5, cy = top + height * 0.5;
    for (const auto& c : cases) {
        const std::string name = std::to_string(int(c.rotation)) + (c.mirrorX ? " mirror-x" : "") +
                                 (c.mirrorY ? " mirror-y" : "");
        tolv::P<CGraphicText> text = Text({wxS("HEMLOCK")}, 30, 10);
        text->SetCenter({50, 40});
        text->SetRotation(c.rotation);
        text->SetFlag(FlagMirrorX, c.mirrorX);
        text->SetFlag(FlagMirrorY, c.mirrorY);
        const CBox ink = InkBox(Paint(*text, 1, 0));
        ASSERT_FALSE(ink.Empty()) << name;
        EXPECT_FALSE(text->IsOverflowing()) << name;

        text->SetRichTextBuffer(*Buffer({longText}));
        const CBox marker = RedBox(Paint(*text, 1, 1));
        ASSERT_TRUE(text->IsOverflowing()) << name;
        ASSERT_FALSE(marker.Empty()) << name;
        const double mx = (marker.left + marker.right) * 0.5 - cx;
        const double my = (marker.top + marker.bottom) * 0.5 - cy;
        // Half the element's height from the centre, on the side the table says, as long as
        // the element is wide, across that side.
        EXPECT_NEAR(mx * c.dx + my * c.dy, height * 0.5, 2.5) << name;
        EXPECT_NEAR(std::abs(mx * c.dy) + std::abs(my * c.dx), 0, 2.5) << name;
        const int along = c.dx ? marker.bottom - marker.top : marker.right - marker.left;
        const int across = c.dx ? marker.right - marker.left : marker.bottom - marker.top;
        EXPECT_NEAR(along, width, 3) << name;
        EXPECT_LE(across, 2) << name;
        // The first line's ink lies on the other side.
        const double ix = (ink.left + ink.right) * 0.5 - cx;
        const double iy = (ink.top + ink.bottom) * 0.5 - cy;
        EXPECT_LT(ix * c.dx + iy * c.dy, -height * 0.2) << name;
    }
}

TEST(GraphicText, MirrorsFlipTheInkAndTinyRotationsAreIgnored) {
    // One short line at the top-left of a large element.
    tolv::P<CGraphicText> text = Text({wxS("HEMLOCK")}, 60, 40);
    text->SetCenter({40, 30});
    const CBox plain = InkBox(Paint(*text, 1));
    ASSERT_FALSE(plain.Empty());
    const int centreX = int(std::floor(10 * 96 / 25.4)) + int(std::floor(60 * 96 / 25.4) + 1) / 2;
    const int centreY = int(std::floor(10 * 96 / 25.4)) + int(std::floor(40 * 96 / 25.4) + 1) / 2;
    EXPECT_LT(plain.bottom, centreY);
    EXPECT_LT(plain.right, centreX);

    text->SetFlag(FlagMirrorX, 1);
    const CBox upsideDown = InkBox(Paint(*text, 1));
    EXPECT_GT(upsideDown.top, centreY);
    EXPECT_NEAR(upsideDown.left, plain.left, 2);
    text->SetFlag(FlagMirrorX, 0);
    text->SetFlag(FlagMirrorY, 1);
    const CBox leftToRight = InkBox(Paint(*text, 1));
    EXPECT_GT(leftToRight.left, centreX);
    EXPECT_NEAR(leftToRight.top, plain.top, 2);
    text->SetFlag(FlagMirrorY, 0);

    // The stored rotation keeps its fraction when read from XML.
    wxXmlNode node(wxXML_ELEMENT_NODE, wxS("element"));
    text->ToXml(&node, nullptr, nullptr);
    node.DeleteAttribute(wxS("rotation"));
    node.AddAttribute(wxS("rotation"), wxS("0.0005"));
    text->FromXml(&node, nullptr, nullptr);
    text->SetRichTextBuffer(*Buffer({wxS("HEMLOCK")}));
    ASSERT_NE(text->GetRotation(), 0);
    const CBox tiny = InkBox(Paint(*text, 1));
    EXPECT_EQ(tiny.left, plain.left);
    EXPECT_EQ(tiny.top, plain.top);
    EXPECT_EQ(tiny.count, plain.count);
}

TEST(GraphicText, DecorationsOnlyInTheEditingViews) {
    tolv::P<CGraphicText> empty = Text({}, 40, 30);
    const wxColour outline = SkinColour(6);
    const wxColour hover = SkinColour(7);
    for (int mode : {0, 1, 2, 3, 4, 5}) {
        const wxImage image = Paint(*empty, 1, mode);
        const bool editing = mode == 1 || mode == 2;
        EXPECT_EQ(!ColourBox(image, outline).Empty(), editing) << mode;
    }
    // A text with a buffer has no frame unless hovered, then one in colour 7.
    tolv::P<CGraphicText> text = Text({wxS("words")}, 40, 30);
    EXPECT_TRUE(ColourBox(Paint(*text, 1, 1), outline).Empty());
    text->SetFlags(text->GetFlags() | GraphicHovered);
    const CBox frame = ColourBox(Paint(*text, 1, 1), hover);
    ASSERT_FALSE(frame.Empty());
    EXPECT_EQ(frame.left, int(std::floor(5 * 96 / 25.4)));
    EXPECT_TRUE(ColourBox(Paint(*text, 1, 0), hover).Empty());
}

struct CPackage {
    explicit CPackage(const std::string& path) : file(path), zip(file, wxConvUTF8) {
        catalogue = CZipCatalogue::NewInstance(&zip);
    }
    wxFileInputStream file;
    wxZipInputStream zip;
    tolv::P<CZipCatalogue> catalogue;
};

// Writes the element into a package of its own and reads it back into a new text element.
tolv::P<CGraphicText> RoundTrip(const CGraphicText& text, const std::string& path,
                                std::vector<wxString>* entries = nullptr) {
    wxXmlNode node(wxXML_ELEMENT_NODE, wxS("element"));
    {
        wxFileOutputStream file(path);
        wxZipOutputStream zip(file, -1, wxConvUTF8);
        {
            const tolv::P<CZipResources> resources = CZipResources::NewInstance(&zip);
            text.ToXml(&node, &zip, resources.get());
        }
        EXPECT_TRUE(zip.Close());
    }
    if (entries) {
        wxFileInputStream file(path);
        wxZipInputStream zip(file);
        while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()})
            entries->push_back(entry->GetInternalName());
    }
    CPackage package(path);
    tolv::P<CGraphicText> read = CGraphicText::NewInstance();
    read->FromXml(&node, &package.zip, package.catalogue.get());
    return read;
}

TEST(GraphicText, PackagesKeepRunsParagraphsAndNames) {
    testsupport::TemporaryFolder folder;
    auto buffer = Buffer({wxS("plain start")});
    buffer->AddParagraph(wxS("second paragraph"));
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    buffer->SetStyle(wxRichTextRange(0, 4), bold);
    tolv::P<CGraphicText> text = Text({}, 40, 20);
    text->SetRichTextBuffer(*buffer);
    text->SetName(wxS("soft break"));
    std::vector<wxString> entries;
    tolv::P<CGraphicText> read = RoundTrip(*text, folder.path("text.zip"), &entries);
    EXPECT_EQ(entries, std::vector<wxString>{wxS("text0.xml")});
    ASSERT_FALSE(read->IsEmpty());
    EXPECT_EQ(read->GetRichTextBuffer()->GetText(), buffer->GetText());
    EXPECT_EQ(read->GetRichTextBuffer()->GetParagraphCount(), 2);
    wxRichTextAttr style;
    ASSERT_TRUE(const_cast<wxRichTextBuffer*>(read->GetRichTextBuffer())->GetStyle(1, style));
    EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD);
    ASSERT_TRUE(const_cast<wxRichTextBuffer*>(read->GetRichTextBuffer())->GetStyle(8, style));
    EXPECT_NE(style.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(read->GetOwnName(), wxS("soft break"));
    EXPECT_TRUE(read->NeedsLayout());

    // An empty text writes neither child nor entry and reads back empty.
    entries.clear();
    tolv::P<CGraphicText> none = RoundTrip(*Text({}, 40, 20), folder.path("empty.zip"), &entries);
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(none->IsEmpty());
}

TEST(GraphicText, FactoryMakesTexts) {
    const tolv::P<CGraphicElement> element = CGraphicElement::NewInstance(GraphicTypeText);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->GetType(), GraphicTypeText);
    EXPECT_TRUE(element->IsEmpty());
}

}  // namespace
}  // namespace jek
