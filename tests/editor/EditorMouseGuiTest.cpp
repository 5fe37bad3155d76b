// The editing view driven like a user drives it: simulated presses, moves and keys on a real
// frame select, start and end drags, and reach the frame's menu accelerators; the tooltip; the
// pixels of the view during and after a drag; the content-id labels.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "editor/DisplayBackend.h"
#include "editor/DragMoveController.h"
#include "editor/Editor.h"
#include "editor/EditorXmlHandler.h"
#include "model/GraphicTextCircle.h"
#include "tests/editor/TestGraphics.h"
#include "tests/editor/ViewFixture.h"
#include "tests/model/TestSupport.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

// Drives a real editor window with a simulated mouse and keyboard and checks selection, history,
// notifications and painted pixels. The fixture loads the editor from a resource, gives it a page
// with a red and a blue square, and turns page positions into window pixels for the simulator.
// Input is handled by the event loop, so tests let it settle or wait for a condition before they
// look at the result. A hub counter and an editor that records its menus make visible what would
// otherwise go to the rest of the program. The last test covers the choice of display backend and
// needs no window.
const bool displayPrepared = testing::PrepareDisplay(testing::Input::Simulated);

using testing::CFillElement;
using testing::CTestControl;
using testing::editorResource;
using testing::LoadResourceText;
using testing::Make;
using testing::NearColour;
using testing::PaintedImage;
using testing::ScopedUnitSetting;
using testing::Settle;
using testing::Utf8;
using testing::ViewFrameTest;
using testing::WaitFor;
using testing::WindowPoint;

const wxColour red(255, 0, 0);
const wxColour blue(0, 0, 255);

// Counts the hubs that fire, by number, and keeps the last activation.
class CHubCounter : public wxEvtHandler {
public:
    // Ties each hub to a fixed number, which the handlers append to one list. The list therefore
    // keeps the order of firing across hubs as well as the counts.
    void Subscribe(CEditor& editor) {
        editor.GetContentChangedHub()->AddHandler(HubHandler(&CHubCounter::On1), this);
        editor.GetDocumentChangedHub()->AddHandler(HubHandler(&CHubCounter::On2), this);
        editor.GetSelectionChangedHub()->AddHandler(HubHandler(&CHubCounter::On3), this);
        editor.GetElementsChangedHub()->AddHandler(HubHandler(&CHubCounter::On4), this);
        editor.GetModifiedHub()->AddHandler(HubHandler(&CHubCounter::On5), this);
        editor.GetElementAddedHub()->AddHandler(HubHandler(&CHubCounter::On6), this);
        editor.GetActivateHub()->AddHandler(HubHandler(&CHubCounter::On7), this);
    }
    void On1(CNotifyEvent&) { fired.push_back(1); }
    void On2(CNotifyEvent&) { fired.push_back(2); }
    void On3(CNotifyEvent&) { fired.push_back(3); }
    void On4(CNotifyEvent&) { fired.push_back(4); }
    void On5(CNotifyEvent&) { fired.push_back(5); }
    void On6(CNotifyEvent&) { fired.push_back(6); }
    void On7(CNotifyEvent& event) {
        // The event's id carries the index of the activated control, so a button with index 7
        // leaves 7 here.
        fired.push_back(7);
        activatedId = event.GetId();
    }
    int Count(int hub) const { return int(std::count(fired.begin(), fired.end(), hub)); }

    std::vector<int> fired;
    // Stays at -1 until a control is activated.
    int activatedId = -1;
};

// Keeps the menus it would pop up.
class CMenuEditor : public CEditor {
public:
    // Copies the id and label of an item, so the record does not depend on the menu's lifetime.
    struct Entry {
        int id;
        std::string label;
    };
    std::vector<std::vector<Entry>> popups;

protected:
    // Does not call the base method, so no real menu opens to take the pointer and stop the
    // simulated input. An empty menu would be kept too, as an empty list, which lets a test tell
    // it from no menu at all.
    void PopupContextMenu(wxMenu& menu, const wxPoint&) override {
        std::vector<Entry> entries;
        for (const wxMenuItem* item : menu.GetMenuItems()) {
            entries.push_back({item->GetId(), Utf8(item->GetItemLabelText())});
        }
        popups.push_back(entries);
    }

    wxDECLARE_DYNAMIC_CLASS(CMenuEditor);
};

// Registers the class with its base in wxWidgets' runtime type information, so that dynamic casts
// to CEditor accept it.
wxIMPLEMENT_DYNAMIC_CLASS(CMenuEditor, CEditor);

// A drag that counts its steps and changes nothing.
class CCountingController : public CDragController {
public:
    // There are no elements to drag, so any step or cancel that is counted comes from the view's
    // own handling and not from something on the page.
    CCountingController() : CDragController(CDragInfos::NewInstance(), 0, 0, ttm::CMatrix()) {}
    bool Drag(std::int32_t, std::int32_t, const ttm::CMatrix&) override {
        ++steps;
        return false;
    }
    // Leaves the pointer as it came, so this drag supplies no operation for the history.
    void CreateOperation(tolv::P<COperation>&) override {}
    void Begin() override {}
    void Cancel() override { ++cancels; }
    void Restore() override {}
    bool UsesDragImage() const override { return false; }
    int steps = 0;
    int cancels = 0;
};

// Sets up a 120 x 120 page with a red square from (10, 10) to (30, 30) and a blue one from (60,
// 60) to (80, 80). Positions in the tests are page units unless they have gone through Window,
// which yields window pixels.
class EditorMouseTest : public ViewFrameTest {
protected:
    // Runs once for the whole suite, before the first SetUp, because every test loads its editor
    // from this resource.
    static void SetUpTestSuite() {
        LoadResourceText(new CEditorXmlHandler(), editorResource, wxS("mouse"));
    }

