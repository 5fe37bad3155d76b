// The effect device contexts on the toolkit's own drawing: a rich text buffer, which knows nothing
// of effects, is drawn through each of the three kinds and the pixels show the effects applied.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcgraph.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/EffectDC.h"
#include "model/TextExtentCache.h"
#include "tests/support/EventPump.h"

namespace jek {
namespace {

constexpr int width = 220;
constexpr int height = 220;

// A buffer of two red paragraphs in a large bold font, laid out for the context.
std::unique_ptr<wxRichTextBuffer> RedBuffer(wxDC& dc) {
    auto buffer = std::make_unique<wxRichTextBuffer>();
    wxRichTextAttr style;
    style.SetTextColour(wxColour(255, 0, 0));
    style.SetFontSize(16);
    style.SetFontWeight(wxFONTWEIGHT_BOLD);
    style.SetFontFaceName(wxS("Liberation Sans"));
    buffer->SetBasicStyle(style);
    buffer->SetDefaultStyle(style);
    buffer->AddParagraph(wxS("HEMLOCK"));
    buffer->AddParagraph(wxS("WHARF"));
    wxRichTextDrawingContext context(buffer.get());
    buffer->Layout(dc, context, wxRect(0, 0, width, height), wxRect(0, 0, width, height),
                   wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
    return buffer;
}

void DrawBuffer(wxDC& dc) {
    auto buffer = RedBuffer(dc);
    wxRichTextSelection selection;
    wxRichTextDrawingContext context(buffer.get());
    buffer->Draw(dc, context, buffer->GetOwnRange(), selection, wxRect(0, 0, width, height), 0, 0);
}

void Fill(wxDC& dc, const wxColour& colour) {
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
}

struct CInk {
    int pixels = 0;     // differing from the background
    int coloured = 0;   // red, green and blue not equal (more than anti-aliasing noise)
    int brightest = 0;  // highest level of an inked pixel
    int darkest = 255;  // lowest level of an inked pixel
};

CInk InkOf(const wxImage& image, const wxColour& background) {
    CInk ink;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const int r = image.GetRed(x, y);
            const int g = image.GetGreen(x, y);
            const int b = image.GetBlue(x, y);
            if (r == background.Red() && g == background.Green() && b == background.Blue())
                continue;
            ++ink.pixels;
            if (std::abs(r - g) > 2 || std::abs(g - b) > 2) ++ink.coloured;
            ink.brightest = std::max({ink.brightest, r, g, b});
            ink.darkest = std::min({ink.darkest, r, g, b});
        }
    }
    return ink;
}

// The three kinds over a bitmap, each drawing through `draw` after `setUp` chose the effects.
using EffectSetUp = std::function<void(CEffectDC&)>;

wxImage DrawWithBitmapDC(const wxColour& background, const EffectSetUp& setUp) {
    wxBitmap bitmap(width, height, 24);
    {
        CEffectBitmapDC dc(bitmap);
        Fill(dc, background);
        setUp(dc);
        DrawBuffer(dc);
    }
    return bitmap.ConvertToImage();
}

wxImage DrawWithGCDC(const wxColour& background, const EffectSetUp& setUp) {
    wxBitmap bitmap(width, height, 24);
    {
        wxMemoryDC memory(bitmap);
        CEffectGCDC dc(memory);
        Fill(dc, background);
        setUp(dc);
        DrawBuffer(dc);
    }
    return bitmap.ConvertToImage();
}

// A window whose paint handler draws through the paint kind.
class CEffectWindow : public wxWindow {
public:
    CEffectWindow(wxWindow* parent, wxColour background, EffectSetUp setUp)
        : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(width, height)),
          m_background(background),
          m_setUp(std::move(setUp)) {
        Bind(wxEVT_PAINT, &CEffectWindow::OnPaint, this);
    }
    int paints = 0;

private:
    void OnPaint(wxPaintEvent&) {
        CEffectPaintDC dc(this);
        Fill(dc, m_background);
        m_setUp(dc);
        DrawBuffer(dc);
        ++paints;
    }
    wxColour m_background;
    EffectSetUp m_setUp;
};

