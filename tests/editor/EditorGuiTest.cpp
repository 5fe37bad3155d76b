// The editing view: its state after construction, document binding, the order in which its hubs
// fire, the operation runner with undo and redo, editing the selected element, the pixels of a
// zoomed view through a move and its undo, and what it releases when it is destroyed.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/tooltip.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/EditorXmlHandler.h"
#include "foundation/core/Exception.h"
#include "tests/editor/HubRecorder.h"
#include "tests/editor/TestGraphics.h"
#include "tests/editor/TestOperations.h"
#include "tests/editor/ViewFixture.h"
#include "wxutil/PendingEvents.h"

namespace jek {
namespace {

// Each test drives a CTestEditor and checks the exact order of what follows from two records. The
// CHubRecorder notes a number for each hub that fires: 1 content, 2 document, 3 selection, 4
// elements, 5 modified, 6 element added, 7 activate. The Journal notes when an operation is done,
// undone or released. Take hands over the numbers and empties the list, so a Take whose result is
// dropped only clears away what the preparation fired. Both records have to be cleared before the
// step under test.
const bool displayPrepared = testing::PrepareDisplay(testing::Input::Direct);

using testing::CFillElement;
using testing::CHubRecorder;
using testing::CJournalOperation;
using testing::CMoveOperation;
using testing::editorResource;
using testing::Journal;
using testing::LoadResourceText;
using testing::Make;
using testing::NearColour;
using testing::PaintedImage;
using testing::ViewFrameTest;
using testing::WindowPoint;

const wxColour red(255, 0, 0);
const wxColour blue(0, 0, 255);

// Edits an element with the operation it is given; counts the calls.
class CTestEditor : public CEditor {
public:
    // Makes the object without its window, which the resource loader creates later on the same
    // instance.
    CTestEditor() = default;
    explicit CTestEditor(wxWindow* parent) : CEditor(parent) {}
    tolv::P<COperation> EditElement(const tolv::P<CGraphicElement>& element) override {
        // The element is only noted, not changed, and the operation set beforehand is handed back.
        // A null operation plays the part of a cancelled dialog.
        edited.push_back(element.get());
        return editOperation;
    }
    void Refresh(bool erase = true, const wxRect* rect = nullptr) override {
        // Counted before passing on to the real Refresh, so a test can see that a repaint was
        // asked for without looking at pixels.
        ++refreshes;
        CEditor::Refresh(erase, rect);
    }
    tolv::P<COperation> editOperation;
    std::vector<CGraphicElement*> edited;
    int refreshes = 0;
};

// Counts its destructions, to see every element released once.
class CCountedElement : public CFillElement {
public:
    // The counter belongs to the test and is held by reference, so it must outlive every element
    // made with it.
    CCountedElement(double x, double y, double w, double h, int& released)
        : CFillElement(x, y, w, h, red), m_released(released) {}

protected:
    // Protected, so that an element cannot be deleted directly and ends through its reference
    // count.
    ~CCountedElement() override { ++m_released; }

private:
    int& m_released;
};

class EditorTest : public ViewFrameTest {
protected:
    static void SetUpTestSuite() {
        // Done once for the suite, before the first SetUp asks the resource for an object of class
        // "CEditor".
        LoadResourceText(new CEditorXmlHandler(), editorResource, wxS("editors"));
    }

    void SetUp() override {
        MakeFrame(wxS("editor"), wxSize(800, 600));
        // LoadObject fills an instance that already exists. That is how the tests get their own
        // subclass where the resource names CEditor.
        editor = new CTestEditor();
        ASSERT_TRUE(wxXmlResource::Get()->LoadObject(editor, panel, wxS("editor"), wxS("CEditor")));
        ShowFrame();
        // The pixel checks and the fitted zoom depend on the size of the view, so a different size
        // stops the test here.
        ASSERT_EQ(editor->GetClientSize(), wxSize(610, 310));
        // Subscribed last, so hubs that fire while the view is being set up do not reach the
        // recorder.
        recorder.Subscribe(*editor);
    }

    // A 120 x 120 mm page with two small elements.
    tolv::P<CGraphicDocument> Page() {
        tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
        document->SetContentBox({0, 0, 120, 120});
        // Each call of Page points first and second at the new page's elements. A test that needs
        // an element of an earlier page must keep its own pointer. The first covers 10 to 30 and
        // the second 60 to 80 in both directions.
        first = Make<CFillElement>(10, 10, 20, 20, red);
        second = Make<CFillElement>(60, 60, 20, 20, blue);
        document->Add(first);
        document->Add(second);
        return document;
    }

