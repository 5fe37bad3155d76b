// The circular text: a square size, the first character at the top (or where the rotation puts
// it), and long texts that wind inwards ring by ring.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/fontutil.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/EffectDC.h"
#include "model/GraphicTextCircle.h"
#include "tests/model/PaintedImage.h"
#include "tests/support/PictureDifference.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

constexpr int side = 400;
constexpr double pixelsPerMm = 96 / 25.4;

tolv::P<CGraphicTextCircle> Circle(const wxString& text, double diameter) {
    tolv::P<CGraphicTextCircle> circle = CGraphicTextCircle::NewInstance();
    circle->SetSize({diameter, diameter});
    circle->SetCenter({side * 0.5 / pixelsPerMm, side * 0.5 / pixelsPerMm});
    if (!text.empty()) {
        wxRichTextBuffer buffer;
        testing::SetPlainText(buffer, text, 14, *wxBLACK);
        circle->SetRichTextBuffer(buffer);
    }
    return circle;
}

wxImage Paint(CGraphicElement& element, int mode = 0) {
    wxBitmap bitmap(side, side, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        CDrawContext context;
        context.dc = &dc;
        context.matrix = ttm::CMatrix::Scale(pixelsPerMm, pixelsPerMm);
        context.deviceRect = {0, 0, side, side};
        context.mode = mode;
        element.Paint(context);
    }
    return bitmap.ConvertToImage();
}

bool Inked(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
}

// The ink within the distances from the canvas centre, counted per quadrant of the clock:
// 0 top-right, 1 bottom-right, 2 bottom-left, 3 top-left.
struct CRing {
    int quadrant[4] = {0, 0, 0, 0};
    int total = 0;
};

CRing Ring(const wxImage& image, double inner, double outer) {
    CRing ring;
    const double c = side * 0.5;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x - c, y - c);
            if (d < inner || d > outer || !Inked(image, x, y)) continue;
            const int q = y < c ? (x >= c ? 0 : 3) : (x >= c ? 1 : 2);
            ++ring.quadrant[q];
            ++ring.total;
        }
    }
    return ring;
}

TEST(GraphicTextCircle, SizeStaysSquare) {
    const struct {
        CDoubleSize size;
        CDoubleSize expected;
    } cases[] = {
        {{30, 20}, {30, 30}},              // the width changed: it decides
        {{20, 30}, {30, 30}},              // the width did not change: the height decides
        {{40, 40}, {40, 40}},              // square as asked
        {{20, 20.00005}, {20, 20.00005}},  // nearly square is stored unchanged
    };
    for (const auto& c : cases) {
        tolv::P<CGraphicTextCircle> circle = CGraphicTextCircle::NewInstance();
        circle->SetSize({20, 20});
        circle->SetSize(c.size);
        EXPECT_EQ(circle->GetSize().width, c.expected.width)
            << c.size.width << "x" << c.size.height;
        EXPECT_EQ(circle->GetSize().height, c.expected.height)
            << c.size.width << "x" << c.size.height;
    }
    EXPECT_EQ(CGraphicElement::NewInstance(GraphicTypeTextCircle)->GetType(),
              GraphicTypeTextCircle);
}

TEST(GraphicTextCircle, TheFirstCharacterStandsWhereTheRotationSays) {
    // A short word: its ink lies just inside the ring, clockwise from the start.
    const double radius = std::floor(80 * pixelsPerMm) / 2;
    tolv::P<CGraphicTextCircle> top = Circle(wxS("MMM"), 80);
    const CRing atTop = Ring(Paint(*top), radius - 40, radius + 4);
    ASSERT_GT(atTop.total, 50);
    EXPECT_GT(atTop.quadrant[0], atTop.total * 8 / 10);

    top->SetRotation(90);
    const CRing atRight = Ring(Paint(*top), radius - 40, radius + 4);
    ASSERT_GT(atRight.total, 50);
    EXPECT_GT(atRight.quadrant[1], atRight.total * 8 / 10);
}

// The angles (degrees clockwise from 12 o'clock, counted from start in the direction given) that
// the ink within the distances from the centre covers.
struct CArc {
    double first = 360, last = -360;
    int count = 0;
};

