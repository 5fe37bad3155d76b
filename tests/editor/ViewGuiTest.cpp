/*
 * Drives a CView in a real frame and checks what it computes and paints. Each test gets a fresh
 * 610 x 310 view in its own frame, sets documents, layers or options, paints into a bitmap, and
 * then compares the view matrix, single pixels or the calls recorded by the counting subclass.
 * Mouse, scroll and timer input is built as event objects and handed straight to the view's
 * handler, so the real pointer plays no part. The expected numbers rest on a view rectangle of (4,
 * 4, 602, 302), which is the client area less four pixels on each side. The paint log is shared by
 * the whole process, so set-up empties it before each test.
 */
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/xrc/xmlres.h>

#include <cmath>
#include <memory>

#include "editor/View.h"
#include "editor/ViewFont.h"
#include "editor/ViewXmlHandler.h"
#include "model/EffectDC.h"
#include "tests/editor/TestGraphics.h"
#include "tests/editor/ViewFixture.h"
#include "tests/support/EventPump.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

// Initialised at namespace scope so that the environment variable is set before GTK reads it.
// Direct is enough because no test here moves the real pointer.
const bool displayPrepared = testing::PrepareDisplay(testing::Input::Direct);

using testing::CEllipseElement;
using testing::CFillElement;
using testing::CTestControl;
using testing::LoadResourceText;
using testing::Make;
using testing::NearColour;
using testing::PaintLog;
using testing::ViewFrameTest;
using testing::WindowPoint;

// Pure primaries, so a pixel's owner can be told from one channel even where shapes are blended or
// overlap.
const wxColour red(255, 0, 0);
const wxColour green(0, 255, 0);
const wxColour blue(0, 0, 255);

// Counts repaints, entries and hint renders.
class CCountingView : public CView {
public:
    // Counts before handing on, so a repaint the view asks for itself is counted just like one a
    // test asks for.
    void Refresh(bool erase = true, const wxRect* rect = nullptr) override {
        ++refreshes;
        CView::Refresh(erase, rect);
    }
    // This hook and the two below record the graphic first and then run the view's own handling,
    // so behaviour stays that of CView. The graphic may be null, as when a press lands on an empty
    // part of the page.
    void OnElementEnter(wxMouseEvent& event, CGraphicBase* graphic) override {
        entered.push_back(graphic);
        CView::OnElementEnter(event, graphic);
    }
    void OnElementMouseDown(wxMouseEvent& event, CGraphicBase* graphic) override {
        pressed.push_back(graphic);
        CView::OnElementMouseDown(event, graphic);
    }
    void OnElementDoubleClick(wxMouseEvent& event, CGraphicBase* graphic) override {
        doubleClicked.push_back(graphic);
        CView::OnElementDoubleClick(event, graphic);
    }
    // Counts calls to the renderer, not paints: a paint that reuses the kept bitmap leaves the
    // number alone.
    std::unique_ptr<wxBitmap> RenderHintBitmap(int width) override {
        ++hintRenders;
        return CView::RenderHintBitmap(width);
    }
    // Showing and resizing the window also add to this, so a test resets it or takes a copy before
    // the step it measures.
    int refreshes = 0;
    int hintRenders = 0;
    // Plain pointers used for comparison only; they own nothing, so the test must keep the
    // elements alive through its document.
    std::vector<CGraphicBase*> entered;
    std::vector<CGraphicBase*> pressed;
    std::vector<CGraphicBase*> doubleClicked;
};

// The object's class and name must match those passed to LoadObject in SetUp, and the size is the
// one the geometry of all the tests is worked out from.
const char* const resource = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="CView" name="canvas">
    <pos>0,0</pos>
    <size>610,310</size>
  </object>
</resource>)";

class ViewTest : public ViewFrameTest {
protected:
    // Runs once for the suite, since handlers and documents stay registered in the global resource
    // object. That object takes over the handler, so nothing deletes it here.
    static void SetUpTestSuite() {
        LoadResourceText(new CViewXmlHandler(), resource, wxS("views"));
    }

    // The view is made empty and LoadObject then creates its window in place, which lets a
    // subclass stand in for the CView the resource names. The panel owns it from then on and
    // destroys it with the frame. The final assertion stops a test early if the window did not get
    // the size the numbers depend on.
    void SetUp() override {
        PaintLog().clear();
        MakeFrame(wxS("view"), wxSize(800, 600));
        view = new CCountingView();
        ASSERT_TRUE(wxXmlResource::Get()->LoadObject(view, panel, wxS("canvas"), wxS("CView")));
        ShowFrame();
        ASSERT_EQ(view->GetClientSize(), wxSize(610, 310));
    }

    // A 120 x 120 mm page with one element filling it.
    tolv::P<CGraphicDocument> Page(const wxColour& colour = red, int tag = 2) {
        // No content box is set, so the page's extent comes from the element alone. Tag 2 leaves 1
        // for a layer behind and 3 for one in front in the paint log.
        tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
        document->Add(Make<CFillElement>(0, 0, 120, 120, colour, tag));
        return document;
    }

