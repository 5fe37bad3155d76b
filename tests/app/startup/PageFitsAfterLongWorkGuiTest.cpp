// A page is laid out at the room the main window gives it, whatever long work ran before it
// showed. A project of a thousand items whose jewel case holds tables of contents, opened from its
// file, the main window moved and sized by the user at the display; then, by keys through the
// X server as the user gives them, the jewel case's design page, back to the target page, the DVD
// case ticked, and on to its design page (the page list rebuilt, the designs filled behind a
// status window). On every page the wizard's Back and Next buttons stand whole below the page,
// inside the window, and a click on Next changes the page; the window keeps the size the user
// gave it, and the smallest size it tells the window manager is no larger than that. The design
// pages' notebook once asked for its page's smallest size plus the difference between its own size
// and its page's at that moment: measured before the page had its place in the notebook, the
// difference was a whole page, the window grew past the user's size and the page covered the
// buttons.
//
// The case runs this test program again as a process of its own on an X server with openbox, in a
// world whose disc image folder holds the files the project takes in.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/frame.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "model/Enumerations.h"
#include "pages/EditorPanel.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/app/startup/LongContentWorld.h"
#include "tests/support/EventPump.h"

// Last: it brings the window system's headers, which define names (None, Status, Success) as
// macros.
#include <X11/Xutil.h>

#include "tests/app/startup/UserAtTheProgram.h"