    tolv::P<CJournalOperation> Journaled(
        const std::string& label,
        CJournalOperation::Answer answer = CJournalOperation::Answer::Succeed) {
        // All operations of a test write to the one journal, and the label tells their entries
        // apart.
        return tolv::newObject<CJournalOperation>(journal, label, answer);
    }

    wxImage Paint() { return PaintedImage(*editor); }
    wxPoint Window(double x, double y) const { return WindowPoint(*editor, x, y); }

    CTestEditor* editor = nullptr;
    CHubRecorder recorder;
    Journal journal;
    tolv::P<CFillElement> first;
    tolv::P<CFillElement> second;
};

// Compares exactly, without a tolerance: the tests want a view matrix that was left alone, not one
// computed again to nearly the same values.
bool SameMatrix(const ttm::CMatrix& a, const ttm::CMatrix& b) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (a(row, column) != b(row, column)) return false;
        }
    }
    return true;
}

// Returns void because the ASSERT macros leave the function they stand in. A failed one ends this
// helper only, and the calling test goes on.
void ExpectInitialState(CEditor& editor) {
    EXPECT_TRUE(editor.IsReadOnly());
    EXPECT_TRUE(editor.HasHintLine());
    EXPECT_EQ(editor.GetModeWord(), 1);
    EXPECT_FALSE(editor.IsShowingContentLabels());
    EXPECT_FALSE(editor.GetHandleOverlay());
    EXPECT_FALSE(editor.GetDocument());
    EXPECT_FALSE(editor.IsDesignerMode());
    EXPECT_EQ(editor.GetDialogMode(), 0);
    EXPECT_EQ(editor.GetSelectionCount(), 0);
    // The history exists even before a document is set, so undo and redo can be asked for on an
    // empty view.
    ASSERT_TRUE(editor.GetHistory());
    EXPECT_EQ(editor.GetHistory()->GetCount(), 0);
    EXPECT_FALSE(editor.GetUndoOperation());
    EXPECT_FALSE(editor.GetRedoOperation());
    ASSERT_NE(editor.GetToolTip(), nullptr);
    EXPECT_TRUE(editor.GetToolTip()->GetTip().empty());
    // Seven hubs, each its own.
    const std::vector<CNotifyEventHub*> hubs = {
        editor.GetContentChangedHub().get(),   editor.GetDocumentChangedHub().get(),
        editor.GetSelectionChangedHub().get(), editor.GetElementsChangedHub().get(),
        editor.GetModifiedHub().get(),         editor.GetElementAddedHub().get(),
        editor.GetActivateHub().get()};
    for (std::size_t i = 0; i < hubs.size(); ++i) {
        ASSERT_NE(hubs[i], nullptr) << i;
        // Comparing each hub with those before it covers each pair once.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(hubs[i], hubs[j]) << i << " " << j;
    }
}

TEST_F(EditorTest, ByResourceAndByConstructorTheViewStartsReadOnlyAndEmpty) {
    EXPECT_EQ(editor->GetId(), wxXmlResource::GetXRCID(wxS("editor")));
    EXPECT_EQ(editor->GetName(), wxS("panel"));
    ExpectInitialState(*editor);

    // The panel is the parent and deletes this view along with itself, so the test does not.
    auto* made = new CTestEditor(panel);
    EXPECT_EQ(made->GetParent(), panel);
    ExpectInitialState(*made);

    // A resource loaded without an instance makes an editing view of its own.
    wxObject* loaded = wxXmlResource::Get()->LoadObject(panel, wxS("editor"), wxS("CEditor"));
    ASSERT_NE(wxDynamicCast(loaded, CEditor), nullptr);
    ExpectInitialState(*wxDynamicCast(loaded, CEditor));
}

