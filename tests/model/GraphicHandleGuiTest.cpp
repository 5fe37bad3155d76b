#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "model/EffectDC.h"
#include "model/GraphicButtonDocument.h"
#include "model/GraphicDocument.h"
#include "model/GraphicHandle.h"
#include "model/GraphicRectangle.h"
#include "tests/model/RecordingDC.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

// Gives each test a recording context over a memory context with a 64 by 64 bitmap selected. SetUp
// must select the bitmap before anything is drawn, and the draw context borrows the recording
// context without owning it.
class HandlePaintTest : public testing::Test {
protected:
    void SetUp() override {
        memory.SelectObject(bitmap);
        dc = std::make_unique<CRecordingDC>(memory);
        context.dc = dc.get();
    }
    void TearDown() override {
        // The recording context is built on the memory context, so it goes first; only then is the
        // bitmap deselected, ahead of its own destruction.
        dc.reset();
        memory.SelectObject(wxNullBitmap);
    }
    std::vector<CRecordedCall> Rectangles() {
        std::vector<CRecordedCall> found;
        for (const CRecordedCall& call : dc->Calls()) {
            if (call.kind == 'r') found.push_back(call);
        }
        return found;
    }
    wxBitmap bitmap{64, 64, 24};
    wxMemoryDC memory;
    std::unique_ptr<CRecordingDC> dc;
    CDrawContext context;
};

TEST_F(HandlePaintTest, SquareCutTowardZeroRedWhileHovered) {
    const tolv::P<CGraphicHandle> handle = CGraphicHandle::NewInstance();
    context.matrix = ttm::CMatrix::TranslationXY(50, 25);
    struct Case {
        double cx, cy;
        bool hovered;
        int x, y;
        wxColour brush;
    };
    // (100.7, 50.2) draws at (96, 46); (-2.5, 10) at x = -6 (truncation, not the floor's -7).
    const Case cases[] = {{100.7, 50.2, false, 96, 46, *wxWHITE},
                          {100.7, 50.2, true, 96, 46, *wxRED},
                          {-2.5, 10, false, -6, 6, *wxWHITE}};
    const wxColour frame = SkinColour(7);
    for (const Case& c : cases) {
        dc->Calls().clear();
        // The matrix adds (50, 25), so taking it off here puts the window centre at the case's
        // values: document x 50.7 shows at 100.7. A Paint that ignored the matrix would fail.
        handle->SetCenter({c.cx - 50, c.cy - 25});
        handle->SetFlags(c.hovered ? (handle->GetFlags() | GraphicHovered)
                                   : (handle->GetFlags() & ~GraphicHovered));
        handle->Paint(context);
        const std::vector<CRecordedCall> drawn = Rectangles();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].x, c.x) << c.cx;
        EXPECT_EQ(drawn[0].y, c.y) << c.cy;
        // For a rectangle call x2 and y2 hold the width and height, not the far corner.
        EXPECT_EQ(drawn[0].x2, 8);
        EXPECT_EQ(drawn[0].y2, 8);
        EXPECT_EQ(drawn[0].brush, c.brush) << c.hovered;
        EXPECT_EQ(drawn[0].pen, frame);
        EXPECT_EQ(drawn[0].penWidth, 1);
        EXPECT_EQ(drawn[0].penStyle, wxPENSTYLE_SOLID);
    }
}

// Installs itself as the skin on construction and removes itself on destruction, so it must
// outlive the painting that uses it. Label requests are recorded, and the returned bitmap stays
// owned by this object.
class CLabelSkin : public ISkinServices {
public:
    CLabelSkin() : label(20, 10, 24) { SetSkinServices(this); }
    ~CLabelSkin() { SetSkinServices(nullptr); }
    wxColour GetColour(int slot) const override { return DefaultSkinColour(slot); }
    const wxBitmap* GetBitmap(const wxString&) override { return nullptr; }
    const wxCursor* GetCursor(int) override { return nullptr; }
    const wxBitmap* GetStyledText(const wxString& text, int style, int maxWidth) override {
        requests.push_back({text, style, maxWidth});
        return &label;
    }
    std::unique_ptr<wxRichTextBuffer> NewRichTextBuffer(const wxRichTextBuffer*) override {
        return std::make_unique<wxRichTextBuffer>();
    }
    struct Request {
        wxString text;
        int style;
        int maxWidth;
    };
    std::vector<Request> requests;
    wxBitmap label;
};