    void SetUp() override {
        MakeFrame(wxS("editor"), wxSize(800, 600));
        editor = new CMenuEditor();
        // LoadObject fills the editor that already exists instead of creating one, which is how
        // the recording subclass gets in under the resource class CEditor. If it fails, the
        // assertion ends SetUp and the test body is skipped.
        ASSERT_TRUE(wxXmlResource::Get()->LoadObject(editor, panel, wxS("editor"), wxS("CEditor")));
        ShowFrame();
        hubs.Subscribe(*editor);
        document = CGraphicDocument::NewInstance();
        document->SetContentBox({0, 0, 120, 120});
        first = Make<CFillElement>(10, 10, 20, 20, red);
        second = Make<CFillElement>(60, 60, 20, 20, blue);
        document->Add(first);
        document->Add(second);
        editor->SetDocument(document);
        editor->SetReadOnly(false);
        Paint();
        // Simulated keys go to the window that has the focus, so the editor needs it before any
        // test types.
        editor->SetFocus();
        Settle();
        // Forgets the notifications the setup caused, so that each test counts from zero.
        hubs.fired.clear();
    }
    void TearDown() override {
        // An assertion can end a test in the middle of a drag. Releasing the button here keeps it
        // from staying pressed into the next test.
        sim.MouseUp(wxMOUSE_BTN_LEFT);
        Settle();
        ViewFrameTest::TearDown();
    }
    wxImage Paint() { return PaintedImage(*editor); }
    wxPoint Window(double x, double y) const { return WindowPoint(*editor, x, y); }
    void MoveTo(const wxPoint& window) {
        // The simulator works in screen coordinates, while the tests think in pixels of the editor
        // window.
        sim.MouseMove(editor->ClientToScreen(window));
        Settle();
    }
    // Moves with the button held in small steps, as a hand does.
    void DragBy(wxPoint from, int dx, int dy) {
        const int steps = 8;
        // Multiplying before dividing makes the last step land exactly on the target. For dx = 50
        // the steps are 6, 12, 18, 25, 31, 37, 43 and 50.
        for (int i = 1; i <= steps; ++i) MoveTo(from + wxPoint(dx * i / steps, dy * i / steps));
    }
    // Moves there first and settles after the press as well as after the release, so that the view
    // handles each event before the next one is sent.
    void ClickAt(const wxPoint& window, int button = wxMOUSE_BTN_LEFT) {
        MoveTo(window);
        sim.MouseDown(button);
        Settle();
        sim.MouseUp(button);
        Settle();
    }

    // Returns bare pointers in selection order, so a comparison checks both which elements are
    // selected and their sequence. It owns nothing; the fixture and the document keep the elements
    // alive.
    std::vector<CGraphicElement*> Selection() const {
        std::vector<CGraphicElement*> result;
        for (std::int32_t i = 0; i < editor->GetSelectionCount(); ++i) {
            result.push_back(editor->GetSelected(i).get());
        }
        return result;
    }

    // Pixels clearly dominated by red, within the rectangle of window pixels.
    static int RedPixels(const wxImage& image, const wxRect& rect) {
        int count = 0;
        for (int y = rect.GetTop(); y <= rect.GetBottom(); ++y) {
            for (int x = rect.GetLeft(); x <= rect.GetRight(); ++x) {
                // Grey and white have nearly equal channels and never reach the margin of 60,
                // while pure red exceeds it by far. Translucent red still counts as long as it
                // leads both other channels by more than 60.
                if (image.GetRed(x, y) > image.GetGreen(x, y) + 60 &&
                    image.GetRed(x, y) > image.GetBlue(x, y) + 60) {
                    ++count;
                }
            }
        }
        return count;
    }

    wxUIActionSimulator sim;
    // A plain pointer is enough because a wxWidgets window is destroyed by its parent.
    CMenuEditor* editor = nullptr;
    CHubCounter hubs;
    tolv::P<CGraphicDocument> document;
    tolv::P<CFillElement> first;
    tolv::P<CFillElement> second;
};

TEST_F(EditorMouseTest, SelectAllSelectsInDrawingOrderAndPutsTheHandlesOnTheUnion) {
    editor->SelectAll();
    EXPECT_EQ(Selection(), (std::vector<CGraphicElement*>{first.get(), second.get()}));
    // Two elements were selected, yet the change is announced once.
    EXPECT_EQ(hubs.Count(3), 1);
    const tolv::P<CGraphicControls> overlay = editor->GetHandleOverlay();
    ASSERT_TRUE(overlay);
    // The union runs from 10 to 80 both ways, with its middle at (10 + 80) / 2 = 45. Handles 0 to
    // 7 go row by row from the top left and skip the middle, which comes last as number 8.
    ASSERT_EQ(overlay->GetCount(), 9);
    // The union of (10, 10, 20, 20) and (60, 60, 20, 20).
    const double xs[9] = {10, 45, 80, 10, 80, 10, 45, 80, 45};
    const double ys[9] = {10, 10, 10, 45, 45, 80, 80, 80, 45};
    for (std::int32_t d = 0; d < 9; ++d) {
        const tolv::P<CGraphicControl> handle = overlay->GetControl(d);
        EXPECT_DOUBLE_EQ(handle->GetCenter().x, xs[d]) << d;
        EXPECT_DOUBLE_EQ(handle->GetCenter().y, ys[d]) << d;
    }
    // The overlay is one front layer however often it is rebuilt; an empty selection empties it.
    editor->ClearSelection(true);
    editor->SelectAll();
    int overlays = 0;
    // Adds one for each layer that holds this overlay, so a rebuild that added the layer again
    // would give 2.
    for (const CViewLayer& layer : editor->GetLayers()) overlays += layer.container == overlay;
    EXPECT_EQ(overlays, 1);
    editor->ClearSelection(true);
    // The same overlay object is still held here: clearing the selection takes the handles out of
    // it and does not replace it.
    EXPECT_EQ(overlay->GetCount(), 0);
}