CArc Arc(const wxImage& image, double centre, double inner, double outer, double start,
         int direction) {
    CArc arc;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double u = x + 0.5 - centre, v = y + 0.5 - centre;
            const double d = std::hypot(u, v);
            if (d < inner || d > outer || !Inked(image, x, y)) continue;
            double angle = direction * (std::atan2(u, -v) * 180 / M_PI - start);
            angle = std::remainder(angle, 360.0);
            arc.first = std::min(arc.first, angle);
            arc.last = std::max(arc.last, angle);
            ++arc.count;
        }
    }
    return arc;
}

TEST(GraphicTextCircle, MirrorsMoveTheStartAndTurnTheRunAround) {
    // Mirror-y turns the picture left to right: the text starts where the unmirrored one does,
    // mirrored, and runs counter-clockwise. Mirror-x turns it upside down.
    const struct {
        double rotation;
        bool mirrorX, mirrorY;
        double start;   // clock angle of the first character's corner
        int direction;  // 1 clockwise, -1 counter-clockwise
    } cases[] = {
        {0, false, false, 0, 1},    {0, false, true, 0, -1},   {90, false, false, 90, 1},
        {90, false, true, -90, -1}, {0, true, false, 180, -1}, {90, true, false, 90, -1},
    };
    // The device rectangle of the 80 mm circle: its centre is the middle of its whole pixels.
    const double left = std::floor(side * 0.5 - 40 * pixelsPerMm);
    const double centre = left + (std::floor(80 * pixelsPerMm) + 1) * 0.5;
    const double radius = std::floor(80 * pixelsPerMm) / 2;
    tolv::P<CGraphicTextCircle> circle = Circle(wxS("FFFFFFF"), 80);
    wxImage plain;
    for (const auto& c : cases) {
        const std::string name = std::to_string(int(c.rotation)) + (c.mirrorX ? " mirror-x" : "") +
                                 (c.mirrorY ? " mirror-y" : "");
        circle->SetRotation(c.rotation);
        circle->SetFlag(FlagMirrorX, c.mirrorX);
        circle->SetFlag(FlagMirrorY, c.mirrorY);
        const wxImage image = Paint(*circle);
        if (c.rotation == 0 && !c.mirrorX && !c.mirrorY) plain = image;
        const CArc arc = Arc(image, centre, radius - 40, radius + 4, c.start, c.direction);
        ASSERT_GT(arc.count, 100) << name;
        // The first character's corner is at the start; seven letters cover some 30 degrees
        // onwards from it, none behind it.
        EXPECT_GT(arc.first, -3) << name;
        EXPECT_LT(arc.first, 4) << name;
        EXPECT_GT(arc.last, 20) << name;
        EXPECT_LT(arc.last, 60) << name;
    }
    // Mirrored left to right, the glyphs are the unmirrored ones' mirror images (an F is not
    // its own).
    circle->SetRotation(0);
    circle->SetFlag(FlagMirrorX, 0);
    circle->SetFlag(FlagMirrorY, 1);
    const wxImage mirrored = Paint(*circle);
    const int flip = int(2 * centre) - 1;
    // Each inked pixel has ink at its mirror image, give or take a pixel of hinting.
    auto matched = [&](const wxImage& from, const wxImage& to) {
        int inked = 0, found = 0;
        for (int y = 1; y < side - 1; ++y) {
            for (int x = 0; x < side; ++x) {
                if (!Inked(from, x, y)) continue;
                ++inked;
                const int fx = flip - x;
                bool near = false;
                for (int v = y - 1; v <= y + 1 && !near; ++v)
                    for (int u = fx - 1; u <= fx + 1 && !near; ++u)
                        near = u >= 0 && u < side && Inked(to, u, v);
                found += near;
            }
        }
        return inked > 100 && found * 100 > inked * 95;
    };
    EXPECT_TRUE(matched(plain, mirrored));
    EXPECT_TRUE(matched(mirrored, plain));
}