    // A bitmap can't have a zero side, hence at least one pixel each way for the tests that shrink
    // the view to nothing. Clearing to white gives pixels the view leaves untouched a known value.
    wxImage Paint() {
        const wxSize size = view->GetClientSize();
        wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1));
        {
            // The inner block ends the device context before the conversion, so the bitmap is no
            // longer selected when it is read.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            view->PaintTo(dc);
        }
        return bitmap.ConvertToImage();
    }

    // The pending events are run so that the view has handled its size event by the time this
    // returns.
    void Resize(int width, int height) {
        view->SetSize(width, height);
        ProcessPendingEvents();
    }

    wxPoint Window(double x, double y) const { return WindowPoint(*view, x, y); }

    // Takes window pixels and runs the handlers before returning, so hover state can be checked on
    // the next line.
    void Move(int x, int y) {
        wxMouseEvent event(wxEVT_MOTION);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(event);
    }

    // What the view's hit test finds under the window pixel of a document point.
    CGraphicBase* HitAt(double x, double y) {
        // Keeps the fraction of the window position, unlike Window, which rounds down to a pixel;
        // the thin element test needs that. The returned pointer is only good while a document
        // holds the graphic.
        CDrawContext context;
        context.matrix = view->GetViewMatrix();
        const CDoublePoint p = ttm::CMatrix::TransformPoint(context.matrix, {x, y});
        return view->HitTest(p.x, p.y, context, CView::MouseHitMask).get();
    }

    // Sends the one event named by the type and no motion before it, so the graphic has to be
    // found from the click's own position.
    void Click(wxEventType type, wxPoint at) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(event);
    }

    void Leave() {
        wxMouseEvent event(wxEVT_LEAVE_WINDOW);
        event.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(event);
    }

    // Setting the thumb from code sends no event, so the event follows by hand. The thumb goes
    // first, so that the bar and the event agree on the position when the handler runs.
    void Scroll(int id, int position) {
        wxScrollBar* bar = id == CView::HorizontalScrollBarId ? view->GetHorizontalScrollBar()
                                                              : view->GetVerticalScrollBar();
        bar->SetThumbPosition(position);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, id, position);
        event.SetEventObject(bar);
        view->GetEventHandler()->ProcessEvent(event);
    }

    // Exact colour for equality checks. It makes no range check of its own, unlike NearColour, so
    // the point must lie in the image.
    static wxColour At(const wxImage& image, int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }

    CCountingView* view = nullptr;
};

TEST_F(ViewTest, AResourceViewFitsTheDocumentAndPaintsItOverTheGradient) {
    // The resource calls the object canvas, yet the window carries the toolkit's default panel
    // name.
    EXPECT_EQ(view->GetName(), wxS("panel"));
    EXPECT_TRUE(view->HasFlag(wxWANTS_CHARS));
    // With this style the toolkit does not erase before a paint event, so the view has to cover
    // its whole area itself.
    EXPECT_EQ(view->GetBackgroundStyle(), wxBG_STYLE_PAINT);
    tolv::P<CGraphicDocument> document = Page();
    auto gradient = Make<CFillElement>(20, 20, 80, 20, blue);
    gradient->SetGradient(green);
    document->Add(gradient);
    view->SetDocument(document);
    const wxImage image = Paint();

    // View rectangle (4, 4, 602, 302): scale 2.5, the page centred across, one pixel down.
    const ttm::CMatrix& m = view->GetViewMatrix();
    // The tighter axis decides the scale: 600 / 120 = 5 across, 300 / 120 = 2.5 down.
    EXPECT_DOUBLE_EQ(m(0, 0), 2.5);
    EXPECT_DOUBLE_EQ(m(1, 1), 2.5);
    // The page is 120 * 2.5 = 300 pixels wide, so it starts at 4 + (602 - 300) / 2 = 155. Down, it
    // starts at 4 + (302 - 300) / 2 = 5.
    EXPECT_DOUBLE_EQ(m(0, 2), 155);
    EXPECT_DOUBLE_EQ(m(1, 2), 5);
    // The page covers pixels 155 to 455 across and 5 to 305 down. The first two points lie just
    // inside opposite corners, the third five pixels left of the page.
    EXPECT_TRUE(NearColour(image, {156, 6}, red));
    EXPECT_TRUE(NearColour(image, {454, 303}, red));
    EXPECT_FALSE(NearColour(image, {150, 150}, red, 60));
    // The element's gradient runs from blue on its left to green on its right.
    const wxPoint left = Window(20.5, 30);
    const wxPoint right = Window(99.5, 30);
    // The element starts at pixel 155 + 20 * 2.5 = 205 and is 200 wide; the samples sit about one
    // pixel in from its ends, where the colours are almost pure.
    EXPECT_GT(image.GetBlue(left.x, left.y), 230);
    EXPECT_GT(image.GetGreen(right.x, right.y), 230);
    // The background runs from skin colour 2 at the top to colour 3 at the bottom.
    EXPECT_TRUE(NearColour(image, {50, 1}, SkinColour(2), 4));
    // Column 50 is left of the page, so only the background shows there. Rows 1 and 308 are the
    // first and last inside the frame line, and the tolerance covers the gradient's step from its
    // end colours.
    EXPECT_TRUE(NearColour(image, {50, 308}, SkinColour(3), 4));
    // The frame in the theme's colour.
    EXPECT_EQ(At(image, 0, 100), wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION));
    EXPECT_EQ(At(image, 609, 100), wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION));
}

TEST_F(ViewTest, WithOverlayOffTheHintLineAndATopMessageTakeTheirRoom) {
    view->SetDocument(Page());
    view->SetHintLine(true);
    view->SetHintText(wxS("Hint"));
    view->SetOverlayMode(false);
    Paint();
    // 302 - 22 = 280 pixels of height: (280 - 2) / 120.
    EXPECT_DOUBLE_EQ(view->GetViewMatrix()(1, 1), 278.0 / 120);
    // The hint line takes its room from the bottom, so the page still starts at 4 + 1.
    EXPECT_DOUBLE_EQ(view->GetViewMatrix()(1, 2), 5);

    view->SetHintLine(false);
    view->SetMessage(wxS("Message"));
    view->SetMessageMode(1);
    Paint();
    int width = 0;
    int height = 0;
    // Must be the font the view draws messages in, as the expected room is derived from the text
    // height measured with it.
    const wxFont font(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                      wxS("Arial"));
    view->GetTextExtent(wxS("Message"), &width, &height, nullptr, nullptr, &font);
    // The message takes its text height plus two pixels, this time from the top. With a height of
    // 14, 286 pixels remain, the scale is 284 / 120 and the page starts at 4 + 16 + 1 = 21.
    const double shown = 302 - (height + 2);
    EXPECT_DOUBLE_EQ(view->GetViewMatrix()(1, 1), (shown - 2) / 120);
    EXPECT_DOUBLE_EQ(view->GetViewMatrix()(1, 2), 4 + height + 2 + 1);
    // In overlay mode neither takes room.
    view->SetOverlayMode(true);
    Paint();
    EXPECT_DOUBLE_EQ(view->GetViewMatrix()(1, 1), 2.5);
}