TEST_F(EditorMouseTest, LeftPressesSelectByTheTable) {
    // Neither the mouse (0x01) nor selectable (0x10): a shape.
    const tolv::P<CFillElement> shape = Make<CFillElement>(10, 60, 20, 20, blue);
    shape->SetFlags(0);
    // Hit, but not selectable.
    const tolv::P<CFillElement> fixed = Make<CFillElement>(60, 10, 20, 20, blue);
    fixed->SetFlags(GraphicFoundByMouse);
    document->Add(shape);
    document->Add(fixed);
    Paint();
    CGraphicElement* const a = first.get();
    CGraphicElement* const b = second.get();
    enum Target { First, Second, Canvas, Shape, Fixed };
    // One press: the selection before it, the modifier key held (0 for none), where it lands, the
    // selection afterwards in order, and how often the selection hub fires.
    struct Case {
        const char* name;
        std::vector<CGraphicElement*> before;
        int key;
        Target target;
        std::vector<CGraphicElement*> after;
        int selectionHubs;
    };
    // An added element goes to the end, so b followed by a gives {b, a}. The hub count is not
    // simply "selection differs": with several selected, a shift press on one of them fires
    // although the list stays the same, while a ctrl press does not.
    const std::vector<Case> cases = {
        {"canvas clears", {a}, 0, Canvas, {}, 1},
        {"canvas, nothing selected", {}, 0, Canvas, {}, 0},
        {"unselected replaces", {b}, 0, First, {a}, 1},
        {"unselected with ctrl adds", {b}, WXK_CONTROL, First, {b, a}, 1},
        {"unselected with shift adds", {b}, WXK_SHIFT, First, {b, a}, 1},
        {"selected of several reduces", {a, b}, 0, First, {a}, 1},
        {"selected of several with ctrl", {a, b}, WXK_CONTROL, First, {a, b}, 0},
        {"selected of several with shift", {a, b}, WXK_SHIFT, First, {a, b}, 1},
        {"single selected stays", {a}, 0, First, {a}, 0},
        {"a shape is canvas", {a}, 0, Shape, {}, 1},
        {"not selectable keeps", {a}, 0, Fixed, {a}, 0},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.name);
        editor->ClearSelection(true);
        for (CGraphicElement* element : c.before) {
            editor->AddToSelection(tolv::P<CGraphicElement>(element), true);
        }
        Paint();
        // Building the starting selection may notify as well, and those events must not count
        // towards the press.
        hubs.fired.clear();
        // Inside the element, away from the corner and centre handles.
        const CDoublePoint at = c.target == First    ? CDoublePoint{14, 14}
                                : c.target == Second ? CDoublePoint{64, 64}
                                : c.target == Shape  ? CDoublePoint{14, 64}
                                : c.target == Fixed  ? CDoublePoint{74, 14}
                                                     : CDoublePoint{40, 100};
        // Every other case 4 mm aside, so that two presses never make a double click.
        const double aside = (index % 2) * 4.0;
        // The modifier goes down and is handled before the click, and comes up after it, so the
        // press itself sees the key.
        if (c.key) sim.KeyDown(c.key);
        Settle();
        // The shift of 4 still hits the same target: the first square is pressed at (14, 14) or
        // (18, 14), both inside it and clear of its handles.
        ClickAt(Window(at.x + aside, at.y));
        if (c.key) sim.KeyUp(c.key);
        Settle();
        EXPECT_EQ(Selection(), c.after);
        EXPECT_EQ(hubs.Count(3), c.selectionHubs);
        EXPECT_FALSE(editor->IsDragging());
        for (const tolv::P<CGraphicElement>& element :
             {tolv::P<CGraphicElement>(first), tolv::P<CGraphicElement>(second)}) {
            // The flag on the element and the editor's list are two records of the same selection
            // and have to agree after every press.
            const bool listed = std::count(c.after.begin(), c.after.end(), element.get()) == 1;
            EXPECT_EQ(bool(element->GetFlags() & GraphicSelected), listed);
        }
    }
    // Selecting is not an editing step, so none of the presses may be undoable.
    EXPECT_EQ(editor->GetHistory()->GetCount(), 0);
}