TEST_F(EditorTest, SetDocumentEmptiesHistoryAndSelectionAndFiresDocumentThenSelection) {
    // A new document and the document already shown behave the same.
    for (const bool same : {false, true}) {
        SCOPED_TRACE(same ? "same document" : "new document");
        tolv::P<CGraphicDocument> document = Page();
        editor->SetDocument(document);
        editor->AddToSelection(first, true);
        ASSERT_TRUE(editor->RunOperation(Journaled("a")));
        ASSERT_TRUE(editor->RunOperation(Journaled("b")));
        // After this, "a" can be undone and "b" redone, so both sides of the history have
        // something to lose.
        editor->Undo();
        ASSERT_TRUE(editor->GetRedoOperation());
        if (!same) {
            document = Page();
            // Saved with the selected bit on.
            second->SetFlags(second->GetFlags() | GraphicSelected);
        }
        // In the other case Page has already pointed first at an element of the new page, which
        // was not selected.
        CFillElement* wasSelected = same ? first.get() : nullptr;
        journal.clear();
        recorder.Take();

        editor->SetDocument(document);
        EXPECT_EQ(recorder.Take(), (std::vector<int>{2, 3}));
        EXPECT_EQ(editor->GetDocument().get(), document.get());
        EXPECT_EQ(editor->GetHistory()->GetCount(), 0);
        // An index of -1 means that no operation is done.
        EXPECT_EQ(editor->GetHistory()->GetCurrentIndex(), -1);
        EXPECT_FALSE(editor->GetUndoOperation());
        EXPECT_FALSE(editor->GetRedoOperation());
        EXPECT_EQ(editor->GetSelectionCount(), 0);
        for (std::int32_t i = 0; i < document->GetCount(); ++i) {
            EXPECT_EQ(document->GetElement(i)->GetFlags() & GraphicSelected, 0) << i;
        }
        if (wasSelected) EXPECT_EQ(wasSelected->GetFlags() & GraphicSelected, 0);
        // Both operations are released, neither undone nor done again.
        EXPECT_EQ(journal, (Journal{"release a", "release b"}));
    }
}

TEST_F(EditorTest, RunOperationFiresModifiedThenDocumentAndRecordsOnlySuccess) {
    editor->SetDocument(Page());
    recorder.Take();
    // What the listeners see while hubs fire: modified comes once the history has the
    // operation, and only when the document turns modified.
    std::vector<std::int32_t> counts;
    // Runs while each hub fires. A count of 1 at both the modified and the document hub shows that
    // the operation was recorded before any listener was told.
    recorder.inside = [&](int) { counts.push_back(editor->GetHistory()->GetCount()); };
    const tolv::P<CJournalOperation> a = Journaled("a");
    const tolv::P<CJournalOperation> b = Journaled("b");
    ASSERT_TRUE(editor->RunOperation(a));
    EXPECT_EQ(recorder.Take(), (std::vector<int>{5, 2}));
    EXPECT_EQ(counts, (std::vector<std::int32_t>{1, 1}));
    ASSERT_TRUE(editor->RunOperation(b));
    // The document was already modified by "a", so the modified hub stays silent.
    EXPECT_EQ(recorder.Take(), (std::vector<int>{2}));
    // Leaves "a" to undo and "b" to redo, so the failing operation below could damage either side.
    editor->Undo();
    recorder.Take();

    counts.clear();
    const int refreshes = editor->refreshes;
    EXPECT_FALSE(editor->RunOperation(Journaled("failing", CJournalOperation::Answer::Fail)));
    // A failed operation still fires the document hub and asks for a repaint, although nothing is
    // recorded.
    EXPECT_EQ(recorder.Take(), (std::vector<int>{2}));
    EXPECT_GT(editor->refreshes, refreshes);
    // Nothing recorded and the redo list kept.
    EXPECT_EQ(editor->GetUndoOperation().get(), a.get());
    EXPECT_EQ(editor->GetRedoOperation().get(), b.get());

    counts.clear();
    const tolv::P<CJournalOperation> c = Journaled("c");
    EXPECT_TRUE(editor->RunOperation(c));
    EXPECT_EQ(recorder.Take(), (std::vector<int>{2}));
    EXPECT_EQ(counts, (std::vector<std::int32_t>{2}));  // b dropped, c added
    EXPECT_EQ(editor->GetUndoOperation().get(), c.get());
    EXPECT_FALSE(editor->GetRedoOperation());
    // Done once: recording an operation does not run it a second time.
    EXPECT_EQ(c->GetDoneCount(), 1);
}