TEST_F(ViewTest, ZoomHalvesAndDoublesAroundTheCentreWithinTheContent) {
    view->SetDocument(Page());
    Paint();
    view->ZoomIn();
    CDoubleRect area = view->GetVisibleArea();
    // Halving 120 around the centre at 60 gives 30 to 90, and 300 / 60 makes the scale 5.
    EXPECT_DOUBLE_EQ(area.x, 30);
    EXPECT_DOUBLE_EQ(area.width, 60);
    EXPECT_DOUBLE_EQ(view->GetViewMatrix()(0, 0), 5);
    view->ZoomIn();
    EXPECT_DOUBLE_EQ(view->GetVisibleArea().width, 30);
    view->ZoomIn();  // 30 is not above 50
    EXPECT_DOUBLE_EQ(view->GetVisibleArea().width, 30);
    // The page's middle is what shows now.
    const wxImage image = Paint();
    // At 30 mm the scale is 10 and the area starts at 45, so pixel 20 shows document x 45 + (20 -
    // 155) / 10 = 31.5. Unzoomed, that pixel was background left of the page.
    EXPECT_TRUE(NearColour(image, {20, 150}, red));

    // Two doublings take 30 to 60 to 120, which is the content's full width.
    view->ZoomOut();
    view->ZoomOut();
    area = view->GetVisibleArea();
    EXPECT_DOUBLE_EQ(area.x, 0);
    EXPECT_DOUBLE_EQ(area.width, 120);
    view->ZoomOut();  // the content rectangle is reached
    EXPECT_DOUBLE_EQ(view->GetVisibleArea().width, 120);
}

TEST_F(ViewTest, ScrollBarsFollowTheZoomAndMoveTheVisibleArea) {
    // Mode 3 shows both bars.
    view->SetScrollBarMode(3);
    view->SetDocument(Page());
    Paint();
    wxScrollBar* horizontal = view->GetHorizontalScrollBar();
    wxScrollBar* vertical = view->GetVerticalScrollBar();
    ASSERT_TRUE(horizontal->IsShown());
    ASSERT_TRUE(vertical->IsShown());
    // The whole page shows across: nothing to scroll there.
    EXPECT_FALSE(horizontal->IsEnabled());
    // The bars lie inside the canvas, one pixel off its edges, with their own thickness.
    const int thickness = vertical->GetSize().x;
    EXPECT_GT(thickness, 0);
    // The thickness comes from the theme, so the expected places are worked out from it. A 15
    // pixel bar stands at 594 and leaves a view rectangle 610 - 15 - 8 = 587 wide, the 8 being the
    // two margins.
    EXPECT_EQ(vertical->GetPosition().x, 610 - thickness - 1);
    EXPECT_EQ(vertical->GetSize().y, 310 - horizontal->GetSize().y);
    const CDoubleRect viewRect = view->GetViewRect();
    EXPECT_DOUBLE_EQ(viewRect.width, 610 - thickness - 8);
    EXPECT_DOUBLE_EQ(viewRect.height, 310 - horizontal->GetSize().y - 8);

    // 30 x 30 mm: narrower than the view on both axes.
    view->ZoomIn();
    view->ZoomIn();
    Paint();
    EXPECT_TRUE(horizontal->IsEnabled());
    EXPECT_TRUE(vertical->IsEnabled());
    const CDoubleRect shown = view->GetVisibleDocumentRect();
    // The bars count in whole document millimetres: the range is the page's 120, and the thumb's
    // size and position are the shown part cut down to integers.
    EXPECT_EQ(horizontal->GetRange(), 120);
    EXPECT_EQ(horizontal->GetThumbSize(), int(shown.width));
    EXPECT_EQ(horizontal->GetThumbPosition(), int(shown.x));
    EXPECT_EQ(vertical->GetRange(), 120);
    EXPECT_EQ(vertical->GetThumbSize(), int(shown.height));

    // Scrolling to the left edge moves the area by what the thumb moved.
    const CDoubleRect before = view->GetVisibleArea();
    Scroll(CView::HorizontalScrollBarId, 0);
    const CDoubleRect after = view->GetVisibleArea();
    // The view is wider than the area it fits, so the shown part starts left of the area. Moving
    // the thumb to 0 shifts the area by the exact shown.x, not by the truncated thumb position. An
    // area at 45 with a shown part from 29 would end at 16, not at 0.
    EXPECT_NEAR(after.x, before.x - shown.x, 1e-9);
    EXPECT_DOUBLE_EQ(after.y, before.y);
    Scroll(CView::VerticalScrollBarId, 0);
    EXPECT_LT(view->GetVisibleArea().y, before.y);
    // The position already shown changes nothing and does not repaint.
    const int refreshes = view->refreshes;
    Scroll(CView::VerticalScrollBarId, 0);
    EXPECT_EQ(view->refreshes, refreshes);
}

TEST_F(ViewTest, ScrollIntoViewBringsARectangleIn) {
    view->SetDocument(Page());
    Paint();
    // The scale becomes 300 / 60 = 5, which puts document x 100 at pixel 155 + 500 = 655, past the
    // client's right edge.
    view->SetVisibleArea(0, 0, 60, 60);
    EXPECT_TRUE(view->IsDocumentRectVisible({10, 10, 20, 20}));
    EXPECT_FALSE(view->IsDocumentRectVisible({100, 10, 10, 10}));
    view->ScrollIntoView({100, 10, 10, 10});
    // Its right edge is now the shown part's right edge.
    const CDoubleRect shown = view->GetVisibleDocumentRect();
    EXPECT_NEAR(shown.x + shown.width, 110, 1e-9);
    // The width of 9.9 keeps the right edge at 109.9, so rounding at exactly 110 can't decide the
    // answer.
    EXPECT_TRUE(view->IsDocumentRectVisible({100, 10, 9.9, 10}));
    // Scrolling moves the area but must not change the zoom.
    EXPECT_DOUBLE_EQ(view->GetVisibleArea().width, 60);
}