TEST_F(EditorMouseTest, ARightPressSelectsAloneWithoutTheHubAndPopsNoEmptyMenu) {
    editor->AddToSelection(second, true);
    hubs.fired.clear();
    ClickAt(Window(14, 14), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(Selection(), std::vector<CGraphicElement*>{first.get()});
    // The selection did change, from the second element to the first, but a right press does so
    // without telling the selection hub.
    EXPECT_EQ(hubs.Count(3), 0);
    // The editing commands fill the menu that pops up.
    ASSERT_EQ(editor->popups.size(), 1u);
    EXPECT_FALSE(editor->popups[0].empty());
    // On a selected element of several the selection stays.
    editor->AddToSelection(second, true);
    // This press lands on the second element, which is already selected along with the first, so
    // the menu will apply to both.
    ClickAt(Window(64, 64), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(Selection(), (std::vector<CGraphicElement*>{first.get(), second.get()}));
}

TEST_F(EditorMouseTest, AReadOnlyViewSelectsNothingYetButtonsAndHotSpotsWork) {
    editor->SetReadOnly(true);
    const tolv::P<CGraphicControls> controls = CGraphicControls::NewInstance();
    const tolv::P<CTestControl> button = Make<CTestControl>(90, 10, 20, 10);
    // The flags decide what a control reacts to: this one to a left click, the next two to a right
    // click.
    button->SetFlags(GraphicFoundByMouse | GraphicCommandButton);
    button->SetIndex(7);
    const tolv::P<CTestControl> hotSpot = Make<CTestControl>(90, 40, 20, 10);
    hotSpot->SetFlags(GraphicFoundByMouse | GraphicContextMenuEntry);
    hotSpot->SetIndex(3);
    hotSpot->SetLabelText(wxS("Open the spine"));
    const tolv::P<CTestControl> unlabelled = Make<CTestControl>(90, 70, 20, 10);
    unlabelled->SetFlags(GraphicFoundByMouse | GraphicContextMenuEntry);
    controls->Add(button);
    controls->Add(hotSpot);
    controls->Add(unlabelled);
    editor->AddLayer(controls, 2);
    Paint();

    ClickAt(Window(14, 14));
    DragBy(Window(14, 14), 60, 0);
    EXPECT_EQ(editor->GetSelectionCount(), 0);
    EXPECT_FALSE(editor->IsDragging());

    // The button covers (90, 10) to (110, 20), so this is its middle.
    ClickAt(Window(100, 15));
    EXPECT_EQ(hubs.Count(7), 1);
    EXPECT_EQ(hubs.activatedId, 7);

    ClickAt(Window(100, 45), wxMOUSE_BTN_RIGHT);
    ASSERT_EQ(editor->popups.size(), 1u);
    ASSERT_EQ(editor->popups[0].size(), 1u);
    EXPECT_EQ(editor->popups[0][0].id, 20501);
    EXPECT_EQ(editor->popups[0][0].label, "Open the spine");
    // The hot spot is remembered after the menu was recorded, because the entry chosen later has
    // to find its way back to it.
    EXPECT_EQ(editor->GetContextControl().get(), hotSpot.get());
    // Choosing the entry activates the hot spot with its index.
    wxCommandEvent chosen(wxEVT_MENU, 20501);
    chosen.SetEventObject(editor);
    // No real menu was opened, so the choice is sent by hand as the menu event the entry would
    // cause. It is processed before the call returns, and no settling is needed.
    editor->GetEventHandler()->ProcessEvent(chosen);
    // The count includes the button's activation from above, so the hot spot adds the second.
    EXPECT_EQ(hubs.Count(7), 2);
    EXPECT_EQ(hubs.activatedId, 3);
    // Without a label there is no entry, so no menu.
    ClickAt(Window(100, 75), wxMOUSE_BTN_RIGHT);
    // Still the one menu from the labelled hot spot.
    EXPECT_EQ(editor->popups.size(), 1u);
    EXPECT_EQ(editor->GetSelectionCount(), 0);
    EXPECT_EQ(editor->GetHistory()->GetCount(), 0);
}

TEST_F(EditorMouseTest, ACornerHandleResizesAtOnceAndRecordsOneResize) {
    editor->AddToSelection(first, true);
    Paint();
    // The top-left handle of the first square, at the corner of its box.
    const wxPoint corner = Window(10, 10);
    MoveTo(corner);
    sim.MouseDown();
    // A press on a corner handle starts the drag before any movement, whereas a press on the
    // element itself waits for the first motion.
    EXPECT_TRUE(WaitFor([&] { return editor->IsDragging(); }));
    DragBy(corner, -30, -30);
    sim.MouseUp();
    EXPECT_TRUE(WaitFor([&] { return !editor->IsDragging(); }));
    ASSERT_EQ(editor->GetHistory()->GetCount(), 1);
    EXPECT_EQ(Utf8(editor->GetUndoOperation()->GetName()), "Resize");
    const CDoubleSize resized = first->GetSize();
    // The mouse moves by 30 pixels, and their length on the page depends on the view's scale, so
    // the test asks for clear growth over 20 and not for an exact size.
    EXPECT_GT(resized.width, 25);
    EXPECT_GT(resized.height, 25);

    editor->Undo();
    // Undo brings back the centre as well as the size, since pulling one corner changes both.
    EXPECT_DOUBLE_EQ(first->GetSize().width, 20);
    EXPECT_DOUBLE_EQ(first->GetCenter().x, 20);
    editor->Redo();
    EXPECT_DOUBLE_EQ(first->GetSize().width, resized.width);
    EXPECT_DOUBLE_EQ(first->GetSize().height, resized.height);
}

TEST_F(EditorMouseTest, MovingWithTheButtonHeldMovesTheSelectionAndRecordsOneMove) {
    editor->AddToSelection(first, true);
    editor->AddToSelection(second, true);
    Paint();
    const wxPoint from = Window(14, 14);
    MoveTo(from);
    // Shift keeps the selection whole; without it the press would reduce it to the first.
    sim.KeyDown(WXK_SHIFT);
    Settle();
    sim.MouseDown();
    Settle();
    // Shift is needed for the press alone and is released before the movement begins.
    sim.KeyUp(WXK_SHIFT);
    Settle();
    ASSERT_EQ(editor->GetSelectionCount(), 2);
    EXPECT_FALSE(editor->IsDragging());
    DragBy(from, 50, 0);
    EXPECT_TRUE(editor->IsDragging());
    // Leaving the window keeps the drag.
    MoveTo(wxPoint(700, 500));
    EXPECT_TRUE(editor->IsDragging());
    // Returns from (700, 500) to 50 pixels right of the start. With from.x = 100 the way back is
    // -(700 - 100 - 50) = -550, which ends at x = 150, and y ends at from.y. The excursion must
    // therefore leave no trace in the result.
    DragBy(wxPoint(700, 500), -(700 - from.x - 50), -(500 - from.y));
    sim.MouseUp();
    Settle();
    ASSERT_EQ(editor->GetHistory()->GetCount(), 1);
    EXPECT_EQ(Utf8(editor->GetUndoOperation()->GetName()), "Move");
    // The centre began at 20, so it has moved clearly to the right.
    EXPECT_GT(first->GetCenter().x, 30);
    // The whole selection moved by the same way.
    EXPECT_DOUBLE_EQ(second->GetCenter().x - first->GetCenter().x, 50);
    EXPECT_DOUBLE_EQ(first->GetSize().width, 20);
    // The picture of the resting elements is of use during the drag alone and must not outlive it.
    EXPECT_FALSE(editor->IsDragCacheValid());
}

TEST_F(EditorMouseTest, APressAndReleaseWithoutMovingRecordsNothing) {
    editor->AddToSelection(first, true);
    Paint();
    ClickAt(Window(20, 20));  // the centre handle: a move drag that goes nowhere
    ClickAt(Window(10, 10));  // a corner handle
    EXPECT_EQ(editor->GetHistory()->GetCount(), 0);
    EXPECT_DOUBLE_EQ(first->GetCenter().x, 20);
    EXPECT_DOUBLE_EQ(first->GetSize().width, 20);
    EXPECT_FALSE(editor->IsDragging());
}

TEST_F(EditorMouseTest, HidingTheFrameMidDragPutsEverythingBackAndRecordsNothing) {
    editor->AddToSelection(first, true);
    Paint();
    const CDoublePoint centre = first->GetCenter();
    const wxPoint from = Window(14, 14);
    MoveTo(from);
    sim.MouseDown();
    Settle();
    DragBy(from, 40, 30);
    ASSERT_TRUE(editor->IsDragging());
    // Shows that the element really follows the mouse during the drag; otherwise finding it at the
    // old centre later would prove nothing.
    ASSERT_NE(first->GetCenter().x, centre.x);
    hubs.fired.clear();
    frame->Hide();
    ASSERT_TRUE(WaitFor([&] { return !editor->IsDragging(); }));
    // Compared exactly and without a tolerance: the cancelled drag has to restore the old
    // position, not an approximation of it.
    EXPECT_EQ(first->GetCenter().x, centre.x);
    EXPECT_EQ(first->GetCenter().y, centre.y);
    EXPECT_EQ(editor->GetHistory()->GetCount(), 0);
    // The list was emptied just before hiding, so this covers the whole cancellation: no hub may
    // report a change that was taken back.
    EXPECT_TRUE(hubs.fired.empty());
    EXPECT_TRUE(editor->GetHintText().empty());
}

TEST_F(EditorMouseTest, ARightClickDuringALeftDragNeitherEndsNorSplitsIt) {
    editor->AddToSelection(first, true);
    Paint();
    // The centre in window pixels before the drag, so that the distance can later be compared with
    // the mouse's own way.
    const wxPoint centre = Window(first->GetCenter().x, first->GetCenter().y);
    const wxPoint from = Window(14, 14);
    MoveTo(from);
    sim.MouseDown();
    Settle();
    DragBy(from, 40, 0);
    ASSERT_TRUE(editor->IsDragging());
    sim.MouseDown(wxMOUSE_BTN_RIGHT);
    Settle();
    sim.MouseUp(wxMOUSE_BTN_RIGHT);
    Settle();
    EXPECT_TRUE(editor->IsDragging());
    // Goes on from where the first part ended, so the button travels 40 + 20 = 60 pixels right and
    // 10 down in all.
    DragBy(from + wxPoint(40, 0), 20, 10);
    sim.MouseUp();
    EXPECT_TRUE(WaitFor([&] { return !editor->IsDragging(); }));
    // One move, the whole way the left button went.
    EXPECT_EQ(editor->GetHistory()->GetCount(), 1);
    const wxPoint landed = Window(first->GetCenter().x, first->GetCenter().y);
    // One pixel of tolerance allows for rounding between page units and whole pixels.
    EXPECT_NEAR(landed.x - centre.x, 60, 1);
    EXPECT_NEAR(landed.y - centre.y, 10, 1);
}

// On a busy machine the second button may be handled before the press's first motion: it opens
// no menu, which would take the pointer and the drag with it, and the drag then goes the whole way.
TEST_F(EditorMouseTest, ARightClickBeforeThePressFirstMotionLeavesThePressToDrag) {
    editor->AddToSelection(first, true);
    Paint();
    const wxPoint centre = Window(first->GetCenter().x, first->GetCenter().y);
    const wxPoint from = Window(14, 14);
    MoveTo(from);
    sim.MouseDown();
    Settle();
    // The press has been handled but nothing has moved yet, which is exactly the moment at which
    // the right button comes in.
    ASSERT_FALSE(editor->IsDragging());
    sim.MouseDown(wxMOUSE_BTN_RIGHT);
    Settle();
    sim.MouseUp(wxMOUSE_BTN_RIGHT);
    Settle();
    DragBy(from, 30, 20);
    ASSERT_TRUE(editor->IsDragging());
    sim.MouseUp();
    EXPECT_TRUE(WaitFor([&] { return !editor->IsDragging(); }));
    EXPECT_EQ(editor->GetHistory()->GetCount(), 1);
    const wxPoint landed = Window(first->GetCenter().x, first->GetCenter().y);
    EXPECT_NEAR(landed.x - centre.x, 30, 1);
    EXPECT_NEAR(landed.y - centre.y, 20, 1);
}

TEST_F(EditorMouseTest, DuringADragEveryKeyPressIsOneStepAndNothingCancels) {
    // A drag goes on while its button is held: here one held on the empty canvas.
    MoveTo(Window(100, 100));
    sim.MouseDown();
    Settle();
    const tolv::P<CCountingController> controller = Make<CCountingController>();
    editor->StartDrag(controller);
    Settle();
    ASSERT_TRUE(editor->IsDragging());
    sim.KeyDown(WXK_CONTROL);
    // Pressing Control is enough for a step although the pointer has not moved.
    ASSERT_TRUE(WaitFor([&] { return controller->steps == 1; }));
    sim.KeyUp(WXK_CONTROL);
    Settle();
    EXPECT_EQ(controller->steps, 1);  // a release waits for the next move or press
    // Char sends a press and a release, and of the two the press alone counts, which makes 2.
    // Escape is a key like any other here and does not cancel.
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return controller->steps == 2; }));
    EXPECT_TRUE(editor->IsDragging());
    EXPECT_EQ(controller->cancels, 0);
    // A new document cancels the drag first.
    editor->SetDocument(document);
    EXPECT_FALSE(editor->IsDragging());
    EXPECT_EQ(controller->cancels, 1);
}

