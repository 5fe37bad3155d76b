/*
 * Checks the state a plain graphic carries: flags, rotation, size, tags and listeners. Geometry is
 * held as a centre, an unrotated size and an angle, and the tests follow how the rotated size,
 * bounding box and handles are derived from these. The listener test pins which changes are
 * announced, which anything that caches geometry has to rely on. Every test makes its own
 * graphics, so no order between tests matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/core/Exception.h"
#include "model/Enumerations.h"
#include "model/GraphicBase.h"
#include "model/GraphicListener.h"
#include "tests/model/TestSupport.h"

namespace jek {
namespace {

using testing::Utf8;

// Counts the notifications it receives for the graphic it watches.
class CCountingListener : public IGraphicListener {
public:
    void OnGraphicChanged(CGraphicBase* graphic) override {
        ++count;
        // Kept only to be compared with the graphic under test; it holds no reference.
        last = graphic;
    }
    int count = 0;
    CGraphicBase* last = nullptr;
};

tolv::P<CGraphicBase> NewGraphic() {
    return tolv::newObject<CGraphicBase>();
}

TEST(GraphicBaseTest, StartsFoundByTheMouseVisibleAndUnmirrored) {
    const tolv::P<CGraphicBase> g = NewGraphic();
    EXPECT_EQ(g->GetFlags(), GraphicFoundByMouse);
    EXPECT_EQ(g->GetFlag(FlagMirrorX), 0);
    EXPECT_EQ(g->GetFlag(FlagMirrorY), 0);
    EXPECT_EQ(g->GetFlag(FlagVisible), 1);
    EXPECT_EQ(g->GetCursor(), -1);
    EXPECT_FALSE(g->IsEmpty());
    EXPECT_TRUE(g->GetHint().empty());
    EXPECT_TRUE(g->GetTagsText().empty());
}

TEST(GraphicBaseTest, FlagIndexesOutsideTheThreeBytesAreRefused) {
    const tolv::P<CGraphicBase> g = NewGraphic();
    // -1 and 3 are the direct neighbours of the valid indexes 0 to 2. Reading is refused just as
    // writing is, rather than giving a default.
    for (int index : {-1, 3, 8}) {
        EXPECT_THROW(g->SetFlag(index, 1), tolv::CInvalidArgError) << index;
        EXPECT_THROW(g->GetFlag(index), tolv::CInvalidArgError) << index;
    }
    g->SetFlag(FlagMirrorY, 1);
    EXPECT_EQ(g->GetFlag(FlagMirrorY), 1);
    EXPECT_EQ(g->GetFlag(FlagMirrorX), 0);
}

TEST(GraphicBaseTest, RotationIsTruncatedAndReducedOnce) {
    struct Case {
        double degrees;
        double stored;
    };
    const Case cases[] = {
        {0, 0},    {45.9, 45}, {-45.9, -45}, {359.9, 359},   {360, 0},       {-360, 0},
        {400, 40}, {720, 360}, {725.5, 365}, {-720.5, -360}, {-359.9, -359}, {1e9, 1e9 - 360},
    };
    const tolv::P<CGraphicBase> g = NewGraphic();
    // The fraction is cut towards zero first, then at most one full turn is taken off: 725.5
    // becomes 725 and then 365, and 720 becomes 360. A stored angle can therefore still be 360 or
    // more, and code that reads it must not assume a single turn.
    for (const Case& c : cases) {
        g->SetRotation(c.degrees);
        EXPECT_EQ(g->GetRotation(), c.stored) << c.degrees;
    }
}

TEST(GraphicBaseTest, QuarterTurnsExchangeWidthAndHeight) {
    const tolv::P<CGraphicBase> g = NewGraphic();
    g->SetCenter({50, 40});
    g->SetSize({20, 10});
    g->SetRotation(90);
    // Turning (20, 10) by 90 degrees gives (-10, 20); the size is taken without the sign.
    const CDoubleSize rotated = g->GetRotatedSize();
    EXPECT_NEAR(rotated.width, 10, 1e-9);
    EXPECT_NEAR(rotated.height, 20, 1e-9);
    const CDoubleRect box = g->GetBoundingRect();
    // The box is the rotated size around the centre: 50 - 10 / 2 = 45 and 40 - 20 / 2 = 30, which
    // puts the bottom right handle at (55, 50).
    EXPECT_NEAR(box.x, 45, 1e-9);
    EXPECT_NEAR(box.y, 30, 1e-9);
    EXPECT_NEAR(box.width, 10, 1e-9);
    EXPECT_NEAR(box.height, 20, 1e-9);
    // The top-left corner is the unrotated one.
    EXPECT_EQ(g->GetTopLeft().x, 40);
    // 40 - 10 / 2 = 35, from the stored height and not the rotated one.
    EXPECT_EQ(g->GetTopLeft().y, 35);
    const CHandlePoints handles = g->GetHandlePoints();
    EXPECT_NEAR(handles.x[HandleBottomRight], 55, 1e-9);
    EXPECT_NEAR(handles.y[HandleBottomRight], 50, 1e-9);

    // SetBoundingSize undoes the turn for every quarter.
    for (int degrees : {0, 90, 180, 270, -90}) {
        g->SetRotation(degrees);
        // At 90 and 270 degrees the stored size has to become 12x30 for the turned one to be
        // 30x12.
        g->SetBoundingSize(30, 12);
        EXPECT_NEAR(g->GetRotatedSize().width, 30, 1e-9) << degrees;
        EXPECT_NEAR(g->GetRotatedSize().height, 12, 1e-9) << degrees;
    }
}

TEST(GraphicBaseTest, TheRotatedSizeIsTheTurnedVector) {
    const tolv::P<CGraphicBase> g = NewGraphic();
    g->SetSize({10, 10});
    g->SetRotation(45);
    // The width is 10 cos 45 - 10 sin 45 = 0. This is not the extent of the turned square, which
    // would be about 14.14 on both axes, so the rotated size fits a box only at quarter turns.
    EXPECT_NEAR(g->GetRotatedSize().width, 0, 1e-9);
    EXPECT_NEAR(g->GetRotatedSize().height, 10 * std::sqrt(2.0), 1e-9);
}

TEST(GraphicBaseTest, TransformMovesTheCentreAndKeepsAPositiveSize) {
    const tolv::P<CGraphicBase> g = NewGraphic();
    g->SetCenter({5, 0});
    g->SetSize({2, 2});
    // Mirroring flips the centre, but the size loses the minus sign that the factor -1 would give
    // it.
    g->Transform(ttm::CMatrix::Scale(-1, 1));
    EXPECT_EQ(g->GetCenter().x, -5);
    EXPECT_EQ(g->GetCenter().y, 0);
    EXPECT_EQ(g->GetSize().width, 2);
    EXPECT_EQ(g->GetSize().height, 2);

    g->SetSize({4, 2});
    // The scale acts first and the translation second: from the centre (-5, 0), -5 * 0.5 + 10 =
    // 7.5 and 0 * 3 + 1 = 1. The other order would give 2.5 and 3.
    g->Transform(
        ttm::CMatrix::Multiply(ttm::CMatrix::TranslationXY(10, 1), ttm::CMatrix::Scale(0.5, 3)));
    EXPECT_EQ(g->GetCenter().x, 7.5);
    EXPECT_EQ(g->GetCenter().y, 1);
    EXPECT_EQ(g->GetSize().width, 2);
    EXPECT_EQ(g->GetSize().height, 6);
}

TEST(GraphicBaseTest, ListenersAreToldOfGeometryChangesOnly) {
    struct Case {
        const char* change;
        std::function<void(CGraphicBase&)> apply;
        int notifications;
    };
    const Case cases[] = {
        {"SetCenter",
         [](CGraphicBase& g) {
             g.SetCenter({1, 2});
         },
         1},
        {"SetTopLeft",
         [](CGraphicBase& g) {
             g.SetTopLeft({1, 2});
         },
         1},
        {"SetSize",
         [](CGraphicBase& g) {
             g.SetSize({3, 4});
         },
         1},
        {"SetRotation", [](CGraphicBase& g) { g.SetRotation(30); }, 1},
        {"SetBoundingSize", [](CGraphicBase& g) { g.SetBoundingSize(5, 6); }, 1},
        {"Transform", [](CGraphicBase& g) { g.Transform(ttm::CMatrix::Scale(2, 2)); }, 2},
        {"SetFlag", [](CGraphicBase& g) { g.SetFlag(FlagVisible, 0); }, 0},
        {"SetFlags", [](CGraphicBase& g) { g.SetFlags(0x31); }, 0},
        {"SetTag", [](CGraphicBase& g) { g.SetTag(wxS("front")); }, 0},
        {"ClearTag", [](CGraphicBase& g) { g.ClearTag(wxS("front")); }, 0},
        {"SetName", [](CGraphicBase& g) { g.SetName(wxS("n")); }, 0},
    };
    // Transform is expected to notify twice because it changes both centre and size; flags, tags
    // and names notify nobody. A fresh graphic for each row keeps the counts independent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const tolv::P<CGraphicBase> g = NewGraphic();
        const tolv::P<CCountingListener> once = tolv::newObject<CCountingListener>();
        const tolv::P<CCountingListener> twice = tolv::newObject<CCountingListener>();
        g->AddListener(twice.get());
        g->AddListener(once.get());
        // A second registration of the same listener is kept, not merged, so it is told twice of
        // each change.
        g->AddListener(twice.get());
        c.apply(*g);
        EXPECT_EQ(once->count, c.notifications);
        EXPECT_EQ(twice->count, 2 * c.notifications);
        if (c.notifications > 0) {
            EXPECT_EQ(once->last, g.get());
        }

        // One removal takes out every registration.
        g->RemoveListener(twice.get());
        // The same values are set once more and the count still rises, so a setter notifies even
        // when nothing differs.
        c.apply(*g);
        EXPECT_EQ(once->count, 2 * c.notifications);
        EXPECT_EQ(twice->count, 2 * c.notifications);
    }
}

TEST(GraphicBaseTest, TagsAreListedInCodeOrderWithoutClearedOnes) {
    const tolv::P<CGraphicBase> g = NewGraphic();
    g->SetTag(wxS("theme"));
    g->SetTag(wxS("front"));
    g->SetTag(wxS("background"));
    g->ClearTag(wxS("background"));
    g->ClearTag(wxS("never-set"));
    g->SetTag(wxS("Zebra"));
    // Upper case letters have lower codes than lower case ones, so Zebra comes first. Clearing a
    // tag that was never set does nothing.
    EXPECT_EQ(Utf8(g->GetTagsText()), "Zebra,front,theme");
    EXPECT_EQ(g->GetTags().size(), 3u);
    EXPECT_TRUE(g->HasTag(wxS("front")));
    EXPECT_FALSE(g->HasTag(wxS("background")));
    EXPECT_FALSE(g->HasTag(wxS("never-set")));
    EXPECT_FALSE(g->HasTag(wxS("Front")));
}

TEST(GraphicBaseTest, ContainsInt) {
    EXPECT_TRUE(ContainsInt(3, {1, 2, 3}));
    EXPECT_FALSE(ContainsInt(4, {1, 2, 3}));
    EXPECT_FALSE(ContainsInt(0, {}));
}

}  // namespace
}  // namespace jek
