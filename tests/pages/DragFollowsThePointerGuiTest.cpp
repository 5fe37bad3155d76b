// A design dragged with the mouse through the display, on the design page under a window manager:
// the element pressed follows the pointer from the first motion and lands where the button is
// released, however many motions the drag takes; keys of commands pressed in the middle of a
// drag run nothing, so that the history leads back, undo by undo, through the designs shown.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "model/Matrix.h"
#include "pages/EditorPanel.h"
#include "tests/pages/DesignPageFixture.h"
#include "tests/support/DisplayTypist.h"
// Last: it brings the window system's macros.
#include "tests/dialogs/SuiteWindowManager.h"

namespace jek {
namespace {

using namespace std::chrono_literals;

const bool displayPrepared = testing::PrepareDesignDisplay();

using Page = testing::TRecordingPage<CEditorPanel>;
using Design = std::vector<CDoubleRect>;

// Every element's rectangle, in drawing order.
Design Rectangles(const CGraphicDocument& document) {
    Design design;
    for (std::int32_t i = 0; i < document.GetCount(); ++i) {
        design.push_back(document.GetElement(i)->GetBoundingRect());
    }
    return design;
}

std::string Describe(const Design& design) {
    std::string text;
    for (const CDoubleRect& r : design) {
        text += "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
                std::to_string(r.width) + " x " + std::to_string(r.height) + ") ";
    }
    return text;
}

bool Same(const Design& a, const Design& b, double tolerance) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::fabs(a[i].x - b[i].x) > tolerance || std::fabs(a[i].y - b[i].y) > tolerance ||
            std::fabs(a[i].width - b[i].width) > 1e-6 ||
            std::fabs(a[i].height - b[i].height) > 1e-6) {
            return false;
        }
    }
    return true;
}

struct DragCase {
    const char* name;
    int motions;
    // The key pressed after the motion of that index, none when its key is 0.
    KeySym key;
    bool control;
    int keyAfter;
};

void PrintTo(const DragCase& c, std::ostream* out) {
    *out << c.name;
}

class DragFollowsThePointerGuiTest : public testing::TDesignPageTest<Page>,
                                     public ::testing::WithParamInterface<DragCase> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(s_manager.Start()) << s_manager.Messages(); }
    static void TearDownTestSuite() { s_manager.Stop(); }

    void SetUp() override {
        TDesignPageTest::SetUp();
        ShowPage(2, [this](Page& shown) { shown.ShowItem(item); });
        ASSERT_TRUE(testing::WaitFor([&] { return frame->IsActive(); })) << s_manager.Messages();
    }

    tolv::P<CGraphicDocument> Document() const { return editor->GetDocument(); }

    // Where the document point shows on the screen.
    wxPoint OnScreen(const CDoublePoint& point) const {
        const CDoublePoint shown = ttm::CMatrix::TransformPoint(editor->GetViewMatrix(), point);
        return editor->ClientToScreen(
            wxPoint(int(std::lround(shown.x)), int(std::lround(shown.y))));
    }

    static testing::CSuiteWindowManager s_manager;
};

testing::CSuiteWindowManager DragFollowsThePointerGuiTest::s_manager;

