#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/xrc/xmlres.h>

#include <memory>

#include "app/shell/ZindarexApp.h"
#include "app/skin/SkinManager.h"
#include "app/wizard/HeaderWindow.h"
#include "app/wizard/SplashFrame.h"
#include "app/wizard/StatusFrame.h"
#include "app/wizard/StatusFrameDisplay.h"
#include "tests/support/EventPump.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/StatusDisplay.h"

namespace jek {
namespace {

// The windows take their pictures from the skin rendered into the build tree, and the status
// frame its layout from the shipped resources.
class WizardWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        wxXmlResource::Get()->InitAllHandlers();
        ASSERT_TRUE(CZindarexApp::GetInstance()->LoadXrc());
    }
    static const wxBitmap& Picture(const wxString& name) {
        const wxBitmap* picture = CSkinManager::GetInstance()->GetBitmap(name);
        EXPECT_NE(picture, nullptr) << name;
        static const wxBitmap none;
        return picture ? *picture : none;
    }
};

// The status frame that shows now, or null: frames of earlier tests may still wait for their
// deletion, hidden.
CStatusFrame* ShownStatusFrame() {
    CStatusFrame* frame = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* candidate = dynamic_cast<CStatusFrame*>(window);
        if (candidate && candidate->IsShown()) frame = candidate;
    }
    return frame;
}

TEST_F(WizardWindowsTest, TheSplashIsAsLargeAsItsPicture) {
    auto* splash = new CSplashFrame();
    EXPECT_EQ(splash->GetClientSize(), Picture(wxS("Splash.png")).GetSize());
    EXPECT_TRUE(splash->HasFlag(wxSTAY_ON_TOP));
    EXPECT_FALSE(splash->HasFlag(wxCAPTION));
    EXPECT_EQ(splash->GetName(), wxS("frame"));
    splash->Show();
    ProcessPendingEvents();
    splash->Destroy();
}

// The header band drawn at a width, as an image.
wxImage DrawHeader(CHeaderWindow& header, int width) {
    header.SetSize(width, header.GetMinSize().GetHeight());
    wxBitmap bitmap(width, header.GetMinSize().GetHeight(), 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
        header.Draw(dc);
    }
    return bitmap.ConvertToImage();
}

bool SamePixel(const wxImage& a, int ax, int ay, const wxImage& b, int bx, int by) {
    return a.GetRed(ax, ay) == b.GetRed(bx, by) && a.GetGreen(ax, ay) == b.GetGreen(bx, by) &&
           a.GetBlue(ax, ay) == b.GetBlue(bx, by);
}

TEST_F(WizardWindowsTest, TheHeaderBandStretchesItsBackgroundAndReusesIt) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("header"));
    auto* header = new CHeaderWindow(frame, wxS("panel"));
    const wxImage fixed = Picture(wxS("title_fixed.png")).ConvertToImage();
    const wxImage background = Picture(wxS("title.png")).ConvertToImage();
    const int height = background.GetHeight();
    EXPECT_EQ(header->GetMinSize(), wxSize(-1, height));
    EXPECT_EQ(header->GetMaxSize(), wxSize(-1, height));
    EXPECT_EQ(header->GetName(), wxS("panel"));
    EXPECT_EQ(header->GetBackgroundStyle(), wxBG_STYLE_PAINT);
    EXPECT_EQ(header->GetStretchedBackground(), nullptr);

    // Narrower than the fixed picture: only the fixed picture shows.
    const int narrow = fixed.GetWidth() - 60;
    wxImage image = DrawHeader(*header, narrow);
    for (int x : {0, narrow / 2, narrow - 1}) {
        EXPECT_TRUE(SamePixel(image, x, height / 2, fixed, x, height / 2)) << x;
    }

    // Wider: the background fills the rest, stretched to it.
    const int wide = fixed.GetWidth() + 3 * background.GetWidth();
    image = DrawHeader(*header, wide);
    const wxBitmap* stretched = header->GetStretchedBackground();
    ASSERT_NE(stretched, nullptr);
    EXPECT_EQ(stretched->GetWidth(), wide - fixed.GetWidth());
    EXPECT_TRUE(SamePixel(image, 5, 5, fixed, 5, 5));
    for (int x : {fixed.GetWidth(), wide / 2, wide - 1}) {
        EXPECT_TRUE(SamePixel(image, x, height - 1, background, 0, height - 1)) << x;
        EXPECT_NE(image.GetRed(x, height / 2), 255) << x;
    }

    // The same width again reuses the stretched picture; another width makes a new one.
    DrawHeader(*header, wide);
    EXPECT_EQ(header->GetStretchedBackground(), stretched);
    DrawHeader(*header, wide + 50);
    ASSERT_NE(header->GetStretchedBackground(), nullptr);
    EXPECT_EQ(header->GetStretchedBackground()->GetWidth(), wide + 50 - fixed.GetWidth());
    frame->Destroy();
}

