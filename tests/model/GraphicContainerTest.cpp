/*
 * Exercises the containers that hold graphics in drawing order: editing, hit testing, fitting into
 * a rectangle, bulk changes, copying and XML. A container listens to its graphics, and a change to
 * one marks the cached bounding box stale until it is next asked for. Many tests therefore check
 * two things beside the result: that the registrations match the entries, and that the update
 * count is back at zero, even after an exception. Several tests share the helpers at the top, but
 * each builds its own containers.
 */
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/Exception.h"
#include "foundation/platform/LogManager.h"
#include "model/GraphicArrow.h"
#include "model/GraphicCircle.h"
#include "model/GraphicControl.h"
#include "model/GraphicControls.h"
#include "model/GraphicDimension.h"
#include "model/GraphicDocument.h"
#include "model/GraphicDocumentMask.h"
#include "model/GraphicLine.h"
#include "model/GraphicPaper.h"
#include "model/GraphicRectangle.h"
#include "tests/model/GraphicXmlSupport.h"
#include "tests/model/TestSupport.h"
#include "tests/support/CapturedLog.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

using testing::ContainerXml;
using testing::LoadXml;
using testing::ReadContainerXml;
using testing::Utf8;

// A container that counts the changes it is told of: one per registration and change.
class CCountingContainer : public CGraphicContainer {
public:
    void OnGraphicChanged(CGraphicBase* graphic) override {
        ++changes;
        // The base class has to be told as well, or the container would miss the change and keep a
        // stale box.
        CGraphicContainer::OnGraphicChanged(graphic);
    }
    // How many times the container is registered with the graphic.
    int RegistrationsWith(CGraphicBase& graphic) {
        // Setting the centre to its own value moves nothing but still notifies once per
        // registration, so the counter ends up as the number of registrations. The call resets
        // changes and also makes the bounding box stale.
        changes = 0;
        graphic.SetCenter(graphic.GetCenter());
        return changes;
    }
    int changes = 0;
};

// An element with a hole: transparent left of its centre; counts its paints.
class CHoleElement : public CGraphicElement {
public:
    GraphicType GetType() const override { return GraphicTypeImage; }
    bool IsTransparentAt(double x, double, const CDrawContext&) const override {
        // With the centre at x = 5, a point at 4 is in the hole and one at 6 is not.
        return x < GetCenter().x;
    }
    void Paint(const CDrawContext&) override { ++paints; }
    int paints = 0;
};

// Takes the left top corner, not the centre, and leaves the flags at their defaults.
tolv::P<CGraphicRectangle> Rect(double left, double top, double width, double height) {
    return tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxBLACK_BRUSH, left, top, width,
                                              height);
}

// Containers take graphics of the base type, so elements are converted here; the new pointer
// shares ownership of the same object.
tolv::P<CGraphicBase> AsGraphic(const tolv::P<CGraphicElement>& element) {
    return tolv::P<CGraphicBase>(element);
}

void ExpectRect(const CDoubleRect& r, double x, double y, double width, double height) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, width, 1e-9);
    EXPECT_NEAR(r.height, height, 1e-9);
}

TEST(GraphicContainerTest, TheBoundingBoxIsTheUnionAndGoesStaleOnChanges) {
    const auto document = CGraphicDocument::NewInstance();
    // The box is computed only on request: it starts out invalid, and asking for it makes it
    // valid. An empty container gives a zero rectangle.
    EXPECT_FALSE(document->IsBoundingBoxValid());
    ExpectRect(document->GetBoundingBox(), 0, 0, 0, 0);
    ExpectRect(document->GetContentBox(), 0, 0, 0, 0);
    EXPECT_TRUE(document->IsBoundingBoxValid());

    const auto a = Rect(10, 10, 10, 10);
    // Covers -5 to -1 across and 30 to 32 down. Together with a, which covers 10 to 20 on both
    // axes, that makes 25 by 22 from (-5, 10).
    const auto b = Rect(-5, 30, 4, 2);
    b->SetFlag(FlagVisible, 0);
    document->Add(AsGraphic(a));
    EXPECT_FALSE(document->IsBoundingBoxValid());
    document->Add(AsGraphic(b));
    // Hidden entries count too.
    ExpectRect(document->GetBoundingBox(), -5, 10, 25, 22);
    // Neither change moves the centre (15, 15). The size 20x10 turned by 90 degrees covers 10 by
    // 20, so a now reaches from y = 5 to 25 and the union from 5 to 32, a height of 27.
    a->SetRotation(90);
    a->SetSize({20, 10});
    EXPECT_FALSE(document->IsBoundingBoxValid());
    ExpectRect(document->GetBoundingBox(), -5, 5, 25, 27);
    EXPECT_TRUE(document->Remove(b.get()));
    EXPECT_FALSE(document->IsBoundingBoxValid());
    ExpectRect(document->GetBoundingBox(), 10, 5, 10, 20);

    document->SetContentBox({0, 0, 100, 50});
    ExpectRect(document->GetContentBox(), 0, 0, 100, 50);
    // DetachAll empties the container but keeps its content box, while Clear drops both. A caller
    // that wants to refill the same page must pick the first.
    document->DetachAll();
    EXPECT_TRUE(document->HasContentBox());
    document->SetContentBox({0, 0, 100, 50});
    document->Clear();
    EXPECT_FALSE(document->HasContentBox());
    EXPECT_EQ(document->GetCount(), 0);
}

