/*
 * Checks how queryObject and objectCast find an object of a given class behind a pointer. The
 * lookup takes a delegate and a list of sub-objects from queryProvider, and CProvidingGraphic
 * answers with whatever a test has put in its fields, so a test builds a small graph and checks
 * which node comes back. A followed delegate goes before the object itself, and the object before
 * its sub-objects. A miss is null from queryObject and a thrown CCastError from objectCast.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "model/GraphicControl.h"
#include "model/TypedFind.h"

namespace jek {
namespace {

// A graphic that answers the provider query as it is told to.
class CProvidingGraphic : public CGraphicBase {
public:
    // Both outputs are filled even when the answer is false, so a refusal can be tested with
    // sub-objects that would otherwise match. The requested type is ignored.
    bool queryProvider(const std::type_info&, tolv::P<tolv::IBase>& delegateOut,
                       std::vector<tolv::P<tolv::IBase>>& subObjectsOut) const override {
        delegateOut = delegate;
        subObjectsOut = subObjects;
        return provides;
    }

    bool provides = true;
    tolv::P<tolv::IBase> delegate;
    std::vector<tolv::P<tolv::IBase>> subObjects;
};

tolv::P<CProvidingGraphic> NewProviding() {
    return tolv::newObject<CProvidingGraphic>();
}

TEST(TypedFindTest, AnObjectOfTheClassIsFoundItself) {
    const tolv::P<CGraphicControl> control = tolv::newObject<CGraphicControl>();
    const tolv::IBase* object = control.get();
    EXPECT_EQ(queryObject<CGraphicControl>(object, true), control.get());
    EXPECT_EQ(queryObject<CGraphicBase>(object, false), control.get());
    EXPECT_EQ(objectCast<CGraphicControl>(object), control.get());
    EXPECT_EQ(queryObject<CGraphicControl>(nullptr, true), nullptr);
    EXPECT_EQ(objectCast<CGraphicControl>(nullptr), nullptr);
}

TEST(TypedFindTest, ACastWithoutTheClassRaisesACastError) {
    const tolv::P<CGraphicBase> plain = tolv::newObject<CGraphicBase>();
    EXPECT_EQ(queryObject<CGraphicControl>(plain.get(), true), nullptr);
    // The title and message are checked too, which EXPECT_THROW alone would not do. If the cast
    // returns normally, ADD_FAILURE fails the test.
    try {
        objectCast<CGraphicControl>(plain.get());
        ADD_FAILURE() << "no cast error";
    } catch (const tolv::CCastError& e) {
        EXPECT_EQ(tolv::toStdString(e.getTitle()), "Cast error");
        EXPECT_EQ(tolv::toStdString(e.getMessage()),
                  "Error casting a 'jek::CGraphicBase' object to 'jek::CGraphicControl'.");
    }
}

TEST(TypedFindTest, DelegatesAreFollowedOnlyWhenAsked) {
    const tolv::P<CGraphicControl> control = tolv::newObject<CGraphicControl>();
    const tolv::P<CProvidingGraphic> front = NewProviding();
    front->delegate = control;
    // Following the delegate finds the control; not following it leaves the object itself.
    EXPECT_EQ(queryObject<CGraphicControl>(front.get(), true), control.get());
    EXPECT_EQ(queryObject<CGraphicControl>(front.get(), false), nullptr);
    // The front is a CGraphicBase as well, yet the control comes back: a followed delegate wins
    // over the object that names it.
    EXPECT_EQ(queryObject<CGraphicBase>(front.get(), true), control.get());
    EXPECT_EQ(queryObject<CGraphicBase>(front.get(), false), front.get());

    // A chain of delegates is followed to its end.
    const tolv::P<CProvidingGraphic> outer = NewProviding();
    outer->delegate = front;
    EXPECT_EQ(objectCast<CGraphicControl>(outer.get()), control.get());
}

TEST(TypedFindTest, SubObjectsAreSearchedInOrderWithoutTheirDelegates) {
    const tolv::P<CGraphicControl> first = tolv::newObject<CGraphicControl>();
    const tolv::P<CGraphicControl> second = tolv::newObject<CGraphicControl>();
    const tolv::P<CProvidingGraphic> delegating = NewProviding();
    delegating->delegate = first;

    const tolv::P<CProvidingGraphic> whole = NewProviding();
    // The plain base object cannot match a control and has to be passed over. `first` is also
    // listed directly, but after `second`, so the result shows which of the two was reached first.
    whole->subObjects = {tolv::newObject<CGraphicBase>(), delegating, second, first};
    // The delegating sub-object is not followed to `first`: `second` is the first control.
    EXPECT_EQ(queryObject<CGraphicControl>(whole.get(), true), second.get());

    // The object itself comes before its sub-objects.
    EXPECT_EQ(queryObject<CGraphicBase>(whole.get(), true), whole.get());
}

TEST(TypedFindTest, AnObjectThatProvidesNothingGivesNothing) {
    const tolv::P<CProvidingGraphic> refusing = NewProviding();
    refusing->provides = false;
    refusing->subObjects = {tolv::newObject<CGraphicControl>()};
    // A refusal hides the object even from a query for its own base class, and the control among
    // its sub-objects is not returned either.
    EXPECT_EQ(queryObject<CGraphicBase>(refusing.get(), true), nullptr);
    EXPECT_THROW(objectCast<CGraphicBase>(refusing.get()), tolv::CCastError);
}

}  // namespace
}  // namespace jek
