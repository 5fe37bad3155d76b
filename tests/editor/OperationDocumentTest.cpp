// Operations that change a document through the history: elements moved, added and removed, and
// the document's own bookkeeping kept in step however often they are undone and redone.
#include <gtest/gtest.h>

#include "editor/OperationHistory.h"
#include "editor/OperationStack.h"
#include "model/GraphicDocument.h"
#include "model/GraphicRectangle.h"
#include "tests/editor/TestOperations.h"

namespace jek {
namespace {

using testing::CAddElementsOperation;
using testing::CMoveOperation;
using testing::CRemoveElementsOperation;

// A document that counts the changes it is told of: one per registration and change.
class CCountingDocument : public CGraphicDocument {
public:
    void OnGraphicChanged(CGraphicBase* graphic) override {
        ++changes;
        CGraphicDocument::OnGraphicChanged(graphic);
    }
    // How many times the document is registered with the graphic.
    int RegistrationsWith(CGraphicBase& graphic) {
        changes = 0;
        graphic.SetCenter(graphic.GetCenter());
        return changes;
    }
    int changes = 0;
};

tolv::P<CGraphicRectangle> Square(double x, double y) {
    const auto square = CGraphicRectangle::NewInstance();
    square->SetSize({10, 10});
    square->SetCenter({x, y});
    return square;
}

TEST(OperationDocumentTest, AMoveIsUndoneAndRedoneAndTheBoundingBoxFollows) {
    const auto document = CGraphicDocument::NewInstance();
    const auto square = Square(5, 5);
    document->Add(square);
    EXPECT_EQ(document->GetBoundingBox().x, 0);

    const auto history = COperationHistory::NewInstance();
    const auto move = tolv::newObject<CMoveOperation>(document, 20, 5);
    move->AddElement(square);
    ASSERT_TRUE(history->Add(move));
    EXPECT_EQ(square->GetCenter().x, 25);
    EXPECT_EQ(document->GetBoundingBox().x, 20);
    EXPECT_EQ(document->GetBoundingBox().y, 5);

    history->Undo();
    EXPECT_EQ(square->GetCenter().x, 5);
    EXPECT_EQ(document->GetBoundingBox().x, 0);
    history->Redo();
    EXPECT_EQ(square->GetCenter().y, 10);
    EXPECT_EQ(document->GetBoundingBox().y, 5);

    // A move of nothing fails and is not recorded.
    EXPECT_FALSE(history->Add(tolv::newObject<CMoveOperation>(document, 1, 1)));
    EXPECT_EQ(history->GetCount(), 1);
}

// A stack of a move and a removal, the removal failing because the element is gone: the move is
// rolled back.
TEST(OperationDocumentTest, AFailedStackLeavesTheDocumentAsItWas) {
    const auto document = CGraphicDocument::NewInstance();
    const auto inside = Square(5, 5);
    const auto outside = Square(50, 50);
    document->Add(inside);

    const auto stack = COperationStack::NewInstance(document, wxS("Move and remove"));
    stack->AddElement(inside);
    stack->AddChild(tolv::newObject<CMoveOperation>(document, 3, 4), true);
    const auto remove = tolv::newObject<CRemoveElementsOperation>(document);
    remove->AddElement(inside);
    remove->AddElement(outside);
    stack->AddChild(remove, false);

    const auto history = COperationHistory::NewInstance();
    EXPECT_FALSE(history->Add(stack));
    EXPECT_EQ(inside->GetCenter().x, 5);
    EXPECT_EQ(inside->GetCenter().y, 5);
    EXPECT_EQ(document->GetCount(), 1);
    EXPECT_EQ(history->GetCount(), 0);
}

// Each undo and redo of an added and of a removed element leaves the document registered once
// with it, and its list as long as before.
TEST(OperationDocumentTest, AThousandUndoRedoCyclesLeaveOneRegistration) {
    const auto document = tolv::newObject<CCountingDocument>();
    const auto kept = Square(0, 0);
    const auto added = Square(20, 0);
    document->Add(kept);
    const auto history = COperationHistory::NewInstance();

    const auto add = tolv::newObject<CAddElementsOperation>(document);
    add->AddElement(added);
    ASSERT_TRUE(history->Add(add));
    const auto remove = tolv::newObject<CRemoveElementsOperation>(document);
    remove->AddElement(kept);
    ASSERT_TRUE(history->Add(remove));

    for (int cycle = 0; cycle < 1000; ++cycle) {
        ASSERT_TRUE(history->Undo());
        ASSERT_TRUE(history->Undo());
        ASSERT_TRUE(history->Redo());
        ASSERT_TRUE(history->Redo());
    }
    EXPECT_EQ(document->GetCount(), 1);
    EXPECT_EQ(document->RegistrationsWith(*added), 1);
    EXPECT_EQ(document->RegistrationsWith(*kept), 0);

    history->Undo();
    EXPECT_EQ(document->GetCount(), 2);
    EXPECT_EQ(document->RegistrationsWith(*added), 1);
    EXPECT_EQ(document->RegistrationsWith(*kept), 1);
    history->Undo();
    EXPECT_EQ(document->GetCount(), 1);
    EXPECT_EQ(document->RegistrationsWith(*added), 0);
    EXPECT_EQ(document->RegistrationsWith(*kept), 1);
}

}  // namespace
}  // namespace jek