TEST_F(EditorMouseTest, WithoutADragTheFramesAcceleratorsSeeTheKeys) {
    wxMenu* edit = new wxMenu();
    edit->Append(wxID_UNDO, wxS("Undo\tCtrl+Z"));
    edit->Append(wxID_DELETE, wxS("Delete\tDel"));
    wxMenuBar* bar = new wxMenuBar();
    bar->Append(edit, wxS("Edit"));
    frame->SetMenuBar(bar);
    // The counters are captured by reference, so each menu command that reaches the frame shows up
    // here directly.
    int undos = 0;
    int deletes = 0;
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++undos; }, wxID_UNDO);
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++deletes; }, wxID_DELETE);
    editor->SetFocus();
    Settle();
    // Without the focus the keys would go elsewhere, and the waits below would fail for the wrong
    // reason.
    ASSERT_TRUE(editor->HasFocus());
    sim.Char('z', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return undos == 1; }));
    sim.Char(WXK_DELETE);
    EXPECT_TRUE(WaitFor([&] { return deletes == 1; }));
}

TEST_F(EditorMouseTest, TheTooltipShowsTheContentBoxAnElementsHintOrNothingWhileDragging) {
    // Four different numbers, so that a swapped position, width or height would show in the text.
    document->SetContentBox({10, 20, 120, 60});
    wxMouseEvent motion(wxEVT_MOTION);
    // The same box in three units, with two, one and three decimals. In inches, 10 / 25.4 gives
    // 0.394 and 120 / 25.4 gives 4.724.
    const struct {
        std::int32_t unit;
        const char* text;
    } units[] = {
        {UnitMillimetres, "Content: 10.00 mm , 20.00 mm 120.00 mm x 60.00 mm"},
        {UnitCentimetres, "Content: 1.0 cm , 2.0 cm 12.0 cm x 6.0 cm"},
        {UnitInches, "Content: 0.394 \" , 0.787 \" 4.724 \" x 2.362 \""},
    };
    for (const auto& unit : units) {
        ScopedUnitSetting setting(unit.unit);
        // The handler is called directly with a plain motion event; a null element stands for the
        // empty canvas.
        editor->OnElementMouseMove(motion, nullptr);
        EXPECT_EQ(Utf8(editor->GetToolTipText()), unit.text);
    }
    first->SetHint(wxS("The title"));
    editor->OnElementMouseMove(motion, first.get());
    EXPECT_EQ(Utf8(editor->GetToolTipText()), "The title");
    editor->StartDrag(Make<CCountingController>());
    // The hint is still set on the element, so it is the running drag that empties the tooltip.
    editor->OnElementMouseMove(motion, first.get());
    EXPECT_TRUE(editor->GetToolTipText().empty());
    editor->OnElementMouseMove(motion, nullptr);
    EXPECT_TRUE(editor->GetToolTipText().empty());
    editor->EndDrag(true);
}