TEST_F(ViewTest, DegenerateSizesAndDocumentsRaiseNothingAndKeepAFiniteMatrix) {
    // Checks all nine entries and then the signs, since a scale of zero is finite too but can't be
    // inverted.
    auto finite = [&] {
        const ttm::CMatrix& m = view->GetViewMatrix();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                if (!std::isfinite(m(r, c))) return false;
            }
        }
        return m(0, 0) > 0 && m(1, 1) > 0;
    };
    // Rulers, hint line and bars are all on, so the smallest sizes leave less than nothing for the
    // document. The last size in the loop checks that the view recovers.
    view->SetDocument(Page());
    view->SetRulers(true);
    view->SetHintLine(true);
    view->SetHintText(wxS("Hint"));
    view->SetScrollBarMode(3);
    for (const wxSize size : {wxSize(0, 0), wxSize(1, 1), wxSize(2, 2), wxSize(610, 310)}) {
        Resize(size.x, size.y);
        EXPECT_NO_THROW(Paint()) << size.x;
        EXPECT_NO_THROW(Move(1, 1));
        EXPECT_TRUE(finite()) << size.x;
    }
    // A document without extent: nothing to fit, nothing thrown.
    tolv::P<CGraphicDocument> empty = CGraphicDocument::NewInstance();
    // With zero width and height no scale can be computed, so the view has to go on with a usable
    // matrix.
    view->SetDocument(empty);
    EXPECT_NO_THROW(Paint());
    EXPECT_NO_THROW(Move(300, 150));
    EXPECT_NO_THROW(view->ZoomIn());
    EXPECT_NO_THROW(view->ZoomOut());
    EXPECT_TRUE(finite());
    // Without a document both bars are disabled.
    view->ClearDocument();
    // Called directly because no paint follows ClearDocument here to bring the bars up to date.
    view->UpdateScrollBars();
    EXPECT_FALSE(view->GetHorizontalScrollBar()->IsEnabled());
    EXPECT_FALSE(view->GetVerticalScrollBar()->IsEnabled());
}

TEST_F(ViewTest, ASizeChangeFiresTheNotifyHub) {
    struct CListener : wxEvtHandler {
        void OnNotify(CNotifyEvent& event) { ids.push_back(event.GetId()); }
        std::vector<int> ids;
    } listener;
    view->GetNotifyHub()->AddHandler(HubHandler(&CListener::OnNotify), &listener);
    view->SetDocument(Page());
    Resize(400, 300);
    ASSERT_FALSE(listener.ids.empty());
    // A size change is announced with id 0.
    EXPECT_EQ(listener.ids.back(), 0);
    // The transform follows the new size: (292 - 2) / 120.
    EXPECT_DOUBLE_EQ(view->GetViewMatrix()(0, 0), 290.0 / 120);
}

TEST_F(ViewTest, LayersPaintBackDocumentFrontAndWidenTheContentRectangle) {
    view->SetDocument(Page(red, 2));
    tolv::P<CGraphicDocument> back = CGraphicDocument::NewInstance();
    back->Add(Make<CFillElement>(-20, 0, 30, 10, blue, 1));
    tolv::P<CGraphicDocument> front = CGraphicDocument::NewInstance();
    front->Add(Make<CFillElement>(100, 110, 40, 20, green, 3));
    // The front layer is added first on purpose, so the paint order has to come from the depths
    // 100 and -1. The returned index counts the layers as they were added.
    EXPECT_EQ(view->AddDocumentLayer(front, nullptr, 100, false), 0);
    EXPECT_EQ(view->AddDocumentLayer(back, nullptr, -1, false), 1);
    Paint();
    // Read before the second Paint, which would append the three tags again.
    EXPECT_EQ(PaintLog(), (std::vector<int>{1, 2, 3}));
    const CDoubleRect content = view->GetContentRect();
    // The union of all three: -20 to 140 across and 0 to 130 down.
    EXPECT_DOUBLE_EQ(content.x, -20);
    EXPECT_DOUBLE_EQ(content.y, 0);
    EXPECT_DOUBLE_EQ(content.width, 160);
    EXPECT_DOUBLE_EQ(content.height, 130);
    // Where they overlap, the front layer is on top of the document and the document on top
    // of the back layer.
    const wxImage image = Paint();
    EXPECT_TRUE(NearColour(image, Window(110, 115), green));
    EXPECT_TRUE(NearColour(image, Window(5, 5), red));
    EXPECT_TRUE(NearColour(image, Window(-15, 5), blue));
}

TEST_F(ViewTest, TheDocumentMaskLimitsWhereTheDocumentShows) {
    view->SetDocument(Page());
    tolv::P<CGraphicDocumentMask> mask = CGraphicDocumentMask::NewInstance();
    mask->Add(Make<testing::CEllipseElement>(0, 0, 120, 120, *wxWHITE));
    view->SetDocumentMask(mask);
    Paint();
    const wxImage image = Paint();
    EXPECT_TRUE(NearColour(image, Window(60, 60), red));
    // The top middle is 58 mm from the circle's centre and so just inside its radius of 60. The
    // corner at (3, 3) is about 80 mm away.
    EXPECT_TRUE(NearColour(image, Window(60, 2), red));
    // The page's corner lies outside the circle: the background shows.
    EXPECT_FALSE(NearColour(image, Window(3, 3), red, 60));
    // The background changes only from top to bottom, so a pixel of the same row left of the page
    // has the colour expected here.
    EXPECT_TRUE(NearColour(image, Window(3, 3), At(image, 100, Window(3, 3).y), 4));
}