TEST(GraphicContainerTest, UpdatesNestAndNeverGoBelowZero) {
    const auto document = CGraphicDocument::NewInstance();
    const auto a = Rect(0, 0, 1, 1);
    document->Add(AsGraphic(a));
    document->BeginUpdate();
    document->BeginUpdate();
    document->GetBoundingBox();
    // Closing the inner update leaves the freshly computed box alone; only closing the outermost
    // one, further down, makes it stale.
    document->EndUpdate();
    EXPECT_TRUE(document->IsBoundingBoxValid());
    // A change still makes the box stale at once.
    a->SetCenter({5, 5});
    EXPECT_FALSE(document->IsBoundingBoxValid());
    document->GetBoundingBox();
    document->EndUpdate();
    EXPECT_FALSE(document->IsBoundingBoxValid());
    // One call too many is ignored. If the count went to -1, the next BeginUpdate would bring it
    // to 0 and the update would go unnoticed.
    document->EndUpdate();
    EXPECT_EQ(document->GetUpdateCount(), 0);
    document->BeginUpdate();
    EXPECT_EQ(document->GetUpdateCount(), 1);
}

TEST(GraphicContainerTest, AContainerListensOncePerEntryThatHoldsTheGraphic) {
    CCountingContainer container;
    container.addRef();  // held by the test's stack frame, never released to zero
    const auto a = Rect(0, 0, 1, 1);
    const auto b = Rect(5, 5, 1, 1);
    b->SetTag(wxS("temp"));
    container.Add(AsGraphic(a));
    // The same graphic may be held twice, as two entries with two registrations.
    container.Add(AsGraphic(a));
    EXPECT_EQ(container.RegistrationsWith(*a), 2);
    // Remove takes out one entry only. RemoveListener on a graphic drops every registration of a
    // listener, so a container that called just that would end up with 0 here instead of 1.
    EXPECT_TRUE(container.Remove(a.get()));
    EXPECT_EQ(container.RegistrationsWith(*a), 1);
    container.Add(AsGraphic(b));
    container.Add(AsGraphic(b));
    // Reordering one of the two entries must neither lose nor add a registration.
    container.MoveTo(b.get(), 0);
    EXPECT_EQ(container.RegistrationsWith(*b), 2);
    // Both entries of b carry the tag through the one object, so a single call removes them both.
    // The second call finds nothing and says so by returning false.
    EXPECT_TRUE(container.RemoveTagged(wxS("temp")));
    EXPECT_FALSE(container.RemoveTagged(wxS("temp")));
    EXPECT_EQ(container.RegistrationsWith(*b), 0);
    EXPECT_EQ(container.GetCount(), 1);

    // Undo and redo of an insertion add and remove the same element again and again.
    for (int i = 0; i < 1000; ++i) {
        container.Add(AsGraphic(b));
        ASSERT_TRUE(container.Remove(b.get()));
    }
    EXPECT_EQ(container.RegistrationsWith(*b), 0);
    EXPECT_EQ(container.RegistrationsWith(*a), 1);

    container.Add(AsGraphic(a));
    container.Clear();
    EXPECT_EQ(container.RegistrationsWith(*a), 0);

    container.Add(AsGraphic(a));
    // Reading replaces the content, so a is let go and the one entry left is the new rectangle.
    ReadContainerXml(container, "<project><rectangle/></project>");
    EXPECT_EQ(container.RegistrationsWith(*a), 0);
    EXPECT_EQ(container.GetCount(), 1);
    container.Clear();
}

