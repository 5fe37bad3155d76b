#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "controls/CustomWindow.h"
#include "tests/support/EventPump.h"

namespace jek {
namespace {

// Paints itself in one colour and records the context it was given.
class PaintedWindow : public CCustomWindow {
public:
    explicit PaintedWindow(wxWindow* parent) : CCustomWindow(parent, wxID_ANY) {}
    void Draw(wxDC& dc) override {
        ++draws;
        size = dc.GetSize();
        memoryContext = dynamic_cast<wxMemoryDC*>(&dc) != nullptr;
        dc.SetBackground(*wxGREEN_BRUSH);
        dc.Clear();
    }
    int draws = 0;
    wxSize size;
    bool memoryContext = false;
};

TEST(CustomWindowTest, PaintsThroughABitmapOfTheClientSize) {
    auto* frame =
        new wxFrame(nullptr, wxID_ANY, wxS("custom"), wxDefaultPosition, wxSize(300, 200));
    auto* window = new PaintedWindow(frame);
    EXPECT_EQ(window->GetBackgroundStyle(), wxBG_STYLE_PAINT);
    window->SetSize(120, 80);
    frame->Show();
    // GTK paints in its own draw cycle: let it run until the window has painted.
    testing::WaitFor([&] {
        if (window->draws > 0) return true;
        window->Refresh();
        window->Update();
        return false;
    });
    EXPECT_GT(window->draws, 0);
    EXPECT_TRUE(window->memoryContext);
    EXPECT_EQ(window->size, window->GetClientSize());
    frame->Destroy();
}

}  // namespace
}  // namespace jek
