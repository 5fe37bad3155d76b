// A command refused by a key shows its refusal once: on a design holding a large text, Ctrl+A,
// Ctrl+C and Ctrl+V paste a copy, and the next Ctrl+V and Ctrl+D, which would take the texts past
// what a package holds, each bring one error message and change nothing. The key goes through the
// program's windows under a window manager to the command, and an error that escapes a command
// reaches the program's own application object, as in the program: that object once left the key
// unhandled, so that each window above the canvas ran the command again and showed the error
// again, six times for one key. And the toolkit's own box of the next Ctrl+D shows on the display
// painted with its message (a box that the program left unpainted, the design showing through
// it, once stood so for seconds). What the refusal costs is measured by BM_RefusedDuplicate, not
// timed here: on a busy machine any time is met by a sound program too.
//
// The case runs this test program again as a process of its own on an X server with openbox,
// under the program's application object.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/startup/WxApp.h"
#include "editor/Editor.h"
#include "model/GraphicText.h"
#include "model/ZipCatalogue.h"
#include "pages/EditorPanel.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/support/EventPump.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/WxString.h"

// Last: the window system's headers define names (None, Status, Success) as macros.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/app/startup/ShownWindowWatch.h"

namespace {

// Set in the run of the keys: the folder of its world.
constexpr const char* WorldVariable = "VELLUMOR_ONE_REFUSAL_WORLD";

}  // namespace

// The run of the keys has the program's application object, which reports what escapes a
// command; every other case of this program the toolkit's own.
wxApp* NewTestApplication() {
    return std::getenv(WorldVariable) ? new jek::CWxApp() : nullptr;
}

namespace jek {
namespace {

using testing::WaitFor;

// Whether the window has the keyboard: keys sent sooner go elsewhere.
bool HasKeyboard(wxWindow& window) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(&window));
    return top && top->IsActive() && wxWindow::FindFocus() == &window;
}

// The toolkit's message boxes are shown, and the last one is kept.
class CRunningMessageBox : public wxModalDialogHook {
public:
    CRunningMessageBox() { Register(); }
    ~CRunningMessageBox() override { Unregister(); }
    wxMessageDialog* box = nullptr;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) box = message;
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (dialog == box) box = nullptr;
    }
};

// Ctrl+D as a hand presses it, through the X server's test extension, without waiting for the
// program: the key is handled by the program's main loop, as a user's is.
void PressCtrlD() {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode d = XKeysymToKeycode(display, XK_d);
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, d, True, CurrentTime);
    XTestFakeKeyEvent(display, d, False, CurrentTime);
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

// Ctrl+D brings the refusal's box, shown by the toolkit from the program's main loop: on the
// display (watched from a thread of its own) it shows its message, painted. Then it is answered.
void ExpectTheBoxPaintedAfterCtrlD() {
    CRunningMessageBox running;
    testing::CShownWindowWatch watch(TranslateToWx("jek.Error.Title", "Error").utf8_string());
    std::optional<testing::CShownWindowWatch::Picture> painted;
    const auto answerTheBox = [&] {
        // The toolkit paints the box when the display has exposed it, which on a busy machine
        // may come after every event queued so far has been handled: the box is looked at until
        // it shows its message.
        testing::WaitFor([&] {
            painted = watch.TakeNow();
            return painted && testing::ShowsItsMessage(*painted);
        });
        gtk_dialog_response(GTK_DIALOG(running.box->GetHandle()), GTK_RESPONSE_OK);
        wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
    };
    testing::CWhenReady answer([&] { return running.box && running.box->GetHandle(); },
                               answerTheBox);
    // A loop that never gets its box ends all the same.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxTheApp->ExitMainLoop(); });
    guard.StartOnce(testing::GuardMilliseconds(testing::Guard::Loop));
    PressCtrlD();
    wxTheApp->OnRun();
    guard.Stop();
    ASSERT_TRUE(answer.ran) << "no box";
    ASSERT_TRUE(painted) << "the box was not on the display";
    const testing::SShares shares = testing::SharesOf(*painted);
    EXPECT_GT(shares.background, 0.5) << "no background";
    EXPECT_GT(shares.dark, 0.002) << "no letters";
}

