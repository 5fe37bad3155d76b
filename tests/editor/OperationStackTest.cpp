/*
 * Checks that a stack of operations behaves as one operation, alone and inside a history. Its
 * children write each do, undo and release into a journal held by the test, so comparing the
 * journal shows which calls came and in what order. Children run in the order they were added and
 * are undone in reverse, and when one fails the ones before it are rolled back. Other tests follow
 * which elements a child receives and who holds references. The journal must outlive the
 * operations, since they write to it even as they are released.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "editor/OperationHistory.h"
#include "editor/OperationStack.h"
#include "foundation/core/Exception.h"
#include "model/GraphicDocument.h"
#include "model/GraphicRectangle.h"
#include "tests/editor/TestOperations.h"

namespace jek {
namespace {

using testing::CJournalOperation;
using testing::Journal;
using Answer = CJournalOperation::Answer;

// A stack of children "1" to "count", the one at failAt (1-based) answering as told.
tolv::P<COperationStack> Stack(Journal& journal, int count, int failAt = 0,
                               Answer answer = Answer::Fail) {
    const auto stack = COperationStack::NewInstance(nullptr, wxS("stack"));
    // Counting from 1 makes the default failAt of 0 match no child, so such a stack succeeds
    // throughout. The children are added without taking over elements.
    for (int i = 1; i <= count; ++i) {
        stack->AddChild(tolv::newObject<CJournalOperation>(journal, std::to_string(i),
                                                           i == failAt ? answer : Answer::Succeed),
                        false);
    }
    return stack;
}

TEST(OperationStackTest, DoesInOrderAndUndoesInReverse) {
    Journal journal;
    const auto stack = Stack(journal, 3);
    EXPECT_TRUE(stack->Do());
    stack->Undo();
    EXPECT_TRUE(stack->Do());
    // The stack is still alive here, so the journal holds no release entries.
    EXPECT_EQ(journal, (Journal{"do 1", "do 2", "do 3", "undo 3", "undo 2", "undo 1", "do 1",
                                "do 2", "do 3"}));
}

// A stack without children answers true, so the history records it and can undo and redo it,
// unlike a move without elements, which answers false.
TEST(OperationStackTest, AnEmptyStackSucceedsAndUndoesNothing) {
    const auto stack = COperationStack::NewInstance(nullptr, wxS("empty"));
    EXPECT_TRUE(stack->Do());
    stack->Undo();
    const auto history = COperationHistory::NewInstance();
    EXPECT_TRUE(history->Add(stack));
    EXPECT_TRUE(history->Undo());
    EXPECT_TRUE(history->Redo());
    EXPECT_EQ(history->GetCurrent(), stack);
}

// A third child of five that answers false or throws: the second and then the first are undone,
// neither the fourth nor the fifth runs, and the history records nothing.
TEST(OperationStackTest, AFailingChildRollsBackTheChildrenBeforeIt) {
    for (const Answer answer : {Answer::Fail, Answer::Throw}) {
        SCOPED_TRACE(answer == Answer::Fail ? "answers false" : "throws");
        Journal journal;
        const auto history = COperationHistory::NewInstance();
        const auto earlier = tolv::newObject<CJournalOperation>(journal, "earlier");
        // Adding and undoing an earlier operation gives the history something to redo. The journal
        // is then cleared so that it shows the stack's calls alone.
        history->Add(earlier);
        history->Undo();
        journal.clear();

        const auto stack = Stack(journal, 5, 3, answer);
        if (answer == Answer::Throw) {
            EXPECT_THROW(history->Add(stack), std::runtime_error);
        } else {
            EXPECT_FALSE(history->Add(stack));
        }
        // The third child logs its do but gets no undo, so a child that fails has to leave nothing
        // half done itself.
        EXPECT_EQ(journal, (Journal{"do 1", "do 2", "do 3", "undo 2", "undo 1"}));
        // Unchanged, the redo list included.
        EXPECT_EQ(history->GetCount(), 1);
        // Index -1 means that nothing is done at present; the earlier operation is still counted
        // and still next to redo.
        EXPECT_EQ(history->GetCurrentIndex(), -1);
        EXPECT_EQ(history->GetNext(), earlier);
        // The test's pointer is the only one left, so the history kept no hold on the stack it
        // turned down.
        EXPECT_EQ(stack->referenceCount(), 1);
    }
}

TEST(OperationStackTest, AFailingFirstChildUndoesNothing) {
    Journal journal;
    // The stack is a temporary and ends with this statement, so both releases are in the journal
    // before it is compared. The second child is released although it was never done.
    EXPECT_FALSE(Stack(journal, 2, 1)->Do());
    EXPECT_EQ(journal, (Journal{"do 1", "release 1", "release 2"}));
}

TEST(OperationStackTest, ChildrenTakeOverTheElementsTheStackHoldsWhenAdded) {
    const auto a = CGraphicRectangle::NewInstance();
    const auto b = CGraphicRectangle::NewInstance();
    const auto own = CGraphicRectangle::NewInstance();
    const auto later = CGraphicRectangle::NewInstance();
    Journal journal;
    const auto stack = COperationStack::NewInstance(nullptr, wxS("stack"));
    stack->AddElement(a);
    stack->AddElement(b);

    const auto takesOver = tolv::newObject<CJournalOperation>(journal, "1");
    takesOver->AddElement(own);
    // The child gets the elements the stack holds at this moment, placed after its own. It is a
    // one-time copy of the list: the element added later reaches the stack but not this child.
    stack->AddChild(takesOver, true);
    const auto keepsItsOwn = tolv::newObject<CJournalOperation>(journal, "2");
    stack->AddChild(keepsItsOwn, false);
    stack->AddElement(later);

    // Collects raw pointers so that the comparisons test for the same objects in the same order,
    // not for equal contents.
    const auto elementsOf = [](const COperation& operation) {
        std::vector<CGraphicElement*> elements;
        for (std::int32_t i = 0; i < operation.GetElementCount(); ++i) {
            elements.push_back(operation.GetElement(i).get());
        }
        return elements;
    };
    EXPECT_EQ(elementsOf(*takesOver), (std::vector<CGraphicElement*>{own.get(), a.get(), b.get()}));
    EXPECT_EQ(elementsOf(*keepsItsOwn), std::vector<CGraphicElement*>{});
    EXPECT_EQ(elementsOf(*stack), (std::vector<CGraphicElement*>{a.get(), b.get(), later.get()}));
    EXPECT_THROW(stack->AddChild(nullptr, false), tolv::CInvalidArgError);
}

TEST(OperationStackTest, TheFactoryMakesDistinctStacksHoldingTheirTarget) {
    const auto document = CGraphicDocument::NewInstance();
    const auto one = COperationStack::NewInstance(document, wxS("Move"));
    const auto two = COperationStack::NewInstance(nullptr, wxString());
    EXPECT_NE(one.get(), two.get());
    EXPECT_EQ(one->referenceCount(), 1);
    EXPECT_EQ(one->GetName(), wxS("Move"));
    EXPECT_EQ(two->GetName(), wxString());
    EXPECT_EQ(one->GetElementCount(), 0);
    // One reference is the test's and one is the first stack's; the second stack was given no
    // target.
    EXPECT_EQ(document->referenceCount(), 2);
}

// The stack's end releases its children, its elements and its target, each once.
TEST(OperationStackTest, ReleasesChildrenElementsAndTargetOnce) {
    Journal journal;
    const auto document = CGraphicDocument::NewInstance();
    const auto element = CGraphicRectangle::NewInstance();
    auto stack = COperationStack::NewInstance(document, wxS("stack"));
    stack->AddElement(element);
    stack->AddElement(element);
    stack->AddChild(tolv::newObject<CJournalOperation>(journal, "1"), true);
    stack->AddChild(tolv::newObject<CJournalOperation>(journal, "2"), true);
    // An element listed twice is referenced twice: 1 for the test's pointer, 2 for the stack and 2
    // for each of the two children make 7.
    EXPECT_EQ(element->referenceCount(), 7);
    EXPECT_EQ(stack->GetElement(1), element);
    EXPECT_THROW(stack->GetElement(2), tolv::CInvalidArgError);
    EXPECT_THROW(stack->GetElement(-1), tolv::CInvalidArgError);

    // Dropping the only pointer ends the stack, and the counts below must fall back to the test's
    // own single references.
    stack = nullptr;
    EXPECT_EQ(journal, (Journal{"release 1", "release 2"}));
    EXPECT_EQ(element->referenceCount(), 1);
    EXPECT_EQ(document->referenceCount(), 1);
}

}  // namespace
}  // namespace jek
