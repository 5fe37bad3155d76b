// The main window's tool bar and menus show the states a command left as soon as it has run by
// its key, with the pointer still: after an insert whose dialog ran the toolkit's loop (the
// picture chooser, the text editor), after Undo, Select All and Delete. The toolkit asks the
// menus and tools for their states in its idle time after input; the waits here run the toolkit's
// loop as the program's main loop does, which gives that time only when something asks for it.
// (The toolkit's yield, which the other window tests wait with, asks the tools on every call
// and would hide a tool bar left behind.)
#include <glib.h>
#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/EditorCommands.h"
#include "editor/ElementDialogs.h"
#include "pages/EditorPanel.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/wizard/MainWindowFixture.h"
#include "tests/support/Deadline.h"

namespace jek {
namespace {

using Id = EditorCommand::Id;

// Runs the toolkit's main loop, as the program does, until the condition holds or the waits'
// deadline has passed; answers the condition. The condition is looked at from a timer of GLib's
// own: the toolkit's timers give the toolkit idle time after each step, as input does.
bool RunLoopUntil(const std::function<bool()>& condition) {
    struct SWait {
        explicit SWait(const std::function<bool()>& c) : condition(c) {}
        const std::function<bool()>& condition;
        wxGUIEventLoop loop;
        testing::CDeadline deadline;
    } wait(condition);
    g_timeout_add(
        20,
        [](gpointer data) -> gboolean {
            auto& wait = *static_cast<SWait*>(data);
            if (!wait.condition() && !wait.deadline.Passed()) return G_SOURCE_CONTINUE;
            wait.loop.ScheduleExit();
            return G_SOURCE_REMOVE;
        },
        &wait);
    wait.loop.Run();
    return condition();
}

// A dialog runs the toolkit's loop while the user answers it: the keys that opened it come up
// meanwhile, and the toolkit has its idle time before the command goes on.
void AnswerAsADialog() {
    testing::Settle();
}

class CDialogPrompts : public testing::CScriptedPrompts {
public:
    bool AskFile(wxWindow* parent, const wxString& title, const wxString& folder,
                 const wxString& wildcard, long style, wxString& path) override {
        AnswerAsADialog();
        return CScriptedPrompts::AskFile(parent, title, folder, wildcard, style, path);
    }
};

// The text editor confirms the new text as it stands.
class CDialogElementDialogs : public IElementDialogs {
public:
    bool EditText(wxWindow*, int, const wxString&, wxRichTextBuffer&, const TextCheck&) override {
        AnswerAsADialog();
        return true;
    }
    bool EditTable(wxWindow*, int, const tolv::P<CGraphicDocument>&,
                   const tolv::P<CGraphicElement>&, const tolv::P<CGraphicDocumentMask>&, bool,
                   CGraphicTable&, const TableCheck&) override {
        return false;
    }
};

class ToolBarFollowsInsertGuiTest : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        SetPrompts(&dialogPrompts);
        SetElementDialogs(&elementDialogs);
    }
    void TearDown() override {
        SetElementDialogs(nullptr);
        MainWindowFixture::TearDown();
    }

    CDialogPrompts dialogPrompts;
    CDialogElementDialogs elementDialogs;
};

TEST_F(ToolBarFollowsInsertGuiTest, ToolsAndMenusFollowEachCommandRunByItsKey) {
    const testsupport::TemporaryFolder folder("toolbarfollows");
    const std::string picture = folder.path("picture.png");
    wxImage image(40, 30);
    image.SetRGB(wxRect(0, 0, 40, 30), 30, 120, 200);
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(picture), wxBITMAP_TYPE_PNG));

    UseTarget(4);
    CEditorPanel* design = ShowFirstDesignPage();
    ASSERT_NE(design, nullptr);
    CEditor* editor = design->GetEditor();
    const tolv::P<CGraphicDocument> document = editor->GetDocument();
    wxFrame* frame = wizard->GetFrame();
    wxToolBar* tools = wizard->GetToolBar();
    wxMenuBar* menus = frame->GetMenuBar();
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(menus, nullptr);
    ASSERT_TRUE(testing::WaitFor([&] { return editor->IsShownOnScreen(); }));
    editor->SetFocus();
    testing::Settle();

    // The editing commands whose tools or entries show a state other than the page's rule. Paste
    // follows the clipboard, which the commands here do not touch, and asking the clipboard from
    // here could meet the toolkit asking it for the same tool.
    const auto behind = [&] {
        std::string found;
        for (const EditorCommand& command : EditorCommands()) {
            if (command.id == Id::PasteId || command.id == Id::PasteAndResizeId) continue;
            const bool ruled = design->IsCommandEnabled(command.id);
            const bool tool = tools->FindById(command.id) != nullptr;
            if (tool && tools->GetToolEnabled(command.id) != ruled)
                found += " tool " + EditorCommandLabel(command).utf8_string();
            const wxMenuItem* entry = menus->FindItem(command.id);
            if (entry && entry->IsEnabled() != ruled)
                found += " entry " + EditorCommandLabel(command).utf8_string();
        }
        return found;
    };
    const auto enabled = [&](int id) { return tools->GetToolEnabled(id); };

    struct Step {
        const char* what;
        int key;
        int modifiers;
        // The command's effect on the design, which the wait begins with.
        std::function<bool()> done;
        // Tools shown enabled (true) or grey (false) afterwards.
        std::vector<std::pair<int, bool>> shown;
    };
    const std::int32_t elements = document->GetCount();
    const Step steps[] = {
        {"Insert > Image by Ctrl+I",
         'i',
         wxMOD_CONTROL,
         [&] { return document->GetCount() == elements + 1 && editor->GetSelectionCount() == 1; },
         {{Id::UndoId, true}, {Id::CutId, true}, {Id::DeleteId, true}, {Id::RotateLeftId, true}}},
        {"Insert > Text by Ctrl+T",
         't',
         wxMOD_CONTROL,
         [&] { return document->GetCount() == elements + 2 && editor->GetSelectionCount() == 1; },
         {{Id::UndoId, true}, {Id::CopyId, true}, {Id::DeleteId, true}}},
        {"Undo by Ctrl+Z",
         'z',
         wxMOD_CONTROL,
         [&] { return document->GetCount() == elements + 1 && editor->GetSelectionCount() == 0; },
         {{Id::RedoId, true}, {Id::CutId, false}, {Id::DeleteId, false}}},
        {"Select All by Ctrl+A",
         'a',
         wxMOD_CONTROL,
         [&] { return editor->GetSelectionCount() == elements + 1; },
         {{Id::CutId, true}, {Id::DeleteId, true}, {Id::ToFrontId, false}}},
        {"Delete by its key",
         WXK_DELETE,
         wxMOD_NONE,
         [&] { return document->GetCount() == 0; },
         {{Id::UndoId, true}, {Id::CutId, false}, {Id::DeleteId, false}}},
    };
    dialogPrompts.values.push_back(wxString::FromUTF8(picture));
    wxUIActionSimulator keys;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        keys.Char(step.key, step.modifiers);
        ASSERT_TRUE(RunLoopUntil(step.done)) << "the command did not run";
        EXPECT_TRUE(RunLoopUntil([&] { return behind().empty(); }))
            << "shown as before the command:" << behind();
        for (const auto& [id, on] : step.shown)
            EXPECT_EQ(enabled(id), on) << EditorCommandLabel(*FindEditorCommand(id));
    }
    EXPECT_EQ(dialogPrompts.files.size(), 1u);
}

}  // namespace
}  // namespace jek