TEST_F(EditorTest, UndoAndRedoFireDocumentElementsSelectionAndDoNothingAtTheEnds) {
    editor->SetDocument(Page());
    const tolv::P<CJournalOperation> a = Journaled("a");
    ASSERT_TRUE(editor->RunOperation(a));
    recorder.Take();
    journal.clear();

    // Redo at the end of the history.
    editor->AddToSelection(first, true);
    editor->Redo();
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(editor->GetSelectionCount(), 1);

    std::vector<std::int32_t> selectionWhileFiring;
    recorder.inside = [&](int) { selectionWhileFiring.push_back(editor->GetSelectionCount()); };
    // Back at the state the document was given in: modified fires first.
    editor->Undo();
    EXPECT_EQ(recorder.Take(), (std::vector<int>{5, 2, 4, 3}));
    // Four hubs, four zeros: the selection is already empty when the first of them fires, so no
    // listener sees elements selected that the undo may have changed.
    EXPECT_EQ(selectionWhileFiring, (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(first->GetFlags() & GraphicSelected, 0);
    EXPECT_EQ(a->GetDoneCount(), 0);
    EXPECT_FALSE(editor->GetUndoOperation());
    EXPECT_EQ(editor->GetRedoOperation().get(), a.get());

    // Undo with nothing to undo.
    editor->AddToSelection(second, true);
    editor->Undo();
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(editor->GetSelectionCount(), 1);

    editor->Redo();
    EXPECT_EQ(recorder.Take(), (std::vector<int>{5, 2, 4, 3}));
    EXPECT_EQ(editor->GetSelectionCount(), 0);
    EXPECT_EQ(second->GetFlags() & GraphicSelected, 0);
    EXPECT_EQ(a->GetDoneCount(), 1);
    EXPECT_EQ(editor->GetUndoOperation().get(), a.get());
    // Only the two calls that had something to do reached the operation. The first "do a" was
    // cleared before the journal was watched.
    EXPECT_EQ(journal, (Journal{"undo a", "do a"}));
}

// The modified hub tells when the answer of "needs saving" changes, and only then.
TEST_F(EditorTest, ModifiedFiresWhenTheDocumentTurnsModifiedOrBackToSaved) {
    const tolv::P<CGraphicDocument> document = Page();
    editor->SetDocument(document);
    const tolv::P<COperationHistory> history = editor->GetHistory();
    // The history belongs to the document and the editor shows the same object, so its answer
    // survives a change of view.
    EXPECT_EQ(document->GetHistory().get(), history.get());
    recorder.Take();

    // An operation that throws fires nothing and changes nothing, saved or edited.
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "saved");
        const auto thrower = Journaled("t", CJournalOperation::Answer::Throw);
        // The exception passes through RunOperation to the caller.
        EXPECT_THROW(editor->RunOperation(thrower), std::runtime_error);
        EXPECT_TRUE(recorder.Take().empty());
        EXPECT_EQ(history->IsModified(), edited);
        // The first pass ends by running a good operation, so the second meets an edited document.
        if (!edited) ASSERT_TRUE(editor->RunOperation(Journaled("a")));
        recorder.Take();
    }

    // Save, edit, undo back to the saved state: not modified, and the hub says so.
    history->MarkSaved();
    EXPECT_FALSE(document->IsModified());
    ASSERT_TRUE(editor->RunOperation(Journaled("b")));
    EXPECT_EQ(recorder.Take(), (std::vector<int>{5, 2}));
    EXPECT_TRUE(document->IsModified());
    editor->Undo();
    EXPECT_EQ(recorder.Take(), (std::vector<int>{5, 2, 4, 3}));
    EXPECT_FALSE(document->IsModified());
    editor->Undo();
    // Undoing "a" goes back past the saved state. The document counts as modified again although
    // nothing is left to undo, and the modified hub fires for that change too.
    EXPECT_EQ(recorder.Take(), (std::vector<int>{5, 2, 4, 3}));
    EXPECT_TRUE(document->IsModified());

    // A save after the undo marks that state; the redo leaves it.
    history->MarkSaved();
    editor->Redo();
    EXPECT_EQ(recorder.Take(), (std::vector<int>{5, 2, 4, 3}));
    EXPECT_TRUE(document->IsModified());
    editor->Redo();
    // The redo of "a" already left the saved state, so the redo of "b" changes no answer and 5 is
    // missing.
    EXPECT_EQ(recorder.Take(), (std::vector<int>{2, 4, 3}));
    EXPECT_TRUE(document->IsModified());

    // Shown again, the document keeps its history and so its answer, with an empty undo list;
    // another document has its own.
    editor->SetDocument(document);
    EXPECT_EQ(editor->GetHistory().get(), history.get());
    EXPECT_EQ(history->GetCount(), 0);
    // An empty undo list does not mean saved: the document still differs from the state last
    // marked.
    EXPECT_TRUE(document->IsModified());
    const tolv::P<CGraphicDocument> other = CGraphicDocument::NewInstance();
    editor->SetDocument(other);
    EXPECT_NE(editor->GetHistory().get(), history.get());
    EXPECT_FALSE(other->IsModified());
    EXPECT_TRUE(document->IsModified());
}

