/*
 * Runs one table of cases over the NewInstance factories of the document elements, the operations
 * and the drag classes. Each row pairs a function that makes an object with one that checks its
 * class and defaults. Case wraps typed functions into ones that work on tolv::IBase, so rows for
 * unrelated classes fit into one vector. The loop at the end makes two objects from each row,
 * compares their identity and reference counts, and then runs the row's check on the first. The
 * shared document, element, drag infos and name are locals of the test, which the rows capture by
 * reference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editor/DragMoveController.h"
#include "editor/DragResizeController.h"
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
#include "model/GraphicControls.h"
#include "model/GraphicDocument.h"
#include "model/GraphicHandle.h"
#include "model/GraphicImage.h"
#include "model/GraphicRectangle.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/GraphicTextCircle.h"
#include "tests/model/TestSupport.h"

namespace jek {
namespace {

struct FactoryCase {
    // Printed with each failure in the loop, since all rows share the same assertion lines. It is
    // kept as a bare pointer, so it has to outlive the row, as a string literal does.
    const char* name;
    std::function<tolv::P<tolv::IBase>()> make;
    // Checks the class and its defaults.
    std::function<void(tolv::IBase&)> check;
};

// T cannot be deduced from a lambda, so each row names it explicitly, and the lambdas then convert
// to the two std::function types.
template <class T>
FactoryCase Case(const char* name, std::function<tolv::P<T>()> make,
                 std::function<void(T&)> check) {
    // The typed pointer is a temporary that is gone when this lambda returns, so only the IBase
    // pointer still counts as a reference when the loop reads the count.
    return {name, [make] { return tolv::P<tolv::IBase>(make()); },
            [check, name](tolv::IBase& object) {
                T* typed = dynamic_cast<T*>(&object);
                // A fatal assertion returns only from this lambda. A factory that makes the wrong
                // class therefore fails its row and skips the typed check, but the loop goes on
                // with the next row.
                ASSERT_NE(typed, nullptr) << name;
                check(*typed);
            }};
}

// Shared by the document and the controls rows, which pass their own type as the base class.
void EmptyContainer(CGraphicContainer& container) {
    EXPECT_EQ(container.GetCount(), 0);
    EXPECT_EQ(container.GetUpdateCount(), 0);
    EXPECT_FALSE(container.IsBoundingBoxValid());
    EXPECT_FALSE(container.HasContentBox());
}

// For rows whose factory overload takes no name: the name must come out empty, and the operation
// must not have picked up elements from its target.
void Unnamed(const COperation& operation) {
    EXPECT_TRUE(operation.GetName().empty());
    EXPECT_EQ(operation.GetElementCount(), 0);
}

// The count is read through CReferencable, so the object must derive from that class as well as
// from IBase. The result is a plain number, and asking for it through a raw pointer adds no
// reference that would distort it.
std::int32_t References(const tolv::IBase* object) {
    return dynamic_cast<const tolv::CReferencable*>(object)->referenceCount();
}

TEST(FactoriesTest, EveryFactoryMakesADistinctObjectWithOneReferenceAndItsDefaults) {
    // These locals are declared before the table because its lambdas refer to them. Locals are
    // destroyed in reverse order, so they outlive the rows.
    const tolv::P<CGraphicDocument> target = CGraphicDocument::NewInstance();
    const tolv::P<CGraphicElement> source = CGraphicRectangle::NewInstance();
    const tolv::P<CDragInfos> infos = CDragInfos::NewInstance();
    // The controller rows get infos with a document set, while the CDragInfos row makes a new one
    // and expects none.
    infos->SetDocument(target);
    const wxString name = wxS("Name");
    const std::vector<FactoryCase> cases = {
        Case<CGraphicDocument>(
            "CGraphicDocument", [] { return CGraphicDocument::NewInstance(); },
            [](CGraphicDocument& d) { EmptyContainer(d); }),
        Case<CGraphicControls>(
            "CGraphicControls", [] { return CGraphicControls::NewInstance(); },
            [](CGraphicControls& c) { EmptyContainer(c); }),
        Case<CGraphicText>(
            "CGraphicText", [] { return CGraphicText::NewInstance(); },
            [](CGraphicText& t) { EXPECT_EQ(t.GetType(), GraphicTypeText); }),
        Case<CGraphicTextCircle>(
            "CGraphicTextCircle", [] { return CGraphicTextCircle::NewInstance(); },
            [](CGraphicTextCircle& t) { EXPECT_EQ(t.GetType(), GraphicTypeTextCircle); }),
        Case<CGraphicTable>(
            "CGraphicTable", [] { return CGraphicTable::NewInstance(); },
            [](CGraphicTable& t) { EXPECT_EQ(t.GetType(), GraphicTypeTable); }),
        Case<CGraphicTableContent>(
            "CGraphicTableContent", [] { return CGraphicTableContent::NewInstance(); },
            [](CGraphicTableContent& t) {
                EXPECT_EQ(t.GetType(), GraphicTypeTableContent);
                // Only a lower bound: a new table content must have at least one column and one
                // row, but the default size may change without breaking this test.
                EXPECT_GT(t.GetColCount(), 0);
                EXPECT_GT(t.GetRowCount(), 0);
            }),
        Case<CGraphicImage>(
            "CGraphicImage", [] { return CGraphicImage::NewInstance(); },
            [](CGraphicImage& i) { EXPECT_EQ(i.GetBitmap(), nullptr); }),
        Case<CGraphicHandle>(
            "CGraphicHandle", [] { return CGraphicHandle::NewInstance(); },
            [](CGraphicHandle& h) {
                EXPECT_EQ(h.GetDirection(), HandleCenter);
                // The default flags are compared as a whole value, so any change to the default
                // set has to be made here too.
                EXPECT_EQ(h.GetFlags(), 0x09);
            }),
        Case<COperationHistory>(
            "COperationHistory", [] { return COperationHistory::NewInstance(); },
            [](COperationHistory& h) {
                EXPECT_EQ(h.GetCount(), 0);
                // With no entries there is no current one, and index 0 would already mean the
                // first entry, so -1 is the empty state.
                EXPECT_EQ(h.GetCurrentIndex(), -1);
            }),
        Case<COperationStack>(
            "COperationStack", [&] { return COperationStack::NewInstance(target, name); },
            [&](COperationStack& s) {
                EXPECT_EQ(s.GetName(), name);
                EXPECT_EQ(s.GetElementCount(), 0);
            }),
        Case<COperationMove>(
            "COperationMove with a name", [&] { return COperationMove::NewInstance(target, name); },
            [&](COperationMove& m) {
                EXPECT_EQ(m.GetName(), name);
                EXPECT_EQ(m.GetOffset().x, 0);
                EXPECT_EQ(m.GetOffset().y, 0);
            }),
        Case<COperationMove>(
            "COperationMove", [&] { return COperationMove::NewInstance(target); },
            [](COperationMove& m) {
                // The overload without a name must start with the same zero offset as the named
                // one above.
                Unnamed(m);
                EXPECT_EQ(m.GetOffset().x, 0);
            }),
        Case<COperationResize>(
            "COperationResize with a name",
            [&] { return COperationResize::NewInstance(target, name, 1); },
            [&](COperationResize& r) {
                EXPECT_EQ(r.GetName(), name);
                // This row passes mode 1 and the unnamed one passes 0, so a factory that ignored
                // the argument would fail at least one of them.
                EXPECT_EQ(r.GetMode(), 1);
                EXPECT_EQ(r.GetDifference().width, 0);
            }),
        Case<COperationResize>(
            "COperationResize", [&] { return COperationResize::NewInstance(target, 0); },
            [](COperationResize& r) {
                Unnamed(r);
                EXPECT_EQ(r.GetMode(), 0);
                EXPECT_EQ(r.GetDifference().height, 0);
            }),
        Case<COperationRotate>(
            "COperationRotate", [&] { return COperationRotate::NewInstance(target, name, 90); },
            [](COperationRotate& r) { EXPECT_EQ(r.GetAngle(), 90); }),
        Case<COperationMirror>(
            "COperationMirror", [&] { return COperationMirror::NewInstance(target, name); },
            [](COperationMirror& m) {
                // The factory takes no mirror values, so both indexes, 0 and 1, must start at -1.
                EXPECT_EQ(m.GetValue(0), -1);
                EXPECT_EQ(m.GetValue(1), -1);
            }),
        Case<COperationFrontBack>(
            "COperationFrontBack with a name",
            [&] { return COperationFrontBack::NewInstance(target, name, true); },
            [&](COperationFrontBack& f) {
                EXPECT_TRUE(f.IsFront());
                EXPECT_EQ(f.GetName(), name);
            }),
        Case<COperationFrontBack>(
            "COperationFrontBack", [&] { return COperationFrontBack::NewInstance(target, false); },
            [](COperationFrontBack& f) {
                // The named row passes true and this one false, which shows that both overloads
                // hand the flag on.
                EXPECT_FALSE(f.IsFront());
                Unnamed(f);
            }),
        Case<COperationNewElement>(
            "COperationNewElement with a name",
            [&] { return COperationNewElement::NewInstance(target, name); },
            [&](COperationNewElement& n) { EXPECT_EQ(n.GetName(), name); }),
        Case<COperationNewElement>(
            "COperationNewElement", [&] { return COperationNewElement::NewInstance(target); },
            [](COperationNewElement& n) { Unnamed(n); }),
        Case<COperationDeleteElement>(
            "COperationDeleteElement with a name",
            [&] { return COperationDeleteElement::NewInstance(target, name); },
            [&](COperationDeleteElement& d) { EXPECT_EQ(d.GetName(), name); }),
        Case<COperationDeleteElement>(
            "COperationDeleteElement", [&] { return COperationDeleteElement::NewInstance(target); },
            [](COperationDeleteElement& d) { Unnamed(d); }),
        Case<COperationClearElement>(
            "COperationClearElement",
            [&] { return COperationClearElement::NewInstance(target, name); },
            [&](COperationClearElement& c) { EXPECT_EQ(c.GetName(), name); }),
        Case<COperationSetModified>(
            "COperationSetModified",
            [&] { return COperationSetModified::NewInstance(target, true); },
            [](COperationSetModified& s) {
                EXPECT_TRUE(s.GetValue());
                Unnamed(s);
            }),
        Case<COperationAssignElement>(
            "COperationAssignElement",
            [&] { return COperationAssignElement::NewInstance(target, source); },
            [&](COperationAssignElement& a) { EXPECT_EQ(a.GetSource().get(), source.get()); }),
        Case<COperationSetRichTextBuffer>(
            "COperationSetRichTextBuffer",
            [&] { return COperationSetRichTextBuffer::NewInstance(target); },
            [](COperationSetRichTextBuffer& s) {
                // The factory receives only the target, so neither the new nor the saved buffer
                // may exist yet.
                EXPECT_EQ(s.GetNewBuffer(), nullptr);
                EXPECT_EQ(s.GetSavedBuffer(), nullptr);
            }),
        Case<COperationImageChangeBitmap>(
            "COperationImageChangeBitmap",
            [&] { return COperationImageChangeBitmap::NewInstance(target); },
            [](COperationImageChangeBitmap& c) {
                EXPECT_EQ(c.GetOldBitmap(), nullptr);
                EXPECT_EQ(c.GetNewBitmap(), nullptr);
                // The names are strings, so "not set" shows as empty here, unlike the null
                // bitmaps.
                EXPECT_TRUE(c.GetOldName().empty());
                EXPECT_TRUE(c.GetNewName().empty());
            }),
        Case<CDragInfos>(
            "CDragInfos", [] { return CDragInfos::NewInstance(); },
            [](CDragInfos& d) {
                EXPECT_TRUE(d.GetElements().empty());
                EXPECT_FALSE(d.GetDocument());
                EXPECT_EQ(d.GetUnionRect().width, 0);
            }),
        Case<CDragMoveController>(
            "CDragMoveController",
            [&] {
                // The rows need a return statement only where the call does not fit on one line;
                // the non-zero numbers and the scale serve the offset check below.
                return CDragMoveController::NewInstance(infos, 3, 4, ttm::CMatrix::Scale(2, 2));
            },
            [&](CDragMoveController& m) {
                // Compares addresses: the controller has to work on the very infos object it was
                // given, not on a copy.
                EXPECT_EQ(m.GetDragInfos().get(), infos.get());
                // The offset must start at 0 although the factory was given 3, 4 and a scale of 2.
                EXPECT_EQ(m.GetOffset().x, 0);
                EXPECT_TRUE(m.GetResults().empty());
            }),
        Case<CDragResizeController>(
            "CDragResizeController",
            [&] { return CDragResizeController::NewInstance(infos, 3, 4, ttm::CMatrix(), 6); },
            [&](CDragResizeController& r) {
                EXPECT_EQ(r.GetDragInfos().get(), infos.get());
                // The last factory argument must come back unchanged.
                EXPECT_EQ(r.GetDirection(), 6);
            }),
    };
    for (const FactoryCase& c : cases) {
        // Both objects are alive at the same time, so equal addresses can only mean that the
        // factory handed out one shared instance.
        const tolv::P<tolv::IBase> first = c.make();
        const tolv::P<tolv::IBase> second = c.make();
        // Fatal, because the lines below dereference the pointer. Unlike the assertion inside
        // Case, this one ends the whole test and the remaining rows do not run.
        ASSERT_TRUE(first) << c.name;
        EXPECT_NE(first.get(), second.get()) << c.name;
        // One reference means that the local pointer is the sole owner. An extra one left behind
        // by a constructor or factory would give 2, and the object would outlive the loop.
        EXPECT_EQ(References(first.get()), 1) << c.name;
        EXPECT_EQ(References(second.get()), 1) << c.name;
        // The check gets a non-const object, but whatever it does to it stays within this pass,
        // since both objects are released at its end.
        c.check(*first);
    }
}

}  // namespace
}  // namespace jek