TEST(GraphicContainerTest, AGraphicOutlivingItsContainerPointsToNothingGone) {
    const auto a = Rect(0, 0, 1, 1);
    {
        const auto document = CGraphicDocument::NewInstance();
        document->Add(AsGraphic(a));
        document->Add(AsGraphic(a));
        const auto other = CGraphicDocument::NewInstance();
        other->Add(AsGraphic(a));
        // Leaving one container must not disturb the registrations that the other still has with
        // the same graphic.
        other->Remove(a.get());
    }
    // The address sanitizer catches a listener that was freed.
    a->SetCenter({3, 3});
    // Only the local pointer is left, so both containers gave up their references when they were
    // destroyed.
    EXPECT_EQ(a->referenceCount(), 1);
}

TEST(GraphicContainerTest, IndexesOutOfRangeAndEntriesOfTheWrongKindAreRefused) {
    const auto document = CGraphicDocument::NewInstance();
    const auto a = Rect(0, 0, 1, 1);
    document->Add(AsGraphic(a));
    EXPECT_EQ(document->GetElement(0).get(), a.get());
    // With one entry, 1 is the first index past the end. MoveTo refuses it too instead of taking
    // it to mean the last place.
    for (std::int32_t index : {-1, 1, 100}) {
        EXPECT_THROW(document->GetElement(index), tolv::CInvalidArgError) << index;
        EXPECT_THROW(document->GetControl(index), tolv::CInvalidArgError) << index;
        EXPECT_THROW(document->MoveTo(a.get(), index), tolv::CInvalidArgError) << index;
    }
    // The index is valid but the entry is an element, so the error is a different one from that
    // for a bad index.
    EXPECT_THROW(document->GetControl(0), tolv::CCastError);

    const auto controls = CGraphicControls::NewInstance();
    const auto control = tolv::newObject<CGraphicControl>();
    controls->Add(tolv::P<CGraphicBase>(control));
    EXPECT_EQ(controls->GetControl(0).get(), control.get());
    EXPECT_THROW(controls->GetElement(0), tolv::CCastError);
    // The cast fails in the middle of the copying, after the update has been opened.
    EXPECT_THROW(document->AddAll(*controls), tolv::CCastError);
    // The update opened by AddAll is closed again.
    EXPECT_EQ(document->GetUpdateCount(), 0);
    EXPECT_THROW(controls->AddControls(*document), tolv::CCastError);
    const auto more = CGraphicControls::NewInstance();
    more->AddControls(*controls);
    EXPECT_EQ(more->GetCount(), 1);
}

TEST(GraphicContainerTest, MoveToReordersOnlyWhatItMust) {
    const auto document = CGraphicDocument::NewInstance();
    const auto a = Rect(0, 0, 1, 1);
    const auto b = Rect(0, 0, 1, 1);
    const auto c = Rect(0, 0, 1, 1);
    const auto absent = Rect(0, 0, 1, 1);
    for (const auto& r : {a, b, c}) document->Add(AsGraphic(r));
    // Spells the current order as letters; an entry that is none of the three shows as a question
    // mark.
    const auto order = [&] {
        std::string text;
        for (std::int32_t i = 0; i < document->GetCount(); ++i) {
            const CGraphicElement* e = document->GetElement(i).get();
            text += e == a.get() ? "a" : e == b.get() ? "b" : e == c.get() ? "c" : "?";
        }
        return text;
    };
    document->MoveTo(b.get(), 1);
    EXPECT_EQ(order(), "abc");
    // A graphic that is not in the container is ignored, neither added nor refused.
    document->MoveTo(absent.get(), 0);
    EXPECT_EQ(order(), "abc");
    // The index is the place the entry has afterwards: a ends up at 2, behind c. Inserting before
    // the old entry 2 would give bac.
    document->MoveTo(a.get(), 2);
    EXPECT_EQ(order(), "bca");
    document->MoveTo(a.get(), 0);
    EXPECT_EQ(order(), "abc");
    EXPECT_EQ(document->IndexOf(c.get()), 2);
    EXPECT_EQ(document->IndexOf(absent.get()), -1);
}