TEST_F(WizardWindowsTest, TheBandsSubtitleShrinksOnlyToFitItsWidth) {
    wxBitmap bitmap(10, 10, 24);
    wxMemoryDC dc(bitmap);
    const wxString shortText = wxS("Print");
    const wxString longText = wxS("Enter the title, subtitle and information about the contents");
    // A text that fits keeps the band's 24 points.
    EXPECT_EQ(CHeaderWindow::SubtitleFont(dc, shortText, 500).GetPointSize(), 24);
    // A longer one gets the largest size at which it fits.
    const wxFont fitted = CHeaderWindow::SubtitleFont(dc, longText, 500);
    EXPECT_LT(fitted.GetPointSize(), 24);
    EXPECT_GE(fitted.GetPointSize(), 10);
    dc.SetFont(fitted);
    EXPECT_LE(dc.GetTextExtent(longText).GetWidth(), 500);
    wxFont larger = fitted;
    larger.SetPointSize(fitted.GetPointSize() + 1);
    dc.SetFont(larger);
    EXPECT_GT(dc.GetTextExtent(longText).GetWidth(), 500);
    // No smaller than 10 points, even where nothing fits.
    EXPECT_EQ(CHeaderWindow::SubtitleFont(dc, longText, 20).GetPointSize(), 10);
    EXPECT_EQ(CHeaderWindow::SubtitleFont(dc, longText, -5).GetPointSize(), 10);
}

TEST_F(WizardWindowsTest, TheStatusFrameShowsItsGaugeOnlyWhenAsked) {
    for (bool progress : {false, true}) {
        auto* status = new CStatusFrame(nullptr, progress);
        ASSERT_NE(status->StatusLabel, nullptr);
        ASSERT_NE(status->StatusBitmap, nullptr);
        ASSERT_NE(status->ProgressBar, nullptr);
        EXPECT_EQ(status->GetName(), wxS("StatusFrame"));
        EXPECT_EQ(status->ProgressBar->IsShown(), progress);
        status->Destroy();
    }
}

TEST_F(WizardWindowsTest, AnOperationsStatusDisplayIsAStatusFrame) {
    InstallStatusFrames();
    {
        CStatusDisplay status(nullptr, wxS("Reading the disc"), wxS("24x24_Open.png"), false);
        ASSERT_TRUE(status.IsShown());
        CStatusFrame* frame = ShownStatusFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->StatusLabel->GetLabel(), wxS("Reading the disc"));
        EXPECT_EQ(frame->StatusBitmap->GetBitmap().GetSize(), wxSize(24, 24));
        EXPECT_FALSE(frame->ProgressBar->IsShown());
        // An operation with steps shows the bar with its range.
        status.SetRange(4);
        status.SetValue(2);
        EXPECT_TRUE(frame->ProgressBar->IsShown());
        EXPECT_EQ(frame->ProgressBar->GetRange(), 4);
        EXPECT_EQ(frame->ProgressBar->GetValue(), 2);
    }
    // Ended: hidden and on its way out.
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->GetName() == wxS("StatusFrame")) {
            EXPECT_FALSE(window->IsShown());
        }
    }
    SetStatusDisplayProvider(nullptr);
}