TEST_F(EditorMouseTest, TheBackgroundIsTheSkinGradientFromTopToBottom) {
    // Without a document no page covers the gradient, so both ends of it can be sampled.
    editor->SetDocument(nullptr);
    const wxImage image = Paint();
    const int x = image.GetWidth() / 2;
    EXPECT_TRUE(NearColour(image, wxPoint(x, 1), SkinColour(0), 3));
    // One pixel in from each edge the gradient has already moved a little from its end colour,
    // hence the tolerance of 3.
    EXPECT_TRUE(NearColour(image, wxPoint(x, image.GetHeight() - 2), SkinColour(1), 3));
}

TEST_F(EditorMouseTest, AMoveDragShowsTheElementsOnceTranslucentAndTheirOldPlaceEmpty) {
    editor->AddToSelection(first, true);
    const wxImage still = Paint();
    // Above the hint line, which is red during a drag.
    const wxRect all(0, 0, still.GetWidth(), still.GetHeight() - CView::HintLineHeight - 2);
    // The red area at rest is the measure for the frame during the drag, and it must be large
    // enough for the comparison to mean something.
    const int area = RedPixels(still, all);
    ASSERT_GT(area, 100);
    const wxPoint from = Window(14, 14);
    MoveTo(from);
    sim.MouseDown();
    Settle();
    DragBy(from, 120, 0);
    ASSERT_TRUE(editor->IsDragging());
    const wxImage moving = Paint();
    EXPECT_TRUE(editor->HasDragImage());
    EXPECT_TRUE(editor->IsDragCacheValid());
    // Once, never also at the old place, which shows the background of its row.
    EXPECT_NEAR(RedPixels(moving, all), area, area / 5);
    const wxPoint old = Window(20, 20);
    // The gradient runs from top to bottom, so every pixel of a row has the same background. A
    // point near the right edge of that row therefore shows what the old place should look like.
    const wxPoint beside(moving.GetWidth() - 12, old.y);
    EXPECT_EQ(moving.GetRed(old.x, old.y), moving.GetRed(beside.x, beside.y));
    EXPECT_EQ(moving.GetGreen(old.x, old.y), moving.GetGreen(beside.x, beside.y));
    // Translucent: at most 200 of 255 red, the rest the background.
    const wxPoint now = Window(first->GetCenter().x + 3, first->GetCenter().y + 3);
    const int backgroundGreen = moving.GetGreen(beside.x, now.y);
    // At an opacity of 200 / 255 at most, 55 / 255 of the background still shows through. A
    // background green of 200, for example, must leave at least 200 * 55 / 255 = 43, less 2 for
    // rounding.
    EXPECT_GE(moving.GetGreen(now.x, now.y), backgroundGreen * 55 / 255 - 2);
    EXPECT_GT(moving.GetGreen(now.x, now.y), 20);
    EXPECT_GT(moving.GetRed(now.x, now.y), moving.GetGreen(now.x, now.y) + 60);
    sim.MouseUp();
    Settle();
    // Afterwards the view paints normally again.
    const wxImage after = Paint();
    // Once the drag is over, the element is painted in full red again and no longer through the
    // cached picture.
    EXPECT_FALSE(editor->IsDragCacheValid());
    EXPECT_TRUE(NearColour(after, Window(first->GetCenter().x + 4, first->GetCenter().y + 4), red));
    EXPECT_TRUE(NearColour(after, wxPoint(after.GetWidth() / 2, 1), SkinColour(0), 3));
}