// Read back from the display, after the window has painted.
wxImage DrawWithPaintDC(const wxColour& background, const EffectSetUp& setUp) {
    // Each window gets a place of its own on the screen.
    static int windows = 0;
    const int place = windows++ % 20;
    const wxPoint position((place % 5) * (width + 40), (place / 5) * (height + 40));
    auto* frame =
        new wxFrame(nullptr, wxID_ANY, wxS("effects"), position, wxSize(width + 40, height + 40));
    auto* window = new CEffectWindow(frame, background, setUp);
    frame->Show();
    jek::testing::WaitFor([&] {
        if (window->paints > 0) return true;
        window->Refresh();
        window->Update();
        return false;
    });
    EXPECT_GT(window->paints, 0);
    // What the window drew reaches the display through requests sent before the settle's round
    // trip, so reading it back afterwards finds it there.
    jek::testing::Settle();
    wxBitmap shot(width, height, 24);
    {
        wxClientDC client(window);
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, width, height, &client, 0, 0);
    }
    frame->Destroy();
    jek::testing::Settle();
    return shot.ConvertToImage();
}

using Painter = wxImage (*)(const wxColour&, const EffectSetUp&);

struct CKind {
    const char* name;
    Painter paint;
};

class EffectKindTest : public ::testing::TestWithParam<CKind> {};

TEST_P(EffectKindTest, PlainDrawingKeepsTheRedText) {
    const CInk ink = InkOf(GetParam().paint(*wxWHITE, [](CEffectDC&) {}), *wxWHITE);
    EXPECT_GT(ink.pixels, 200);
    EXPECT_GT(ink.coloured, 100);
}

TEST_P(EffectKindTest, GreyModeDrawsTheRedTextGrey) {
    const CInk ink =
        InkOf(GetParam().paint(*wxWHITE, [](CEffectDC& dc) { dc.SetGreyMode(true); }), *wxWHITE);
    EXPECT_GT(ink.pixels, 200);
    EXPECT_EQ(ink.coloured, 0);
    // The core of the strokes is the grey of pure red.
    EXPECT_NEAR(ink.darkest, 76, 2);
}

TEST_P(EffectKindTest, MaskModeDrawsTheTextWhiteOnly) {
    const CInk ink =
        InkOf(GetParam().paint(*wxBLACK, [](CEffectDC& dc) { dc.SetMaskMode(true); }), *wxBLACK);
    EXPECT_GT(ink.pixels, 200);
    EXPECT_EQ(ink.coloured, 0);
    EXPECT_EQ(ink.brightest, 255);
}

TEST_P(EffectKindTest, FontFilterPassesEveryFontTheBufferNeeds) {
    const wxImage plain = GetParam().paint(*wxWHITE, [](CEffectDC&) {});
    const wxImage filtered =
        GetParam().paint(*wxWHITE, [](CEffectDC& dc) { dc.SetFontFilter(true); });
    ASSERT_EQ(plain.GetSize(), filtered.GetSize());
    EXPECT_EQ(0, memcmp(plain.GetData(), filtered.GetData(), 3 * width * height));
}