// A box that fills itself with its own pen and brush, as the elements of a document do.
class CFilledBox : public CGraphicRectangle {
public:
    CFilledBox() : CGraphicRectangle(*wxBLACK_PEN, *wxBLUE_BRUSH, 10, 20, 40, 30) {}
    void Paint(const CDrawContext& context) override {
        const CDoubleRect r =
            PixelRect(ttm::CMatrix::TransformRect(context.matrix, GetBoundingRect()));
        context.dc->SetPen(GetPen());
        context.dc->SetBrush(GetBrush());
        context.dc->DrawRectangle(int(r.x), int(r.y), int(r.width), int(r.height));
    }
};

tolv::P<CGraphicButtonDocument> FilledButton() {
    const tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    document->Add(tolv::newObject<CFilledBox>());
    const tolv::P<CGraphicButtonDocument> button = tolv::newObject<CGraphicButtonDocument>();
    button->SetDocument(document);
    // The preview is centred on this point without scaling: the 40 by 30 box lands at x 32 - 20 =
    // 12 to 52 and y 32 - 15 = 17 to 47, wherever it lay in its document.
    button->SetCenter({32, 32});
    return button;
}

TEST_F(HandlePaintTest, ButtonLabelStyleAndOutlineColourFollowTheHover) {
    CLabelSkin skin;
    const tolv::P<CGraphicButtonDocument> button = FilledButton();
    button->Paint(context);
    EXPECT_TRUE(skin.requests.empty()) << "an empty label draws only the preview";

    button->SetLabel(wxS("Swap"));
    for (bool hovered : {false, true}) {
        skin.requests.clear();
        dc->Calls().clear();
        // The other flag bits are the same in both rounds, so a difference in style can come from
        // the hover bit alone.
        button->SetFlags(hovered ? GraphicHovered | 0xC1 : 0xC1);
        button->Paint(context);
        ASSERT_EQ(skin.requests.size(), 1u);
        EXPECT_EQ(skin.requests[0].style, hovered ? 2 : 1);
        EXPECT_EQ(skin.requests[0].maxWidth, 41);
        // The label's 20 x 10 bitmap centred on the button's centre.
        bool labelDrawn = false;
        for (const CRecordedCall& call : dc->Calls()) {
            // The label's corner is the centre less half its size: 32 - 10 = 22 and 32 - 5 = 27.
            if (call.kind == 'b' && call.x == 22 && call.y == 27) labelDrawn = true;
        }
        EXPECT_TRUE(labelDrawn);
    }
}

TEST(ButtonEffectPaintTest, OutlinesInTheSkinColourOnAnEffectContext) {
    wxBitmap bitmap(64, 64, 24);
    const tolv::P<CGraphicButtonDocument> button = FilledButton();
    for (bool hovered : {false, true}) {
        {
            // The inner scope destroys the context before the bitmap is converted, so the pixels
            // are read after drawing has ended.
            CEffectBitmapDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            CDrawContext context;
            context.dc = &dc;
            button->SetFlags(hovered ? GraphicHovered | 0xC1 : 0xC1);
            button->Paint(context);
            // The context outlives the call, so Paint must leave neither lock behind; a leftover
            // one would affect whatever is drawn next.
            EXPECT_FALSE(dc.IsPenLocked());
            EXPECT_FALSE(dc.IsBrushLocked());
        }
        const wxImage image = bitmap.ConvertToImage();
        const wxColour outline = DefaultSkinColour(hovered ? 7 : 6);
        // On a plain context it would be blue; the rectangle fills (12, 17)..(52, 47); its blue
        // fill is gone, only the outline stays.
        EXPECT_EQ(wxColour(image.GetRed(32, 32), image.GetGreen(32, 32), image.GetBlue(32, 32)),
                  *wxWHITE);
        bool outlineFound = false;
        // The left edge is expected near x = 12. Scanning 10 to 14 tolerates a shift of a pixel or
        // two in how the outline is placed.
        for (int x = 10; x < 15 && !outlineFound; ++x) {
            outlineFound = wxColour(image.GetRed(x, 32), image.GetGreen(x, 32),
                                    image.GetBlue(x, 32)) == outline;
        }
        EXPECT_TRUE(outlineFound) << hovered;
    }
}

