// A paint's texts, tables and circular texts drawn through one shared effect context leave the
// very pixels each drawn through a new context of its own leaves, whatever the element before
// changed on the context (grey mode, colours, rotation, clipping, smoothing, circle mode).
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/EffectDC.h"
#include "model/GraphicRectangle.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/GraphicTextCircle.h"
#include "model/SharedEffectDC.h"
#include "tests/model/PaintedImage.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

// Pixel size of the bitmaps both tests paint on, and of the device rectangle they hand to the
// elements, so the two always agree.
constexpr int width = 520;
constexpr int height = 420;
// 96 pixels to the inch over 25.4 mm to the inch, about 3.78 pixels per mm.
constexpr double pixelsPerMm = 96 / 25.4;

using Elements = std::vector<tolv::P<CGraphicElement>>;

// The position is the centre of the box, not its corner: a text at (35, 15) covers 10 to 60 across
// and 7 to 23 down before it is rotated.
tolv::P<CGraphicText> Text(const wxString& words, const wxColour& colour, double x, double y,
                           double rotation, bool coloured) {
    tolv::P<CGraphicText> text = CGraphicText::NewInstance();
    wxRichTextBuffer buffer;
    testing::SetPlainText(buffer, words, 16, colour);
    text->SetRichTextBuffer(buffer);
    text->SetSize({50, 16});
    text->SetCenter({x, y});
    text->SetRotation(rotation);
    text->SetColoured(coloured);
    return text;
}

// The columns (25 + 20) and rows (8 + 8) add up to the 45 by 16 set as the size below, so keep
// them in step when changing either.
tolv::P<CGraphicTable> Table(double x, double y) {
    tolv::P<CGraphicTable> table = CGraphicTable::NewInstance();
    table->Init(2, 2);
    table->GetCol(0)->SetWidth(25);
    table->GetCol(1)->SetWidth(20);
    table->GetRow(0)->SetHeight(8);
    table->GetRow(1)->SetHeight(8);
    const wxColour colours[] = {*wxBLUE, wxColour(0, 140, 0), *wxRED, *wxBLACK};
    for (int cell = 0; cell < 4; ++cell) {
        wxRichTextBuffer buffer;
        testing::SetPlainText(buffer, wxString::Format(wxS("Cell %d"), cell + 1), 11,
                              colours[cell]);
        // Cells are numbered row by row: cell 2 is row 1, column 0, and shows "Cell 3" in red. The
        // table gets a heap copy because the local buffer ends with each round.
        table->GetCell(cell / 2, cell % 2)->SetText(std::make_unique<wxRichTextBuffer>(buffer));
    }
    table->SetSize({45, 16});
    table->SetCenter({x, y});
    return table;
}

tolv::P<CGraphicTextCircle> Circle(double x, double y, double rotation) {
    tolv::P<CGraphicTextCircle> circle = CGraphicTextCircle::NewInstance();
    wxRichTextBuffer buffer;
    testing::SetPlainText(buffer, wxS("Around and around the circle"), 12, wxColour(200, 0, 160));
    circle->SetRichTextBuffer(buffer);
    circle->SetSize({40, 40});
    circle->SetCenter({x, y});
    circle->SetRotation(rotation);
    return circle;
}

// Elements that leave the effect context in different states, overlapping some of each other,
// with a shape drawn straight on the device context among them.
Elements Design() {
    // The band spans 40 to 100 across and 50 to 70 down, the table 17.5 to 62.5 and 52 to 68, so
    // they overlap and the paint order matters between them.
    tolv::P<CGraphicRectangle> band = CGraphicRectangle::NewInstance();
    band->SetSize({60, 20});
    band->SetCenter({70, 60});
    Elements elements{
        Text(wxS("Coloured words"), *wxRED, 35, 15, 0, true),
        Text(wxS("Grey words here"), *wxBLUE, 35, 35, 0, false),
        Text(wxS("Turned words"), wxColour(0, 120, 0), 90, 30, 30, true),
        Table(40, 60),
        band,
        Circle(100, 80, 45),
        Text(wxS("Plain after all"), *wxBLACK, 40, 95, 0, true),
        Text(wxS("Mirrored grey"), wxColour(150, 40, 0), 100, 100, -15, false),
    };
    // This flags the last text in the list, so an element added after it would be mirrored
    // instead.
    elements.back()->SetFlag(FlagMirrorY, 1);
    return elements;
}

enum class Target { Memory, Effect };
enum class Order { Forward, Backward };