TEST_P(EffectKindTest, CircleModeLaysTheTextAlongTheCircle) {
    constexpr double radius = 90;
    const wxImage image = GetParam().paint(*wxWHITE, [](CEffectDC& dc) {
        dc.SetCircleMode(true);
        dc.SetCircleCentre(width / 2.0, height / 2.0);
        dc.SetCircleRadius(radius);
        dc.SetCircleAngle(0);
    });
    int inked = 0;
    int outside = 0;
    bool quadrant[4] = {};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255) continue;
            ++inked;
            const double dx = x - width / 2.0;
            const double dy = y - height / 2.0;
            const double distance = std::hypot(dx, dy);
            // Glyphs stand on the ring and reach at most a line (plus a ring) inwards.
            if (distance > radius + 3 || distance < radius - 60) ++outside;
            quadrant[(dx >= 0 ? 0 : 1) + (dy >= 0 ? 0 : 2)] = true;
        }
    }
    EXPECT_GT(inked, 200);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(quadrant[0]);  // the run starts at angle 0 and turns clockwise (y down)
    EXPECT_TRUE(quadrant[1]);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EffectKindTest,
                         ::testing::Values(CKind{"Bitmap", &DrawWithBitmapDC},
                                           CKind{"GraphicsOverMemory", &DrawWithGCDC},
                                           CKind{"WindowPaint", &DrawWithPaintDC}),
                         [](const ::testing::TestParamInfo<CKind>& info) {
                             return info.param.name;
                         });

TEST(EffectDCTest, GraphicsContextOverAMaskedContextStartsMaskedWithTheLockedBrush) {
    wxBitmap bitmap(40, 20, 24);
    {
        CEffectBitmapDC outer(bitmap);
        Fill(outer, *wxBLACK);
        const wxBrush white(*wxWHITE, wxBRUSHSTYLE_SOLID);
        outer.SetMaskMode(true);
        outer.LockBrush(&white);
        outer.SetGreyMode(true);
        outer.SetFontFilter(true);
        {
            CEffectGCDC inner(outer);
            EXPECT_NE(AsEffectDC(inner), nullptr);
            EXPECT_TRUE(inner.IsMaskMode());
            EXPECT_TRUE(inner.IsBrushLocked());
            EXPECT_FALSE(inner.IsPenLocked());
            ASSERT_NE(inner.CurrentBrush(), nullptr);
            EXPECT_EQ(inner.CurrentBrush()->GetColour(), *wxWHITE);
            // Only the mask mode and the locks carry over.
            EXPECT_FALSE(inner.IsGreyMode());
            EXPECT_FALSE(inner.HasFontFilter());
            // It draws into the outer context's bitmap.
            inner.SetBrush(*wxRED_BRUSH);
            inner.SetPen(*wxTRANSPARENT_PEN);
            inner.DrawRectangle(10, 5, 10, 10);
        }
    }
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(wxColour(image.GetRed(15, 10), image.GetGreen(15, 10), image.GetBlue(15, 10)),
              *wxWHITE);
    EXPECT_EQ(image.GetRed(30, 10), 0);
}

TEST(EffectDCTest, ABitmapContextOrAPlainMemoryContextStartsWithoutEffects) {
    wxBitmap bitmap(10, 10, 24);
    wxMemoryDC memory(bitmap);
    CEffectGCDC dc(memory);
    EXPECT_FALSE(dc.IsMaskMode());
    EXPECT_FALSE(dc.IsBrushLocked());
    EXPECT_FALSE(dc.IsPenLocked());
    EXPECT_EQ(AsEffectDC(memory), nullptr);
}

TEST(EffectDCTest, PlainContextsCopyFromAnEffectContext) {
    wxBitmap bitmap(30, 30, 24);
    CEffectBitmapDC dc(bitmap);
    Fill(dc, *wxBLUE);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxRED_BRUSH);
    dc.DrawRectangle(10, 10, 10, 10);

    wxBitmap copy(30, 30, 24);
    {
        wxMemoryDC target(copy);
        Fill(target, *wxBLACK);
        EXPECT_TRUE(target.Blit(0, 0, 30, 30, &dc, 0, 0));
    }
    const wxImage image = copy.ConvertToImage();
    EXPECT_EQ(image.GetRed(15, 15), 255);
    EXPECT_EQ(image.GetBlue(15, 15), 0);
    EXPECT_EQ(image.GetBlue(2, 2), 255);
}