TEST(GraphicContainerTest, FindElementAtSearchesFromTheTopThroughTheMask) {
    const auto document = CGraphicDocument::NewInstance();
    const auto bottom = Rect(0, 0, 10, 10);
    bottom->SetFlags(GraphicSelectable);
    const auto top = Rect(5, 5, 10, 10);
    top->SetFlags(GraphicSelectable);
    const auto hole = tolv::newObject<CHoleElement>();
    // The hole covers 3 to 7 on both axes, above the other two, and shares the point (4, 5) with
    // bottom only.
    hole->SetCenter({5, 5});
    hole->SetSize({4, 4});
    hole->SetFlags(GraphicFoundByMouse);
    document->Add(AsGraphic(bottom));
    document->Add(AsGraphic(top));
    document->Add(AsGraphic(hole));
    const CDrawContext context;

    // Both squares cover (7, 7); the one added later is drawn on top and is found first.
    EXPECT_EQ(document->FindElementAt(7, 7, context, GraphicSelectable).get(), top.get());
    EXPECT_EQ(document->FindElementAt(2, 2, context, GraphicSelectable).get(), bottom.get());
    EXPECT_EQ(document->FindElementAt(20, 20, context, GraphicSelectable), nullptr);
    // Neither bit of the mask: never found, even where hit.
    EXPECT_EQ(document->FindElementAt(7, 7, context, GraphicHovered), nullptr);
    // Without the tag the hole is not looked at.
    EXPECT_EQ(document->FindElementAt(4, 5, context, 0x11).get(), hole.get());
    hole->SetTag(wxS("transparent-hit"));
    // The point is left of the hole's centre, so with the tag the hole lets it through and the
    // search goes on to bottom. Bottom and hole carry different flags and are both found with this
    // mask, so one common bit is enough.
    EXPECT_EQ(document->FindElementAt(4, 5, context, 0x11).get(), bottom.get());
    EXPECT_EQ(document->FindElementAt(6, 5, context, 0x11).get(), hole.get());

    // A thin element is missed just beside it: points are not rounded to whole millimetres.
    const auto thin = Rect(100, 0, 0.5, 10);
    thin->SetFlags(GraphicSelectable);
    document->Add(AsGraphic(thin));
    EXPECT_EQ(document->FindElementAt(100.2, 5, context, GraphicSelectable).get(), thin.get());
    EXPECT_EQ(document->FindElementAt(100.8, 5, context, GraphicSelectable), nullptr);
    // Rounding would turn 99.7 into 100, which lies on the thin element.
    EXPECT_EQ(document->FindElementAt(99.7, 5, context, GraphicSelectable), nullptr);

    const auto controls = CGraphicControls::NewInstance();
    const auto control = tolv::newObject<CGraphicControl>();
    control->SetCenter({10, 10});
    control->SetSize({4, 4});
    controls->Add(tolv::P<CGraphicBase>(control));
    EXPECT_EQ(controls->FindControlAt(9, 9, context, GraphicFoundByMouse).get(), control.get());
    EXPECT_EQ(controls->FindControlAt(9, 9, context, GraphicSelectable), nullptr);
    // The control covers 8 up to but not including 12.
    EXPECT_EQ(controls->FindControlAt(12, 9, context, GraphicFoundByMouse), nullptr);
    // The lookup hits an entry that is no element, and that is reported as an error and not as
    // nothing found.
    EXPECT_THROW(controls->FindElementAt(9, 9, context, GraphicFoundByMouse), tolv::CCastError);
}

TEST(GraphicContainerTest, FitIntoMapsTheContentBoxOntoTheRectangle) {
    const auto document = CGraphicDocument::NewInstance();
    const auto a = Rect(0, 0, 10, 10);
    document->Add(AsGraphic(a));
    document->SetContentBox({0, 0, 20, 40});
    // The factors are 40 / 20 = 2 and 20 / 40 = 0.5, so the 10x10 square becomes 20x5. The content
    // box itself is not mapped and keeps its old numbers.
    document->FitInto(100, 100, 40, 20);
    ExpectRect(a->GetBoundingRect(), 100, 100, 20, 5);
    ExpectRect(document->GetContentBox(), 0, 0, 20, 40);

    // Without a content box the bounding box is mapped.
    document->RemoveContentBox();
    // The only entry is now 20x5 at (100, 100), so factors of 0.5 and 2 bring it back to 10x10 at
    // the origin.
    document->FitInto(0, 0, 10, 10);
    ExpectRect(a->GetBoundingRect(), 0, 0, 10, 10);
    EXPECT_EQ(document->GetUpdateCount(), 0);
}