namespace jek {
namespace {

using testing::CDisplayUser;
using testing::InProgram;
using testing::Named;
using testing::SScreenRect;
using testing::WaitFor;
using testing::XWindowOf;

// Set in the run of the case: the folder of its world.
constexpr const char* WorldVariable = "VELLUMOR_PAGE_FITS_WORLD";
constexpr int Files = 1000;

// The window the page area holds for the current page: the page, or the design pages' notebook.
wxWindow* ShownPageWindow(CStandAloneWizard& wizard) {
    CWizardPage* page = wizard.GetCurrentPage();
    if (!page) return nullptr;
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(page->GetParent())) return book;
    return page;
}

std::string Describe(const wxRect& rect) {
    return std::to_string(rect.width) + "x" + std::to_string(rect.height) + " at " +
           std::to_string(rect.x) + "," + std::to_string(rect.y);
}

// What is wrong with the current page's layout as the user sees it: the page over Back or Next,
// a button lower than it needs or outside the window, a control of the page outside the page;
// empty when all is whole.
std::string LayoutFaults(CStandAloneWizard& wizard) {
    wxFrame* frame = wizard.GetFrame();
    wxWindow* shown = ShownPageWindow(wizard);
    if (!shown) return "no page shows";
    const wxRect page = shown->GetScreenRect();
    const wxRect client(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
    std::string faults;
    for (const char* name : {"PrevButton", "NextButton"}) {
        wxWindow* button = Named<wxWindow>(frame, name);
        if (!button || !button->IsShownOnScreen()) continue;
        const wxRect rect = button->GetScreenRect();
        if (rect.Intersects(page))
            faults += std::string(name) + " " + Describe(rect) + " under the page " +
                      Describe(page) + "; ";
        if (rect.height < button->GetBestSize().y)
            faults += std::string(name) + " " + std::to_string(rect.height) + " high of " +
                      std::to_string(button->GetBestSize().y) + "; ";
        if (!client.Contains(rect))
            faults += std::string(name) + " " + Describe(rect) + " outside the window " +
                      Describe(client) + "; ";
    }
    CWizardPage* current = wizard.GetCurrentPage();
    const wxRect inside = current->GetScreenRect();
    for (wxWindow* child : current->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown()) continue;
        const wxRect rect = child->GetScreenRect();
        if (rect.GetBottom() > inside.GetBottom() || rect.GetRight() > inside.GetRight())
            faults += "the page's " + child->GetName().utf8_string() + " " + Describe(rect) +
                      " outside the page " + Describe(inside) + "; ";
    }
    return faults;
}

// The program's answer, asked in its loop from the user's thread; a default answer where the
// program did not answer before the hang guard of a condition ended.
template <typename T>
T Asked(std::function<T()> ask) {
    auto answer = std::make_shared<T>();
    auto ran = std::make_shared<std::atomic<bool>>(false);
    wxTheApp->CallAfter([ask = std::move(ask), answer, ran] {
        *answer = ask();
        *ran = true;
    });
    if (!CDisplayUser::Until([&] { return ran->load(); })) return T();
    return *answer;
}

// What is wrong with the smallest client size the window tells the manager: more than the client
// size it has now (which the user gave it); empty when it tells none or one that fits.
std::string SmallestSizeFault(Window window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return "no display to read the size hints on";
    XSizeHints hints{};
    long supplied = 0;
    XWindowAttributes client{};
    std::string fault;
    if (XGetWMNormalHints(display, window, &hints, &supplied) && (hints.flags & PMinSize) &&
        XGetWindowAttributes(display, window, &client) &&
        (hints.min_width > client.width || hints.min_height > client.height)) {
        fault = "the smallest size " + std::to_string(hints.min_width) + "x" +
                std::to_string(hints.min_height) + " is more than the user's " +
                std::to_string(client.width) + "x" + std::to_string(client.height);
    }
    XCloseDisplay(display);
    return fault;
}

TEST(PageFitsAfterLongWorkGuiTest, TheButtonsStayWholeAndTheWindowKeepsTheUsersSize) {
    const char* world = std::getenv(WorldVariable);
    if (!world) {
        testing::RunInLongContentWorld(WorldVariable, {Files});
        return;
    }
    CDisplayUser screen;
    wxFrame* frame = testing::StartedFrame(screen);
    ASSERT_NE(frame, nullptr);
    auto& wizard = *dynamic_cast<CStandAloneWizard*>(CZindarexApp::GetInstance()->GetWizard());
    // The project: the jewel case with tables of contents, the folder's files taken in, saved and
    // opened from its file.
    const std::string file = std::string(world) + "/long.jekprj";
    testing::OpenSavedProjectWithTables(wizard, file, {{"JewelCaseCheckbox", TargetJewelCase, 2}});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    testing::ImportLongContent(frame, world, Files);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(wizard.SaveProjectTo(wxString::FromUTF8(file)));
    ASSERT_TRUE(wizard.OpenProject(wxString::FromUTF8(file)));
    std::fprintf(stderr, "the project of %d items opened\n", Files);
    const Window main = XWindowOf(*frame);
    testing::CQuitWhenDone quit(*frame);

    std::string fault;
    std::vector<std::string> faults;
    std::thread user([&] {
        CDisplayUser hand;
        // The page shown now, and the target of its design where it is one (-1 otherwise).
        const auto page = [&] {
            return Asked<std::pair<std::string, int>>([&wizard] {
                auto* design = dynamic_cast<CEditorPanel*>(wizard.GetCurrentPage());
                return std::make_pair(testing::CurrentPage(wizard),
                                      design ? design->GetTargetIndex() : -1);
            });
        };
        // A key, then the wait until the page has changed and the program has done what it had
        // to do for the new page.
        const auto change = [&](KeySym key) {
            const std::pair<std::string, int> before = page();
            hand.Key(XK_Alt_L, key);
            const bool changed = CDisplayUser::Until([&] { return page() != before; });
            InProgram([] { testing::Settle(); });
            InProgram([] { testing::Settle(); });
            return changed;
        };
        // Whether the page shown is laid out whole; what is wrong is a fault.
        const auto whole = [&](const std::string& where) {
            const std::string wrong =
                Asked<std::string>([&wizard] { return LayoutFaults(wizard); });
            if (!wrong.empty()) faults.push_back(where + ": " + wrong);
            const std::optional<SScreenRect> at = hand.Framed(main);
            std::fprintf(stderr, "%s: %s, the window %s\n", where.c_str(),
                         wrong.empty() ? "whole" : wrong.c_str(),
                         at ? at->Describe().c_str() : "not shown");
            return wrong.empty();
        };
        const auto steps = [&]() -> std::string {
            if (!CDisplayUser::Until([&] { return hand.ActiveWindow() == main; }))
                return "the main window never had the keyboard";
            // The user's place and size: the screen's top-left corner, nearly the whole screen.
            const SScreenRect wanted{0, 0, 1600, 970};
            hand.MoveAndSize(main, wanted.x, wanted.y, wanted.width, wanted.height);
            std::optional<SScreenRect> put;
            if (!CDisplayUser::Until([&] {
                    put = hand.Framed(main);
                    return put && put->x == wanted.x && put->y == wanted.y &&
                           put->width >= wanted.width;
                })) {
                return "the manager did not move the window";
            }
            InProgram([] { testing::Settle(); });
            put = hand.Framed(main);
            whole("as opened");
            // To the jewel case's design page, back to the target page.
            while (page().second != TargetJewelCase) {
                if (!change(XK_n)) return "Alt+N did not reach the jewel case's page";
                whole(page().first);
            }
            while (page().first != "TargetPanel") {
                if (!change(XK_b)) return "Alt+B did not reach the target page";
            }
            InProgram([frame] { testing::Tick(frame, "DVDCheckbox"); });
            while (page().second != TargetDVDCase) {
                if (!change(XK_n)) return "Alt+N did not reach the DVD case's page";
                whole(page().first + " " + std::to_string(page().second));
            }
            const auto kept = [&]() -> std::string {
                const std::optional<SScreenRect> now = hand.Framed(main);
                if (!now || *now != *put)
                    return "the window changed from the user's " + put->Describe() + " to " +
                           (now ? now->Describe() : std::string("nothing"));
                return SmallestSizeFault(main);
            };
            if (const std::string changed = kept(); !changed.empty()) return changed;
            // A click on Next where the user sees it, on a page laid out whole.
            if (!whole("the DVD case's page")) return "the buttons were not whole";
            const wxRect next = Asked<wxRect>(
                [frame] { return Named<wxWindow>(frame, "NextButton")->GetScreenRect(); });
            const std::pair<std::string, int> before = page();
            hand.Click(next.x + next.width / 2, next.y + next.height / 2);
            if (!CDisplayUser::Until([&] { return page() != before; }))
                return "a click on Next " + Describe(next) + " did not change the page";
            InProgram([] { testing::Settle(); });
            whole("after the click");
            return kept();
        };
        fault = steps();
        quit.Done();
    });
    wxTheApp->OnRun();
    user.join();
    EXPECT_EQ(fault, "");
    for (const std::string& wrong : faults) ADD_FAILURE() << wrong;
    CZindarexApp::GetInstance()->ReleaseWindows();
}

}  // namespace
}  // namespace jek