TEST(GraphicTextCircle, LongTextsWindInwardsAndStop) {
    wxString text;
    for (int i = 0; i < 40; ++i) text += wxS("WINDING ");
    tolv::P<CGraphicTextCircle> circle = Circle(text, 60);
    const wxImage image = Paint(*circle);
    const double radius = std::floor(60 * pixelsPerMm) / 2;
    // Ink on the outer ring all round, and on rings further in.
    const CRing outer = Ring(image, radius - 22, radius + 4);
    for (int q = 0; q < 4; ++q) EXPECT_GT(outer.quadrant[q], 20) << q;
    EXPECT_GT(Ring(image, radius - 60, radius - 30).total, 50);
    // Nothing outside the outer ring.
    EXPECT_EQ(Ring(image, radius + 6, side).total, 0);
}

TEST(GraphicTextCircle, EmptyCircleShowsItsFrameInEditingViewsOnly) {
    tolv::P<CGraphicTextCircle> circle = Circle(wxS(""), 40);
    const wxColour frame = SkinColour(6);
    auto framed = [&](int mode) {
        const wxImage image = Paint(*circle, mode);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (image.GetRed(x, y) == frame.Red() && image.GetGreen(x, y) == frame.Green() &&
                    image.GetBlue(x, y) == frame.Blue())
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(framed(1));
    EXPECT_TRUE(framed(2));
    EXPECT_FALSE(framed(0));
    EXPECT_FALSE(framed(4));
}

// The clusters of a text drawn straight, in the order they stand from left to right, as the text
// layout's own iterator walks them, a letter's marks with it (the glyph clusters that begin
// within one cursor step): their characters and glyphs.
struct CStraightCluster {
    std::string text;
    std::vector<unsigned> glyphs;
};

std::vector<CStraightCluster> StraightClusters(wxDC& dc, const wxString& text) {
    auto* cr = static_cast<cairo_t*>(dc.GetGraphicsContext()->GetNativeContext());
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, dc.GetFont().GetNativeFontInfo()->description);
    const std::string utf8 = text.utf8_string();
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
    // The cursor's steps, in bytes.
    std::vector<int> steps;
    int count = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(layout, &count);
    for (int i = 0, byte = 0; i + 1 < count; ++i) {
        if (attributes[i].is_cursor_position) steps.push_back(byte);
        byte = int(g_utf8_next_char(utf8.data() + byte) - utf8.data());
    }
    const auto step = [&steps](int byte) {
        return std::upper_bound(steps.begin(), steps.end(), byte) - steps.begin();
    };
    const auto walk = [layout](const std::function<void(PangoLayoutIter*)>& each) {
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        do {
            if (pango_layout_iter_get_run_readonly(iter)) each(iter);
        } while (pango_layout_iter_next_cluster(iter));
        pango_layout_iter_free(iter);
    };
    std::set<int> starts;
    walk([&](PangoLayoutIter* iter) { starts.insert(pango_layout_iter_get_index(iter)); });
    std::vector<CStraightCluster> clusters;
    std::ptrdiff_t last = -1;
    int first = 0;
    int end = 0;
    walk([&](PangoLayoutIter* iter) {
        const int index = pango_layout_iter_get_index(iter);
        const auto next = starts.upper_bound(index);
        const int after = next != starts.end() ? *next : int(utf8.size());
        if (clusters.empty() || step(index) != last) {
            clusters.emplace_back();
            last = step(index);
            first = index;
            end = after;
        }
        first = std::min(first, index);
        end = std::max(end, after);
        CStraightCluster& cluster = clusters.back();
        cluster.text = utf8.substr(std::size_t(first), std::size_t(end - first));
        const PangoGlyphItem* run = pango_layout_iter_get_run_readonly(iter);
        for (int g = 0; g < run->glyphs->num_glyphs; ++g) {
            if (run->item->offset + run->glyphs->log_clusters[g] == index)
                cluster.glyphs.push_back(run->glyphs->glyphs[g].glyph);
        }
    });
    g_object_unref(layout);
    return clusters;
}

// An e with a combining accent, a Hebrew and an Arabic word, and all of them in one line (where
// the neutral bar between the two right-to-left words reads right to left with them).
const wchar_t* const shapedTexts[] = {
    L"Cafe\u0301",
    L"\u05E9\u05DC\u05D5\u05DD",
    L"\u0645\u0631\u062D\u0628\u0627",
    L"Cafe\u0301 | \u05E9\u05DC\u05D5\u05DD | \u0645\u0631\u062D\u0628\u0627 | abc",
};