TEST_F(ViewTest, ABlinkingLayerShowsInEveryOtherPhase) {
    view->SetDocument(Page(red, 2));
    tolv::P<CGraphicDocument> blink = CGraphicDocument::NewInstance();
    blink->Add(Make<CFillElement>(10, 10, 10, 10, green, 5));
    view->AddDocumentLayer(blink, nullptr, 1, true);
    Paint();
    // Builds the timer event by hand, so a phase passes without waiting. The test runs no event
    // loop, so a real timer can't flip the phase in between.
    auto tick = [&] {
        wxTimer timer(view, CView::BlinkTimerId);
        wxTimerEvent event(timer);
        view->GetEventHandler()->ProcessEvent(event);
    };
    view->SetBlinking(true);
    EXPECT_TRUE(view->GetBlinkPhase());
    EXPECT_TRUE(NearColour(Paint(), Window(15, 15), green));
    tick();
    EXPECT_TRUE(NearColour(Paint(), Window(15, 15), red));
    // Stopped in the hidden phase it stays hidden until the phase flips.
    view->SetBlinking(false);
    EXPECT_TRUE(NearColour(Paint(), Window(15, 15), red));
    // The phase flips on a tick even with blinking off, which brings the layer back.
    tick();
    EXPECT_TRUE(NearColour(Paint(), Window(15, 15), green));
}

TEST_F(ViewTest, TheHintLineIsTranslucentRedAndRenderedOncePerTextAndWidth) {
    view->SetHintLine(true);
    Paint();
    EXPECT_EQ(view->hintRenders, 0);  // no text, no line
    view->SetHintText(wxS("Click to edit"));
    const wxImage image = Paint();
    EXPECT_EQ(view->hintRenders, 1);
    // Red at alpha 150 over the background's bottom colour.
    const wxColour bottom = SkinColour(3);
    // Usual alpha blending in integers: with 200 underneath, red gives (255 * 150 + 200 * 105) /
    // 255 = 232 and green (200 * 105) / 255 = 82.
    auto blend = [](int over, int under) { return (over * 150 + under * 105) / 255; };
    const wxColour expected(blend(255, bottom.Red()), blend(0, bottom.Green()),
                            blend(0, bottom.Blue()));
    // The point is near the right end of the band, away from the text. The second one, 22 pixels
    // higher, must be above the band.
    EXPECT_TRUE(NearColour(image, {600, 300}, expected, 6));
    EXPECT_FALSE(NearColour(image, {600, 300 - 22}, expected, 30));
    Paint();
    EXPECT_EQ(view->hintRenders, 1);
    // Setting the same text again must not discard the kept bitmap.
    view->SetHintText(wxS("Click to edit"));
    Paint();
    EXPECT_EQ(view->hintRenders, 1);
    view->SetHintText(wxS("Drag to move"));
    Paint();
    EXPECT_EQ(view->hintRenders, 2);
    // Resize runs events, so the window's own repaint may already render the hint at the new
    // width. Paint then has to reuse that bitmap, and the count still rises by one only.
    Resize(500, 310);
    Paint();
    EXPECT_EQ(view->hintRenders, 3);
}

// A hint wider than the view goes on over more lines: the band grows to hold them, nothing of the
// text reaches the view's edge, and with overlay off the document stays above the taller band.
TEST_F(ViewTest, AHintTooLongForTheViewGoesOnOverLinesInATallerBand) {
    // Narrow enough that the long text can't fit on one line, while "Short" does and gives the
    // ordinary height to compare with.
    Resize(160, 310);
    view->SetDocument(Page(green));
    view->SetHintLine(true);
    view->SetOverlayMode(false);
    view->SetHintText(wxS("Short"));
    Paint();
    EXPECT_EQ(view->GetHintLineHeight(), CView::HintLineHeight);
    view->SetHintText(
        wxS("The distance from the top edge of the sheet to the beginning of the "
            "item"));
    const wxImage image = Paint();
    // Read after the paint, when the height matches the new text.
    const int band = view->GetHintLineHeight();
    ASSERT_GT(band, CView::HintLineHeight);
    const int width = image.GetWidth();
    // The band's first row: it lies one pixel lower than its height says, its last row past the
    // window's.
    const int top = image.GetHeight() - band + 1;
    // The white text shows through the translucent red where the band's own red leaves little
    // green; the band holds text in its lower half too, so more than one line was drawn.
    const auto text = [&](int x, int y) { return image.GetGreen(x, y) > 150; };
    // Searches half-open ranges of rows and columns. Over the pure green page the band leaves a
    // green of 255 * 105 / 255 = 105, so a value above 150 can only come from the white text.
    const auto textInRows = [&](int from, int to, int left, int right) {
        for (int y = from; y < to; ++y)
            for (int x = left; x < right; ++x)
                if (text(x, y)) return true;
        return false;
    };
    EXPECT_TRUE(textInRows(top, top + band / 2, 2, width - 2));
    EXPECT_TRUE(textInRows(top + band / 2, image.GetHeight() - 2, 2, width - 2));
    // Looks at the single column width - 2, the last one inside the frame line.
    EXPECT_FALSE(textInRows(top, image.GetHeight() - 1, width - 2, width - 1));
    // The page (120 mm high) ends above the band.
    EXPECT_LE(Window(60, 120).y, top);
    // Here the width decides: (152 - 2) / 120 = 1.25, so the page is 150 pixels high. The point is
    // 2 mm above its lower edge, where an overlapping band would turn it red.
    EXPECT_TRUE(NearColour(image, Window(60, 118), green, 30));
}

TEST_F(ViewTest, TheMessageIsCentredAtTheTopLeftOrNotDrawn) {
    // GetBottom and GetRight name the last row and column, which the loops leave out. No document
    // is set, so dark pixels can only be text on the light background.
    auto darkIn = [](const wxImage& image, const wxRect& rect) {
        for (int y = rect.y; y < rect.GetBottom(); ++y) {
            for (int x = rect.x; x < rect.GetRight(); ++x) {
                if (image.GetRed(x, y) < 80 && image.GetGreen(x, y) < 80) return true;
            }
        }
        return false;
    };
    // Wide, heavy letters, so that some pixels get the full text colour despite smoothing.
    view->SetMessage(wxS("MMMMMMMM"));
    const wxImage centred = Paint();
    // This rectangle is centred on (305, 155), the middle of the client area; the other one is the
    // top left corner.
    EXPECT_TRUE(darkIn(centred, wxRect(255, 140, 100, 30)));
    EXPECT_FALSE(darkIn(centred, wxRect(4, 4, 60, 20)));
    view->SetMessageMode(1);
    const wxImage topLeft = Paint();
    EXPECT_TRUE(darkIn(topLeft, wxRect(4, 4, 60, 20)));
    EXPECT_FALSE(darkIn(topLeft, wxRect(255, 140, 100, 30)));
    view->SetMessageMode(2);
    const wxImage none = Paint();
    // Leaves out the outermost pixels, where the frame is drawn.
    EXPECT_FALSE(darkIn(none, wxRect(1, 1, 608, 308)));
}