// Measured texts are remembered per font and transform: every answer is the one a plain
// context with the same font and transform gives, also when fonts and transforms alternate.
TEST(EffectDCTest, TextExtentsAreThePlainContextsForEachFontAndTransform) {
    wxBitmap bitmap(50, 50, 24);
    wxMemoryDC memory(bitmap);
    CEffectGCDC effect(memory);
    wxBitmap other(50, 50, 24);
    wxMemoryDC otherMemory(other);
    wxGCDC plain(otherMemory);
    const wxFont small(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                       wxS("Liberation Sans"));
    const wxFont large(21, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                       wxS("Liberation Sans"));
    const struct {
        const wxFont* font;
        double scale;
        bool asArgument;
    } steps[] = {{&small, 1, false},    {&large, 1, false},   {&small, 0.37, false},
                 {&small, 1, false},    {&large, 0.37, true}, {&small, 3, true},
                 {&large, 0.37, false}, {&small, 0.37, true}};
    for (int round = 0; round < 2; ++round) {
        for (const auto& step : steps) {
            for (wxDC* dc : {static_cast<wxDC*>(&effect), static_cast<wxDC*>(&plain)}) {
                wxGraphicsContext* gc = dc->GetGraphicsContext();
                wxGraphicsMatrix matrix = gc->CreateMatrix();
                matrix.Scale(step.scale, step.scale);
                gc->SetTransform(matrix);
                if (!step.asArgument) dc->SetFont(*step.font);
            }
            for (const wxString text : {wxS("Wavy glyphs"), wxS("g"), wxS("Wavy glyphs, longer")}) {
                wxCoord w[2], h[2], descent[2], leading[2];
                effect.GetTextExtent(text, &w[0], &h[0], &descent[0], &leading[0],
                                     step.asArgument ? step.font : nullptr);
                plain.GetTextExtent(text, &w[1], &h[1], &descent[1], &leading[1],
                                    step.asArgument ? step.font : nullptr);
                const std::string what = text.ToStdString() + " at " + std::to_string(step.scale);
                EXPECT_EQ(w[0], w[1]) << what;
                EXPECT_EQ(h[0], h[1]) << what;
                EXPECT_EQ(descent[0], descent[1]) << what;
                EXPECT_EQ(leading[0], leading[1]) << what;
            }
        }
    }
}