TEST_F(EditorTest, ARedoThatFailsLeavesTheOperationNextInLine) {
    editor->SetDocument(Page());
    const tolv::P<CJournalOperation> a = Journaled("a");
    ASSERT_TRUE(editor->RunOperation(a));
    editor->Undo();
    // Changed only after the undo, so the operation waits in the redo list and fails when it is
    // asked to run again.
    a->SetAnswer(CJournalOperation::Answer::Fail);
    recorder.Take();
    journal.clear();

    editor->Redo();
    // The listeners are told all the same.
    EXPECT_EQ(recorder.Take(), (std::vector<int>{2, 4, 3}));
    EXPECT_FALSE(editor->GetUndoOperation());
    EXPECT_EQ(editor->GetRedoOperation().get(), a.get());
    // A later undo never reverts what is not done.
    editor->Undo();
    EXPECT_TRUE(recorder.Take().empty());
    a->SetAnswer(CJournalOperation::Answer::Succeed);
    editor->Redo();
    EXPECT_EQ(editor->GetUndoOperation().get(), a.get());
    // The first "do a" is the failed attempt, the second the one that worked. No "undo a" stands
    // between them, so the undo did not touch the operation.
    EXPECT_EQ(journal, (Journal{"do a", "do a"}));
    EXPECT_EQ(a->GetDoneCount(), 1);
}