TEST_F(ViewTest, RulersShowTicksOnDocumentMillimetres) {
    view->SetDocument(Page());
    view->SetRulers(true);
    const wxImage image = Paint();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // The left ruler's face, clear of its ticks; the black lines at 21 close both rulers towards
    // the document.
    EXPECT_EQ(At(image, 10, 150), face);
    EXPECT_EQ(At(image, 100, 21), *wxBLACK);
    EXPECT_EQ(At(image, 21, 100), *wxBLACK);
    // The top ruler: long ticks (6 pixels) at 10 mm, short ones (3) at 5 mm.
    const int at10 = Window(10, 0).x;
    const int at5 = Window(5, 0).x;
    // Row 16 is within reach of a six pixel tick rising from the line but not of a three pixel
    // one, while row 19 is within reach of both. Testing the 5 mm tick at both rows therefore
    // fixes its length.
    EXPECT_EQ(At(image, at10, 16), *wxBLACK);
    EXPECT_EQ(At(image, at5, 19), *wxBLACK);
    EXPECT_NE(At(image, at5, 16), *wxBLACK);
    // The left ruler alike.
    const int y10 = Window(0, 10).y;
    EXPECT_EQ(At(image, 16, y10), *wxBLACK);
}

TEST_F(ViewTest, RulerNumbersKeepClearOfTheUnitLabels) {
    // Documents whose far edge, a labelled 50 mm tick, lands at the ruler's end, where the unit
    // label stands: that number goes, the others stay.
    wxBitmap scratch(8, 8);
    wxMemoryDC measure(scratch);
    // Must be the font the rulers use, since the place of the unit label is worked out from its
    // width.
    measure.SetFont(ViewFont());
    const int unitWidth = measure.GetTextExtent(wxS("mm")).x;
    const wxSize client = view->GetClientSize();
    const int unitLeft = client.x - 1 - unitWidth - 4;
    // The left ruler's label is turned, so its text width is measured down the window.
    const int unitTop = client.y - 5 - unitWidth;
    const auto dark = [](const wxImage& image, int x, int y) { return image.GetRed(x, y) < 110; };
    struct Case {
        double width, height;
        bool across;  // the top ruler, else the left one
    };
    const Case cases[] = {{100, 20, true}, {150, 20, true}, {200, 30, true},
                          {20, 50, false}, {20, 100, false}, {30, 150, false}};
    for (const Case& c : cases) {
        // Packs both sizes into one number for the failure message: 100 x 20 reads 100020.
        SCOPED_TRACE(c.width * 1000 + c.height);
        tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
        document->Add(Make<CFillElement>(0, 0, c.width, c.height, blue));
        view->SetDocument(document);
        view->SetRulers(true);
        const wxImage image = Paint();
        // Both counters count dark pixels, not numbers. The scan starts at 22, past the other
        // ruler, and stops before row or column 14, so that ticks are not taken for digits.
        int numbers = 0;
        int touching = 0;
        if (c.across) {
            for (int x = 22; x < unitLeft; ++x) {
                for (int y = 1; y < 14; ++y) {
                    if (!dark(image, x, y)) continue;
                    ++numbers;
                    // The last two columns before the label must stay empty, so a number has to
                    // keep a gap and not merely avoid overlapping.
                    if (x >= unitLeft - 2) ++touching;
                }
            }
        } else {
            for (int y = 22; y < unitTop; ++y) {
                for (int x = 1; x < 14; ++x) {
                    if (!dark(image, x, y)) continue;
                    ++numbers;
                    if (y >= unitTop - 2) ++touching;
                }
            }
        }
        // Without this, a ruler that dropped all its numbers would pass.
        EXPECT_GT(numbers, 0) << "the ruler keeps its other numbers";
        EXPECT_EQ(touching, 0);
    }
}

TEST_F(ViewTest, SetDocumentShowsTheNewDocumentWholeAfterAZoom) {
    view->SetDocument(Page());
    Paint();
    // Leaves only 30 mm showing, so a zoom carried over to the next document would be noticed.
    view->ZoomIn();
    view->ZoomIn();
    tolv::P<CGraphicDocument> other = CGraphicDocument::NewInstance();
    other->Add(Make<CFillElement>(0, 0, 240, 60, green));
    view->SetDocument(other);
    const wxImage image = Paint();
    // 600 / 240 = 2.5 across, 300 / 60 = 5 down.
    EXPECT_DOUBLE_EQ(view->GetViewMatrix()(0, 0), 2.5);
    // Points 1 mm in from opposite corners, so both ends of the page must be in the window.
    EXPECT_TRUE(NearColour(image, Window(1, 1), green));
    EXPECT_TRUE(NearColour(image, Window(239, 59), green));
}

