// The print preview: made from a resource, drawn in mode 3 on its own background, and clickable
// only through its buttons and hot spots.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <vector>

#include "editor/PrintPreview.h"
#include "tests/editor/TestGraphics.h"
#include "tests/editor/ViewFixture.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

// Initialised at namespace scope so that the display is set up for simulated input before the
// tests open their first window.
const bool displayPrepared = testing::PrepareDisplay(testing::Input::Simulated);

using testing::CFillElement;
using testing::CTestControl;
using testing::Settle;
using testing::LoadResourceText;
using testing::Make;
using testing::NearColour;
using testing::PaintedImage;
using testing::ViewFrameTest;

// Keeps the mode of every context it is painted with.
class CModeElement : public CFillElement {
public:
    using CFillElement::CFillElement;
    // Notes the mode and then paints as the base does, so the element still appears in the
    // picture.
    void Paint(const CDrawContext& context) override {
        modes.push_back(context.mode);
        CFillElement::Paint(context);
    }
    std::vector<int> modes;
};

// Receives both hubs: it keeps the ids of activations in the order they came and merely counts
// selection changes.
class CActivations : public wxEvtHandler {
public:
    void OnActivate(CNotifyEvent& event) { ids.push_back(event.GetId()); }
    void OnSelection(CNotifyEvent&) { ++selections; }
    std::vector<int> ids;
    int selections = 0;
};

// The object's name and class are what SetUp asks for, and its size is the 400 by 300 that the
// pixel and mouse tests build on.
const char* const resource = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="CPrintPreview" name="preview">
    <pos>0,0</pos>
    <size>400,300</size>
  </object>
</resource>)";

class PrintPreviewTest : public ViewFrameTest {
protected:
    // The resource is loaded once for the suite, while each test makes its own preview from it in
    // SetUp.
    static void SetUpTestSuite() {
        LoadResourceText(new CPrintPreviewXmlHandler(), resource, wxS("preview"));
    }
    void SetUp() override {
        // The frame comes first because its panel is the preview's parent, and it is larger than
        // the preview so that the full 400 by 300 fits.
        MakeFrame(wxS("preview"), wxSize(600, 400));
        wxObject* made =
            wxXmlResource::Get()->LoadObject(panel, wxS("preview"), wxS("CPrintPreview"));
        ASSERT_TRUE(made);
        // The class is checked before the static_cast, which would not notice a wrong type. A
        // fatal failure in SetUp also keeps the test body from running.
        ASSERT_TRUE(made->IsKindOf(wxCLASSINFO(CPrintPreview)));
        preview = static_cast<CPrintPreview*>(made);
        ShowFrame();
        // The tests name fixed rows and columns, such as 299 and 399 for the far edges, so another
        // client size would make them sample the wrong pixels.
        ASSERT_EQ(preview->GetClientSize(), wxSize(400, 300));
    }
    wxImage Paint() { return PaintedImage(*preview); }

    CPrintPreview* preview = nullptr;
};

TEST_F(PrintPreviewTest, AResourceMakesAReadOnlyPreviewThatDrawsInModeThree) {
    EXPECT_TRUE(preview->IsReadOnly());
    tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    document->SetContentBox({0, 0, 100, 100});
    const tolv::P<CModeElement> element = Make<CModeElement>(10, 10, 20, 20, *wxRED);
    document->Add(element);
    preview->SetDocument(document);
    // Asks for mode 2, yet the element must be painted in mode 3: the preview does not follow its
    // mode word.
    preview->SetModeWord(2);
    Paint();
    // Without this check the loop below would pass even if the element had never been painted.
    ASSERT_FALSE(element->modes.empty());
    for (int mode : element->modes) EXPECT_EQ(mode, 3);
    // The editing view itself follows its mode word.
    CEditor* editor = new CEditor(panel);
    editor->SetSize(200, 200);
    editor->SetDocument(document);
    editor->SetModeWord(2);
    // The same element was painted by the preview, so its modes are cleared to leave only those
    // from the editor.
    element->modes.clear();
    wxBitmap bitmap(200, 200);
    {
        wxMemoryDC dc(bitmap);
        editor->PaintTo(dc);
    }
    ASSERT_FALSE(element->modes.empty());
    EXPECT_EQ(element->modes.back(), 2);
    editor->Destroy();
}