TEST_F(EditorTest, EditSelectedEditsOnlyASingleSelectedElement) {
    editor->SetDocument(Page());
    struct Case {
        const char* name;
        int selected;
        bool operation;
        CJournalOperation::Answer answer;
        // How often EditElement is to be called: not at all unless exactly one element is
        // selected.
        std::size_t edits;
        std::vector<int> hubs;
        bool recorded;
    };
    // The order matters. SetDocument in the loop empties the history but keeps a modified document
    // modified, so after the successful edit the modified hub would not fire again. That case
    // therefore comes last.
    const Case cases[] = {
        {"none selected", 0, true, CJournalOperation::Answer::Succeed, 0, {}, false},
        {"two selected", 2, true, CJournalOperation::Answer::Succeed, 0, {}, false},
        {"dialog cancelled", 1, false, CJournalOperation::Answer::Succeed, 1, {}, false},
        // A failed edit changes nothing: no modified.
        {"edit fails", 1, true, CJournalOperation::Answer::Fail, 1, {2}, false},
        {"edit succeeds", 1, true, CJournalOperation::Answer::Succeed, 1, {5, 2, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Giving the view its own document again clears the history and the selection left by the
        // case before.
        editor->SetDocument(editor->GetDocument());
        if (c.selected >= 1) editor->AddToSelection(first, true);
        if (c.selected >= 2) editor->AddToSelection(second, true);
        const tolv::P<CJournalOperation> operation =
            c.operation ? Journaled("edit", c.answer) : nullptr;
        // Null where the case plays a cancelled dialog, so EditSelected has nothing to run.
        editor->editOperation = operation;
        editor->edited.clear();
        recorder.Take();

        editor->EditSelected();
        EXPECT_EQ(editor->edited.size(), c.edits);
        if (c.edits) EXPECT_EQ(editor->edited.front(), first.get());
        EXPECT_EQ(recorder.Take(), c.hubs);
        // The loop started from an empty undo list, so anything other than this operation would
        // have come from the edit.
        EXPECT_EQ(editor->GetUndoOperation().get(), c.recorded ? operation.get() : nullptr);
        // The operation was given the selection before it ran.
        if (operation && c.edits) {
            ASSERT_EQ(operation->GetElementCount(), 1);
            EXPECT_EQ(operation->GetElement(0).get(), first.get());
        } else if (operation) {
            EXPECT_EQ(operation->GetElementCount(), 0);
        }
        // Editing keeps the selection.
        EXPECT_EQ(editor->GetSelectionCount(), c.selected);
    }
}

TEST_F(EditorTest, SelectionListAndSelectedBitsStayInStep) {
    editor->SetDocument(Page());
    recorder.Take();
    // Selected in the reverse of the page order, so that the checks tell selection order from page
    // order.
    editor->AddToSelection(second, false);
    editor->AddToSelection(first, true);
    ASSERT_EQ(editor->GetSelectionCount(), 2);
    EXPECT_EQ(editor->GetSelected(0).get(), second.get());
    EXPECT_EQ(editor->GetSelected(1).get(), first.get());
    EXPECT_NE(first->GetFlags() & GraphicSelected, 0);
    EXPECT_NE(second->GetFlags() & GraphicSelected, 0);
    // Valid indexes run from 0 to the count less one. Both ends are tried, and each throws instead
    // of giving null.
    EXPECT_THROW(editor->GetSelected(2), tolv::CInvalidArgError);
    EXPECT_THROW(editor->GetSelected(-1), tolv::CInvalidArgError);
    // The handle overlay became a front layer, once.
    const tolv::P<CGraphicControls> overlay = editor->GetHandleOverlay();
    ASSERT_TRUE(overlay);
    editor->ClearSelection(true);
    // Clearing the selection keeps the overlay object, so the layer made for it stays the right
    // one and no second is added.
    EXPECT_EQ(editor->GetHandleOverlay().get(), overlay.get());
    int overlayLayers = 0;
    for (const CViewLayer& layer : editor->GetLayers()) {
        if (layer.container.get() == overlay.get()) {
            ++overlayLayers;
            EXPECT_EQ(layer.z, 1);
        }
    }
    EXPECT_EQ(overlayLayers, 1);
    EXPECT_EQ(editor->GetSelectionCount(), 0);
    EXPECT_EQ(first->GetFlags() & GraphicSelected, 0);
    EXPECT_EQ(second->GetFlags() & GraphicSelected, 0);
    // Selection bookkeeping fires no hub of its own.
    EXPECT_TRUE(recorder.Take().empty());

    // An operation takes the selection in selection order.
    editor->AddToSelection(second, false);
    editor->AddToSelection(first, false);
    const tolv::P<CJournalOperation> operation = Journaled("op");
    // The operation is not run. It only receives the elements, and in the order they were
    // selected.
    editor->AddSelectionToOperation(*operation);
    ASSERT_EQ(operation->GetElementCount(), 2);
    EXPECT_EQ(operation->GetElement(0).get(), second.get());
    EXPECT_EQ(operation->GetElement(1).get(), first.get());
}

TEST_F(EditorTest, ActivateAndElementAddedCarryTheirIdAndObject) {
    tolv::P<CGraphicControl> control = Make<testing::CTestControl>(0, 0, 10, 10);
    editor->FireActivate(7, control.get());
    // The 7 here is the number of the activate hub. The id checked below is the 7 passed in and
    // matches it by chance.
    EXPECT_EQ(recorder.Take(), (std::vector<int>{7}));
    EXPECT_EQ(recorder.lastId, 7);
    EXPECT_EQ(recorder.lastObject, control.get());
    // Called only to fill first. The page itself is dropped at once, and the fixture's pointer
    // keeps the element alive.
    Page();
    editor->FireElementAdded(first.get());
    EXPECT_EQ(recorder.Take(), (std::vector<int>{6}));
    // This hub carries an object but no id, so the id goes back to 0 from the 7 of the activation
    // before.
    EXPECT_EQ(recorder.lastId, 0);
    EXPECT_EQ(recorder.lastObject, first.get());
    editor->FireContentChanged();
    EXPECT_EQ(recorder.Take(), (std::vector<int>{1}));
    EXPECT_EQ(recorder.lastObject, nullptr);
    EXPECT_EQ(recorder.lastValue, 0);
}

TEST_F(EditorTest, AMoveUndoneAndRedoneKeepsTheZoomAndShowsInTheBackBuffer) {
    editor->SetScrollBarMode(3);
    tolv::P<CGraphicDocument> document = Page();
    editor->SetDocument(document);
    Paint();
    // Each matrix is read after a paint, so it is the one the pixels were drawn with.
    const ttm::CMatrix fitted = editor->GetViewMatrix();
    editor->ZoomIn();
    Paint();
    // Scrolled towards the top left, off the centre the zoom kept.
    editor->SetVisibleArea(5, 5, 60, 60);
    Paint();
    const ttm::CMatrix zoomed = editor->GetViewMatrix();
    // Makes sure the zoom took effect. Otherwise the comparisons below would pass for a view that
    // is simply fitted again each time.
    ASSERT_GT(zoomed(0, 0), fitted(0, 0));

    // Inside the first element before and after a move of 25 mm to the right.
    const CDoublePoint before{20, 20};
    // The element covers x from 10 to 30 and, moved by 25, from 35 to 55. So 20 is red only before
    // the move and 45 only after it.
    const CDoublePoint after{45, 20};
    auto shows = [&](const CDoublePoint& at, const wxColour& colour) {
        // Paints anew at each call, and Window uses the current matrix, so a point on the page is
        // looked up where it now lies in the window.
        const wxImage image = Paint();
        return NearColour(image, Window(at.x, at.y), colour);
    };
    ASSERT_TRUE(shows(before, red));
    ASSERT_FALSE(shows(after, red));

    editor->AddToSelection(first, true);
    const tolv::P<CMoveOperation> move = tolv::newObject<CMoveOperation>(document, 25, 0);
    // The move takes its elements from the selection and so has to be given them before it runs.
    editor->AddSelectionToOperation(*move);
    ASSERT_TRUE(editor->RunOperation(move));
    EXPECT_TRUE(shows(after, red));
    EXPECT_FALSE(shows(before, red));
    EXPECT_TRUE(SameMatrix(editor->GetViewMatrix(), zoomed));

    editor->Undo();
    EXPECT_TRUE(shows(before, red));
    EXPECT_FALSE(shows(after, red));
    EXPECT_TRUE(SameMatrix(editor->GetViewMatrix(), zoomed));

    // The undo cleared the selection, yet the redo moves the same element, because the operation
    // keeps its own list.
    editor->Redo();
    EXPECT_TRUE(shows(after, red));
    EXPECT_FALSE(shows(before, red));
    EXPECT_TRUE(SameMatrix(editor->GetViewMatrix(), zoomed));

    // A new document is shown whole again.
    editor->SetDocument(Page());
    Paint();
    // The new page has the same size as the first, so showing it whole gives the same scale, at
    // (0, 0), and the same horizontal offset, at (0, 2).
    EXPECT_DOUBLE_EQ(editor->GetViewMatrix()(0, 0), fitted(0, 0));
    EXPECT_DOUBLE_EQ(editor->GetViewMatrix()(0, 2), fitted(0, 2));
}

TEST_F(EditorTest, DestroyingTheViewReleasesDocumentSelectionAndHistoryOnce) {
    int released = 0;
    {
        auto* doomed = new CTestEditor(panel);
        tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
        auto a = tolv::newObject<CCountedElement>(0, 0, 10, 10, released);
        auto b = tolv::newObject<CCountedElement>(20, 0, 10, 10, released);
        document->Add(a);
        document->Add(b);
        doomed->SetDocument(document);
        doomed->AddToSelection(a, true);
        doomed->AddToSelection(b, true);
        ASSERT_TRUE(doomed->RunOperation(Journaled("a")));
        ASSERT_TRUE(doomed->RunOperation(Journaled("b")));
        // Leaves one operation to undo and one to redo, so both sides of the history hold
        // something when the view goes.
        doomed->Undo();
        // The undo emptied the selection, so one element is selected again for the view to
        // release.
        doomed->AddToSelection(a, true);
        const tolv::P<CGraphicControls> arrange = CGraphicControls::NewInstance();
        doomed->SetArrangeControls(arrange);
        EXPECT_EQ(doomed->GetArrangeControls().get(), arrange.get());
        // With the test's own pointers gone, the elements live only through the view and what it
        // holds. Without this they would outlast it and the counter would stay at 0.
        a = nullptr;
        b = nullptr;
        document = nullptr;
        // Clears the entries for doing and undoing, so that only the releases remain to be
        // compared.
        journal.clear();
        doomed->Destroy();
        // Runs what is still pending, so that cleaning up put off by Destroy is finished before
        // the counters are read.
        ProcessPendingEvents();
    }
    // Each of the two elements ended exactly once, although "a" was held by the document, the
    // selection list and possibly more at the same time.
    EXPECT_EQ(released, 2);
    EXPECT_EQ(journal, (Journal{"release a", "release b"}));
}

}  // namespace
}  // namespace jek
