// The print preview: made from a resource, drawn in mode 3 on its own background, and clickable
// only through its buttons and hot spots.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sstream.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "editor/DisplayBackend.h"
#include "editor/PrintPreview.h"
#include "model/PendingEvents.h"
#include "model/SkinServices.h"
#include "tests/editor/TestGraphics.h"

namespace jek {
namespace {

const bool environment = [] {
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    PreferX11Backend();
    return true;
}();

using testing::CFillElement;
using testing::CTestControl;
using testing::Make;

// Keeps the mode of every context it is painted with.
class CModeElement : public CFillElement {
public:
    using CFillElement::CFillElement;
    void Paint(const CDrawContext& context) override {
        modes.push_back(context.mode);
        CFillElement::Paint(context);
    }
    std::vector<int> modes;
};

class CActivations : public wxEvtHandler {
public:
    void OnActivate(CNotifyEvent& event) { ids.push_back(event.GetId()); }
    void OnSelection(CNotifyEvent&) { ++selections; }
    std::vector<int> ids;
    int selections = 0;
};

const char* const resource = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="CPrintPreview" name="preview">
    <pos>0,0</pos>
    <size>400,300</size>
  </object>
</resource>)";

class PrintPreviewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        wxXmlResource::Get()->AddHandler(new CPrintPreviewXmlHandler());
        wxStringInputStream stream(wxString::FromUTF8(resource));
        ASSERT_TRUE(wxXmlResource::Get()->LoadDocument(new wxXmlDocument(stream), wxS("preview")));
    }
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("preview"), wxPoint(0, 0), wxSize(600, 400));
        panel = new wxPanel(frame);
        wxObject* made =
            wxXmlResource::Get()->LoadObject(panel, wxS("preview"), wxS("CPrintPreview"));
        ASSERT_TRUE(made);
        ASSERT_TRUE(made->IsKindOf(wxCLASSINFO(CPrintPreview)));
        preview = static_cast<CPrintPreview*>(made);
        frame->Show();
        ProcessPendingEvents();
        ASSERT_EQ(preview->GetClientSize(), wxSize(400, 300));
    }
    void TearDown() override {
        frame->Destroy();
        ProcessPendingEvents();
    }
    void Flush() {
        for (int i = 0; i < 6; ++i) {
            wxMilliSleep(5);
            ProcessPendingEvents();
        }
    }
    wxImage Paint() {
        wxBitmap bitmap(400, 300);
        {
            wxMemoryDC dc(bitmap);
            preview->PaintTo(dc);
        }
        return bitmap.ConvertToImage();
    }
    static bool Near(const wxImage& image, int x, int y, const wxColour& colour, int tolerance) {
        return std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
               std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
               std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance;
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    CPrintPreview* preview = nullptr;
};

TEST_F(PrintPreviewTest, AResourceMakesAReadOnlyPreviewThatDrawsInModeThree) {
    EXPECT_TRUE(preview->IsReadOnly());
    tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    document->SetContentBox({0, 0, 100, 100});
    const tolv::P<CModeElement> element = Make<CModeElement>(10, 10, 20, 20, *wxRED);
    document->Add(element);
    preview->SetDocument(document);
    preview->SetModeWord(2);
    Paint();
    ASSERT_FALSE(element->modes.empty());
    for (int mode : element->modes) EXPECT_EQ(mode, 3);
    // The editing view itself follows its mode word.
    CEditor* editor = new CEditor(panel);
    editor->SetSize(200, 200);
    editor->SetDocument(document);
    editor->SetModeWord(2);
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
    for (int y : {1, 10, 29}) EXPECT_TRUE(Near(image, x, y, face, 0)) << y;
    EXPECT_TRUE(Near(image, x, 30, wxColour(150, 150, 150), 0));
    // The gradient runs from colour 5 at its top edge (row 31) to colour 4 at the bottom.
    EXPECT_TRUE(Near(image, x, 31, SkinColour(5), 2));
    EXPECT_FALSE(Near(image, x, 31, face, 0) && Near(image, x, 32, face, 0));
    EXPECT_TRUE(Near(image, x, 297, SkinColour(4), 3));
    // The one-pixel frame around the whole view.
    EXPECT_TRUE(Near(image, x, 0, frameColour, 0));
    EXPECT_TRUE(Near(image, 0, 150, frameColour, 0));
    EXPECT_TRUE(Near(image, 399, 150, frameColour, 0));
    EXPECT_TRUE(Near(image, x, 299, frameColour, 0));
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
    button->SetIndex(4);
    controls->Add(button);
    preview->AddLayer(controls, 1);
    Paint();
    activations.selections = 0;

    auto window = [&](double x, double y) {
        const CDoublePoint p = ttm::CMatrix::TransformPoint(preview->GetViewMatrix(), {x, y});
        return preview->ClientToScreen(wxPoint(int(p.x), int(p.y)));
    };
    wxUIActionSimulator sim;
    sim.MouseMove(window(75, 70));
    Flush();
    sim.MouseClick();
    Flush();
    EXPECT_EQ(activations.ids, std::vector<int>{4});

    sim.MouseMove(window(20, 20));
    Flush();
    sim.MouseDown();
    Flush();
    for (int i = 1; i <= 5; ++i) {
        sim.MouseMove(window(20 + 4 * i, 20));
        Flush();
    }
    EXPECT_FALSE(preview->IsDragging());
    sim.MouseUp();
    Flush();
    EXPECT_EQ(preview->GetSelectionCount(), 0);
    EXPECT_EQ(activations.selections, 0);
    EXPECT_DOUBLE_EQ(element->GetCenter().x, 25);
    EXPECT_EQ(preview->GetHistory()->GetCount(), 0);
}

}  // namespace
}  // namespace jek
