#include <gtest/gtest.h>
#include <wx/cursor.h>

#include <vector>

#include "model/DragControllerFactory.h"
#include "model/GraphicButtonDocument.h"
#include "model/GraphicDocument.h"
#include "model/GraphicHandle.h"
#include "model/GraphicHotspot.h"
#include "model/GraphicListener.h"
#include "model/GraphicRectangle.h"
#include "tests/model/TestSupport.h"

namespace jek {

// This executable does not link the editor: these stand in for its drag types, so that the model
// can be tested with references to them.
class CDragController : public tolv::CObject {};
class CDragInfos : public tolv::CObject {};

namespace {

// Records which controller a handle asked for; it makes none itself.
class CRecordingFactory : public IDragControllerFactory {
public:
    // Registers itself for its own lifetime and leaves no factory behind, so a later test starts
    // without one. The destructor sets null and not the factory that was there before, so keep
    // only one alive at a time.
    CRecordingFactory() { SetDragControllerFactory(this); }
    ~CRecordingFactory() { SetDragControllerFactory(nullptr); }
    void NewMoveController(const tolv::P<CDragInfos>& infos, std::int32_t x, std::int32_t y,
                           const ttm::CMatrix& transform, tolv::P<CDragController>&) override {
        // A move has no direction; -100 lies outside the values the tests use (-1 to 9), so it
        // cannot pass for one. One matrix entry is enough to recognise the uniform scale that the
        // test passes.
        calls.push_back({'m', -100, infos.get(), x, y, transform(0, 0)});
    }
    void NewResizeController(const tolv::P<CDragInfos>& infos, std::int32_t x, std::int32_t y,
                             const ttm::CMatrix& transform, std::int32_t direction,
                             tolv::P<CDragController>&) override {
        calls.push_back({'r', direction, infos.get(), x, y, transform(0, 0)});
    }
    struct Call {
        char kind;
        std::int32_t direction;
        // Compared for identity only. It holds no reference, so the caller's object must outlive
        // the recorded call.
        const CDragInfos* infos;
        std::int32_t x;
        std::int32_t y;
        double scale;
    };
    std::vector<Call> calls;
};

CDrawContext Translated(double x, double y) {
    CDrawContext context;
    context.matrix = ttm::CMatrix::TranslationXY(x, y);
    return context;
}

TEST(GraphicHandleTest, DefaultsAndFactory) {
    const tolv::P<CGraphicHandle> a = CGraphicHandle::NewInstance();
    const tolv::P<CGraphicHandle> b = CGraphicHandle::NewInstance();
    EXPECT_NE(a.get(), b.get());
    // A count of one means that the caller has the sole reference: NewInstance keeps none of its
    // own.
    EXPECT_EQ(a->referenceCount(), 1);
    EXPECT_EQ(a->GetDirection(), HandleCenter);
    EXPECT_EQ(a->GetFlags(), 0x09);
    EXPECT_EQ(a->GetIndex(), 0);
    EXPECT_TRUE(a->GetLabelText().empty());
}

TEST(GraphicHandleTest, HitBoxStartsAtTheFlooredCentreMinusFour) {
    const tolv::P<CGraphicHandle> handle = CGraphicHandle::NewInstance();
    struct Case {
        double cx, cy;
        int x, y;
        bool hit;
    };
    // (100.7, 50.2): x 96..103 and y 46..53. (-2.5, 10): floor gives -3, so x -7..0.
    const Case cases[] = {{100.7, 50.2, 96, 46, true},   {100.7, 50.2, 103, 53, true},
                          {100.7, 50.2, 95, 50, false},  {100.7, 50.2, 104, 50, false},
                          {100.7, 50.2, 100, 45, false}, {100.7, 50.2, 100, 54, false},
                          {-2.5, 10, -7, 10, true},      {-2.5, 10, 0, 10, true},
                          {-2.5, 10, -8, 10, false},     {-2.5, 10, 1, 10, false}};
    for (const Case& c : cases) {
        // The centre reaches the device through the matrix, not as it is.
        handle->SetCenter({c.cx - 20, c.cy + 5});
        // For the first case the centre is set to (80.7, 55.2) and the matrix moves it to (100.7,
        // 50.2). Floor and minus four give 96 and 46, and the box is eight pixels wide and high.
        // Rounding -2.5 towards zero would give x -6..1 instead, which the cases at x = -7 and x =
        // 1 would catch.
        EXPECT_EQ(handle->HitTest(c.x, c.y, Translated(20, -5)), c.hit)
            << c.cx << "," << c.cy << " at " << c.x << "," << c.y;
    }
}

TEST(GraphicHandleTest, DirectionGivesCursorHintAndController) {
    testing::ScopedTranslations translations;
    // Only this one hint gets a translation. The others must come back as their English text,
    // which shows that a missing translation falls back to the source string.
    translations.Set("jek.CGraphicBase.ResizeLeft", "Nach links");
    CRecordingFactory factory;
    struct Case {
        std::int32_t direction;
        int cursor;
        const char* hint;
        char controller;
    };
    // Direction 8, the centre, is the only one that asks for a move. Values outside 0 to 8 give no
    // cursor (-1) and an empty hint, yet still ask for a resize with the direction passed on as it
    // is.
    const Case cases[] = {
        {0, wxCURSOR_SIZENWSE, "Resize proportional from top left", 'r'},
        {1, wxCURSOR_SIZENS, "Resize from top", 'r'},
        {2, wxCURSOR_SIZENESW, "Resize proportional from top right", 'r'},
        {3, wxCURSOR_SIZEWE, "Nach links", 'r'},
        {4, wxCURSOR_SIZEWE, "Resize from right", 'r'},
        {5, wxCURSOR_SIZENESW, "Resize proportionally from bottom left", 'r'},
        {6, wxCURSOR_SIZENS, "Resize from bottom", 'r'},
        {7, wxCURSOR_SIZENWSE, "Resize proportional from bottom right", 'r'},
        {8, wxCURSOR_HAND, "", 'm'},
        {9, -1, "", 'r'},
        {-1, -1, "", 'r'},
    };
    const tolv::P<CGraphicHandle> handle = CGraphicHandle::NewInstance();
    const tolv::P<CDragInfos> infos = tolv::newObject<CDragInfos>();
    for (const Case& c : cases) {
        handle->SetDirection(c.direction);
        EXPECT_EQ(handle->GetCursor(), c.cursor) << c.direction;
        EXPECT_EQ(testing::Utf8(handle->GetHint()), c.hint) << c.direction;
        // Emptied for each direction, so that the count of one below speaks for this call alone;
        // the ASSERT on it also guards the calls[0] reads that follow.
        factory.calls.clear();
        tolv::P<CDragController> controller;
        handle->CreateDragController(infos, 12, 34, ttm::CMatrix::Scale(3, 3), controller);
        ASSERT_EQ(factory.calls.size(), 1u) << c.direction;
        EXPECT_EQ(factory.calls[0].kind, c.controller) << c.direction;
        // Compared for resizes only, since a move is recorded with -100 whatever the handle's
        // direction.
        if (c.controller == 'r') EXPECT_EQ(factory.calls[0].direction, c.direction);
        EXPECT_EQ(factory.calls[0].infos, infos.get());
        EXPECT_EQ(factory.calls[0].x, 12);
        EXPECT_EQ(factory.calls[0].y, 34);
        EXPECT_EQ(factory.calls[0].scale, 3);
    }
}

TEST(GraphicHandleTest, WithoutAFactoryAndOnAPlainControlNoControllerIsMade) {
    const tolv::P<CGraphicHandle> handle = CGraphicHandle::NewInstance();
    tolv::P<CDragController> controller;
    // No factory is registered at this point, so the handle has nobody to ask and must leave the
    // controller empty.
    handle->CreateDragController(nullptr, 0, 0, ttm::CMatrix(), controller);
    EXPECT_FALSE(controller);

    // With a factory in place, an empty controller can only come from the plain control itself;
    // the empty call list shows that it did not even ask.
    CRecordingFactory factory;
    const tolv::P<CGraphicControl> plain = tolv::newObject<CGraphicControl>();
    plain->CreateDragController(nullptr, 0, 0, ttm::CMatrix(), controller);
    EXPECT_FALSE(controller);
    EXPECT_TRUE(factory.calls.empty());
}

class CCountingListener : public IGraphicListener {
public:
    void OnGraphicChanged(CGraphicBase*) override { ++count; }
    int count = 0;
};

TEST(GraphicHotspotTest, CoversItsRectangleAndDrawsNothing) {
    const tolv::P<CGraphicHotspot> spot = tolv::newObject<CGraphicHotspot>(10, 20, 30, 40);
    // The constructor takes left, top, width and height, while the element keeps a centre: 10 + 30
    // / 2 = 25 and 20 + 40 / 2 = 40.
    EXPECT_EQ(spot->GetCenter().x, 25);
    EXPECT_EQ(spot->GetCenter().y, 40);
    EXPECT_EQ(spot->GetSize().width, 30);
    EXPECT_EQ(spot->GetSize().height, 40);
    EXPECT_EQ(spot->GetFlags(), 0x92);
    EXPECT_EQ(spot->GetCursor(), -1);
    // Hit through the control's test: document pixels under the identity.
    const CDrawContext identity;
    // The left and top edges belong to the rectangle and the right edge does not: 10 + 30 = 40 is
    // already outside.
    EXPECT_TRUE(spot->HitTest(10, 20, identity));
    EXPECT_FALSE(spot->HitTest(40, 20, identity));

    const tolv::P<CGraphicHotspot> plain = tolv::newObject<CGraphicHotspot>();
    EXPECT_EQ(plain->GetFlags(), 0x92);
    EXPECT_EQ(plain->GetCenter().x, 0);
    EXPECT_EQ(plain->GetCenter().y, 0);
}

tolv::P<CGraphicDocument> TwoRectangles() {
    // Box (10, 20, 40, 30): two rectangles at its left and right ends with a gap between.
    const tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    document->Add(tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxWHITE_BRUSH, 10, 20, 10, 30));
    document->Add(tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxWHITE_BRUSH, 40, 20, 10, 30));
    return document;
}

