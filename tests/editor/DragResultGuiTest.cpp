#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <memory>
#include <string>

#include "editor/DragController.h"
#include "editor/DragInfos.h"
#include "model/GraphicRectangle.h"
#include "tests/model/RecordingDC.h"

namespace jek {
namespace {

class DragResultDrawTest : public testing::Test {
protected:
    void SetUp() override {
        memory.SelectObject(bitmap);
        dc = std::make_unique<CRecordingDC>(memory);
        context.dc = dc.get();
        // Document to device: scale 2, moved by (0.75, 0.75), so truncation shows.
        context.matrix = ttm::CMatrix::Multiply(ttm::CMatrix::TranslationXY(0.75, 0.75),
                                                ttm::CMatrix::Scale(2, 2));
    }
    void TearDown() override {
        dc.reset();
        memory.SelectObject(wxNullBitmap);
    }
    // The kinds of the calls in order: 'l' lines, 'r' rectangles.
    std::string Kinds() {
        std::string kinds;
        for (const CRecordedCall& call : dc->Calls()) kinds += call.kind;
        return kinds;
    }
    wxBitmap bitmap{32, 32, 24};
    wxMemoryDC memory;
    std::unique_ptr<CRecordingDC> dc;
    CDrawContext context;
};

TEST_F(DragResultDrawTest, OnlyCornerKindsDrawALine) {
    const tolv::P<CDragResult> result = CDragResult::NewInstance();
    for (std::int32_t kind = 1; kind <= 512; kind <<= 1) {
        if (!(kind & 0x3F3)) continue;
        dc->Calls().clear();
        result->Set(1.5, 2.5, 1.5, 10.5, kind, nullptr);
        result->Draw(context);
        const bool corner = kind == 1 || kind == 2 || kind == 64 || kind == 128;
        ASSERT_EQ(dc->Calls().size(), corner ? 1u : 0u) << kind;
        if (!corner) continue;
        const CRecordedCall& line = dc->Calls()[0];
        // (1.5, 2.5) lands at (3.75, 5.75), (1.5, 10.5) at (3.75, 21.75).
        EXPECT_EQ(line.x, 3);
        EXPECT_EQ(line.y, 5);
        EXPECT_EQ(line.x2, 3);
        EXPECT_EQ(line.y2, 21);
        EXPECT_EQ(line.pen, *wxRED);
        EXPECT_EQ(line.penWidth, 1);
        EXPECT_EQ(line.penStyle, wxPENSTYLE_SOLID);
    }
}

TEST_F(DragResultDrawTest, RedFramesAroundElementsButNotTheBackground) {
    const auto element =
        tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxWHITE_BRUSH, 1, 2, 5, 3);
    const auto background =
        tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxWHITE_BRUSH, 0, 0, 10, 10);
    background->SetTag(wxS("background"));
    const tolv::P<CDragResult> framed = CDragResult::NewInstance();
    framed->Set(1, 2, 1, 9, GuideElementX, element);
    const tolv::P<CDragResult> backgroundMatch = CDragResult::NewInstance();
    backgroundMatch->Set(0, 0, 0, 9, GuideElementX, background);
    const tolv::P<CDragResult> area = CDragResult::NewInstance();
    area->Set(0, 0, 0, 9, GuideAreaX, nullptr);

    for (const auto& result : {framed, backgroundMatch, area}) result->DrawElementFrame(context);
    ASSERT_EQ(Kinds(), "r");
    const CRecordedCall& frame = dc->Calls()[0];
    // (1, 2, 5, 3) lands at (2.75, 4.75, 10, 6): floored corner, sides floored plus one.
    EXPECT_EQ(frame.x, 2);
    EXPECT_EQ(frame.y, 4);
    EXPECT_EQ(frame.x2, 11);
    EXPECT_EQ(frame.y2, 7);
    EXPECT_EQ(frame.pen, wxColour(255, 0, 0));
    EXPECT_EQ(frame.penWidth, 3);
    EXPECT_EQ(frame.penStyle, wxPENSTYLE_SOLID);
    EXPECT_EQ(frame.brushStyle, wxBRUSHSTYLE_TRANSPARENT);

    // A background match still draws its line.
    dc->Calls().clear();
    DrawDragResults({backgroundMatch}, context, false);
    EXPECT_EQ(Kinds(), "l");
}

TEST_F(DragResultDrawTest, LinesOnTopAreDrawnAgainAfterEveryFrame) {
    const auto a = tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxWHITE_BRUSH, 1, 2, 5, 3);
    const auto b = tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxWHITE_BRUSH, 8, 2, 5, 3);
    const tolv::P<CDragResult> first = CDragResult::NewInstance();
    first->Set(1, 2, 1, 9, GuideElementX, a);
    const tolv::P<CDragResult> second = CDragResult::NewInstance();
    second->Set(8, 2, 20, 2, GuideElementY, b);
    DrawDragResults({first, second}, context, false);
    EXPECT_EQ(Kinds(), "lrlr");
    dc->Calls().clear();
    DrawDragResults({first, second}, context, true);
    EXPECT_EQ(Kinds(), "lrlrll");
}

}  // namespace
}  // namespace jek
