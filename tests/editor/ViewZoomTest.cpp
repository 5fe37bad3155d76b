// The view's zoom factor: the visible area the fit uses shrinks by the factor around its centre.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/View.h"
#include "foundation/core/Exception.h"
#include "tests/editor/TestGraphics.h"
#include "tests/editor/ViewFixture.h"
#include "wxutil/PendingEvents.h"

namespace jek {
namespace {

// The constant exists for its initialiser, which makes the call during static initialisation,
// before the first test builds a frame; the value itself is not read here.
const bool displayPrepared = testing::PrepareDisplay(testing::Input::Direct);

using testing::CFillElement;
using testing::Make;

class ViewZoomTest : public testing::ViewFrameTest {
protected:
    // Of the view's 610 pixels of width, the scale expected in the last test counts 600, so a
    // change of size here changes that number too.
    void SetUp() override {
        MakeFrame(wxS("zoom"), wxSize(700, 400));
        view = new CView(panel, wxID_ANY, wxSize(610, 310));
        ShowFrame();
    }
    // A 120 x 60 document filled green.
    tolv::P<CGraphicDocument> Page() {
        tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
        document->Add(Make<CFillElement>(0, 0, 120, 60, wxColour(0, 255, 0)));
        return document;
    }

    CView* view = nullptr;
};

void ExpectRect(const CDoubleRect& rect, double x, double y, double width, double height) {
    EXPECT_DOUBLE_EQ(rect.x, x);
    EXPECT_DOUBLE_EQ(rect.y, y);
    EXPECT_DOUBLE_EQ(rect.width, width);
    EXPECT_DOUBLE_EQ(rect.height, height);
}

TEST_F(ViewZoomTest, AFactorThatIsNotFiniteOrNotPositiveIsRefused) {
    EXPECT_DOUBLE_EQ(view->GetZoomFactor(), 1.0);
    // 2.5 differs from the initial 1, so a refused value that reset the factor would show up
    // below.
    view->SetZoomFactor(2.5);
    // NaN needs its own case: it compares false with every number, so a plain check for zero or
    // less would let it through.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(view->SetZoomFactor(bad), tolv::CInvalidArgError) << bad;
        EXPECT_DOUBLE_EQ(view->GetZoomFactor(), 2.5) << bad;
    }
}

TEST_F(ViewZoomTest, TheZoomedAreaShrinksByTheFactorAroundTheCentre) {
    view->SetDocument(Page());
    view->SetVisibleArea(10, 20, 100, 60);
    // The centre is (60, 50) and must not move. Factor 4 gives 100 / 4 = 25 wide, so x = 60 - 12.5
    // = 47.5; factor 0.5 gives 200 wide from x = -40, past the document's edge and not clipped to
    // it.
    const struct {
        double factor;
        double x, y, width, height;
    } cases[] = {
        {1, 10, 20, 100, 60},
        {2, 35, 35, 50, 30},
        {4, 47.5, 42.5, 25, 15},
        {0.5, -40, -10, 200, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        // The same view goes through all the factors, so a factor applied to the previous zoomed
        // area instead of the stored one would fail from the third case on.
        view->SetZoomFactor(c.factor);
        ExpectRect(view->GetVisibleArea(true), c.x, c.y, c.width, c.height);
        // The stored area itself stays.
        ExpectRect(view->GetVisibleArea(), 10, 20, 100, 60);
        ExpectRect(view->GetVisibleArea(false), 10, 20, 100, 60);
    }
}

TEST_F(ViewZoomTest, WithoutAStoredAreaTheDocumentBoxIsZoomed) {
    tolv::P<CGraphicDocument> document = Page();
    document->SetContentBox({0, 0, 120, 60});
    view->SetDocument(document);
    view->SetZoomFactor(3);
    // The box's centre is (60, 30), and a third of 120 x 60 is 40 x 20, which starts at (60 - 20,
    // 30 - 10).
    ExpectRect(view->GetVisibleArea(true), 40, 20, 40, 20);
    // Without a document there is nothing to zoom.
    view->SetDocument(nullptr);
    ExpectRect(view->GetVisibleArea(true), 0, 0, 0, 0);
}

TEST_F(ViewZoomTest, FactorTwoHalvesWhatTheViewShowsAroundTheCentre) {
    view->SetDocument(Page());
    view->SetVisibleArea(0, 0, 120, 60);
    const CDoubleRect whole = view->GetVisibleDocumentRect();
    view->SetZoomFactor(2);
    view->UpdateTransform();
    const CDoubleRect zoomed = view->GetVisibleDocumentRect();
    EXPECT_NEAR(zoomed.width, whole.width / 2, 1e-9);
    EXPECT_NEAR(zoomed.height, whole.height / 2, 1e-9);
    EXPECT_NEAR(zoomed.x + zoomed.width / 2, whole.x + whole.width / 2, 1e-9);
    EXPECT_NEAR(zoomed.y + zoomed.height / 2, whole.y + whole.height / 2, 1e-9);
    // At factor 1 the scale is 600 / 120 = 5 pixels per document unit; factor 2 doubles it to 10.
    EXPECT_NEAR(view->GetViewMatrix()(0, 0), 2 * 600.0 / 120, 1e-9);

    // Back at factor 1 the whole area shows again.
    view->SetZoomFactor(1);
    view->UpdateTransform();
    EXPECT_NEAR(view->GetVisibleDocumentRect().width, whole.width, 1e-9);
}

}  // namespace
}  // namespace jek