TEST_F(PrintPreviewTest, TheBandLineGradientAndFrameLieOnTheirRows) {
    preview->SetHintLine(false);
    preview->SetMargins(4, 35, 4, 4);
    const wxImage image = Paint();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour frameColour = wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION);
    const int x = 200;
    // From the top, row 0 is the frame, rows 1 to 29 are the band in the face colour, row 30 is
    // the grey line and the gradient starts at row 31.
    for (int y : {1, 10, 29}) EXPECT_TRUE(NearColour(image, wxPoint(x, y), face, 0)) << y;
    EXPECT_TRUE(NearColour(image, wxPoint(x, 30), wxColour(150, 150, 150), 0));
    // The gradient runs from colour 5 at its top edge (row 31) to colour 4 at the bottom.
    EXPECT_TRUE(NearColour(image, wxPoint(x, 31), SkinColour(5), 2));
    // At least one of the first two gradient rows must differ from the face colour, or the band
    // would simply run on below the line.
    EXPECT_FALSE(NearColour(image, wxPoint(x, 31), face, 0) &&
                 NearColour(image, wxPoint(x, 32), face, 0));
    // Row 298 is the last one inside the frame, so row 297 may still be slightly off the end
    // colour, and the tolerance is a little wider.
    EXPECT_TRUE(NearColour(image, wxPoint(x, 297), SkinColour(4), 3));
    // The one-pixel frame around the whole view.
    EXPECT_TRUE(NearColour(image, wxPoint(x, 0), frameColour, 0));
    EXPECT_TRUE(NearColour(image, wxPoint(0, 150), frameColour, 0));
    EXPECT_TRUE(NearColour(image, wxPoint(399, 150), frameColour, 0));
    EXPECT_TRUE(NearColour(image, wxPoint(x, 299), frameColour, 0));
}

TEST_F(PrintPreviewTest, AButtonFiresTheActivateHubAndNoPressSelectsOrDrags) {
    CActivations activations;
    preview->GetActivateHub()->AddHandler(HubHandler(&CActivations::OnActivate), &activations);
    preview->GetSelectionChangedHub()->AddHandler(HubHandler(&CActivations::OnSelection),
                                                  &activations);
    tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    document->SetContentBox({0, 0, 100, 100});
    const tolv::P<CFillElement> element = Make<CFillElement>(10, 10, 30, 30, *wxRED);
    document->Add(element);
    preview->SetDocument(document);
    const tolv::P<CGraphicControls> controls = CGraphicControls::NewInstance();
    const tolv::P<CTestControl> button = Make<CTestControl>(60, 60, 30, 20);
    button->SetFlags(GraphicFoundByMouse | GraphicCommandButton);
    // The index is what the activation reports as its id, hence the 4 expected below.
    button->SetIndex(4);
    controls->Add(button);
    preview->AddLayer(controls, 1);
    Paint();
    // Reset after the setup, so that only selection changes caused by the mouse are counted.
    activations.selections = 0;

    // Turns a document point into a screen point: the view matrix leads to the client area, and
    // ClientToScreen is needed because the simulator moves the pointer in screen coordinates.
    auto window = [&](double x, double y) {
        const CDoublePoint p = ttm::CMatrix::TransformPoint(preview->GetViewMatrix(), {x, y});
        return preview->ClientToScreen(wxPoint(int(p.x), int(p.y)));
    };
    wxUIActionSimulator sim;
    // The button spans 60 to 90 across and 60 to 80 down, so this is its centre. Each simulated
    // step is followed by Settle, so that its events are handled before the next one.
    sim.MouseMove(window(75, 70));
    Settle();
    sim.MouseClick();
    Settle();
    EXPECT_EQ(activations.ids, std::vector<int>{4});

    sim.MouseMove(window(20, 20));
    Settle();
    sim.MouseDown();
    Settle();
    // Drags from inside the element in five steps of 4 units, from 20 to 40, with the button held
    // down.
    for (int i = 1; i <= 5; ++i) {
        sim.MouseMove(window(20 + 4 * i, 20));
        Settle();
    }
    // Asked before the button is released, since a drag would be over afterwards.
    EXPECT_FALSE(preview->IsDragging());
    sim.MouseUp();
    Settle();
    EXPECT_EQ(preview->GetSelectionCount(), 0);
    EXPECT_EQ(activations.selections, 0);
    // The element starts at 10 with a width of 30, so a centre still at 25 shows that it has not
    // moved, and the empty history that no move was recorded.
    EXPECT_DOUBLE_EQ(element->GetCenter().x, 25);
    EXPECT_EQ(preview->GetHistory()->GetCount(), 0);
}

}  // namespace
}  // namespace jek
