/*
 * Draws drag results and the guides of move and resize drags into a recording device context, then
 * checks the calls it kept: their kind, order, pen and place. The base fixture supplies the
 * context and a matrix with a fractional shift. The second one adds a small document, an element
 * being dragged and faked modifier keys. Controller tests go through Begin, Drag and DrawGuides in
 * that order, and the snapping found while dragging decides which solid lines and frames
 * DrawGuides draws.
 */
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <memory>
#include <string>

#include "editor/DragController.h"
#include "editor/DragInfos.h"
#include "editor/DragMoveController.h"
#include "editor/DragResizeController.h"
#include "editor/ModifierKeys.h"
#include "model/GraphicDocument.h"
#include "model/GraphicHotspot.h"
#include "model/GraphicRectangle.h"
#include "tests/model/RecordingDC.h"

namespace jek {
namespace {

class DragResultDrawTest : public testing::Test {
protected:
    // The bitmap must be selected first, because the recording context wraps the memory context
    // and the draw context then borrows a raw pointer to the wrapper.
    void SetUp() override {
        memory.SelectObject(bitmap);
        dc = std::make_unique<CRecordingDC>(memory);
        context.dc = dc.get();
        // Document to device: scale 2, moved by (0.75, 0.75), so truncation shows.
        context.matrix = ttm::CMatrix::Multiply(ttm::CMatrix::TranslationXY(0.75, 0.75),
                                                ttm::CMatrix::Scale(2, 2));
    }
    // Undoes SetUp in reverse: the wrapper goes before the bitmap is taken out of the memory
    // context. The draw context keeps the old raw pointer, so nothing may draw after this.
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
    // Declared before the memory context, so it is destroyed after it.
    wxBitmap bitmap{32, 32, 24};
    wxMemoryDC memory;
    std::unique_ptr<CRecordingDC> dc;
    CDrawContext context;
};

TEST_F(DragResultDrawTest, OnlyCornerKindsDrawALine) {
    const tolv::P<CDragResult> result = CDragResult::NewInstance();
    for (std::int32_t kind = 1; kind <= 512; kind <<= 1) {
        // The mask lets through 1, 2, 16, 32, 64, 128, 256 and 512 and skips 4 and 8. Of those let
        // through, the four named below must draw a line and the other four nothing.
        if (!(kind & 0x3F3)) continue;
        dc->Calls().clear();
        result->Set(1.5, 2.5, 1.5, 10.5, kind, nullptr);
        result->Draw(context);
        const bool corner = kind == 1 || kind == 2 || kind == 64 || kind == 128;
        // Has to be an ASSERT, since the code below reads the first call; the kind is printed
        // because the loop hides which round failed.
        ASSERT_EQ(dc->Calls().size(), corner ? 1u : 0u) << kind;
        if (!corner) continue;
        const CRecordedCall& line = dc->Calls()[0];
        // (1.5, 2.5) lands at (3.75, 5.75), (1.5, 10.5) at (3.75, 21.75).
        EXPECT_EQ(line.x, 3);
        EXPECT_EQ(line.y, 5);
        EXPECT_EQ(line.x2, 3);
        EXPECT_EQ(line.y2, 21);
        EXPECT_EQ(line.pen, *wxRED);
        // The width stays 1 although the matrix doubles lengths, so the pen is not scaled with the
        // document.
        EXPECT_EQ(line.penWidth, 1);
        EXPECT_EQ(line.penStyle, wxPENSTYLE_SOLID);
    }
}

TEST_F(DragResultDrawTest, RedFramesAroundElementsButNotTheBackground) {
    const auto element =
        tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxWHITE_BRUSH, 1, 2, 5, 3);
    const auto background =
        tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxWHITE_BRUSH, 0, 0, 10, 10);
    // This tag is what denies the element a frame; its result otherwise has the same kind as the
    // framed one.
    background->SetTag(wxS("background"));
    const tolv::P<CDragResult> framed = CDragResult::NewInstance();
    framed->Set(1, 2, 1, 9, GuideElementX, element);
    const tolv::P<CDragResult> backgroundMatch = CDragResult::NewInstance();
    backgroundMatch->Set(0, 0, 0, 9, GuideElementX, background);
    const tolv::P<CDragResult> area = CDragResult::NewInstance();
    // A result without an element has nothing to put a frame around and must cope with the null
    // pointer.
    area->Set(0, 0, 0, 9, GuideAreaX, nullptr);

