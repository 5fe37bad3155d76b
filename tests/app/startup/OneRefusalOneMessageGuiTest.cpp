// A command refused by a key shows its refusal once: on a design holding a large text, Ctrl+A,
// Ctrl+C and Ctrl+V paste a copy, and the next Ctrl+V and Ctrl+D, which would take the texts past
// what a package holds, each bring one error message and change nothing. The key goes through the
// program's windows under a window manager to the command, and an error that escapes a command
// reaches the program's own application object, as in the program: that object once left the key
// unhandled, so that each window above the canvas ran the command again and showed the error
// again, six times for one key.
//
// The case runs this test program again as a process of its own on an X server with openbox,
// under the program's application object.
#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/uiaction.h>

#include <cstdlib>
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
    testing::CShownMessageBoxes errors;
    wxUIActionSimulator user;
    user.Char('a', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return canvas->GetSelectionCount() == parts; }));
    user.Char('c', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return canvas->CanPaste(); }));
    user.Char('v', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return document->GetCount() == 2 * parts; }));
    ASSERT_TRUE(testing::Settle());
    EXPECT_TRUE(errors.texts.empty()) << errors.texts.front();

    const std::string limit = std::to_string(CZipCatalogue::MaxPackageTextBytes >> 20) + " MiB";
    for (const char key : {'v', 'd'}) {
        SCOPED_TRACE(std::string("Ctrl+") + char(key - 'a' + 'A'));
        errors.texts.clear();
        ASSERT_TRUE(WaitFor([&] { return HasKeyboard(*canvas); }));
        user.Char(key, wxMOD_CONTROL);
        ASSERT_TRUE(WaitFor([&] { return !errors.texts.empty(); })) << "no message";
        // Whatever more the key brings has come once every event before the marker is handled.
        ASSERT_TRUE(testing::Settle());
        EXPECT_EQ(errors.texts.size(), 1u)
            << "the refusal was shown " << errors.texts.size() << " times";
        EXPECT_NE(errors.texts.front().find(limit), std::string::npos) << errors.texts.front();
        EXPECT_EQ(document->GetCount(), 2 * parts);
    }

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