// The measurements outlive the context that made them: a later context (the next repaint)
// answers from them, and every answer is what a fresh plain context measures, for 20 fonts at
// 3 scales; a change of locale forgets them. Extents and the widths rich text lays its runs out
// by (partial extents) alike.
TEST(EffectDCTest, KeptMeasurementsAreFreshOnesAcrossRepaintsAndALocaleChange) {
    std::vector<wxFont> fonts;
    for (const wxString family : {wxS("Liberation Sans"), wxS("Liberation Serif"),
                                  wxS("Liberation Mono"), wxS("DejaVu Sans")}) {
        const struct {
            int points;
            wxFontStyle style;
            wxFontWeight weight;
        } looks[] = {{7, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL},
                     {10, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL},
                     {12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD},
                     {17, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD},
                     {31, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT}};
        for (const auto& look : looks) {
            fonts.emplace_back(look.points, wxFONTFAMILY_DEFAULT, look.style, look.weight, false,
                               family);
        }
    }
    ASSERT_EQ(fonts.size(), 20u);
    // Besides plain text: a ligature, letters with combining accents (clusters of two
    // characters), a character outside the basic plane, and right-to-left text among left-to-right.
    const wxString texts[] = {wxS("Track 1"),
                              wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F"
                                                 "e, \xCE\xA9"),
                              wxS("fi ffl AV To."),
                              wxString::FromUTF8("Cafe\xCC\x81 ne\xCC\x81"
                                                 "e"),
                              wxString::FromUTF8("A\xF0\x9F\x8E\xB5 B"),
                              wxString::FromUTF8("ab \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D cd")};
    const double scales[] = {1, 0.37, 2.5};

    wxBitmap freshBitmap(50, 50, 24);
    wxMemoryDC freshMemory(freshBitmap);
    // One repaint: a new effect context measuring every text; answers the count of mismatches.
    const auto paint = [&](const std::string& when) {
        wxBitmap bitmap(50, 50, 24);
        CEffectBitmapDC effect(bitmap);
        wxGCDC fresh(freshMemory);
        int mismatches = 0;
        for (const double scale : scales) {
            for (wxDC* dc : {static_cast<wxDC*>(&effect), static_cast<wxDC*>(&fresh)}) {
                wxGraphicsContext* gc = dc->GetGraphicsContext();
                wxGraphicsMatrix matrix = gc->CreateMatrix();
                matrix.Translate(13, 7);
                matrix.Scale(scale, scale);
                gc->SetTransform(matrix);
            }
            for (const wxFont& font : fonts) {
                effect.SetFont(font);
                fresh.SetFont(font);
                for (const wxString& text : texts) {
                    wxCoord w[2], h[2], descent[2], leading[2];
                    effect.GetTextExtent(text, &w[0], &h[0], &descent[0], &leading[0]);
                    fresh.GetTextExtent(text, &w[1], &h[1], &descent[1], &leading[1]);
                    const bool same = w[0] == w[1] && h[0] == h[1] && descent[0] == descent[1] &&
                                      leading[0] == leading[1];
                    mismatches += !same;
                    EXPECT_TRUE(same)
                        << when << ": " << font.GetNativeFontInfoDesc() << " at " << scale << ": "
                        << w[0] << "x" << h[0] << " against " << w[1] << "x" << h[1];
                    wxArrayInt partial[2];
                    EXPECT_TRUE(effect.GetPartialTextExtents(text, partial[0]));
                    EXPECT_TRUE(fresh.GetPartialTextExtents(text, partial[1]));
                    const bool samePartial =
                        std::vector<int>(partial[0].begin(), partial[0].end()) ==
                        std::vector<int>(partial[1].begin(), partial[1].end());
                    mismatches += !samePartial;
                    EXPECT_TRUE(samePartial) << when << ": partial extents, "
                                             << font.GetNativeFontInfoDesc() << " at " << scale;
                }
            }
        }
        return mismatches;
    };

    CTextExtentCache& cache = CTextExtentCache::Get();
    cache.Clear();
    EXPECT_EQ(paint("first"), 0);
    const std::size_t kept = cache.GetSize();
    // An extent and the partial widths per text, font and scale.
    EXPECT_EQ(kept, 2 * fonts.size() * std::size(texts) * std::size(scales));
    // The next repaint measures nothing anew.
    EXPECT_EQ(paint("again"), 0);
    EXPECT_EQ(cache.GetSize(), kept);

    const std::string before = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.utf8"), nullptr) << "the test needs the de_DE locale";
    {
        wxBitmap bitmap(10, 10, 24);
        CEffectBitmapDC next(bitmap);
        EXPECT_EQ(cache.GetSize(), 0u);
    }
    EXPECT_EQ(paint("after the locale change"), 0);
    EXPECT_EQ(cache.GetSize(), kept);
    std::setlocale(LC_ALL, before.c_str());
}