void PressTheKeys() {
    CStandAloneWizard* wizard = testing::StartProgram();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(dynamic_cast<CWxApp*>(wxTheApp));
    testing::CScriptedPrompts prompts;
    testing::CPromptsScope promptsScope(prompts);
    wxFrame* frame = wizard->GetFrame();
    ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen() && frame->IsActive(); }));

    testing::Tick(frame, "JewelCaseCheckbox");
    wxWindow* next = testing::Named<wxWindow>(frame, "NextButton");
    while (testing::CurrentPage(*wizard) != "EditorPanel") {
        const std::string before = testing::CurrentPage(*wizard);
        testing::Press(next);
        ASSERT_NE(testing::CurrentPage(*wizard), before) << "Next stays on " << before;
    }
    auto* design = dynamic_cast<CEditorPanel*>(wizard->GetCurrentPage());
    ASSERT_NE(design, nullptr);
    CEditor* canvas = design->GetEditor();
    const tolv::P<CGraphicDocument> document = canvas->GetDocument();
    ASSERT_TRUE(document);

    // Texts of three eighths of what a package's texts may take, each within the limit of one
    // text: two such sets fit, a third does not.
    const std::size_t total = CZipCatalogue::MaxPackageTextBytes * 3 / 8;
    const int parts = int(total / (CZipCatalogue::MaxRichTextBytes / 2) + 1);
    document->Clear();
    for (int i = 0; i < parts; ++i) {
        wxRichTextBuffer words;
        words.AddParagraph(wxString(total / std::size_t(parts), wxS('n')));
        const tolv::P<CGraphicText> notes = CGraphicText::NewInstance();
        notes->SetRichTextBuffer(words);
        notes->SetSize({100, 80});
        notes->SetCenter({60, 60 + 10.0 * i});
        document->Add(notes);
    }
    canvas->SetDocument(document);

    canvas->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return HasKeyboard(*canvas); }));
    std::optional<testing::CShownMessageBoxes> errors(std::in_place);
    wxUIActionSimulator user;
    user.Char('a', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return canvas->GetSelectionCount() == parts; }));
    user.Char('c', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return canvas->CanPaste(); }));
    user.Char('v', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return document->GetCount() == 2 * parts; }));
    ASSERT_TRUE(testing::Settle());
    EXPECT_TRUE(errors->texts.empty()) << errors->texts.front();

    const std::string limit = std::to_string(CZipCatalogue::MaxPackageTextBytes >> 20) + " MiB";
    for (const char key : {'v', 'd'}) {
        SCOPED_TRACE(std::string("Ctrl+") + char(key - 'a' + 'A'));
        errors->texts.clear();
        ASSERT_TRUE(WaitFor([&] { return HasKeyboard(*canvas); }));
        user.Char(key, wxMOD_CONTROL);
        ASSERT_TRUE(WaitFor([&] { return !errors->texts.empty(); })) << "no message";
        // Whatever more the key brings has come once every event before the marker is handled.
        ASSERT_TRUE(testing::Settle());
        EXPECT_EQ(errors->texts.size(), 1u)
            << "the refusal was shown " << errors->texts.size() << " times";
        EXPECT_NE(errors->texts.front().find(limit), std::string::npos) << errors->texts.front();
        EXPECT_EQ(document->GetCount(), 2 * parts);
    }
    errors.reset();

    ASSERT_TRUE(WaitFor([&] { return HasKeyboard(*canvas); }));
    ExpectTheBoxPaintedAfterCtrlD();
    EXPECT_EQ(document->GetCount(), 2 * parts);

    prompts.answers.push_back(wxID_NO);
    EXPECT_TRUE(testing::QuitThroughTheButton(frame)) << "the main loop did not end with the frame";
    CZindarexApp::GetInstance()->ReleaseWindows();
}

TEST(OneRefusalOneMessageGuiTest, APasteAndADuplicateRefusedByTheirKeysShowOneMessageEach) {
    if (std::getenv(WorldVariable)) {
        PressTheKeys();
        return;
    }
    testing::RunCaseInEmptyWorld("one-refusal", WorldVariable);
}

}  // namespace
}  // namespace jek