// WCAG contrast of two colours: (lighter + 0.05) / (darker + 0.05) of their relative luminance.
double Contrast(const wxColour& a, const wxColour& b) {
    const auto luminance = [](const wxColour& c) {
        const auto linear = [](int level) {
            const double v = level / 255.0;
            // Undoes the sRGB transfer curve, which is linear near black and a power function
            // above, because luminance has to be summed from linear light.
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.Red()) + 0.7152 * linear(c.Green()) + 0.0722 * linear(c.Blue());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the larger value first makes the argument order irrelevant. White against black gives
    // 1.05 / 0.05 = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(HandleContrastTest, OutlineStandsOutOnWhiteCreamBlackAndAPhoto) {
    // The handle at (32, 32) covers (28, 28) to (35, 35): its outline is the square's border.
    wxImage noise(64, 64);
    // A fixed seed gives the same noise on each run, so a failure can be repeated. The low eight
    // bits of the state are skipped because they repeat quickly in this kind of generator.
    unsigned state = 12345;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            state = state * 1103515245u + 12345u;
            noise.SetRGB(x, y, (state >> 8) & 0xFF, (state >> 16) & 0xFF, (state >> 24) & 0xFF);
        }
    }
    struct Case {
        const char* name;
        wxColour background;  // invalid: the noisy photo
    };
    const Case cases[] = {{"white", *wxWHITE},
                          {"cream", wxColour(0xFA, 0xF4, 0xE6)},
                          {"black", *wxBLACK},
                          {"photo", wxColour()}};
    const tolv::P<CGraphicHandle> handle = CGraphicHandle::NewInstance();
    handle->SetCenter({32, 32});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxBitmap bitmap = c.background.IsOk() ? wxBitmap(64, 64, 24) : wxBitmap(noise);
        {
            // Leaving this scope releases the bitmap from the context before ConvertToImage reads
            // it.
            wxMemoryDC dc(bitmap);
            if (c.background.IsOk()) {
                dc.SetBackground(wxBrush(c.background));
                dc.Clear();
            }
            CDrawContext context;
            context.dc = &dc;
            handle->Paint(context);
        }
        const wxImage image = bitmap.ConvertToImage();
        const auto at = [&](int x, int y) {
            return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
        };
        const wxColour fill = at(31, 31);
        EXPECT_EQ(fill, *wxWHITE);
        // The sides without their corners, which the stroke's ends leave partly covered.
        for (int i = 29; i <= 34; ++i) {
            for (const wxPoint p : {wxPoint(i, 28), wxPoint(i, 35), wxPoint(28, i), wxPoint(35, i)}) {
                const wxColour outline = at(p.x, p.y);
                // Every border pixel is the outline's own colour, whatever lies beneath.
                EXPECT_EQ(outline, SkinColour(7))
                    << p.x << "," << p.y << " " << outline.GetAsString(wxC2S_HTML_SYNTAX);
                EXPECT_GE(Contrast(outline, fill), 3) << p.x << "," << p.y;
                // The noise has no single colour to compare with, so it is left out here. White
                // and black together confine the outline: its luminance must be at least 0.1 for 3
                // to 1 on black and at most 0.3 for 3 to 1 on white.
                if (c.background.IsOk()) EXPECT_GE(Contrast(outline, c.background), 3);
            }
        }
    }
}

}  // namespace
}  // namespace jek