// The window manager's close of a status frame (Alt+F4 while it has the keyboard) leaves it to the
// work it shows: the frame was destroyed under the work, which then used it.
TEST_F(WizardWindowsTest, AStatusFrameStaysUntilItsWorkEnds) {
    InstallStatusFrames();
    {
        CStatusDisplay status(nullptr, wxS("Reading Disc"), wxS("24x24_Open.png"), true);
        ASSERT_TRUE(status.IsShown());
        CStatusFrame* frame = ShownStatusFrame();
        ASSERT_NE(frame, nullptr);
        // Kept by the handlers too: the frame goes after the test, once its work has ended.
        const auto asked = std::make_shared<bool>(false);
        const auto gone = std::make_shared<bool>(false);
        frame->Bind(wxEVT_CLOSE_WINDOW, [asked](wxCloseEvent& event) {
            *asked = true;
            event.Skip();
        });
        frame->Bind(wxEVT_DESTROY, [gone, frame](wxWindowDestroyEvent& event) {
            *gone = *gone || event.GetEventObject() == frame;
            event.Skip();
        });
        // The close as the toolkit takes it from the window manager, handled inside the work; then
        // whatever its handlers queued.
        GdkEvent* close = gdk_event_new(GDK_DELETE);
        close->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(frame->GetHandle())));
        gdk_event_put(close);
        gdk_event_free(close);
        ASSERT_TRUE(testing::WaitFor([&] { return *asked; }))
            << "the close did not reach the frame";
        ASSERT_TRUE(testing::Settle());
        ASSERT_FALSE(*gone) << "the close destroyed the frame under its work";
        EXPECT_TRUE(frame->IsShown());
        EXPECT_FALSE(frame->IsBeingDeleted() || wxTheApp->IsScheduledForDestruction(frame));
        // The work goes on showing its steps there, and hides it at its end.
        status.SetRange(2);
        status.SetValue(1);
        EXPECT_EQ(frame->ProgressBar->GetValue(), 1);
    }
    SetStatusDisplayProvider(nullptr);
}

// A message longer than the frame's usual width shows whole, whether the operation starts with it
// or sets it later (the CD database's states, other languages).
TEST_F(WizardWindowsTest, AStatusFramesLongMessageShowsWhole) {
    InstallStatusFrames();
    const wxString longText =
        wxS("Retrieving the entries of the compact disc from the CD database server, please wait");
    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "set later" : "at the start");
        CStatusDisplay status(nullptr, later ? wxString(wxS("Querying")) : longText,
                              wxS("24x24_Open.png"), false);
        ASSERT_TRUE(status.IsShown());
        if (later) status.SetLabel(longText);
        CStatusFrame* frame = ShownStatusFrame();
        ASSERT_NE(frame, nullptr);
        ProcessPendingEvents();
        const wxStaticText* label = frame->StatusLabel;
        // The toolkit lays the frame out again on its own time after the label grows.
        jek::testing::WaitFor([&] { return label->GetSize().x >= label->GetBestSize().x; });
        EXPECT_EQ(label->GetLabel(), longText);
        EXPECT_GT(label->GetBestSize().x, 380);
        EXPECT_GE(label->GetSize().x, label->GetBestSize().x);
        EXPECT_TRUE(wxRect(frame->GetClientSize()).Contains(label->GetRect()))
            << label->GetRect().GetRight() << " of " << frame->GetClientSize().x;
    }
    SetStatusDisplayProvider(nullptr);
}

}  // namespace
}  // namespace jek