TEST_F(ViewTest, MovingFromOneElementToAnotherMovesTheHover) {
    tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    // A fixed box keeps the whole page in view and leaves empty space around the two elements.
    document->SetContentBox({0, 0, 120, 120});
    auto a = Make<CFillElement>(10, 10, 20, 20, blue);
    auto b = Make<CFillElement>(60, 10, 20, 20, green);
    // Only this element asks for a cursor; the other keeps -1, for which the view goes back to the
    // standard one.
    a->cursor = wxCURSOR_HAND;
    document->Add(a);
    document->Add(b);
    view->SetDocument(document);
    Paint();

    const wxPoint onA = Window(20, 20);
    Move(onA.x, onA.y);
    EXPECT_TRUE(a->GetFlags() & GraphicHovered);
    ASSERT_EQ(view->entered.size(), 1u);
    EXPECT_EQ(view->entered[0], a.get());
    EXPECT_FALSE(view->GetCursor().IsSameAs(*wxSTANDARD_CURSOR));

    view->refreshes = 0;
    const wxPoint onB = Window(70, 20);
    Move(onB.x, onB.y);
    EXPECT_FALSE(a->GetFlags() & GraphicHovered);
    EXPECT_TRUE(b->GetFlags() & GraphicHovered);
    ASSERT_EQ(view->entered.size(), 2u);
    EXPECT_EQ(view->entered[1], b.get());
    // Leaving one element and entering the other in the same motion costs one repaint, not two.
    EXPECT_EQ(view->refreshes, 1);
    EXPECT_TRUE(view->GetCursor().IsSameAs(*wxSTANDARD_CURSOR));
    ASSERT_EQ(view->GetHoverList().size(), 1u);

    // Within B: only the stored position changes, with one repaint.
    Move(onB.x + 3, onB.y);
    EXPECT_EQ(view->entered.size(), 2u);
    EXPECT_EQ(view->refreshes, 2);
    EXPECT_DOUBLE_EQ(view->GetMousePosition().x, onB.x + 3);
    // The same position again is no change and must not repaint.
    Move(onB.x + 3, onB.y);
    EXPECT_EQ(view->refreshes, 2);

    // Leaving clears every bit and the position.
    view->SetCursor(wxCursor(wxCURSOR_HAND));
    Leave();
    EXPECT_FALSE(b->GetFlags() & GraphicHovered);
    EXPECT_TRUE(view->GetHoverList().empty());
    EXPECT_DOUBLE_EQ(view->GetMousePosition().x, 0);
    EXPECT_DOUBLE_EQ(view->GetMousePosition().y, 0);
    EXPECT_TRUE(view->GetCursor().IsSameAs(*wxSTANDARD_CURSOR));
    EXPECT_EQ(view->refreshes, 3);
    // With nothing hovered and the position already cleared, a second leave must not repaint.
    Leave();
    EXPECT_EQ(view->refreshes, 3);
}

TEST_F(ViewTest, ClicksHandTheGraphicUnderTheMouseToTheHooks) {
    Click(wxEVT_LEFT_DOWN, {100, 100});  // no document: nothing
    EXPECT_TRUE(view->pressed.empty());
    tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    document->SetContentBox({0, 0, 120, 120});
    auto element = Make<CFillElement>(10, 10, 20, 20, blue);
    document->Add(element);
    view->SetDocument(document);
    Paint();
    Click(wxEVT_LEFT_DOWN, Window(20, 20));
    Click(wxEVT_RIGHT_DOWN, Window(80, 80));
    Click(wxEVT_LEFT_DCLICK, Window(15, 25));
    Click(wxEVT_LEFT_UP, Window(15, 25));
    // The right press at (80, 80) reaches the same hook with no graphic. Neither the double click
    // nor the release adds a press.
    EXPECT_EQ(view->pressed, (std::vector<CGraphicBase*>{element.get(), nullptr}));
    EXPECT_EQ(view->doubleClicked, (std::vector<CGraphicBase*>{element.get()}));
}

TEST_F(ViewTest, FrontLayersAreHitBeforeTheDocumentAndBackLayersLast) {
    tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    auto element = Make<CFillElement>(0, 0, 120, 120, red);
    document->Add(element);
    view->SetDocument(document);
    tolv::P<CGraphicDocument> handles = CGraphicDocument::NewInstance();
    auto handle = Make<CTestControl>(10, 10, 10, 10);
    handles->Add(handle);
    view->AddLayer(handles, 1);
    tolv::P<CGraphicDocument> back = CGraphicDocument::NewInstance();
    // Lies half beside the page and half behind it, so one point tests the order and another that
    // the layer can be hit at all.
    auto under = Make<CFillElement>(-20, 0, 30, 10, blue);
    back->Add(under);
    view->AddDocumentLayer(back, nullptr, -1, false);
    tolv::P<CGraphicDocument> zero = CGraphicDocument::NewInstance();
    auto zeroElement = Make<CFillElement>(-20, 50, 30, 10, blue);
    zero->Add(zeroElement);
    view->AddDocumentLayer(zero, nullptr, 0, false);
    tolv::P<CGraphicDocument> top = CGraphicDocument::NewInstance();
    auto topElement = Make<CFillElement>(100, 100, 10, 10, green);
    top->Add(topElement);
    view->AddDocumentLayer(top, nullptr, 5, false);
    Paint();

    // The handle lies over the page element, so finding it shows that the front layer is asked
    // first.
    EXPECT_EQ(HitAt(15, 15), handle.get());
    EXPECT_EQ(HitAt(105, 105), topElement.get());
    EXPECT_EQ(HitAt(5, 5), element.get());
    EXPECT_EQ(HitAt(-15, 5), under.get());
    // A layer at z 0 is a back layer here too: the document wins where both are.
    EXPECT_EQ(HitAt(5, 55), element.get());
    EXPECT_EQ(HitAt(-15, 55), zeroElement.get());
    EXPECT_EQ(HitAt(-50, 5), nullptr);
}

// Fills its device rectangle with a colour that changes without the view being told.
class CRecolouredFill : public CGraphicElement {
public:
    // Sets no flags and keeps its colour public: a test can change it without any call that might
    // invalidate the view.
    CRecolouredFill(double width, double height, const wxColour& fill) : colour(fill) {
        SetSize({width, height});
        SetCenter({width / 2, height / 2});
    }
    GraphicType GetType() const override { return GraphicTypeRectangle; }
    void Paint(const CDrawContext& context) override {
        context.dc->SetPen(*wxTRANSPARENT_PEN);
        context.dc->SetBrush(wxBrush(colour));
        context.dc->DrawRectangle(testing::DeviceRect(context, GetBoundingRect()));
    }
    wxColour colour;
};