// A paragraph of 300,000 characters runs to millions of pixels, past what a sum in the shaper's
// units (1/1024 pixel) holds in an int: its partial widths still grow with every character and end
// at the width of the whole paragraph, as the widths of a short piece of it foretell.
TEST(EffectDCTest, PartialExtentsOfAVeryLongParagraphKeepGrowingToItsWholeWidth) {
    wxBitmap bitmap(50, 50, 24);
    CEffectBitmapDC effect(bitmap);
    effect.SetFont(wxFont(20, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                          wxS("Liberation Sans")));
    const wxString unit = wxS("Wavy glyphs ");
    const auto repeated = [&unit](int times) {
        wxString text;
        text.reserve(unit.length() * times);
        for (int i = 0; i < times; ++i) text += unit;
        return text;
    };
    constexpr int pieces = 100;
    constexpr int times = 25000;
    const wxString text = repeated(times);
    ASSERT_EQ(text.length(), 300000u);

    wxArrayInt piece;
    ASSERT_TRUE(effect.GetPartialTextExtents(repeated(pieces), piece));
    ASSERT_EQ(piece.size(), unit.length() * pieces);
    wxArrayInt widths;
    ASSERT_TRUE(effect.GetPartialTextExtents(text, widths));
    ASSERT_EQ(widths.size(), text.length());
    EXPECT_GE(widths.front(), 0);
    const auto drop = std::is_sorted_until(widths.begin(), widths.end());
    EXPECT_EQ(drop, widths.end()) << "the widths fall after character " << (drop - widths.begin());
    // The whole paragraph is as wide as the 250 pieces it is made of, give or take the pieces'
    // rounding to whole pixels; and wider than 2^31 of the shaper's units.
    const double whole = double(times / pieces) * piece.back();
    EXPECT_NEAR(widths.back(), whole, whole / 1000);
    EXPECT_GT(widths.back(), INT_MAX / 1024);
}

// With the outline switch on, a text in the reference colour over the reference colour gets a
// ring in the outline colour (255 minus half of each component: grey for white); other texts,
// and every text with the switch off, are drawn plainly.
TEST(EffectDCTest, OutlineOnBackgroundRingsOnlyTextInTheReferenceColourOverIt) {
    struct Case {
        const char* name;
        bool on;
        wxColour text;
        wxBrush brush;
        int backgroundMode;
        bool ringed;
    };
    const Case cases[] = {
        {"white over white brush", true, *wxWHITE, *wxWHITE_BRUSH, wxBRUSHSTYLE_SOLID, true},
        {"white over transparent brush", true, *wxWHITE, *wxTRANSPARENT_BRUSH, wxBRUSHSTYLE_SOLID,
         true},
        {"white, transparent background mode", true, *wxWHITE, *wxRED_BRUSH,
         wxBRUSHSTYLE_TRANSPARENT, true},
        {"white over a red brush", true, *wxWHITE, *wxRED_BRUSH, wxBRUSHSTYLE_SOLID, false},
        {"switch off", false, *wxWHITE, *wxWHITE_BRUSH, wxBRUSHSTYLE_TRANSPARENT, false},
        {"red text", true, wxColour(255, 0, 0), *wxWHITE_BRUSH, wxBRUSHSTYLE_TRANSPARENT, false},
    };
    const wxFont font(24, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                      wxS("Liberation Sans"));
    for (const Case& c : cases) {
        wxBitmap bitmap(120, 50, 24);
        {
            CEffectBitmapDC dc(bitmap);
            Fill(dc, *wxWHITE);
            dc.Effects().SetOutlineOnBackground(c.on);
            dc.Effects().SetBackgroundReference(*wxWHITE);
            dc.SetFont(font);
            dc.SetBrush(c.brush);
            dc.SetBackgroundMode(c.backgroundMode);
            dc.SetTextForeground(c.text);
            dc.DrawText(wxS("WHO"), 10, 5);
            // The text colour is the one set, whatever the outline drew.
            EXPECT_EQ(dc.GetTextForeground(), c.text) << c.name;
        }
        const wxImage image = bitmap.ConvertToImage();
        const wxColour ring(255 - c.text.Red() / 2, 255 - c.text.Green() / 2,
                            255 - c.text.Blue() / 2);
        int ringPixels = 0;
        int textPixels = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                const wxColour pixel(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
                if (pixel == ring) ++ringPixels;
                if (pixel == c.text && c.text != *wxWHITE) ++textPixels;
            }
        }
        if (c.ringed) {
            EXPECT_GT(ringPixels, 50) << c.name;
        } else {
            EXPECT_EQ(ringPixels, 0) << c.name;
        }
        // Red text is drawn all the same.
        if (c.text != *wxWHITE) EXPECT_GT(textPixels, 50) << c.name;
    }
}

}  // namespace
}  // namespace jek
