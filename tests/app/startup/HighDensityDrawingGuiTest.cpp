// What the program draws on a high-density screen: the toolkit at scale 2 (GDK_SCALE=2) on a
// 3200 x 2000 screen under openbox, with a user at the display, read back from the X server in
// the screen's pixels.
//
// Text typed into the text editor is drawn whole, at twice the size the same text has at scale 1,
// with one caret: the editor once drew it at twice that size again while each key repainted only
// the line's height it laid out, so the letters showed their top halves and the old caret stayed
// drawn below them.
#include <gtest/gtest.h>
#include <wx/caret.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "controls/ModalFrame.h"
#include "controls/RichTextCtrl.h"
#include "dialogs/EditTextDialog.h"
#include "editor/Editor.h"
#include "tests/support/WindowManagers.h"

// Last: it brings the window system's headers, which define names (None, Status, Success) as
// macros.
#include "tests/app/startup/UserAtTheProgram.h"

namespace jek {
namespace {

using testing::CDisplayUser;
using testing::InProgram;

constexpr const char* WorldVariable = "VELLUMOR_HIGH_DENSITY_WORLD";
constexpr const char* Screen = "3200x2000x24";
constexpr int Scale = 2;
const char* const Typed = "Hello WM";

// A rectangle in the screen's pixels.
struct SArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The window's client rectangle (or the part of it given in the toolkit's pixels) on the screen,
// in the screen's pixels.
SArea OnScreen(wxWindow& window, const wxRect& client) {
    const wxPoint at = window.ClientToScreen(client.GetTopLeft());
    return {at.x * Scale, at.y * Scale, client.width * Scale, client.height * Scale};
}

// What the screen shows in the area, as the X server has it.
wxImage Shown(const SArea& area) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return wxImage();
    wxImage picture;
    if (XImage* image =
            XGetImage(display, DefaultRootWindow(display), area.x, area.y, unsigned(area.width),
                      unsigned(area.height), AllPlanes, ZPixmap)) {
        picture.Create(area.width, area.height, false);
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                picture.SetRGB(x, y, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return picture;
}

// Dark enough to be a text's ink (black and grey texts, not pale grounds and frames).
bool Ink(const wxImage& picture, int x, int y, int limit = 150) {
    const int luma =
        (picture.GetRed(x, y) * 30 + picture.GetGreen(x, y) * 59 + picture.GetBlue(x, y) * 11) /
        100;
    return luma < limit;
}

// The rectangle the ink covers; empty without ink.
wxRect InkBox(const wxImage& picture, int limit = 150) {
    int left = picture.GetWidth();
    int top = picture.GetHeight();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            if (!Ink(picture, x, y, limit)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? wxRect() : wxRect(left, top, right - left + 1, bottom - top + 1);
}

class HighDensityDrawingGuiTest : public ::testing::Test {
protected:
    void InOwnWorld(const std::function<void()>& steps) {
        if (std::getenv(WorldVariable)) {
            std::setvbuf(stdout, nullptr, _IOLBF, 0);
            steps();
            return;
        }
        testsupport::TemporaryFolder folder("density");
        const testing::JobWorld world{folder.path("home"), folder.path("config"), ""};
        std::filesystem::create_directories(world.home);
        std::filesystem::create_directories(world.config);
        testing::RunCaseInOwnWorld(folder, world, WorldVariable, Screen,
                                   testing::Desktop::WindowManager, {{"GDK_SCALE", "2"}});
    }
};

TEST_F(HighDensityDrawingGuiTest, TypedTextIsWholeAtTwiceItsSizeWithOneCaret) {
    InOwnWorld([] {
        CDisplayUser screen;
        wxFrame* frame = testing::StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->GetContentScaleFactor(), Scale);
        testing::CQuitWhenDone quit(*frame);
        CEditor* canvas = testing::FirstDesignCanvas(*frame, false);
        ASSERT_NE(canvas, nullptr);
        canvas->SetFocus();
        ASSERT_TRUE(testing::WaitFor([&] { return canvas->IsShownOnScreen(); }));
        ASSERT_TRUE(testing::Settle());
        const Window main = testing::XWindowOf(*frame);

        std::vector<std::string> faults;
        const auto fault = [&](const std::string& what) {
            faults.push_back(what);
            std::printf("%s\n", what.c_str());
        };
        std::thread user([&] {
            CDisplayUser hand;
            const auto ask = [](auto question) {
                auto answer = std::make_shared<decltype(question())>();
                InProgram([answer, question] { *answer = question(); });
                return *answer;
            };
            // A new text through Ctrl+T, typed into as a user types.
            CDisplayUser::Until([&] { return hand.ActiveWindow() == main && hand.HasFocus(main); });
            hand.Key(XK_Control_L, XK_t);
            Window editor = None;
            if (!CDisplayUser::Until([&] {
                    editor = hand.ShownWindow("Text Editor");
                    return editor != None && hand.ActiveWindow() == editor;
                })) {
                fault("Ctrl+T opened no text editor");
                quit.Done();
                return;
            }
            CDisplayUser::Until(testing::QuestionsTakeInput);
            const auto control = [] {
                auto* dialog = testing::RunningFrame<CEditTextDialog>();
                return dialog ? dialog->GetTextCtrl() : nullptr;
            };
            CDisplayUser::Until(
                [&] { return ask([&] { return control() && control()->HasFocus(); }); });
            for (const char* letter = Typed; *letter; ++letter) {
                if (*letter == ' ')
                    hand.Key(NoSymbol, XK_space);
                else if (std::isupper(static_cast<unsigned char>(*letter)))
                    hand.Key(XK_Shift_L,
                             XStringToKeysym(std::string(1, char(std::tolower(*letter))).c_str()));
                else
                    hand.Key(NoSymbol, XStringToKeysym(std::string(1, *letter).c_str()));
            }
            if (!CDisplayUser::Until([&] {
                    return ask([&] { return control() && control()->GetValue() == Typed; });
                })) {
                fault("the typed text did not arrive");
            }
            // The control on the screen, the caret's place in it, and the same text drawn at
            // scale 1 with the text's font.
            struct SEditor {
                SArea area;
                wxRect caret;
                wxRect reference;
            };
            const SEditor seen = ask([&] {
                SEditor out;
                CRichTextCtrl* text = control();
                if (!text) return out;
                out.area = OnScreen(*text, wxRect(text->GetClientSize()));
                const wxCaret* caret = text->GetCaret();
                if (caret) out.caret = wxRect(caret->GetPosition(), caret->GetSize());
                wxRichTextAttr style;
                text->GetStyle(0, style);
                wxBitmap flat(400, 100, 24);
                {
                    wxMemoryDC dc(flat);
                    dc.SetBackground(*wxWHITE_BRUSH);
                    dc.Clear();
                    dc.SetFont(style.GetFont().IsOk() ? style.GetFont() : text->GetFont());
                    dc.SetTextForeground(*wxBLACK);
                    dc.DrawText(wxString::FromUTF8(Typed), 10, 10);
                }
                out.reference = InkBox(flat.ConvertToImage());
                return out;
            });
            // Drawn once the ink reaches the caret: every letter has been painted.
            const int caretX = seen.caret.x * Scale;
            wxImage typed;
            wxRect ink;
            CDisplayUser::Until([&] {
                typed = Shown(seen.area);
                ink = InkBox(
                    typed.GetSubImage(wxRect(0, 0, std::max(caretX - 1, 1), typed.GetHeight())));
                return !ink.IsEmpty() && ink.GetRight() >= caretX - 6 * Scale;
            });
            std::printf("typed text's ink %dx%d at %d,%d; at scale 1 %dx%d; caret %d,%d %dx%d\n",
                        ink.width, ink.height, ink.x, ink.y, seen.reference.width,
                        seen.reference.height, seen.caret.x, seen.caret.y, seen.caret.width,
                        seen.caret.height);
            const auto near = [](int value, int expected) {
                return std::abs(value - expected) <= 3 * Scale + expected / 20;
            };
            if (ink.IsEmpty() || !near(ink.width, Scale * seen.reference.width) ||
                !near(ink.height, Scale * seen.reference.height)) {
                fault("the typed text shows " + std::to_string(ink.width) + "x" +
                      std::to_string(ink.height) + " of ink where the same text at scale 1, " +
                      "doubled, has " + std::to_string(Scale * seen.reference.width) + "x" +
                      std::to_string(Scale * seen.reference.height));
            }
            // One caret: beside the text at its end, nothing drawn anywhere below the line.
            const int lineBottom = (seen.caret.y + seen.caret.height) * Scale;
            if (!typed.IsOk() || lineBottom >= typed.GetHeight()) {
                fault("the caret lies outside the editor");
            } else {
                const wxRect below = InkBox(typed.GetSubImage(wxRect(
                    0, lineBottom + 1, typed.GetWidth(), typed.GetHeight() - lineBottom - 1)));
                if (!below.IsEmpty())
                    fault("ink below the typed line at " + std::to_string(below.x) + "," +
                          std::to_string(below.y + lineBottom + 1) + " (" +
                          std::to_string(below.width) + "x" + std::to_string(below.height) + ")");
                const wxRect caretInk = InkBox(typed.GetSubImage(
                    wxRect(caretX, seen.caret.y * Scale, seen.caret.width * Scale + 1,
                           seen.caret.height * Scale)));
                if (caretInk.height < seen.caret.height * Scale - 2)
                    fault("no caret at the text's end");
            }

            // Ok puts the text on the design.
            hand.Key(XK_Alt_L, XK_s);
            if (!CDisplayUser::Until([&] { return !hand.Shown(editor); })) {
                fault("Alt+S left the text editor open");
                wxTheApp->CallAfter([] {
                    if (CModalFrame* open = testing::RunningFrame<CModalFrame>())
                        open->EndModal(5101);
                });
                CDisplayUser::Until([&] { return !hand.Shown(editor); });
            }
            quit.Done();
        });
        wxTheApp->OnRun();
        user.join();
        for (const std::string& what : faults) ADD_FAILURE() << what;
    });
}

}  // namespace
}  // namespace jek