// The elements painted in the order on white, either each through a context of its own or all
// through one shared context; counts the loans of the shared one.
wxImage PaintDesign(Elements elements, Target target, Order order, std::int32_t mode, bool shared,
                    int* loans = nullptr) {
    // The list is passed by value, so reversing it leaves the caller's order alone for the next
    // round.
    if (order == Order::Backward) std::reverse(elements.begin(), elements.end());
    wxBitmap bitmap(width, height, 24);
    {
        // The block ends this context before another selects the bitmap, since wxWidgets lets a
        // bitmap be selected into only one memory context at a time.
        wxMemoryDC white(bitmap);
        white.SetBackground(*wxWHITE_BRUSH);
        white.Clear();
    }
    const auto paint = [&](wxDC& dc) {
        // Declared outside the loop so that one context serves all the elements and carries its
        // state from each to the next.
        CSharedEffectDC textEffect;
        CDrawContext context;
        context.dc = &dc;
        // About 6.43 pixels per mm, so a text box of 50 by 16 mm becomes some 321 by 103 pixels.
        context.matrix = ttm::CMatrix::Scale(pixelsPerMm * 1.7, pixelsPerMm * 1.7);
        context.deviceRect = {0, 0, width, height};
        context.viewRect = context.deviceRect;
        context.mode = mode;
        if (shared) context.sharedEffect = &textEffect;
        for (const tolv::P<CGraphicElement>& element : elements) element->Paint(context);
        if (loans) *loans = textEffect.GetLoanCount();
    };
    if (target == Target::Memory) {
        wxMemoryDC dc(bitmap);
        paint(dc);
    } else {
        TEffectDC<wxMemoryDC, wxBitmap&> dc(bitmap);
        paint(dc);
    }
    // Read only after the painting context has gone out of scope and released the bitmap.
    return bitmap.ConvertToImage();
}

// Counts a pixel once however many of its three channels differ. The size of the first image
// bounds the loop, so both must have the same dimensions.
int DifferentPixels(const wxImage& a, const wxImage& b) {
    const int count = a.GetWidth() * a.GetHeight();
    int different = 0;
    for (int i = 0; i < count * 3; i += 3) {
        if (!std::equal(a.GetData() + i, a.GetData() + i + 3, b.GetData() + i)) ++different;
    }
    return different;
}

// The test receives a pointer to a pixel's red byte, with green and blue following it.
int PixelsOf(const wxImage& image, const std::function<bool(const unsigned char*)>& test) {
    const int count = image.GetWidth() * image.GetHeight();
    int found = 0;
    for (int i = 0; i < count; ++i) found += test(image.GetData() + 3 * i) ? 1 : 0;
    return found;
}

// One channel below 250 is enough: pure red (255, 0, 0) counts, while a nearly white (252, 252,
// 252) does not.
int InkPixels(const wxImage& image) {
    return PixelsOf(image,
                    [](const unsigned char* p) { return p[0] < 250 || p[1] < 250 || p[2] < 250; });
}

TEST(SharedEffectDC, ElementsDrawTheSamePixelsAsThroughContextsOfTheirOwn) {
    const Elements elements = Design();
    // Five texts, the table and the circular text. The table takes one loan for all four cells,
    // and the band takes none.
    const int textElements = 7;
    for (const Target target : {Target::Memory, Target::Effect}) {
        for (const Order order : {Order::Forward, Order::Backward}) {
            for (const std::int32_t mode : {DrawModeCanvas, DrawModeEditing}) {
                const std::string what =
                    std::string(target == Target::Memory ? "memory" : "effect") +
                    (order == Order::Forward ? " forward" : " backward") + " mode " +
                    std::to_string(mode);
                const wxImage own = PaintDesign(elements, target, order, mode, false);
                int loans = 0;
                const wxImage shared = PaintDesign(elements, target, order, mode, true, &loans);
                // Without this, two blank pictures would compare as equal and the test would pass
                // having drawn nothing.
                ASSERT_GT(InkPixels(own), 5000) << what;
                EXPECT_EQ(loans, textElements) << what;
                EXPECT_EQ(DifferentPixels(own, shared), 0) << what;
            }
        }
    }
}

// A context in mask mode passes it on to every element, as it does to a context made over it.
TEST(SharedEffectDC, EachLoanTakesOverTheMaskModeTheTargetHasThen) {
    const Elements elements = Design();
    const auto paint = [&](bool shared) {
        wxBitmap bitmap(width, height, 24);
        {
            TEffectDC<wxMemoryDC, wxBitmap&> dc(bitmap);
            // On black, the nearly white pixels counted below stand out from the background.
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            CSharedEffectDC textEffect;
            CDrawContext context;
            context.dc = &dc;
            context.matrix = ttm::CMatrix::Scale(pixelsPerMm * 1.7, pixelsPerMm * 1.7);
            context.deviceRect = {0, 0, width, height};
            if (shared) context.sharedEffect = &textEffect;
            // Half the elements in mask mode, the rest drawn plainly after it is off again.
            for (size_t i = 0; i < elements.size(); ++i) {
                // Elements 0, 2, 4 and 6 are masked and the others plain, so the mode flips before
                // every paint. A shared context that kept the mode of its first loan would draw
                // element 1 masked.
                dc.SetMaskMode(i % 2 == 0);
                elements[i]->Paint(context);
            }
        }
        return bitmap.ConvertToImage();
    };
    const wxImage own = paint(false);
    // Makes sure light pixels really were drawn, so that the comparison below is not between two
    // dark pictures.
    EXPECT_GT(
        PixelsOf(own,
                 [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }),
        2000);
    EXPECT_EQ(DifferentPixels(own, paint(true)), 0);
}

}  // namespace
}  // namespace jek