    // Three results but one expected rectangle: the frame checked below can then only belong to
    // the first.
    for (const auto& result : {framed, backgroundMatch, area}) result->DrawElementFrame(context);
    ASSERT_EQ(Kinds(), "r");
    const CRecordedCall& frame = dc->Calls()[0];
    // (1, 2, 5, 3) lands at (2.75, 4.75, 10, 6): floored corner, sides floored plus one.
    EXPECT_EQ(frame.x, 2);
    EXPECT_EQ(frame.y, 4);
    // For a rectangle the second pair holds width and height, not an end point as for a line: 5 *
    // 2 = 10 gives 11, and 3 * 2 = 6 gives 7.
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
    // With false, each result draws its line and then its frame, so a later frame may cover an
    // earlier line.
    DrawDragResults({first, second}, context, false);
    EXPECT_EQ(Kinds(), "lrlr");
    dc->Calls().clear();
    DrawDragResults({first, second}, context, true);
    // The same four calls come first, then both lines once more, which leaves no frame above a
    // line.
    EXPECT_EQ(Kinds(), "lrlrll");
}

// The key states are globals because the key reader is a plain function pointer and cannot carry a
// fixture. They outlive a test, so SetUp has to reset them.
bool s_control = false;
bool s_shift = false;
bool s_alt = false;

bool TestKeys(wxKeyCode key) {
    return (key == WXK_CONTROL && s_control) || (key == WXK_SHIFT && s_shift) ||
           (key == WXK_ALT && s_alt);
}

// A document with one other element and one page area, and a drag of one element over it.
class ControllerDrawTest : public DragResultDrawTest {
protected:
    void SetUp() override {
        DragResultDrawTest::SetUp();
        s_control = s_shift = s_alt = false;
        // The reader is shared by the whole program; the previous one is kept here for TearDown to
        // put back.
        m_previous = SetModifierKeyReader(&TestKeys);
        // Replaces the scaled matrix of the base fixture by the identity, so the recorded
        // positions can be read as document coordinates.
        context.matrix = ttm::CMatrix();
        document = CGraphicDocument::NewInstance();
        document->SetContentBox({0, 0, 30, 30});
        other = tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxWHITE_BRUSH, 20, 4, 6, 6);
        document->Add(other);
        dragged = tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxWHITE_BRUSH, 2, 2, 4, 4);
        // The flag is added to those already set, so the element keeps its other flags.
        dragged->SetFlags(dragged->GetFlags() | GraphicSelected);
        document->Add(dragged);
        infos = CDragInfos::NewInstance();
        infos->SetDocument(document);
        infos->AddElement(dragged);
        const tolv::P<CGraphicControls> areas = CGraphicControls::NewInstance();
        areas->Add(tolv::newObject<CGraphicHotspot>(0, 0, 16, 16));
        infos->SetArrangeControls(areas);
    }
    void TearDown() override {
        SetModifierKeyReader(m_previous);
        DragResultDrawTest::TearDown();
    }
    // The dotted lines drawn: (pen colour red?, vertical?, position).
    std::vector<CRecordedCall> Dotted() {
        std::vector<CRecordedCall> found;
        for (const CRecordedCall& call : dc->Calls()) {
            // The dotted style tells centre lines from the solid lines of drag results, which are
            // recorded with the same kind.
            if (call.kind == 'l' && call.penStyle == wxPENSTYLE_DOT) found.push_back(call);
        }
        return found;
    }

    tolv::P<CGraphicDocument> document;
    tolv::P<CGraphicRectangle> other;
    tolv::P<CGraphicRectangle> dragged;
    tolv::P<CDragInfos> infos;

private:
    ModifierKeyReader m_previous = nullptr;
};