TEST(GraphicContainerTest, FitIntoScalesOnlyTheAxesWithAnExtent) {
    const auto document = CGraphicDocument::NewInstance();
    const auto line = tolv::newObject<CGraphicLine>(*wxBLACK_PEN, 0.0, 5.0, 10.0, 5.0);
    document->Add(AsGraphic(line));
    // The line has no height, so there is no factor for y and a division would be by zero. It is
    // scaled by 10 across and centred down: 50 / 2 = 25.
    document->FitInto(0, 0, 100, 50);
    const CEndPoints p = line->GetPoints();
    EXPECT_DOUBLE_EQ(p.x1, 0);
    EXPECT_DOUBLE_EQ(p.x2, 100);
    EXPECT_DOUBLE_EQ(p.y1, 25);
    EXPECT_DOUBLE_EQ(p.y2, 25);

    const auto tagged = tolv::newObject<CGraphicLine>(*wxBLACK_PEN, 3.0, 0.0, 3.0, 10.0);
    tagged->SetTag(wxS("front"));
    const auto other = CGraphicDocument::NewInstance();
    other->Add(AsGraphic(tagged));
    // The same rule applies on the other axis and to a tagged subset: x is centred at 20 / 2 = 10
    // and y stretches to 20.
    other->FitTaggedInto(wxS("front"), 0, 0, 20, 20);
    EXPECT_DOUBLE_EQ(tagged->GetPoints().x1, 10);
    EXPECT_DOUBLE_EQ(tagged->GetPoints().y2, 20);

    // Nothing to fit, nothing done.
    const auto empty = CGraphicDocument::NewInstance();
    // An empty container has no extent on either axis, and the call must pass without an error.
    empty->FitInto(0, 0, 10, 10);
    ExpectRect(empty->GetBoundingBox(), 0, 0, 0, 0);
}

TEST(GraphicContainerTest, BulkChangesReachEveryElement) {
    const auto document = CGraphicDocument::NewInstance();
    const wxPen redPen(wxColour(255, 0, 0), 2);
    const auto line = tolv::newObject<CGraphicLine>(*wxBLACK_PEN, 0.0, 0.0, 1.0, 1.0);
    const auto arrow =
        tolv::newObject<CGraphicArrow>(*wxBLACK_PEN, *wxBLACK_BRUSH, 0.0, 0.0, 1.0, 1.0);
    const auto circle = CGraphicCircle::NewInstance();
    const auto dimension = CGraphicDimension::NewInstance();
    const auto rectangle = Rect(0, 0, 1, 1);
    const auto hole = tolv::newObject<CHoleElement>();
    for (const tolv::P<CGraphicElement>& e :
         std::vector<tolv::P<CGraphicElement>>{line, arrow, circle, dimension, rectangle, hole}) {
        // Marks each element as modified and selected first, so that ClearModified and DeselectAll
        // below have something to undo.
        e->SetModified(true);
        e->SetFlags(e->GetFlags() | GraphicSelected);
        document->Add(AsGraphic(e));
    }
    document->SetShapesPen(redPen);
    EXPECT_EQ(line->GetPen(), redPen);
    EXPECT_EQ(circle->GetPen(), redPen);
    EXPECT_EQ(dimension->GetPen(), redPen);
    EXPECT_EQ(rectangle->GetPen(), redPen);
    // The arrow is left out of the pen change and keeps the pen it was made with.
    EXPECT_EQ(arrow->GetPen(), *wxBLACK_PEN);

    CDrawContext context;
    document->Paint(context);
    EXPECT_EQ(hole->paints, 1);
    document->SetAllVisible(false);
    // Hidden elements are skipped, so the count stays at 1.
    document->Paint(context);
    EXPECT_EQ(hole->paints, 1);
    EXPECT_EQ(line->GetFlag(FlagVisible), 0);

    EXPECT_FALSE(document->HasBackground());
    hole->SetContentId(wxS("$title"));
    rectangle->SetContentId(wxS("$title"));
    // Two elements share the id, and the one earlier in the drawing order is returned. The next
    // line shows that case matters.
    EXPECT_EQ(document->FindByContentId(wxS("$title")).get(), rectangle.get());
    EXPECT_EQ(document->FindByContentId(wxS("$TITLE")), nullptr);
    document->TagAllAsTheme();
    document->ClearModified();
    document->DeselectAll();
    for (std::int32_t i = 0; i < document->GetCount(); ++i) {
        const tolv::P<CGraphicElement> e = document->GetElement(i);
        EXPECT_TRUE(e->HasTag(wxS("theme")));
        EXPECT_FALSE(e->IsModified());
        EXPECT_EQ(e->GetFlags() & GraphicSelected, 0);
    }
    // The background is recognised by its tag, whatever the shape: an arrow will do.
    arrow->SetTag(wxS("background"));
    EXPECT_TRUE(document->HasBackground());
    EXPECT_EQ(document->GetUpdateCount(), 0);
}