TEST(GraphicTextCircle, EachClusterIsPlacedOnceInTheOrderOfTheStraightText) {
    wxBitmap bitmap(200, 200, 24);
    CEffectBitmapDC dc(bitmap);
    dc.SetFont(wxFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                      wxS("Liberation Sans")));
    for (const wchar_t* text : shapedTexts) {
        SCOPED_TRACE(wxString(text).utf8_string());
        const std::vector<CStraightCluster> straight = StraightClusters(dc, text);
        const std::vector<SCircleCluster> placed = dc.CircleClusters(text);
        ASSERT_EQ(placed.size(), straight.size());
        std::string covered;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].text.utf8_string(), straight[i].text) << i;
            // The shaped glyphs: the accent on its letter, Arabic letters in their joined forms.
            EXPECT_EQ(placed[i].glyphs, straight[i].glyphs) << i;
            covered += placed[i].text.utf8_string();
        }
        // Every character is in exactly one cluster.
        std::string sortedText = wxString(text).utf8_string();
        std::sort(sortedText.begin(), sortedText.end());
        std::sort(covered.begin(), covered.end());
        EXPECT_EQ(covered, sortedText);
    }
    // The accent belongs to its letter; the right-to-left words stand as a reader reads them.
    const std::vector<SCircleCluster> cafe = dc.CircleClusters(shapedTexts[0]);
    ASSERT_EQ(cafe.size(), 4u);
    EXPECT_EQ(cafe[3].text, wxString(L"e\u0301"));
    const std::vector<SCircleCluster> hebrew = dc.CircleClusters(shapedTexts[1]);
    ASSERT_EQ(hebrew.size(), 4u);
    EXPECT_EQ(hebrew.front().text, wxString(L"\u05DD"));
    EXPECT_EQ(hebrew.back().text, wxString(L"\u05E9"));
}

// The smallest rectangle holding the ink.
wxRect InkBox(const wxImage& image) {
    wxRect box;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (!Inked(image, x, y)) continue;
            box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
        }
    }
    return box;
}

TEST(GraphicTextCircle, ShapedTextsLookAsTheirClustersWrittenOut) {
    // Each text beside one that needs no shaping to draw the same: the letters written from left
    // to right as they stand (forced left to right by U+202D ... U+202C), Arabic in its joined
    // presentation forms; for the combining accent, which Liberation Sans draws from another
    // font, the precomposed letter, whose accent stands over its letter as the combined one must.
    const struct {
        const char* name;
        const wchar_t* shaped;
        const wchar_t* written;
        bool sameGlyphs;
    } cases[] = {
        {"Hebrew", shapedTexts[1], L"\u202D\u05DD\u05D5\u05DC\u05E9\u202C", true},
        {"Arabic", shapedTexts[2], L"\u202D\uFE8E\uFE92\uFEA3\uFEAE\uFEE3\u202C", true},
        {"combining accent", shapedTexts[0], L"Caf\u00E9", false},
    };
    const double radius = std::floor(80 * pixelsPerMm) / 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage shaped = Paint(*Circle(c.shaped, 80));
        const wxImage written = Paint(*Circle(c.written, 80));
        ASSERT_GT(Ring(shaped, radius - 40, radius + 4).total, 50);
        if (c.sameGlyphs) {
            const testing::CPictureDifference difference =
                testing::ComparePictures(written, shaped);
            EXPECT_EQ(difference.large, 0);
            EXPECT_LE(difference.slight, 20);
            continue;
        }
        // The accent neither stands apart on a dotted circle nor takes a place of its own.
        const wxRect expected = InkBox(written);
        const wxRect drawn = InkBox(shaped);
        EXPECT_NEAR(drawn.GetLeft(), expected.GetLeft(), 1);
        EXPECT_NEAR(drawn.GetRight(), expected.GetRight(), 2);
        EXPECT_NEAR(drawn.GetTop(), expected.GetTop(), 2);
        EXPECT_NEAR(drawn.GetBottom(), expected.GetBottom(), 2);
    }
}

}  // namespace
}  // namespace jek
