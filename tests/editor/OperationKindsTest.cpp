// The concrete operations on plain elements: geometry changes, the element list's order through
// front, back and delete with undo and redo, the modified flag, and the listeners a document
// keeps through many adds and deletes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/OperationAssignElement.h"
#include "editor/OperationClearElement.h"
#include "editor/OperationDeleteElement.h"
#include "editor/OperationFrontBack.h"
#include "editor/OperationHistory.h"
#include "editor/OperationImageChangeBitmap.h"
#include "editor/OperationMirror.h"
#include "editor/OperationMove.h"
#include "editor/OperationNewElement.h"
#include "editor/OperationResize.h"
#include "editor/OperationRotate.h"
#include "editor/OperationSetModified.h"
#include "editor/OperationSetRichTextBuffer.h"
#include "editor/OperationStack.h"
#include "foundation/core/Exception.h"
#include "model/GraphicDocument.h"
#include "model/GraphicRectangle.h"

namespace jek {
namespace {

// Each call makes a new 10 by 10 rectangle, centred on the origin unless told otherwise. Tests
// lean on these defaults: the assign test, for one, expects a width of 10 back after its undo.
tolv::P<CGraphicRectangle> Box(const wxString& name, double x = 0, double y = 0) {
    const auto box = CGraphicRectangle::NewInstance();
    box->SetName(name);
    box->SetSize({10, 10});
    box->SetCenter({x, y});
    return box;
}

// The names of the document's elements in drawing order, as one word: "ABCD".
std::string Order(const CGraphicContainer& document) {
    // Own names are joined with nothing between them, so the word tells positions apart only while
    // each name is a single letter.
    std::string order;
    for (std::int32_t i = 0; i < document.GetCount(); ++i)
        order += document.GetElement(i)->GetOwnName().ToStdString();
    return order;
}

// Gives each case a fresh document with A, B, C and D at indices 0 to 3. The document's
// initialiser runs before the constructor body, although it is declared below it, so the body can
// already add to it.
struct CFourBoxes {
    CFourBoxes() {
        for (const char* name : {"A", "B", "C", "D"}) document->Add(Box(name));
    }
    // Looks up by starting position, not by name: 'C' gives index 2. It is therefore right only
    // while the document still has its first order, and callers must collect their elements before
    // an operation reorders or removes any.
    tolv::P<CGraphicElement> Named(char name) const {
        return document->GetElement(static_cast<std::int32_t>(name - 'A'));
    }
    tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
};

enum class Kind { Front, Back, Delete };

// Builds the operation without elements; the caller adds them, and the order of those calls is the
// list order under test. Delete leaves the switch and reaches the last return, so there is a value
// on each path.
tolv::P<COperation> Make(Kind kind, const tolv::P<CGraphicContainer>& target) {
    switch (kind) {
        case Kind::Front:
            return COperationFrontBack::NewInstance(target, true);
        case Kind::Back:
            return COperationFrontBack::NewInstance(target, false);
        case Kind::Delete:
            break;
    }
    return COperationDeleteElement::NewInstance(target);
}

// What Do must leave, from the list alone: to the front the others keep their order below the
// list in its order; to the back the list in reverse order goes below the others; a delete
// leaves the others.
std::string Expected(Kind kind, const std::string& list) {
    // For the list "BD" the others are "AC". Front then gives "ACBD", back gives "DBAC" and delete
    // gives "AC".
    std::string others;
    for (const char name : std::string("ABCD"))
        if (list.find(name) == std::string::npos) others += name;
    if (kind == Kind::Front) return others + list;
    if (kind == Kind::Back) return std::string(list.rbegin(), list.rend()) + others;
    return others;
}

// Every list order of every non-empty subset of [A, B, C, D].
std::vector<std::string> AllLists() {
    std::vector<std::string> lists;
    // Masks 1 to 15 stand for the non-empty subsets, with bit i choosing the letter 'A' + i. Mask
    // 10 has bits 1 and 3 set and gives "BD".
    for (int mask = 1; mask < 16; ++mask) {
        std::string subset;
        for (int i = 0; i < 4; ++i)
            if (mask & (1 << i)) subset += static_cast<char>('A' + i);
        // The subset was built in ascending order, which next_permutation needs to reach all
        // arrangements; it answers false once it wraps round to the sorted one. The do loop stores
        // that sorted arrangement first, so a single letter still yields one list.
        do lists.push_back(subset);
        while (std::next_permutation(subset.begin(), subset.end()));
    }
    return lists;
}

TEST(OperationKindsTest, FrontBackAndDeleteRestoreTheExactOrderForEveryListOrder) {
    const std::vector<std::string> lists = AllLists();
    // Four single letters, 6 pairs in 2 orders, 4 triples in 6 orders and 24 orders of the full
    // set: 4 + 12 + 24 + 24 = 64.
    ASSERT_EQ(lists.size(), 64u);
    for (const Kind kind : {Kind::Front, Kind::Back, Kind::Delete}) {
        for (const std::string& list : lists) {
            SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " " + list);
            // A new document and history for each of the 192 combinations keep one case's order
            // from leaking into the next.
            CFourBoxes boxes;
            const auto history = COperationHistory::NewInstance();
            const tolv::P<COperation> operation = Make(kind, boxes.document);
            // The elements go in by list order, not drawing order, since front and back arrange
            // them by the list.
            for (const char name : list) operation->AddElement(boxes.Named(name));
            // Adding to the history also performs the operation, so the new order can be checked
            // at once without a call of Do.
            ASSERT_TRUE(history->Add(operation));
            EXPECT_EQ(Order(*boxes.document), Expected(kind, list));
            history->Undo();
            EXPECT_EQ(Order(*boxes.document), "ABCD");
            history->Redo();
            EXPECT_EQ(Order(*boxes.document), Expected(kind, list));
            // The second undo shows that the redo left the operation with what it needs to restore
            // the order again, not only after the first Do.
            history->Undo();
            EXPECT_EQ(Order(*boxes.document), "ABCD");
        }
    }
}

// The documented cases, among them those whose plain undo would not come back exactly.
TEST(OperationKindsTest, OrderExamples) {
    // The letters in before must run from A without a gap, because the list is turned into indices
    // by subtracting 'A'.
    struct Case {
        Kind kind;
        std::string before;
        std::string list;
        std::string done;
    };
    const Case cases[] = {
        {Kind::Back, "ABCD", "BD", "DBAC"},
        {Kind::Front, "ABCD", "AB", "CDAB"},
        {Kind::Delete, "ABCD", "BD", "AC"},
        {Kind::Delete, "ABCDE", "CA", "BDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const auto document = CGraphicDocument::NewInstance();
        for (const char name : c.before) document->Add(Box(wxString(name)));
        const tolv::P<COperation> operation = Make(c.kind, document);
        // The elements are fetched before Do, while positions still match letters. For "CA" in
        // "ABCDE" that is index 2 and then index 0, so the undo has to put both back in their
        // places although they were listed from back to front.
        for (const char name : c.list) operation->AddElement(document->GetElement(name - 'A'));
        ASSERT_TRUE(operation->Do());
        EXPECT_EQ(Order(*document), c.done);
        operation->Undo();
        EXPECT_EQ(Order(*document), c.before);
    }
}

// An operation with no elements answers false from Do, and the history then neither counts it nor
// makes it current. The offset and the difference are set, so the empty list alone is the cause.
TEST(OperationKindsTest, MoveAndResizeWithoutElementsFailAndAreNotRecorded) {
    const auto document = CGraphicDocument::NewInstance();
    const auto history = COperationHistory::NewInstance();
    const auto move = COperationMove::NewInstance(document, wxS("Move"));
    move->SetOffset(5, -2);
    const auto resize = COperationResize::NewInstance(document, COperationResize::ModeOwnSize);
    resize->SetDifference(3, 3);
    EXPECT_FALSE(history->Add(move));
    EXPECT_FALSE(history->Add(resize));
    EXPECT_EQ(history->GetCount(), 0);
    EXPECT_EQ(history->GetCurrent(), nullptr);
}

TEST(OperationKindsTest, MoveShiftsEveryCentreAndBack) {
    const auto a = Box(wxS("A"), 1, 1);
    const auto b = Box(wxS("B"), 10, 20);
    // A move works on its own elements and never needs a target here, so null is accepted. The
    // operations that edit a document's list refuse it in Do.
    const auto move = COperationMove::NewInstance(nullptr);
    move->AddElement(a);
    move->AddElement(b);
    move->SetOffset(5, -2);
    ASSERT_TRUE(move->Do());
    EXPECT_DOUBLE_EQ(a->GetCenter().x, 6);
    EXPECT_DOUBLE_EQ(b->GetCenter().y, 18);
    move->Undo();
    EXPECT_DOUBLE_EQ(a->GetCenter().x, 1);
    EXPECT_DOUBLE_EQ(b->GetCenter().y, 20);
    // Doing it again after the undo must start from the restored centre: 10 + 5 gives 15, where a
    // shift left over from the first run would give 20.
    EXPECT_TRUE(move->Do());
    EXPECT_DOUBLE_EQ(b->GetCenter().x, 15);
}

// Mode 1 grows a turned element along the page's axes: at 90 degrees the page's width is the
// element's own height.
TEST(OperationKindsTest, ResizeModesAtAQuarterTurn) {
    struct Case {
        std::int32_t mode;
        double width;
        double height;
    };
    // A box of 20 by 10 at 90 degrees is given a difference of (10, 0). Own size widens it to 30
    // by 10. In rotated extent the page's width is the box's height, so 10 grows to 20 and the
    // result is 20 by 20. The unknown mode 7 leaves the size alone.
    const Case cases[] = {
        {COperationResize::ModeOwnSize, 30, 10},
        {COperationResize::ModeRotatedExtent, 20, 20},
        {7, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto box = Box(wxS("A"));
        box->SetSize({20, 10});
        box->SetRotation(90);
        const auto resize = COperationResize::NewInstance(nullptr, wxS("Resize"), c.mode);
        resize->AddElement(box);
        resize->SetDifference(10, 0);
        // Do succeeds for mode 7 as well, so success does not mean that a size has changed.
        ASSERT_TRUE(resize->Do());
        EXPECT_NEAR(box->GetSize().width, c.width, 1e-9);
        EXPECT_NEAR(box->GetSize().height, c.height, 1e-9);
        resize->Undo();
        EXPECT_NEAR(box->GetSize().width, 20, 1e-9);
        EXPECT_NEAR(box->GetSize().height, 10, 1e-9);
    }
}

// The turn is wrapped on the way forward but not on the way back: 300 + 90 = 390 becomes 30, and
// 30 - 90 stays -60. That is the same direction as 300 but not the same number, so code comparing
// rotations after an undo must allow for it.
TEST(OperationKindsTest, RotateAddsTheAngleAndUndoSubtractsIt) {
    const auto box = Box(wxS("A"));
    box->SetRotation(300);
    const auto rotate = COperationRotate::NewInstance(nullptr, wxString(), 90);
    rotate->AddElement(box);
    ASSERT_TRUE(rotate->Do());
    EXPECT_EQ(box->GetRotation(), 30);
    rotate->Undo();
    EXPECT_EQ(box->GetRotation(), -60);
}

TEST(OperationKindsTest, MirrorValues) {
    struct Case {
        std::int32_t x, y;
        std::uint8_t beforeX, beforeY;
        std::uint8_t doneX, doneY;
    };
    // A negative value leaves its flag alone, 1 sets it, and 0 or 5 clears it. Each flag that a
    // row changes starts at the opposite of its done value, so the undo lands on the former state:
    // in {1, 0, 0, 1, 1, 0} X goes 0, 1, 0 and Y goes 1, 0, 1.
    const Case cases[] = {
        {1, -1, 0, 0, 1, 0},  {0, -1, 1, 0, 0, 0}, {-1, 1, 0, 0, 0, 1},
        {-1, -1, 1, 1, 1, 1}, {1, 0, 0, 1, 1, 0},  {5, -1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const auto a = Box(wxS("A"));
        const auto b = Box(wxS("B"));
        for (const auto& box : {a, b}) {
            box->SetFlag(FlagMirrorX, c.beforeX);
            box->SetFlag(FlagMirrorY, c.beforeY);
        }
        const auto mirror = COperationMirror::NewInstance(nullptr, wxString());
        // Until a value is set, the mirror holds -1 for the flag, which means leave it as it is.
        EXPECT_EQ(mirror->GetValue(FlagMirrorX), -1);
        mirror->SetValue(FlagMirrorX, c.x);
        mirror->SetValue(FlagMirrorY, c.y);
        mirror->AddElement(a);
        mirror->AddElement(b);
        ASSERT_TRUE(mirror->Do());
        for (const auto& box : {a, b}) {
            EXPECT_EQ(box->GetFlag(FlagMirrorX), c.doneX);
            EXPECT_EQ(box->GetFlag(FlagMirrorY), c.doneY);
        }
        mirror->Undo();
        // A flag the values change comes back as it was, given the makers' opposite value.
        EXPECT_EQ(a->GetFlag(FlagMirrorX), c.x < 0 ? c.beforeX : (c.x == 1 ? 0 : 1));
        EXPECT_EQ(a->GetFlag(FlagMirrorY), c.y < 0 ? c.beforeY : (c.y == 1 ? 0 : 1));
    }
    // SetValue takes the mirror flags; FlagVisible is refused when it is set, before any element
    // could be touched.
    EXPECT_THROW(COperationMirror::NewInstance(nullptr, wxString())->SetValue(FlagVisible, 1),
                 tolv::CInvalidArgError);
}

// One element starts unmodified and the other modified, so an undo that simply wrote the opposite
// flag to both would get b wrong. The former flag has to be kept for each element.
TEST(OperationKindsTest, SetModifiedRestoresEachFormerFlag) {
    const auto a = Box(wxS("A"));
    const auto b = Box(wxS("B"));
    b->SetModified(true);
    const auto operation = COperationSetModified::NewInstance(nullptr, true);
    operation->AddElement(a);
    operation->AddElement(b);
    ASSERT_TRUE(operation->Do());
    EXPECT_TRUE(a->IsModified());
    EXPECT_TRUE(b->IsModified());
    operation->Undo();
    EXPECT_FALSE(a->IsModified());
    EXPECT_TRUE(b->IsModified());
    // A redo saves the flags again, so a second undo restores the same.
    ASSERT_TRUE(operation->Do());
    operation->Undo();
    EXPECT_FALSE(a->IsModified());
    EXPECT_TRUE(b->IsModified());
}

// The element is selected when the change is made and the selection has moved on by the undo:
// the undo brings back the old data but no selected bit.
TEST(OperationKindsTest, AssignUndoneAfterTheSelectionMovedOnLeavesNoSelection) {
    const auto document = CGraphicDocument::NewInstance();
    const auto box = Box(wxS("old"), 5, 5);
    // The selected bit is set before Do, so it is part of the state the operation finds and could
    // bring back later.
    box->SetFlags(box->GetFlags() | GraphicSelected);
    document->Add(box);
    const auto source = Box(wxS("new"), 50, 60);
    source->SetSize({30, 40});
    source->SetTag(wxS("front"));

    const auto assign = COperationAssignElement::NewInstance(document, source);
    assign->AddElement(box);
    ASSERT_TRUE(assign->Do());
    EXPECT_EQ(box->GetOwnName(), "new");
    EXPECT_EQ(box->GetCenter().x, 50);
    EXPECT_TRUE(box->HasTag(wxS("front")));
    // The name, centre and tag come from the source, but the box keeps its own selected bit,
    // though this test never selected the source.
    EXPECT_TRUE(box->GetFlags() & GraphicSelected);

    // The selection changes outside the operation, between Do and Undo. Restoring the former flags
    // as they were would select the box again behind the selection's back.
    box->SetFlags(box->GetFlags() & ~GraphicSelected);
    assign->Undo();
    EXPECT_EQ(box->GetOwnName(), "old");
    EXPECT_EQ(box->GetCenter().x, 5);
    EXPECT_EQ(box->GetSize().width, 10);
    EXPECT_FALSE(box->HasTag(wxS("front")));
    EXPECT_FALSE(box->GetFlags() & GraphicSelected);
    // The factory itself refuses a null source, so no operation without one reaches Do.
    EXPECT_THROW(COperationAssignElement::NewInstance(document, nullptr), tolv::CInvalidArgError);
}

// Adding and deleting an element a hundred times, each undone and redone, leaves the document
// listening to it once: one change of the element reaches the document once.
TEST(OperationKindsTest, NewAndDeleteCyclesLeaveOneRegistration) {
    // Counts the change reports that reach the document and hands each on to the base class, so
    // the document still reacts as usual.
    class CCountingDocument : public CGraphicDocument {
    public:
        void OnGraphicChanged(CGraphicBase* graphic) override {
            ++changes;
            CGraphicDocument::OnGraphicChanged(graphic);
        }
        int changes = 0;
    };
    // Built with newObject because the document's own factory would make a plain CGraphicDocument
    // without the counter.
    const auto document = tolv::newObject<CCountingDocument>();
    const auto box = Box(wxS("A"));
    const auto history = COperationHistory::NewInstance();
    // In each pass the box goes in, out and in again through the add, then out, in and out through
    // the delete. It ends outside the document, which lets the next pass add the same box. A
    // registration lost or doubled in any of these steps would pile up over the passes.
    for (int i = 0; i < 100; ++i) {
        const auto add = COperationNewElement::NewInstance(document, wxS("Add"));
        add->AddElement(box);
        ASSERT_TRUE(history->Add(add));
        history->Undo();
        history->Redo();
        const auto remove = COperationDeleteElement::NewInstance(document, wxS("Delete"));
        remove->AddElement(box);
        ASSERT_TRUE(history->Add(remove));
        history->Undo();
        history->Redo();
        EXPECT_EQ(document->GetCount(), 0);
    }
    // Undoing the last delete puts the box back, so the count below is taken on a registration
    // made by an undo.
    history->Undo();
    EXPECT_EQ(document->GetCount(), 1);
    // Cleared because the steps before may have reported changes of their own; only the coming
    // SetCenter is to be counted.
    document->changes = 0;
    box->SetCenter({3, 3});
    EXPECT_EQ(document->changes, 1);
    // Once the box is removed its changes must no longer reach the document, so the count stays 0.
    document->Remove(box.get());
    document->changes = 0;
    box->SetCenter({4, 4});
    EXPECT_EQ(document->changes, 0);
}

// An element listed twice is taken out once and put back once.
TEST(OperationKindsTest, DeleteOfAnElementListedTwiceRestoresOneEntry) {
    CFourBoxes boxes;
    // Both entries are fetched before Do, while B is still at index 1. The second entry finds B
    // already gone, and the undo must not insert it for that entry too, which would give "ABBCD".
    const auto remove = COperationDeleteElement::NewInstance(boxes.document);
    remove->AddElement(boxes.Named('B'));
    remove->AddElement(boxes.Named('B'));
    ASSERT_TRUE(remove->Do());
    EXPECT_EQ(Order(*boxes.document), "ACD");
    remove->Undo();
    EXPECT_EQ(Order(*boxes.document), "ABCD");
}

// These three change a document's list, so they cannot work from their elements alone. The
// factories accept a null target, and the refusal comes from Do as an exception, not as false. An
// element is added so that an empty list cannot be the cause.
TEST(OperationKindsTest, ListOperationsWithoutATargetRefuse) {
    const auto box = Box(wxS("A"));
    for (const tolv::P<COperation>& operation :
         {tolv::P<COperation>(COperationNewElement::NewInstance(nullptr)),
          tolv::P<COperation>(COperationDeleteElement::NewInstance(nullptr)),
          tolv::P<COperation>(COperationFrontBack::NewInstance(nullptr, true))}) {
        operation->AddElement(box);
        EXPECT_THROW(operation->Do(), tolv::CInvalidObjectStateError);
    }
}

// Do answers false when no new bitmap was given, and the new name that was set is not applied
// either.
TEST(OperationKindsTest, AnImageChangeWithoutANewBitmapChangesNothing) {
    const auto document = CGraphicDocument::NewInstance();
    const auto box = Box(wxS("box"));
    const auto change = COperationImageChangeBitmap::NewInstance(document);
    change->SetNewName(wxS("picture"));
    change->AddElement(box);
    EXPECT_FALSE(change->Do());
    EXPECT_EQ(box->GetOwnName(), "box");
}

TEST(OperationKindsTest, FactoriesMakeDistinctObjectsWithOneReference) {
    const auto document = CGraphicDocument::NewInstance();
    const auto source = Box(wxS("S"));
    using Factory =
        tolv::P<COperation> (*)(const tolv::P<CGraphicDocument>&, const tolv::P<CGraphicElement>&);
    // The lambdas capture nothing, so they convert to plain function pointers, and the stated
    // return type turns each concrete pointer into one to the base. Only the assign factory uses
    // the source; the others ignore it so that one signature fits them all.
    const Factory factories[] = {
        [](const auto& d, const auto&) -> tolv::P<COperation> {
            return COperationMove::NewInstance(d);
        },
        [](const auto& d, const auto&) -> tolv::P<COperation> {
            // With a number straight after the target, the number is the mode and the name is left
            // out.
            return COperationResize::NewInstance(d, 1);
        },
        [](const auto& d, const auto&) -> tolv::P<COperation> {
            return COperationRotate::NewInstance(d, wxS("r"), 90);
        },
        [](const auto& d, const auto&) -> tolv::P<COperation> {
            return COperationMirror::NewInstance(d, wxS("m"));
        },
        [](const auto& d, const auto&) -> tolv::P<COperation> {
            return COperationFrontBack::NewInstance(d, wxS("f"), true);
        },
        [](const auto& d, const auto&) -> tolv::P<COperation> {
            return COperationNewElement::NewInstance(d, wxS("n"));
        },
        [](const auto& d, const auto&) -> tolv::P<COperation> {
            return COperationDeleteElement::NewInstance(d, wxS("d"));
        },
        [](const auto& d, const auto&) -> tolv::P<COperation> {
            return COperationSetModified::NewInstance(d, true);
        },
        [](const auto& d, const auto& s) -> tolv::P<COperation> {
            return COperationAssignElement::NewInstance(d, s);
        },
        [](const auto& d, const auto&) -> tolv::P<COperation> {
            return COperationClearElement::NewInstance(d, wxS("c"));
        },
        [](const auto& d, const auto&) -> tolv::P<COperation> {
            return COperationSetRichTextBuffer::NewInstance(d);
        },
        [](const auto& d, const auto&) -> tolv::P<COperation> {
            return COperationImageChangeBitmap::NewInstance(d);
        },
    };
    for (const Factory factory : factories) {
        // Both objects are held at the same time, so different pointers really mean different
        // objects and not one address used again.
        const tolv::P<COperation> first = factory(document, source);
        const tolv::P<COperation> second = factory(document, source);
        EXPECT_NE(first, second);
        // The returned pointer is the sole owner: a factory that kept a reference of its own would
        // show 2 here and keep the object from being released.
        EXPECT_EQ(first->referenceCount(), 1);
        EXPECT_EQ(first->GetElementCount(), 0);
    }
    // A name left out reads as empty. The short forms below must also pass their last argument to
    // the mode and to the front flag.
    EXPECT_EQ(COperationMove::NewInstance(document)->GetName(), "");
    EXPECT_EQ(COperationMove::NewInstance(document, wxS("Move"))->GetName(), "Move");
    EXPECT_EQ(COperationResize::NewInstance(document, 1)->GetMode(), 1);
    EXPECT_FALSE(COperationFrontBack::NewInstance(document, false)->IsFront());
}

}  // namespace
}  // namespace jek