TEST(GraphicContainerTest, CopyFromAppendsNewCopies) {
    const auto source = CGraphicDocument::NewInstance();
    const auto circle =
        tolv::newObject<CGraphicCircle>(*wxBLACK_PEN, *wxBLACK_BRUSH, CDoublePoint{5, 5}, 4.0);
    circle->SetContentId(wxS("$disc"));
    source->Add(AsGraphic(circle));
    source->Add(AsGraphic(CGraphicPaper::Create()));
    const auto target = CGraphicDocument::NewInstance();
    const auto kept = Rect(0, 0, 1, 1);
    target->Add(AsGraphic(kept));
    // Copies go behind what the target already holds and keep the order of the source, so index 1
    // is the circle and index 2 the paper.
    target->CopyFrom(*source);
    ASSERT_EQ(target->GetCount(), 3);
    EXPECT_EQ(target->GetElement(0).get(), kept.get());
    const tolv::P<CGraphicElement> copy = target->GetElement(1);
    // The copy is a separate object with the same values, so later changes to it leave the source
    // alone.
    EXPECT_NE(copy.get(), circle.get());
    EXPECT_EQ(copy->GetType(), GraphicTypeCircle);
    EXPECT_EQ(Utf8(copy->GetContentId()), "$disc");
    EXPECT_EQ(copy->GetCenter().x, 5);
    EXPECT_EQ(target->GetElement(2)->GetType(), GraphicTypePaper);
    EXPECT_EQ(target->GetUpdateCount(), 0);
}

TEST(GraphicContainerTest, ContainersIntersectThroughTheirCirclesAndRectangles) {
    const auto disc = CGraphicDocument::NewInstance();
    disc->Add(AsGraphic(
        tolv::newObject<CGraphicCircle>(*wxBLACK_PEN, *wxBLACK_BRUSH, CDoublePoint{0, 0}, 10.0)));
    const auto near = CGraphicDocument::NewInstance();
    // The disc has a diameter of 10 and reaches x = 5, so a rectangle starting at x = 4 overlaps
    // it.
    near->Add(AsGraphic(Rect(4, -1, 10, 2)));
    const auto lines = CGraphicDocument::NewInstance();
    lines->Add(AsGraphic(tolv::newObject<CGraphicLine>(*wxBLACK_PEN, -5.0, -5.0, 5.0, 5.0)));
    const auto far = CGraphicDocument::NewInstance();
    far->Add(AsGraphic(Rect(40, 40, 1, 1)));
    EXPECT_TRUE(disc->Intersects(*near));
    EXPECT_TRUE(near->Intersects(*disc));
    // The line runs right through the disc, but lines take no part in the test.
    EXPECT_FALSE(disc->Intersects(*lines));
    EXPECT_FALSE(disc->Intersects(*far));
}