TEST_P(DragFollowsThePointerGuiTest, TheElementPressedLandsWhereTheButtonIsReleased) {
    const DragCase& c = GetParam();
    const int dx = 300;
    const int dy = 100;
    std::vector<Design> seen{Rectangles(*Document())};
    // Two texts, each an insert of its own in the history; the second is dragged, not chosen.
    ASSERT_TRUE(editor->AddNewText(wxS("$title"), 15, 15));
    seen.push_back(Rectangles(*Document()));
    const tolv::P<CGraphicText> dragged = editor->AddNewText(wxS("$subtitle"), 30, 60);
    ASSERT_TRUE(dragged);
    seen.push_back(Rectangles(*Document()));
    editor->ClearSelection(true);
    editor->FireSelectionChanged();
    ASSERT_TRUE(testing::Settle());
    const ttm::CMatrix view = editor->GetViewMatrix();
    const wxPoint from = OnScreen(dragged->GetCenter());

    std::vector<testing::CDisplayTypist::SMotion> motions;
    for (int i = 0; i < c.motions; ++i) {
        // The offsets of the motions add up to the whole drag exactly.
        motions.push_back({dx * (i + 1) / c.motions - dx * i / c.motions,
                           dy * (i + 1) / c.motions - dy * i / c.motions,
                           {}});
    }
    if (c.key) {
        std::vector<KeySym> modifiers;
        if (c.control) modifiers.push_back(XK_Control_L);
        motions[std::size_t(c.keyAfter)].then.push_back({c.key, modifiers});
    }
    testing::CDisplayTypist user;
    user.Drag(from.x, from.y, motions, 5ms);
    ASSERT_TRUE(testing::WaitFor([&] { return user.Done(); }));
    ASSERT_TRUE(testing::Settle());

    // The point pressed went with the pointer: the text moved by the drag's whole length.
    const ttm::CMatrix inverse = ttm::CMatrix::Inverse(view);
    const CDoublePoint start = ttm::CMatrix::TransformPoint(inverse, {0, 0});
    const CDoublePoint end = ttm::CMatrix::TransformPoint(inverse, {double(dx), double(dy)});
    const double pixel = std::fabs(ttm::CMatrix::TransformPoint(inverse, {1, 0}).x - start.x);
    Design landed = seen.back();
    landed.back().x += end.x - start.x;
    landed.back().y += end.y - start.y;
    const Design now = Rectangles(*Document());
    EXPECT_TRUE(Same(now, landed, pixel))
        << "landed " << Describe(now) << "\nexpected " << Describe(landed);
    EXPECT_FALSE(editor->IsDragging());
    const CDoublePoint corner = ttm::CMatrix::TransformPoint(view, {100, 100});
    const CDoublePoint cornerNow =
        ttm::CMatrix::TransformPoint(editor->GetViewMatrix(), {100, 100});
    EXPECT_DOUBLE_EQ(cornerNow.x, corner.x) << "the view changed";
    EXPECT_DOUBLE_EQ(cornerNow.y, corner.y) << "the view changed";
    // No editor opened, nothing else shows.
    EXPECT_EQ(static_cast<testing::CQuietEditor*>(editor)->dialogs, 0);
    for (wxWindow* window : wxTopLevelWindows) {
        EXPECT_TRUE(window == frame || !window->IsShown()) << window->GetLabel();
    }

    // Without a button nothing follows the pointer.
    user.MoveTo(from.x - 40, from.y + 30);
    ASSERT_TRUE(testing::WaitFor([&] { return user.Done(); }));
    ASSERT_TRUE(testing::Settle());
    EXPECT_TRUE(Same(Rectangles(*Document()), now, 1e-9)) << Describe(Rectangles(*Document()));

    // One step for the drag, then the designs seen before it, in order, back to the empty one.
    for (auto design = seen.rbegin(); design != seen.rend(); ++design) {
        ASSERT_TRUE(editor->GetUndoOperation()) << "no step left to undo";
        editor->Undo();
        EXPECT_TRUE(Same(Rectangles(*Document()), *design, 1e-9))
            << "after an undo " << Describe(Rectangles(*Document())) << "\nexpected "
            << Describe(*design);
    }
    EXPECT_FALSE(editor->GetUndoOperation());
}

const DragCase cases[] = {
    {"OneMotion", 1, 0, false, 0},          {"TwoMotions", 2, 0, false, 0},
    {"TenMotions", 10, 0, false, 0},        {"UndoKey", 10, XK_z, true, 4},
    {"DeleteKey", 10, XK_Delete, false, 4}, {"AddTextKey", 10, XK_t, true, 4},
    {"EditKey", 10, XK_e, true, 4},         {"ZoomInKey", 10, XK_u, true, 4},
};

INSTANTIATE_TEST_SUITE_P(Drags, DragFollowsThePointerGuiTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<DragCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace jek