TEST(GraphicButtonDocumentTest, PreviewMapsTheBoxOntoTheButton) {
    const tolv::P<CGraphicButtonDocument> button = tolv::newObject<CGraphicButtonDocument>();
    EXPECT_EQ(button->GetFlags(), 0xC1);
    EXPECT_EQ(button->GetCursor(), wxCURSOR_HAND);
    const tolv::P<CGraphicDocument> document = TwoRectangles();
    // Adding elements leaves the box uncomputed, so SetDocument must work it out itself to arrive
    // at the size of 40 x 30 expected below.
    ASSERT_FALSE(document->IsBoundingBoxValid());
    button->SetDocument(document);
    EXPECT_EQ(button->GetSize().width, 40);
    EXPECT_EQ(button->GetSize().height, 30);
    button->SetCenter({100, 100});

    // A button of 40 x 30 centred on (100, 100) starts at (80, 85), where the box corner (10, 20)
    // must land. The preview is thus a shift by (70, 65), and its inverse takes (85, 90) back to
    // (15, 25).
    const ttm::CMatrix preview = button->PreviewMatrix(ttm::CMatrix());
    const CDoublePoint corner = ttm::CMatrix::TransformPoint(preview, {10, 20});
    EXPECT_DOUBLE_EQ(corner.x, 80);
    EXPECT_DOUBLE_EQ(corner.y, 85);
    const CDoublePoint back =
        ttm::CMatrix::TransformPoint(ttm::CMatrix::Inverse(preview), {85, 90});
    EXPECT_DOUBLE_EQ(back.x, 15);
    EXPECT_DOUBLE_EQ(back.y, 25);
}