TEST_F(EditorMouseTest, TurnedCircularTextsShowInEveryFrameOfAMoveDrag) {
    // Red words round a circle, turned by each angle, moved by the mouse: every painted frame of
    // the drag shows about as much red as the text shows at rest.
    for (const double rotation : {0.0, -60.0, 60.0, -150.0}) {
        SCOPED_TRACE(rotation);
        tolv::P<CGraphicDocument> circles = CGraphicDocument::NewInstance();
        circles->SetContentBox({0, 0, 120, 120});
        wxRichTextBuffer buffer;
        wxRichTextAttr style;
        style.SetFontSize(14);
        style.SetFontFaceName(wxS("Liberation Sans"));
        style.SetFontWeight(wxFONTWEIGHT_BOLD);
        style.SetTextColour(*wxRED);
        // The basic style is the base for the whole buffer, and the default style applies to text
        // added afterwards. Both are set before the paragraph is added so that the words come out
        // red and bold.
        buffer.SetBasicStyle(style);
        buffer.SetDefaultStyle(style);
        buffer.AddParagraph(wxS("ROUND THE DISC LABEL"));
        const tolv::P<CGraphicTextCircle> text = CGraphicTextCircle::NewInstance();
        text->SetSize({60, 60});
        text->SetCenter({40, 40});
        text->SetRotation(rotation);
        text->SetRichTextBuffer(buffer);
        circles->Add(text);
        editor->SetDocument(circles);
        editor->AddToSelection(text, true);
        const wxImage still = Paint();
        const wxRect all(0, 0, still.GetWidth(), still.GetHeight() - CView::HintLineHeight - 2);
        const int area = RedPixels(still, all);
        ASSERT_GT(area, 100);
        // The press lands on the element, right of the centre handle.
        const wxPoint from = Window(46, 40);
        // Asks the view itself what lies under the press, using the same matrix it paints with. A
        // miss would otherwise show up later as a drag that never starts.
        CDrawContext hit;
        hit.matrix = editor->GetViewMatrix();
        ASSERT_EQ(editor->HitTest(from.x, from.y, hit, CView::MouseHitMask).get(), text.get());
        MoveTo(from);
        sim.MouseDown();
        Settle();
        for (int step = 1; step <= 8; ++step) {
            MoveTo(from + wxPoint(10 * step, 4 * step));
            // The first movement of 10 pixels right and 4 down must already be enough to start the
            // drag.
            if (step == 1) ASSERT_TRUE(editor->IsDragging());
            // The painted frame, translucent red: a little less than at rest.
            EXPECT_GT(RedPixels(Paint(), all), area / 3) << "step " << step;
        }
        sim.MouseUp();
        Settle();
        EXPECT_GT(text->GetCenter().x, 45);
        // The next angle brings its own document and must not start with this text still selected.
        editor->ClearSelection(true);
    }
}