TEST_F(ControllerDrawTest, MoveWithControlDrawsDottedCentreLinesEvenWhenFast) {
    const auto move = CDragMoveController::NewInstance(infos, 4, 4, ttm::CMatrix());
    move->Begin();
    s_control = true;
    // One step of 11 units each way from the start at (4, 4) counts as fast. The empty result list
    // shows that the dotted lines below do not come from snapping.
    move->Drag(15, 15, ttm::CMatrix());  // fast: nothing snaps
    ASSERT_TRUE(move->GetResults().empty());
    move->DrawGuides(context);
    // The area centre (8, 8): a red vertical and a red horizontal line across the content box.
    std::vector<CRecordedCall> lines = Dotted();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pen, wxColour(255, 0, 0));
    EXPECT_EQ(lines[0].x, 8);
    EXPECT_EQ(lines[0].y, 0);
    EXPECT_EQ(lines[0].x2, 8);
    EXPECT_EQ(lines[0].y2, 30);
    EXPECT_EQ(lines[1].x, 0);
    EXPECT_EQ(lines[1].y, 8);
    EXPECT_EQ(lines[1].x2, 30);
    EXPECT_EQ(lines[1].y2, 8);
    EXPECT_EQ(Kinds(), "ll");

    // With Shift also the other element's centre (23, 7), in grey.
    s_shift = true;
    dc->Calls().clear();
    move->DrawGuides(context);
    lines = Dotted();
    ASSERT_EQ(lines.size(), 4u);
    // Grey lines come before the red ones, so the area's lines lie on top where they cross.
    EXPECT_EQ(lines[0].pen, wxColour(200, 200, 200));
    EXPECT_EQ(lines[0].x, 23);
    EXPECT_EQ(lines[1].pen, wxColour(200, 200, 200));
    EXPECT_EQ(lines[1].y, 7);
    EXPECT_EQ(lines[2].pen, wxColour(255, 0, 0));

    // Without Ctrl no dotted line at all.
    s_control = s_shift = false;
    dc->Calls().clear();
    move->DrawGuides(context);
    EXPECT_TRUE(Dotted().empty());
}

TEST_F(ControllerDrawTest, MoveWithAltFramesTheElementItAlignedTo) {
    const auto move = CDragMoveController::NewInstance(infos, 4, 4, ttm::CMatrix());
    move->Begin();
    s_alt = true;
    // Slow step near the other element's top-left corner: the group's top-left to (20, 4).
    move->Drag(3, 3, ttm::CMatrix());
    move->Drag(4, 4, ttm::CMatrix());
    // The pointer is now 17 right of and 1 below its start, which takes the top-left from (2, 2)
    // to (19, 3), one unit short of (20, 4) both ways. Only the speed prevents a snap.
    move->Drag(21, 5, ttm::CMatrix());  // fast: no snap
    EXPECT_TRUE(move->GetResults().empty());
    // Repeating the position makes a step of length zero, which is slow enough to snap.
    move->Drag(21, 5, ttm::CMatrix());  // at rest: snaps
    ASSERT_FALSE(move->GetResults().empty());
    move->DrawGuides(context);
    const std::string kinds = Kinds();
    EXPECT_EQ(kinds.substr(0, 2), "lr");
    // A line and a frame for each of n results fill at most the first 2n places, so a line found
    // from there on would be a repeated one.
    EXPECT_EQ(kinds.find('l', 2 * move->GetResults().size()), std::string::npos)
        << "a move draws no line after its frames";
}

TEST_F(ControllerDrawTest, ResizeDrawsItsLinesAfterTheFrames) {
    const auto resize =
        CDragResizeController::NewInstance(infos, 6, 6, ttm::CMatrix(), HandleBottomRight);
    resize->Begin();
    s_alt = true;
    // The drag starts on the corner at (6, 6). Unlike the move above, a single long step is enough
    // to snap here.
    resize->Drag(20, 5, ttm::CMatrix());  // the corner to (20, 4): x and y guides of the element
    ASSERT_EQ(resize->GetResults().size(), 2u);
    resize->DrawGuides(context);
    // The two results give "lrlr", and the closing "ll" is the repeat that DrawDragResults makes
    // when its last argument is true.
    EXPECT_EQ(Kinds(), "lrlrll");
    EXPECT_TRUE(Dotted().empty());
}

}  // namespace
}  // namespace jek