TEST(GraphicButtonDocumentTest, HitOnlyWhereTheDocumentHasAnElement) {
    const tolv::P<CGraphicButtonSwap> button = tolv::newObject<CGraphicButtonSwap>();
    EXPECT_EQ(button->GetFlags(), 0xC1);
    button->SetDocument(TwoRectangles());
    button->SetCenter({100, 100});
    const CDrawContext identity;
    // Document x 10..20 and 40..50 land at 80..90 and 110..120; the gap between is no hit,
    // though it lies inside the button's rectangle.
    struct Case {
        int x, y;
        bool hit;
    };
    // Taking off the shift of (70, 65) gives the document points: (85, 90) is (15, 25) in the left
    // rectangle, (95, 100) is (25, 35) in the gap, (115, 110) is (45, 45) in the right one, and
    // (121, 100) is (51, 35), just past the box.
    const Case cases[] = {{85, 90, true},   {80, 85, true},   {100, 100, false},
                          {95, 100, false}, {115, 110, true}, {121, 100, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(button->HitTest(c.x, c.y, identity), c.hit) << c.x << "," << c.y;
    }
}

TEST(GraphicButtonDocumentTest, NullDocumentKeepsTheSizeAndIsNeverHit) {
    const tolv::P<CGraphicButtonDocument> button = tolv::newObject<CGraphicButtonDocument>();
    button->SetSize({12, 7});
    button->SetDocument(nullptr);
    EXPECT_EQ(button->GetSize().width, 12);
    EXPECT_EQ(button->GetSize().height, 7);
    EXPECT_FALSE(button->HitTest(0, 0, CDrawContext()));
    button->SetDocument(TwoRectangles());
    // Taking a document away keeps the size that it gave, here 40 wide, and does not go back to
    // the earlier 12.
    button->SetDocument(nullptr);
    EXPECT_EQ(button->GetSize().width, 40);
    EXPECT_FALSE(button->GetDocument());
    EXPECT_FALSE(button->HitTest(0, 0, CDrawContext()));
}

TEST(GraphicButtonSwapTest, HoldsTwoObjectsForItsMaker) {
    const tolv::P<CGraphicButtonSwap> button = tolv::newObject<CGraphicButtonSwap>();
    EXPECT_FALSE(button->GetFirstDocument());
    EXPECT_FALSE(button->GetSecondDocument());
    const tolv::P<CGraphicDocument> first = CGraphicDocument::NewInstance();
    const tolv::P<CGraphicDocument> second = CGraphicDocument::NewInstance();
    button->SetFirstDocument(first);
    button->SetSecondDocument(second);
    // The getters are compared as IBase pointers, so the document is converted first and both
    // sides name the same base object.
    EXPECT_EQ(button->GetFirstDocument().get(), static_cast<tolv::IBase*>(first.get()));
    EXPECT_EQ(button->GetSecondDocument().get(), static_cast<tolv::IBase*>(second.get()));
    // One reference is the local variable's and one the button's: the setter shares ownership, so
    // the maker may let go of its own.
    EXPECT_EQ(first->referenceCount(), 2);
}

}  // namespace
}  // namespace jek