TEST_F(EditorMouseTest, AResizeDragRepaintsTheElementAtItsNewSize) {
    editor->AddToSelection(first, true);
    Paint();
    // The bottom-right handle, so the opposite corner at (10, 10) stays where it is.
    const wxPoint corner = Window(30, 30);
    MoveTo(corner);
    sim.MouseDown();
    Settle();
    DragBy(corner, 40, 40);
    ASSERT_TRUE(editor->IsDragging());
    const wxImage image = Paint();
    // A move shows a translucent picture of the elements, while a resize paints the element
    // itself, because a picture taken before would have the wrong size.
    EXPECT_FALSE(editor->HasDragImage());
    ASSERT_GT(first->GetSize().width, 30);
    // Beyond the old extent, opaque.
    EXPECT_TRUE(NearColour(image, Window(10 + first->GetSize().width - 2, 35), red));
    EXPECT_TRUE(NearColour(image, Window(12, 12), red));
}

TEST_F(EditorMouseTest, AnInvisibleSelectedElementStaysInvisibleThroughADrag) {
    first->SetFlag(FlagVisible, 0);
    editor->AddToSelection(first, true);
    editor->AddToSelection(second, true);
    Paint();
    const wxPoint at = Window(64, 64);
    // The controller is built by hand from the current selection, so the drag starts without mouse
    // input while the hidden element is part of it.
    editor->StartDrag(CDragMoveController::NewInstance(editor->BuildDragInfos(), at.x, at.y,
                                                       editor->GetViewMatrix()));
    Paint();
    EXPECT_TRUE(editor->IsDragCacheValid());
    // Checked while the drag is running, after the cache was painted, and again after it ends:
    // neither step may change which element is visible.
    EXPECT_EQ(first->GetFlag(FlagVisible), 0);
    EXPECT_NE(second->GetFlag(FlagVisible), 0);
    editor->EndDrag(true);
    EXPECT_EQ(first->GetFlag(FlagVisible), 0);
    EXPECT_NE(second->GetFlag(FlagVisible), 0);
}

TEST_F(EditorMouseTest, LabelsNameTheContentIdAndTags) {
    const tolv::P<CFillElement> element = Make<CFillElement>(0, 0, 1, 1, red);
    EXPECT_EQ(Utf8(CEditor::ElementLabelText(*element)), "");
    element->SetContentId(wxS("title"));
    EXPECT_EQ(Utf8(CEditor::ElementLabelText(*element)), "title");
    element->SetTag(wxS("x"));
    // The tags were set as x and then b but are listed as b,x, so the label does not depend on the
    // order of setting.
    element->SetTag(wxS("b"));
    EXPECT_EQ(Utf8(CEditor::ElementLabelText(*element)), "title @ [b,x]");
    element->SetContentId(wxEmptyString);
    // Without an id the separator keeps its leading space.
    EXPECT_EQ(Utf8(CEditor::ElementLabelText(*element)), " @ [b,x]");

    // Drawn over the blue element's top-left corner: grey when unchanged, red when modified,
    // and not at all when the element is invisible.
    second->SetContentId(wxS("title"));
    const wxRect corner(Window(60, 60), Window(70, 66));
    const wxImage plain = Paint();
    editor->SetShowContentLabels(true);
    const wxImage labelled = Paint();
    // The label lies over a blue element and must not be red yet, so red found later can come from
    // the modified state alone.
    EXPECT_EQ(RedPixels(labelled, corner), 0);
    // Looks for one pixel that changed, in blue or red, which proves that something was drawn
    // without fixing the exact look of the label.
    bool differs = false;
    for (int y = corner.GetTop(); y <= corner.GetBottom() && !differs; ++y) {
        for (int x = corner.GetLeft(); x <= corner.GetRight() && !differs; ++x) {
            differs = labelled.GetBlue(x, y) != plain.GetBlue(x, y) ||
                      labelled.GetRed(x, y) != plain.GetRed(x, y);
        }
    }
    EXPECT_TRUE(differs);
    second->SetModified(true);
    EXPECT_GT(RedPixels(Paint(), corner), 0);
    second->SetFlag(FlagVisible, 0);
    const wxImage hidden = Paint();
    editor->SetShowContentLabels(false);
    const wxImage hiddenPlain = Paint();
    // Compares the whole picture, at three bytes a pixel, with labels on and off: for an invisible
    // element the two must be identical.
    EXPECT_TRUE(std::equal(hidden.GetData(),
                           hidden.GetData() + 3 * hidden.GetWidth() * hidden.GetHeight(),
                           hiddenPlain.GetData()));
}

TEST(DisplayBackendTest, X11IsPreferredUnlessTheUserChose) {
    const char* saved = std::getenv("GDK_BACKEND");
    // The value is copied because changing the environment can invalidate the pointer from getenv.
    // Afterwards the pointer just tells whether the variable was set at all.
    const std::string previous = saved ? saved : "";
    unsetenv("GDK_BACKEND");
    EXPECT_TRUE(PreferX11Backend());
    EXPECT_STREQ(std::getenv("GDK_BACKEND"), "x11");
    setenv("GDK_BACKEND", "wayland", 1);
    EXPECT_FALSE(PreferX11Backend());
    EXPECT_STREQ(std::getenv("GDK_BACKEND"), "wayland");
    // An empty value also counts as set by the user, so it is left alone and not replaced.
    setenv("GDK_BACKEND", "", 1);
    EXPECT_FALSE(PreferX11Backend());
    EXPECT_STREQ(std::getenv("GDK_BACKEND"), "");
    // Puts the environment back for the tests that follow, and keeps "not set" apart from "set to
    // nothing", which the function treats differently.
    if (saved) {
        setenv("GDK_BACKEND", previous.c_str(), 1);
    } else {
        unsetenv("GDK_BACKEND");
    }
}

}  // namespace
}  // namespace jek