// A document of every shape with tags, content ids, rotations and a content box.
tolv::P<CGraphicDocument> MixedDocument() {
    const auto document = CGraphicDocument::NewInstance();
    document->SetContentBox({0, 0, 120.5, 120});
    const auto paper = CGraphicPaper::Create();
    paper->SetSize({120.5, 120});
    paper->SetCenter({60.25, 60});
    paper->SetTag(wxS("background"));
    document->Add(AsGraphic(paper));
    const auto circle =
        tolv::newObject<CGraphicCircle>(*wxBLACK_PEN, *wxBLACK_BRUSH, CDoublePoint{60, 60}, 117.0);
    circle->SetContentId(wxS("$disc"));
    circle->SetTag(wxS("theme"));
    circle->SetTag(wxS("front"));
    document->Add(AsGraphic(circle));
    // A third has no finite decimal form, so its text is rounded when written and must come out
    // the same after a round trip.
    const auto rectangle = Rect(10, 20, 30, 1.0 / 3);
    rectangle->SetRotation(-90);
    rectangle->SetFlag(FlagMirrorX, 1);
    // These characters have to be escaped in XML, and reading must bring them back unchanged.
    rectangle->SetName(wxS("Fold & <mark> \"q\""));
    rectangle->SetModified(true);
    document->Add(AsGraphic(rectangle));
    // The extreme end point forces numbers with exponents and also sets the right and top edges of
    // the bounding box.
    document->Add(AsGraphic(tolv::newObject<CGraphicLine>(*wxBLACK_PEN, 0.0, 0.0, 1e7, -1e-5)));
    const auto arrow =
        tolv::newObject<CGraphicArrow>(*wxBLACK_PEN, *wxBLACK_BRUSH, 5.0, 5.0, 15.0, 5.0);
    arrow->SetFlag(FlagVisible, 0);
    arrow->SetColoured(false);
    document->Add(AsGraphic(arrow));
    const auto dimension = CGraphicDimension::NewInstance();
    dimension->SetPoints(0, 110, 120, 110);
    dimension->SetContentId(wxS("$width"));
    document->Add(AsGraphic(dimension));
    return document;
}

TEST(GraphicContainerTest, WritingWhatWasReadGivesTheSameBytes) {
    const auto document = MixedDocument();
    // Numbers are written shortened: the box runs from -0.5 to 1e7, a width of 10000000.5, and is
    // written as 1e+07. What has to match after reading is therefore the text, not every last
    // digit of the geometry.
    const std::string first = ContainerXml(*document);
    // The box first, then the content box, then the elements in drawing order.
    const std::size_t box =
        first.find("<bounding-box x=\"-0.5\" y=\"-1e-05\" width=\"1e+07\" height=\"120\"/>");
    const std::size_t content =
        first.find("<content-box x=\"0\" y=\"0\" width=\"120.5\" height=\"120\"/>");
    const std::size_t paper = first.find("<paper ");
    const std::size_t dimension = first.find("<dimension ");
    EXPECT_NE(box, std::string::npos) << first;
    EXPECT_LT(box, content);
    EXPECT_LT(content, paper);
    EXPECT_LT(paper, dimension);
    // npos is the largest value of its type, so the comparison above would also hold if the
    // dimension were missing.
    EXPECT_NE(dimension, std::string::npos);

    const auto read = CGraphicDocument::NewInstance();
    ReadContainerXml(*read, first);
    ASSERT_EQ(read->GetCount(), document->GetCount());
    EXPECT_TRUE(read->HasContentBox());
    EXPECT_EQ(Utf8(read->GetElement(2)->GetOwnName()), "Fold & <mark> \"q\"");
    // MixedDocument sets theme before front; the sorted order is what makes the written text
    // repeatable.
    EXPECT_EQ(Utf8(read->GetElement(1)->GetTagsText()), "front,theme");
    EXPECT_EQ(ContainerXml(*read), first);
}

TEST(GraphicContainerTest, ReadingSkipsWhatIsNoElementAndIgnoresTheStoredBox) {
    const auto document = CGraphicDocument::NewInstance();
    // Set beforehand to show that reading a project without a content box removes the old one.
    document->SetContentBox({1, 2, 3, 4});
    ReadContainerXml(*document,
                     "<project>"
                     "<bounding-box x=\"500\" y=\"500\" width=\"1\" height=\"1\"/>"
                     "<unknown/>stray text<Rectangle/>"
                     "<rectangle><center x=\"1\" y=\"1\"/><size width=\"2\" height=\"2\"/>"
                     "</rectangle>"
                     "</project>");
    // Unknown names and loose text are passed over without an error, and names are case sensitive,
    // so of these children only the lower case rectangle counts.
    EXPECT_EQ(document->GetCount(), 1);
    EXPECT_FALSE(document->HasContentBox());
    ExpectRect(document->GetBoundingBox(), 0, 0, 2, 2);

    // Attributes of the content box that are missing stay, bad ones read as 0.
    document->SetContentBox({1, 2, 3, 4});
    ReadContainerXml(*document,
                     "<project><content-box x=\"10\" width=\"1e999\" height=\"x\"/></project>");
    EXPECT_TRUE(document->HasContentBox());
    // y is missing and keeps its 2; the width overflows a double and the height is no number, so
    // both become 0.
    ExpectRect(document->GetContentBox(), 10, 2, 0, 0);
    EXPECT_EQ(document->GetCount(), 0);
}