// What the window shows, read back from the display.
wxImage ScreenImage(wxWindow& window) {
    // Reads the window itself and not a fresh paint, so it shows stale pixels wherever nothing was
    // repainted.
    const wxSize size = window.GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxClientDC screen(&window);
        wxMemoryDC dc(bitmap);
        dc.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    return bitmap.ConvertToImage();
}

// Whether the two images have the same pixels inside the rectangle (inside true) or everywhere
// outside it (inside false).
bool SamePixels(const wxImage& a, const wxImage& b, const wxRect& rect, bool inside) {
    // Images of different size are never the same, which also keeps the reads below in range of
    // both.
    if (a.GetSize() != b.GetSize()) return false;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            // Skips a pixel whose side of the rectangle is not the one asked for. With nothing
            // left to compare, the answer is true.
            if (rect.Contains(x, y) != inside) continue;
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                return false;
        }
    }
    return true;
}

TEST_F(ViewTest, APartialInvalidationShowsTheDamagedRectangleRepaintedAndLeavesTheRest) {
    tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    document->SetContentBox({0, 0, 120, 120});
    auto fill = tolv::newObject<CRecolouredFill>(120, 120, red);
    document->Add(fill);
    view->SetDocument(document);
    const wxImage before = Paint();
    const wxRect client(view->GetClientSize());
    // The window is painted through events and the display server, so the test waits until the
    // screen has caught up before it changes anything.
    ASSERT_TRUE(
        testing::WaitFor([&] { return SamePixels(ScreenImage(*view), before, client, true); }));

    // The damaged rectangle straddles the page's edge, so that it holds the gradient, the page
    // and their border.
    fill->colour = blue;
    const wxImage after = Paint();
    const wxRect damaged(130, 40, 90, 70);
    // Makes sure the change shows in the rectangle; otherwise the comparison after the refresh
    // would prove nothing.
    ASSERT_FALSE(SamePixels(before, after, damaged, true));
    view->RefreshRect(damaged, false);
    ASSERT_TRUE(
        testing::WaitFor([&] { return SamePixels(ScreenImage(*view), after, damaged, true); }));
    // Outside the rectangle the old red must remain although the document is already blue, which
    // shows that the repaint was clipped to the damage.
    EXPECT_TRUE(SamePixels(ScreenImage(*view), before, damaged, false));

    // A whole repaint then shows the change everywhere.
    view->Refresh(false);
    EXPECT_TRUE(
        testing::WaitFor([&] { return SamePixels(ScreenImage(*view), after, client, true); }));
}

// The view as its subclasses see it.
class CGradientView : public CView {
public:
    using CView::CView;
    using CView::DrawGradient;
};

TEST_F(ViewTest, TheKeptGradientHasThePixelsOfTheToolkitsFill) {
    auto* gradients = new CGradientView(panel, wxID_ANY, wxSize(20, 20));
    const wxColour top = SkinColour(2);
    const wxColour bottom = SkinColour(3);
    // In turn on one view, so that each case finds the previous one's gradient kept.
    const struct {
        wxRect rect;
        wxColour from;
        wxColour to;
        wxDirection direction;
    } cases[] = {
        {{0, 0, 610, 310}, top, bottom, wxSOUTH}, {{0, 0, 610, 310}, top, bottom, wxSOUTH},
        {{0, 0, 300, 400}, top, bottom, wxSOUTH}, {{0, 0, 300, 400}, bottom, top, wxSOUTH},
        {{0, 0, 300, 400}, red, blue, wxSOUTH},   {{0, 0, 300, 400}, red, green, wxSOUTH},
        {{0, 0, 300, 400}, red, green, wxNORTH},  {{0, 0, 300, 400}, red, green, wxEAST},
        {{0, 37, 300, 363}, red, green, wxNORTH},
    };
    // The cases repeat one gradient exactly and then change the size, the colours, the end colour
    // alone, the direction and at last the position. A kept gradient reused after any of these
    // changes would give wrong pixels.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rect.y << " " << c.rect.width << "x" << c.rect.height
                                          << " " << int(c.direction));
        // GetRight is the last column, hence the added one. The bitmap starts at the origin, so
        // for the rectangle at y 37 the 37 rows above stay white and would show a fill that
        // strays.
        const wxRect whole(0, 0, c.rect.GetRight() + 1, c.rect.GetBottom() + 1);
        const auto fill = [&](bool kept) {
            wxBitmap bitmap(whole.width, whole.height);
            {
                // Both fills go through the same kind of device context, so a difference can only
                // come from the gradient itself.
                TEffectDC<wxMemoryDC, wxBitmap&> dc(bitmap);
                dc.SetBackground(*wxWHITE_BRUSH);
                dc.Clear();
                if (kept) {
                    gradients->DrawGradient(dc, c.rect, c.from, c.to, c.direction);
                } else {
                    dc.GradientFillLinear(c.rect, c.from, c.to, c.direction);
                }
            }
            return bitmap.ConvertToImage();
        };
        EXPECT_TRUE(SamePixels(fill(true), fill(false), whole, true));
    }
}

TEST_F(ViewTest, AtHighZoomAClickBesideAThinElementMisses) {
    tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    document->SetContentBox({0, 0, 120, 120});
    auto thin = Make<CFillElement>(50, 40, 0.1, 20, red);
    document->Add(thin);
    view->SetDocument(document);
    // The scale is 300 / 10 = 30, which makes the 0.1 mm element three pixels wide.
    view->SetVisibleArea(45, 45, 10, 10);
    Paint();
    EXPECT_EQ(HitAt(50.05, 50), thin.get());
    // This point is 0.3 mm, or nine pixels, right of the element's edge at 50.1, and the next one
    // nine pixels left of 50. Any slack in the hit test has to be smaller than that at this zoom.
    EXPECT_EQ(HitAt(50.4, 50), nullptr);
    EXPECT_EQ(HitAt(49.7, 50), nullptr);
}

}  // namespace
}  // namespace jek