TEST(GraphicContainerTest, AChildThatNamesNoElementFailsTheWholeRead) {
    // An unknown name is merely skipped, but these two make the read fail.
    for (const char* child : {"base", "handle"}) {
        CCountingContainer container;
        container.addRef();
        const auto old = Rect(0, 0, 1, 1);
        container.Add(AsGraphic(old));
        // Two good shapes come before the bad child, so the failure strikes with the container
        // partly filled.
        const std::string xml =
            std::string("<project><rectangle/><circle/><") + child + "/><line/></project>";
        EXPECT_THROW(ReadContainerXml(container, xml), wxutil::CWXError) << child;
        // Neither the old entry nor the shapes read before the failure remain. The old graphic
        // must also have lost its listener, and the update opened for reading must be closed.
        EXPECT_EQ(container.GetCount(), 0);
        EXPECT_EQ(container.GetUpdateCount(), 0);
        EXPECT_FALSE(container.IsBoundingBoxValid());
        EXPECT_EQ(container.RegistrationsWith(*old), 0);
    }
}

TEST(GraphicContainerTest, TextsWithCharactersXmlForbidsStillReload) {
    // Starts before anything is written, as the warnings about unusable tags are logged during
    // writing.
    auto capture = std::make_unique<testing::CLogCapture>();

    const auto document = CGraphicDocument::NewInstance();
    const auto rectangle = Rect(0, 0, 1, 1);
    // The literal is split because a hex escape runs on through every hex digit after it: without
    // the break, the b would become part of the character code.
    rectangle->SetName(
        wxString(L"a\x1D"
                 L"b\tc\nd\x1F"
                 L"e\xFFFE"));
    rectangle->SetContentId(wxString(L"$x\x01"));
    // A tag has to be usable as an XML name. A blank inside or a digit in front rules that out,
    // while a colon and accented letters are allowed.
    rectangle->SetTag(wxS("two words"));
    rectangle->SetTag(wxS("1st"));
    rectangle->SetTag(wxS("theme"));
    rectangle->SetTag(wxS("a:b"));
    rectangle->SetTag(wxString(L"\x00e9t\x00e9"));
    document->Add(AsGraphic(rectangle));
    document->Add(AsGraphic(Rect(2, 2, 1, 1)));
    const std::string xml = ContainerXml(*document);
    const std::vector<std::string> messages = capture->Messages();
    // The messages are already copied, so the capture can end before the reading starts.
    capture.reset();

    const auto read = CGraphicDocument::NewInstance();
    ASSERT_NO_THROW(ReadContainerXml(*read, xml)) << xml;
    // The second rectangle proves that the odd texts of the first did not spoil the rest of the
    // document.
    ASSERT_EQ(read->GetCount(), 2);
    const tolv::P<CGraphicElement> back = read->GetElement(0);
    // Each forbidden character turns into one space, while tab and line feed, which XML allows,
    // survive.
    EXPECT_EQ(back->GetOwnName(), wxString(L"a b\tc\nd e "));
    EXPECT_EQ(back->GetContentId(), wxString(L"$x "));
    EXPECT_EQ(back->GetTagsText(), wxString(L"a:b,theme,\x00e9t\x00e9"));
    // Each dropped tag gives one message, in the sorted order of the tags and not the order they
    // were set in.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("\"1st\""), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("\"two words\""), std::string::npos) << messages[1];
}

TEST(GraphicContainerTest, MasksAndControlOverlaysAreContainers) {
    const auto mask = CGraphicDocumentMask::NewInstance();
    mask->Add(AsGraphic(
        tolv::newObject<CGraphicCircle>(*wxWHITE_PEN, *wxWHITE_BRUSH, CDoublePoint{0, 0}, 10.0)));
    ExpectRect(mask->GetBoundingBox(), -5, -5, 10, 10);
    // The circle now has the mask as its listener, yet the count is still 1, so a registration
    // owns nothing. Otherwise container and graphic would keep each other alive.
    EXPECT_EQ(mask->referenceCount(), 1);
    EXPECT_EQ(CGraphicControls::NewInstance()->GetCount(), 0);
}

}  // namespace
}  // namespace jek
