// The theme editor window under Xvfb: its title and pages, the changed mark, the save paths with
// and without the exactness check, the unsaved-changes question, the thumbnail and how it is
// saved, the commands that reach only the shown page, and the failures it reports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "controls/ResourceControls.h"
#include "editor/Editor.h"
#include "model/GraphicRectangle.h"
#include "model/PictureFile.h"
#include "pages/EditorPanelThemeItem.h"
#include "pages/ThemeFrame.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/ToolkitLines.h"
#include "tests/editor/TestOperations.h"
#include "tests/model/EncodedPicture.h"
#include "tests/model/PaintedImage.h"
#include "tests/pages/DesignPageFixture.h"
#include "tests/pages/ThemesFolder.h"
#include "tests/project/PackageSupport.h"
#include "tests/support/CapturedStandardError.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/WorkArea.h"

namespace jek {
namespace {

// Drives a real theme editor window through its menu commands, notebook pages and buttons, then
// compares the title, the theme object, the files on disk and the recorded prompts with what is
// expected. The fixture builds a window for a case and swaps the dialogs for scripted prompts. A
// test queues button ids in answers and paths in values, sends a command that runs to its end
// before returning, and then reads messages and files, so queueing has to come first. One suite
// works without a window and checks the exactness rule on bare themes.
const bool displayPrepared = testing::PrepareDesignDisplay();

using Id = CEditorPanel::CommandId;
using FrameId = CThemeFrame::FrameCommandId;

// A case that closes the window itself must set frame to nullptr afterwards, because TearDown uses
// any pointer that is not null.
class ThemeFrameGuiTest : public ::testing::Test {
protected:
    // The order matters: the themes folder, the resources and the filled skin are in place before
    // the window is constructed, since its menu lists the installed themes and its pages are built
    // at once. The final Settle lets the events of the first showing run before a test looks at
    // the window.
    void SetUp() override {
        testing::ThemesFolder();
        testing::LoadProgramResources();
        testing::AddDesignPictures(skin);
        SetSkinServices(&skin);
        frame = new CThemeFrame;
        frame->Show();
        testing::Settle();
    }
    void TearDown() override {
        if (frame) {
            // Whatever the test left unsaved, the window goes without asking.
            frame->GetTheme()->m_changed = false;
            // Destroy on a top-level window only schedules the deletion. ProcessPendingEvents
            // below carries it out, and only then are the skin services withdrawn, so the window
            // is gone before they are.
            frame->Destroy();
        }
        ProcessPendingEvents();
        SetSkinServices(nullptr);
    }

    // Sends the command straight to the frame's handlers, and ProcessEvent returns only after they
    // have run, so a test can check the result on the next line. The enabled state of the menu
    // item is not consulted on this way.
    void Command(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(command);
    }
    // Shows the notebook page: 0 the general page, i the item page i - 1.
    void ShowPage(int index) {
        // SetSelection sends the page-changing events, which ChangeSelection would not, so the
        // frame can react as it does to a click on the tab.
        frame->GetNotebook()->SetSelection(static_cast<std::size_t>(index));
        testing::Settle();
    }
    // An edit on the item page: an element added through the editor's history.
    void EditPage(int index) {
        // The index counts item pages from 0, while ShowPage counts the general page too:
        // EditPage(3) edits the page that ShowPage(4) shows. The page need not be the shown one.
        CEditor* editor = frame->GetItemPages()[static_cast<std::size_t>(index)]->GetEditor();
        const auto add = tolv::newObject<testing::CAddElementsOperation>(editor->GetDocument());
        add->AddElement(
            tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, 5.0, 5.0, 10.0, 10.0));
        // A failed ASSERT in a helper leaves only the helper; the calling test is marked as failed
        // but goes on.
        ASSERT_TRUE(editor->RunOperation(add));
    }
    std::string Title() const { return frame->GetTitle().utf8_string(); }
    wxString Path(const char* name) const { return wxString::FromUTF8(folder.path(name)); }

    // SetSkinServices gets the address of this member, so it has to live until TearDown has
    // withdrawn it.
    testing::CDesignSkin skin;
    testing::CScriptedPrompts prompts;
    // Declared after prompts, which it refers to: members are built in order of declaration and
    // destroyed in reverse, so the scope ends while the prompts still exist.
    testing::CPromptsScope promptsScope{prompts};
    testsupport::TemporaryFolder folder{"theme-frame"};
    // Not owned through this pointer: the toolkit deletes the window after Destroy or an accepted
    // Close.
    CThemeFrame* frame = nullptr;
};

// The cases of the changed mark, saving, the thumbnail and closing: a suite of their own, so that
// CTest runs the two halves of the window's cases side by side (every case builds the window with
// its eleven pages, which on a busy machine takes its time).
class ThemeFrameSaveGuiTest : public ThemeFrameGuiTest {};

TEST_F(ThemeFrameGuiTest, ANewWindowIsUnnamedWithTheGeneralPageAndTenTitledItemPages) {
    EXPECT_EQ(Title(), "Theme Editor [unnamed]");
    wxNotebook* notebook = frame->GetNotebook();
    ASSERT_EQ(notebook->GetPageCount(), 11u);
    EXPECT_EQ(notebook->GetPageText(0), wxS("General"));
    ASSERT_EQ(frame->GetItemPages().size(), 10u);
    const tolv::P<CTheme> theme = frame->GetTheme();
    // Counted over the loop and compared once after it, so the test fixes how many formats fold
    // but not which.
    int folded = 0;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const tolv::P<CThemeItem> item = theme->GetItem(i);
        EXPECT_EQ(notebook->GetPageText(static_cast<std::size_t>(i + 1)), item->GetDisplayName());
        // The format's type value serves directly as the index into the notebook's images, so the
        // order of the images has to follow the order of the types.
        EXPECT_EQ(notebook->GetPageImage(static_cast<std::size_t>(i + 1)),
                  static_cast<int>(item->GetFormat()->GetType()));
        CEditorPanelThemeItem* page = frame->GetItemPages()[static_cast<std::size_t>(i)];
        // Compares the pointers, not the contents: the page must edit the very item the theme
        // holds, or its edits would not reach a saved file.
        EXPECT_EQ(page->GetCurrentItem().get(), item.get());
        EXPECT_TRUE(page->GetEditor()->IsDesignerMode());
        EXPECT_EQ(page->GetEditor()->GetDialogMode(), 1);
        EXPECT_EQ(page->GetEditor()->GetModeWord(), 2);
        EXPECT_EQ(page->GetTargetIndex(), 5);
        // The side panel starts hidden and holds only the element list.
        EXPECT_FALSE(FindControl<wxWindow>(page, "m_panel5")->IsShown());
        EXPECT_EQ(page->GetNotebook()->GetPageCount(), 1u);
        if (item->GetFormat()->m_folded) ++folded;
    }
    EXPECT_EQ(folded, 3);
    // A new theme has no file yet. The same item is expected to be enabled after the first save in
    // the save suite.
    EXPECT_FALSE(frame->GetSaveAsItem()->IsEnabled());
    // The active page means an item page, so the general page yields null and callers have to
    // allow for that.
    EXPECT_EQ(frame->GetActivePage(), nullptr);
    // Without a thumbnail the general page says so.
    EXPECT_EQ(frame->GetThumbnailView()->GetMessage(), wxS("<No thumbnail selected>"));
    // The file menu, then the pages' four menus; "Open from database" lists the installed themes.
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    EXPECT_EQ(bar->GetMenuLabel(0), wxS("&File"));
    EXPECT_EQ(bar->FindItem(FrameId::CloseId)->GetItemLabel(), wxS("Close\tAlt+F4"));
    // The entries take ids upwards from FirstDatabaseThemeId. With + 24 present and + 25 absent,
    // the list ends after 25 themes.
    EXPECT_NE(bar->FindItem(FrameId::FirstDatabaseThemeId + 24), nullptr);
    EXPECT_EQ(bar->FindItem(FrameId::FirstDatabaseThemeId + 25), nullptr);
    EXPECT_EQ(bar->FindItem(FrameId::FirstDatabaseThemeId)->GetItemLabel(), wxS("Alpha"));
}

// The frame's usual 800 pixels hid the pages' last tools behind the tool bar's overflow arrow,
// on the general page and more so on an item page, whose chosen mode draws its tool pressed: the
// frame is as wide as its whole tool bar on either, inside the screen's work area.
TEST_F(ThemeFrameGuiTest, TheWholeToolBarShowsInsideTheScreen) {
    // Showing and resizing a window go through the window system and finish later, so this test
    // waits for conditions where a plain check could come too early.
    ASSERT_TRUE(testing::WaitFor([&] { return frame->IsShownOnScreen(); }));
    wxToolBar* tools = frame->GetToolBar();
    ASSERT_NE(tools, nullptr);
    const wxRect area = WorkAreaOf(frame);
    // The general page comes a second time to check that coming back from an item page also leaves
    // the tool bar whole.
    for (int page : {0, 1, 0}) {
        SCOPED_TRACE(page);
        ShowPage(page);
        // A precondition of the next check: the tool bar's best width plus the frame's borders
        // must fit the work area, otherwise no frame width could meet both demands.
        ASSERT_LE(tools->GetBestSize().x + frame->GetSize().x - frame->GetClientSize().x,
                  area.width);
        EXPECT_TRUE(testing::WaitFor([&] { return tools->GetSize().x >= tools->GetBestSize().x; }))
            << tools->GetSize().x << " of " << tools->GetBestSize().x;
        EXPECT_TRUE(area.Contains(frame->GetScreenRect()));
    }
}

TEST_F(ThemeFrameSaveGuiTest,
       AnEditMarksTheTitleAndANeverSavedThemesSaveGoesToSaveAsWithoutTheCheck) {
    // A design that reaches out of its item: the check would ask.
    frame->GetTheme()->GetItem(0)->GetGraphicDocument()->Add(
        tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, -30.0, -30.0, 10.0, 10.0));
    // EditPage goes through the editor's history, which is what the title follows. Page 3 is
    // edited while the box that reaches out lies in item 0.
    EditPage(3);
    EXPECT_EQ(Title(), "Theme Editor [unnamed*]");
    // This path is what the scripted file dialog returns; without it the save would have no name
    // to go to.
    prompts.values.push_back(Path("winter.jektheme"));
    Command(FrameId::SaveThemeId);
    ASSERT_EQ(prompts.files.size(), 1u);
    EXPECT_EQ(prompts.files[0].title, "Save theme");
    EXPECT_EQ(prompts.files[0].wildcard, "Theme file (*.jektheme)|*.jektheme");
    EXPECT_TRUE(prompts.files[0].style & wxFD_OVERWRITE_PROMPT);
    EXPECT_TRUE(prompts.messages.empty()) << "no exactness question";
    EXPECT_EQ(Title(), "Theme Editor [winter.jektheme]");
    EXPECT_TRUE(frame->GetSaveAsItem()->IsEnabled());
    // Reads the file back into a separate theme, so the check rests on what was written and not on
    // what the window still holds in memory.
    const tolv::P<CTheme> written = CTheme::NewInstance();
    ASSERT_TRUE(CTheme::Load(wxFileName(Path("winter.jektheme")), *written));
    EXPECT_EQ(written->GetItem(3)->GetGraphicDocument()->GetCount(), 1);
    // The next edit marks the title again.
    EditPage(3);
    EXPECT_EQ(Title(), "Theme Editor [winter.jektheme*]");
}

// The mark follows the designs' histories and their saved state both ways, as the main
// window's does; a changed thumbnail, which no history holds, keeps it until a save.
TEST_F(ThemeFrameSaveGuiTest, TheMarkGoesWhenTheDesignsAreUndoneToTheirSavedState) {
    // This pointer stays good through all the steps because none of them opens or creates a theme,
    // which would build the pages anew.
    CEditor* editor = frame->GetItemPages()[3]->GetEditor();
    // The steps build on one another and cannot be reordered. The save happens with one edit on
    // page 3: a second edit marks the title, one undo returns to the saved single edit and clears
    // the mark, another undo goes back to none and marks it again, and a redo returns to the saved
    // one.
    const struct Step {
        const char* name;
        std::function<void()> run;
        const char* title;
    } steps[] = {
        {"edit", [&] { EditPage(3); }, "Theme Editor [unnamed*]"},
        {"undo to the new theme", [&] { editor->Undo(); }, "Theme Editor [unnamed]"},
        {"redo", [&] { editor->Redo(); }, "Theme Editor [unnamed*]"},
        {"save",
         [&] {
             // Only the first save needs a path. The later "save again" step queues none, because
             // the theme has its file by then.
             prompts.values.push_back(Path("undo.jektheme"));
             Command(FrameId::SaveThemeId);
         },
         "Theme Editor [undo.jektheme]"},
        {"edit after the save", [&] { EditPage(3); }, "Theme Editor [undo.jektheme*]"},
        {"undo to the saved design", [&] { editor->Undo(); }, "Theme Editor [undo.jektheme]"},
        {"undo past the saved design", [&] { editor->Undo(); }, "Theme Editor [undo.jektheme*]"},
        {"redo to the saved design", [&] { editor->Redo(); }, "Theme Editor [undo.jektheme]"},
        {"edit on another page", [&] { EditPage(5); }, "Theme Editor [undo.jektheme*]"},
        {"undo there, this page still saved",
         [&] { frame->GetItemPages()[5]->GetEditor()->Undo(); }, "Theme Editor [undo.jektheme]"},
        {"edit before a thumbnail", [&] { EditPage(3); }, "Theme Editor [undo.jektheme*]"},
        {"thumbnail",
         [&] {
             // A new wxImage of exactly the size the thumbnail must have, so the button accepts
             // the file; its content does not matter here.
             wxImage picture(CTheme::ThumbnailWidth, CTheme::ThumbnailHeight);
             ASSERT_TRUE(picture.SaveFile(Path("thumb.png"), wxBITMAP_TYPE_PNG));
             prompts.values.push_back(Path("thumb.png"));
             wxCommandEvent click(wxEVT_BUTTON, XRCID("LoadThumbnailButton"));
             FindControl<wxWindow>(frame, "LoadThumbnailButton")
                 ->GetEventHandler()
                 ->ProcessEvent(click);
             // Without this check a refused picture would go unnoticed here, and the later steps
             // would fail with a less telling message. It leaves only the lambda, not the test.
             ASSERT_TRUE(frame->GetTheme()->GetThumbnail());
         },
         "Theme Editor [undo.jektheme*]"},
        {"undo of the design, the thumbnail still unsaved", [&] { editor->Undo(); },
         "Theme Editor [undo.jektheme*]"},
        {"save again", [&] { Command(FrameId::SaveThemeId); }, "Theme Editor [undo.jektheme]"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(Title(), step.title);
        // The expected flag is read from the expected title: a star in it means changed, so the
        // title and IsChanged are held to the same answer.
        EXPECT_EQ(frame->GetTheme()->IsChanged(),
                  std::string(step.title).find('*') != std::string::npos);
    }
    // Back at the saved designs nothing is asked before the theme goes.
    prompts.messages.clear();
    EXPECT_TRUE(frame->Close(false));
    EXPECT_TRUE(prompts.messages.empty());
    // The accepted close has given the window up for deletion, so TearDown must not touch it.
    frame = nullptr;
}

TEST_F(ThemeFrameSaveGuiTest, AnOpenedThemesSaveRunsTheCheckAndNoKeepsTheChanges) {
    const tolv::P<CTheme> theme = CTheme::NewInstance();
    // The box runs from -30 to -20 both ways and so lies wholly outside the item, far beyond the
    // tolerance of the exactness check.
    theme->GetItem(0)->GetGraphicDocument()->Add(
        tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, -30.0, -30.0, 10.0, 10.0));
    ASSERT_NO_THROW(CTheme::Save(*theme, wxFileName(Path("outside.jektheme"))));
    // Opening gives the theme a file name, which decides the path of the next save: straight to
    // that file after the check, with no file dialog.
    ASSERT_TRUE(frame->Open(Path("outside.jektheme")));
    EXPECT_EQ(Title(), "Theme Editor [outside.jektheme]");
    EditPage(0);
    // This answers the exactness question, not the one about unsaved changes. No abandons the
    // save, so the star has to stay.
    prompts.answers.push_back(wxID_NO);
    Command(FrameId::SaveThemeId);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.files.empty());
    EXPECT_EQ(Title(), "Theme Editor [outside.jektheme*]");
    // Yes saves anyway.
    prompts.answers.push_back(wxID_YES);
    Command(FrameId::SaveThemeId);
    EXPECT_EQ(Title(), "Theme Editor [outside.jektheme]");
}

TEST_F(ThemeFrameGuiTest, CommandsReachOnlyTheShownItemPage) {
    // One element in each item page's design, so that a page reached by Select All would show a
    // selection count of exactly 1 and an untouched one 0.
    for (CEditorPanelThemeItem* page : frame->GetItemPages()) {
        page->GetCurrentItem()->GetGraphicDocument()->Add(
            tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, 1.0, 1.0, 10.0, 10.0));
    }
    ShowPage(0);
    Command(Id::SelectAllId);
    for (CEditorPanelThemeItem* page : frame->GetItemPages()) {
        EXPECT_EQ(page->GetEditor()->GetSelectionCount(), 0);
    }
    ShowPage(4);
    // Notebook page 4 is item page 3, since the general page takes index 0.
    EXPECT_EQ(frame->GetActivePage(), frame->GetItemPages()[3]);
    Command(Id::SelectAllId);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(frame->GetItemPages()[i]->GetEditor()->GetSelectionCount(), i == 3 ? 1 : 0) << i;
    }
}

TEST_F(ThemeFrameGuiTest, ThePagesCommandsAreDisabledWhileTheGeneralPageIsShown) {
    // The booklet page: two elements, one selected, an undo step.
    EditPage(1);
    EditPage(1);
    CEditor* editor = frame->GetItemPages()[1]->GetEditor();
    // Leaves exactly one of the two elements selected, so the editing commands in the table have
    // something to act on once the page is shown.
    editor->ClearSelection(true);
    editor->AddToSelection(editor->GetDocument()->GetElement(0), true);
    // The tool flag says whether the command also has a tool bar button; only then is the tool's
    // state compared as well.
    const struct {
        int id;
        bool tool;
    } commands[] = {{Id::UndoId, true},
                    {Id::CutId, true},
                    {Id::DeleteId, true},
                    {Id::SelectAllId, false},
                    {Id::AddTextId, false},
                    {Id::ZoomInId, true},
                    {Id::ToFrontId, true},
                    {Id::RotateLeftId, true},
                    {Id::LoadBackgroundId, false},
                    {CEditorPanelThemeItem::ShowObjectsId, false}};
    wxMenuBar* bar = frame->GetMenuBar();
    wxToolBar* tools = frame->GetFrameToolBar();
    // Notebook page 2 is the edited item page 1. The second 0 checks that the commands are
    // switched off again and not just off at the start.
    for (int page : {0, 2, 0}) {
        SCOPED_TRACE(page);
        ShowPage(page);
        // Runs the update handlers now. They otherwise run in idle time, and the menu and tools
        // could still show the state of the previous page.
        frame->UpdateWindowUI();
        for (const auto& c : commands) {
            SCOPED_TRACE(c.id);
            EXPECT_EQ(bar->IsEnabled(c.id), page != 0);
            if (c.tool) EXPECT_EQ(tools->GetToolEnabled(c.id), page != 0);
        }
        // The frame's own commands answer on every page.
        for (int id : {int(FrameId::NewThemeId), int(FrameId::OpenThemeId),
                       int(FrameId::SaveThemeId), int(FrameId::ShowContentIdsId)}) {
            EXPECT_TRUE(bar->IsEnabled(id)) << id;
        }
        EXPECT_TRUE(tools->GetToolEnabled(FrameId::SaveThemeId));
    }
    // On an item page the page's own rules still hold: nothing to redo, to paste or to clear.
    ShowPage(2);
    frame->UpdateWindowUI();
    // The last operation on this page was an edit and nothing was undone, so there is no step to
    // redo.
    EXPECT_FALSE(bar->IsEnabled(Id::RedoId));
    EXPECT_FALSE(tools->GetToolEnabled(Id::RedoId));
    EXPECT_FALSE(bar->IsEnabled(Id::ClearBackgroundId));
}

TEST_F(ThemeFrameGuiTest, ShowContentIdsTogglesEveryPageTogetherAndShowObjectsTheSidePanel) {
    ShowPage(2);
    // The command is a toggle: the first round turns the labels on for all the item pages, the
    // second turns them off, whichever page is shown.
    for (bool shown : {true, false}) {
        Command(FrameId::ShowContentIdsId);
        for (CEditorPanelThemeItem* page : frame->GetItemPages()) {
            EXPECT_EQ(page->GetEditor()->IsShowingContentLabels(), shown);
        }
    }
    EXPECT_NE(frame->GetMenuBar()->FindItem(FrameId::ShowContentIdsId), nullptr);
    EXPECT_EQ(frame->GetMenuBar()->FindItem(CEditorPanelThemeItem::ShowObjectsId)->GetItemLabel(),
              wxS("Show Objects\tF11"));

    CEditorPanelThemeItem* page = frame->GetItemPages()[1];
    wxWindow* side = FindControl<wxWindow>(page, "m_panel5");
    // A simulated key goes to the window that has the keyboard, so the focus is put inside the
    // frame first and Settle lets that take effect.
    page->GetEditor()->SetFocus();
    testing::Settle();
    wxUIActionSimulator sim;
    sim.Char(WXK_F11);
    // The key travels through the window system and arrives later, hence the wait. The menu
    // command that follows is handled directly, so its effect is checked at once.
    EXPECT_TRUE(testing::WaitFor([&] { return side->IsShown(); }));
    Command(CEditorPanelThemeItem::ShowObjectsId);
    EXPECT_FALSE(side->IsShown());
    // Only the shown page's panel.
    EXPECT_FALSE(FindControl<wxWindow>(frame->GetItemPages()[0], "m_panel5")->IsShown());
}

TEST_F(ThemeFrameSaveGuiTest, OnlyA128By96ThumbnailIsTaken) {
    // The refused pictures are one pixel too wide or one too high, which shows that both sides are
    // checked and that nothing is scaled to fit.
    const struct {
        const char* name;
        int width;
        int height;
        bool taken;
    } cases[] = {
        {"wide.png", 129, 96, false}, {"high.png", 128, 97, false}, {"right.png", 128, 96, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxImage picture(c.width, c.height);
        picture.SetRGB(wxRect(0, 0, c.width, c.height), 200, 30, 30);
        ASSERT_TRUE(picture.SaveFile(Path(c.name), wxBITMAP_TYPE_PNG));
        // Cleared in each round, so the count below belongs to this picture alone.
        prompts.messages.clear();
        prompts.values.push_back(Path(c.name));
        // The handler is found by the event's id, which XRCID derives from the control's name in
        // the resources.
        wxCommandEvent click(wxEVT_BUTTON, XRCID("LoadThumbnailButton"));
        FindControl<wxWindow>(frame, "LoadThumbnailButton")->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(frame->GetTheme()->GetThumbnail() != nullptr, c.taken);
        EXPECT_EQ(prompts.messages.size(), c.taken ? 0u : 1u);
        if (!c.taken) {
            EXPECT_EQ(prompts.messages[0].text, "The size of the thumbnail is not valid.");
            EXPECT_EQ(Title(), "Theme Editor [unnamed]");
        }
    }
    // The refused pictures left the title plain, so this star comes from the last, accepted one.
    EXPECT_EQ(Title(), "Theme Editor [unnamed*]");
    EXPECT_TRUE(frame->GetThumbnailView()->GetMessage().empty());
    ASSERT_TRUE(frame->GetThumbnailView()->GetDocument());
    // The view shows the thumbnail as a document holding one element.
    EXPECT_EQ(frame->GetThumbnailView()->GetDocument()->GetCount(), 1);
    // A file that is no picture.
    {
        // The inner block closes the file before the button's handler reads it.
        wxFile text(Path("notes.png"), wxFile::write);
        text.Write(wxS("no picture"));
    }
    prompts.values.push_back(Path("notes.png"));
    prompts.messages.clear();
    wxCommandEvent load(wxEVT_BUTTON, XRCID("LoadThumbnailButton"));
    FindControl<wxWindow>(frame, "LoadThumbnailButton")->GetEventHandler()->ProcessEvent(load);
    EXPECT_EQ(prompts.messages.size(), 1u);
    // The thumbnail accepted earlier survives a failed load; a picture that cannot be read must
    // not clear it.
    EXPECT_NE(frame->GetTheme()->GetThumbnail(), nullptr);

    wxCommandEvent clear(wxEVT_BUTTON, XRCID("ClearThumbnailButton"));
    FindControl<wxWindow>(frame, "ClearThumbnailButton")->GetEventHandler()->ProcessEvent(clear);
    EXPECT_EQ(frame->GetTheme()->GetThumbnail(), nullptr);
    EXPECT_EQ(frame->GetThumbnailView()->GetMessage(), wxS("<No thumbnail selected>"));
}

// A theme keeps every picture lossless: a PNG thumbnail as the file's own bytes, a JPEG one as a
// PNG of the JPEG's pixels.
TEST_F(ThemeFrameSaveGuiTest, AThumbnailFileIsSavedAsItsBytesOrItsPixels) {
    const wxImage picture = testing::RingsPhoto(128, 96, 4, 10);
    // The kept flag chooses the comparison: true expects the file's own bytes in the package,
    // false expects a PNG with equal pixels.
    const struct {
        const char* name;
        wxBitmapType type;
        bool kept;
        const char* theme;
    } cases[] = {{"thumb.png", wxBITMAP_TYPE_PNG, true, "png-thumbnail"},
                 {"thumb.jpg", wxBITMAP_TYPE_JPEG, false, "jpeg-thumbnail"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxImage written = picture;
        // Compressed as another program may, unlike the toolkit's defaults.
        written.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 9);
        // These are the exact bytes put on disk, held in memory as the reference for the
        // comparison at the end.
        const std::vector<std::uint8_t> bytes = testing::Encoded(written, c.type);
        {
            wxFile file(Path(c.name), wxFile::write);
            ASSERT_TRUE(file.Write(bytes.data(), bytes.size()));
        }
        prompts.values.push_back(Path(c.name));
        wxCommandEvent load(wxEVT_BUTTON, XRCID("LoadThumbnailButton"));
        FindControl<wxWindow>(frame, "LoadThumbnailButton")->GetEventHandler()->ProcessEvent(load);
        ASSERT_NE(frame->GetTheme()->GetThumbnail(), nullptr);
        // Each queued value serves one file dialog: the earlier one the thumbnail button, this one
        // the save. The name has no extension, and the save adds .jektheme, which the path read
        // below relies on.
        prompts.values.push_back(Path(c.theme));
        ASSERT_TRUE(frame->SaveAs());

        std::vector<std::pair<std::string, std::string>> pictures;
        for (const auto& [name, data] :
             testing::EntriesOf(folder.path(std::string(c.theme) + ".jektheme"))) {
            // Searching backwards from position 0 can match only at the very start, so this keeps
            // the entries whose names begin with "image".
            if (name.rfind("image", 0) == 0) pictures.emplace_back(name, data);
        }
        // Exactly one also shows, in the second round, that the PNG thumbnail of the first round
        // did not stay behind in the new package.
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_TRUE(wxString::FromUTF8(pictures[0].first).EndsWith(wxS(".png")));
        if (c.kept) {
            // The equality is worked out inside EXPECT_TRUE, so a failure does not print two
            // binary strings.
            EXPECT_TRUE(pictures[0].second == std::string(bytes.begin(), bytes.end()));
        } else {
            // The stream reads from the string's memory without copying it, so pictures has to
            // outlive it.
            wxMemoryInputStream in(pictures[0].second.data(), pictures[0].second.size());
            const wxImage saved(in, wxBITMAP_TYPE_PNG);
            // JPEG loses detail, so the saved pixels are compared with the decoded JPEG and not
            // with the picture it was made from.
            const wxImage decoded = DecodePicture(bytes.data(), bytes.size(), 0);
            ASSERT_TRUE(saved.IsOk() && decoded.IsOk());
            // Three bytes for each pixel, red, green and blue: 128 * 96 * 3 = 36864 bytes.
            EXPECT_EQ(std::memcmp(saved.GetData(), decoded.GetData(), 128 * 96 * 3), 0);
        }
    }
}

TEST_F(ThemeFrameSaveGuiTest, ClearThumbnailIsOfferedOnlyWhenThereIsOne) {
    wxWindow* clearButton = FindControl<wxWindow>(frame, "ClearThumbnailButton");
    // The event goes to the handler directly and so arrives even while the button is disabled,
    // which is how the case with nothing to clear is reached.
    const auto clear = [&] {
        wxCommandEvent click(wxEVT_BUTTON, XRCID("ClearThumbnailButton"));
        clearButton->GetEventHandler()->ProcessEvent(click);
    };
    EXPECT_FALSE(clearButton->IsEnabled());
    // Nothing to clear changes nothing: no mark, no question when the theme goes.
    clear();
    EXPECT_EQ(Title(), "Theme Editor [unnamed]");
    // Looks at the theme's own flag as well as the title, since that flag records changes which
    // the designs' histories do not hold.
    EXPECT_FALSE(frame->GetTheme()->m_changed);

    wxImage picture(128, 96);
    ASSERT_TRUE(picture.SaveFile(Path("thumb.png"), wxBITMAP_TYPE_PNG));
    prompts.values.push_back(Path("thumb.png"));
    wxCommandEvent load(wxEVT_BUTTON, XRCID("LoadThumbnailButton"));
    FindControl<wxWindow>(frame, "LoadThumbnailButton")->GetEventHandler()->ProcessEvent(load);
    ASSERT_NE(frame->GetTheme()->GetThumbnail(), nullptr);
    EXPECT_TRUE(clearButton->IsEnabled());
    clear();
    EXPECT_EQ(frame->GetTheme()->GetThumbnail(), nullptr);
    EXPECT_FALSE(clearButton->IsEnabled());

    // An opened theme's general page is built anew: the state follows that theme's thumbnail.
    ASSERT_TRUE(frame->Open(wxString::FromUTF8(testing::ThemesFolder().path("Alpha.jektheme"))));
    // The button is looked up again, because clearButton belonged to the general page that opening
    // has replaced.
    EXPECT_TRUE(FindControl<wxWindow>(frame, "ClearThumbnailButton")->IsEnabled());
}

TEST_F(ThemeFrameSaveGuiTest, SaveAsGivesANameWithoutTheThemeExtensionTheExtension) {
    // The extension is compared without regard to case, so autumn.JEKTHEME stays as typed. In
    // summer.v2 the ending is not the theme's, so .jektheme is appended and does not replace .v2.
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"winter", "winter.jektheme"},
                 {"autumn.JEKTHEME", "autumn.JEKTHEME"},
                 {"summer.v2", "summer.v2.jektheme"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh edit marks the title, so the plain title expected below can only come from this
        // round's save.
        EditPage(0);
        prompts.values.push_back(Path(c.typed));
        EXPECT_TRUE(frame->SaveAs());
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_TRUE(wxFileName::FileExists(Path(c.written)));
        EXPECT_EQ(Title(), std::string("Theme Editor [") + c.written + "]");
        const tolv::P<CTheme> written = CTheme::NewInstance();
        EXPECT_TRUE(CTheme::Load(wxFileName(Path(c.written)), *written));
    }
    // The name as typed must not have been written as well, neither in place of the full name nor
    // beside it.
    EXPECT_FALSE(wxFileName::FileExists(Path("winter")));
    EXPECT_FALSE(wxFileName::FileExists(Path("summer.v2")));
}

TEST_F(ThemeFrameSaveGuiTest, SaveAsAsksBeforeTheExtensionLeadsToAnExistingFile) {
    {
        wxFile kept(Path("spring.jektheme"), wxFile::write);
        // Four bytes, which the size check after the refused save compares with.
        kept.Write(wxS("kept"));
    }
    EditPage(0);
    prompts.answers.push_back(wxID_NO);
    // No file is called "spring", so an overwrite check on the typed name finds nothing. The clash
    // appears only when the extension is added, and the frame has to ask by itself.
    prompts.values.push_back(Path("spring"));
    EXPECT_FALSE(frame->SaveAs());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find(folder.path("spring.jektheme")), std::string::npos)
        << prompts.messages[0].text;
    // No is the preselected button, so pressing Enter without reading does not overwrite the file.
    EXPECT_TRUE(prompts.messages[0].style & wxNO_DEFAULT);
    EXPECT_EQ(wxFileName::GetSize(Path("spring.jektheme")), 4u) << "the file stays";
    EXPECT_EQ(Title(), "Theme Editor [unnamed*]");

    prompts.answers.push_back(wxID_YES);
    prompts.values.push_back(Path("spring"));
    EXPECT_TRUE(frame->SaveAs());
    EXPECT_EQ(Title(), "Theme Editor [spring.jektheme]");
    const tolv::P<CTheme> written = CTheme::NewInstance();
    ASSERT_TRUE(CTheme::Load(wxFileName(Path("spring.jektheme")), *written));
    // The refused attempt kept the edit in the window, so the accepted one writes a design with
    // its single element.
    EXPECT_EQ(written->GetItem(0)->GetGraphicDocument()->GetCount(), 1);
}

TEST_F(ThemeFrameSaveGuiTest, CloseAllAsksEveryEditorAndStopsAtCancel) {
    // TearDown knows only the fixture's frame, so this second window has to be closed by the test
    // itself.
    auto* second = new CThemeFrame;
    second->Show();
    // Weak references turn null when their window is deleted, so they can be tested safely where a
    // plain pointer would dangle.
    wxWeakRef<CThemeFrame> first(frame);
    wxWeakRef<CThemeFrame> other(second);
    EditPage(0);
    second->GetTheme()->m_changed = true;

    // Cancel in the first question keeps that editor and stops there.
    prompts.answers.push_back(wxID_CANCEL);
    EXPECT_FALSE(CThemeFrame::CloseAll());
    EXPECT_EQ(prompts.messages.size(), 1u);
    // Carries out any deletion that was scheduled by mistake, so the checks below would notice it.
    ProcessPendingEvents();
    EXPECT_TRUE(first && other);
    EXPECT_FALSE(first->IsBeingDeleted());
    EXPECT_FALSE(other->IsBeingDeleted());

    // No to both: both go.
    prompts.messages.clear();
    // One answer for each of the two changed windows.
    prompts.answers = {wxID_NO, wxID_NO};
    EXPECT_TRUE(CThemeFrame::CloseAll());
    EXPECT_EQ(prompts.messages.size(), 2u);
    ProcessPendingEvents();
    EXPECT_FALSE(first);
    EXPECT_FALSE(other);
    frame = nullptr;
    // With none open there is nothing to ask.
    prompts.messages.clear();
    EXPECT_TRUE(CThemeFrame::CloseAll());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ThemeFrameSaveGuiTest, TheUnsavedChangesQuestionYesNoAndCancel) {
    const struct {
        int answer;
        bool replaced;
        bool saved;
    } cases[] = {{wxID_CANCEL, false, false}, {wxID_NO, true, false}, {wxID_YES, true, true}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The round number makes the file name new each time, so a file saved in one round cannot
        // pass for the result of another.
        const wxString path = Path(("answer" + std::to_string(round++) + ".jektheme").c_str());
        EditPage(0);
        const tolv::P<CTheme> before = frame->GetTheme();
        prompts.messages.clear();
        prompts.answers.push_back(c.answer);
        // Queued in all rounds but used only after Yes, when the unnamed theme needs a name to be
        // saved under.
        prompts.values.push_back(path);
        Command(FrameId::NewThemeId);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].caption, "Warning");
        EXPECT_EQ(prompts.messages[0].text,
                  "The changes were not saved!\nDo you want to save the changes?");
        EXPECT_TRUE(prompts.messages[0].style & wxCANCEL);
        EXPECT_TRUE(prompts.messages[0].style & wxNO_DEFAULT);
        // Compares the theme objects: New Theme puts another object in the frame, while Cancel
        // leaves the same one there.
        EXPECT_EQ(frame->GetTheme() != before, c.replaced);
        EXPECT_EQ(wxFileName::FileExists(path), c.saved);
        // After Cancel or No the path was not used, and the next file dialog would otherwise
        // receive it.
        prompts.values.clear();
        // The next round starts from a fresh theme.
        if (!c.replaced) {
            // Only Cancel gets here. The theme is still changed, so this second New Theme asks
            // again and No discards it.
            prompts.answers.push_back(wxID_NO);
            Command(FrameId::NewThemeId);
        }
    }
}

TEST_F(ThemeFrameSaveGuiTest, ACloseAsksWhenItMayAndClosesWhenItCannotBeVetoed) {
    EditPage(0);
    prompts.answers.push_back(wxID_CANCEL);
    // Close(false) lets the frame veto, which Cancel does, and Close then returns false.
    EXPECT_FALSE(frame->Close(false));
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_FALSE(frame->IsBeingDeleted());

    wxWeakRef<CThemeFrame> weak(frame);
    // Close(true) forbids a veto, so asking would be pointless: the edit is given up and the count
    // of messages stays at one.
    EXPECT_TRUE(frame->Close(true));
    EXPECT_EQ(prompts.messages.size(), 1u) << "a forced close asks nothing";
    ProcessPendingEvents();
    EXPECT_FALSE(weak);
    frame = nullptr;
}

TEST_F(ThemeFrameSaveGuiTest, ADamagedPackageAndAFailedSaveAreReported) {
    {
        wxFile damaged(Path("damaged.jektheme"), wxFile::write);
        // The text begins with the signature of a zip archive but has no archive behind it, so a
        // check of the first bytes alone would let it through.
        damaged.Write(wxS("PK\x03\x04 not a package"));
    }
    const tolv::P<CTheme> before = frame->GetTheme();
    EXPECT_FALSE(frame->Open(Path("damaged.jektheme")));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "The theme " + folder.path("damaged.jektheme") + " could not be opened.");
    EXPECT_EQ(prompts.messages[0].caption, "Error");
    // A failed open must leave the window as it was, with the same theme object and its pages, so
    // no work is lost to a bad file.
    EXPECT_EQ(frame->GetTheme(), before);
    EXPECT_EQ(frame->GetItemPages().size(), 10u);

    EditPage(0);
    prompts.messages.clear();
    // The folder "missing" is never created, so the file cannot be written there.
    const std::string missing = folder.path("missing") + "/theme.jektheme";
    prompts.values.push_back(wxString::FromUTF8(missing));
    Command(FrameId::SaveThemeAsId);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find(missing), std::string::npos)
        << prompts.messages[0].text;
    EXPECT_EQ(prompts.messages[0].caption, "Error");
    // The star must stay after a failed save, otherwise the window could close without asking and
    // the edit would be lost.
    EXPECT_EQ(Title(), "Theme Editor [unnamed*]") << "the work is still unsaved";
}

// Takes a corner and a size, not two corners: DesignBox(100, 10, 120, 20) ends at 220 on the
// right.
tolv::P<CGraphicRectangle> DesignBox(double left, double top, double width, double height) {
    return tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, left, top, width, height);
}

TEST(ThemeExactCheckTest, TheExactCheckAllowsHalfAMillimetre) {
    struct Case {
        double outside;
        std::vector<std::string> inexact;
    };
    // The values lie on both sides of the 0.5 limit: 0.4 passes, 0.6 does not, and -0.6 tests the
    // left edge in the same way.
    const Case cases[] = {
        {0.0, {}},
        {0.4, {}},
        {0.6, {"DVD Booklet,Folded"}},
        {-0.6, {"DVD Booklet,Folded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outside);
        const tolv::P<CTheme> theme = CTheme::NewInstance();
        const tolv::P<CGraphicDocument> design = theme->GetItem(2)->GetGraphicDocument();
        // 0 to 220 wide: reaching out on the right, or on the left for a negative distance.
        if (c.outside >= 0) {
            // The right edge is 100 + 120 + outside: 220 for 0.0, 220.4 for 0.4 and 220.6 for 0.6,
            // the last being beyond the tolerance.
            design->Add(DesignBox(100, 10, 120 + c.outside, 20));
        } else {
            // For -0.6 the box starts at -0.6 and ends at 49.4, so only the left side reaches out.
            design->Add(DesignBox(c.outside, 10, 50, 20));
        }
        // A small design well inside its item.
        theme->GetItem(0)->GetGraphicDocument()->Add(DesignBox(10, 10, 20, 20));
        std::vector<std::string> names;
        for (const wxString& name : theme->FindInexactItems()) names.push_back(name.utf8_string());
        EXPECT_EQ(names, c.inexact);

        // Only a design that is not exact asks, and only Yes saves.
        for (const int answer : {wxID_YES, wxID_NO}) {
            // New prompts for each answer, so neither a recorded message nor an unused answer
            // carries over to the next pass.
            testing::CScriptedPrompts prompts;
            testing::CPromptsScope scope(prompts);
            prompts.answers = {answer};
            // An exact theme passes whatever answer is queued, since nothing is asked. Otherwise
            // the result is the answer: true for Yes, false for No.
            EXPECT_EQ(CheckThemeExact(*theme), c.inexact.empty() || answer == wxID_YES);
            if (c.inexact.empty()) {
                EXPECT_TRUE(prompts.messages.empty());
                continue;
            }
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].text,
                      "The following errors were found:\nThe value \"DVD Booklet,Folded\" is "
                      "not exact\n Save anyway?");
            EXPECT_EQ(prompts.messages[0].caption, "Warning");
            EXPECT_EQ(prompts.messages[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        }
    }
}

TEST_F(ThemeFrameGuiTest, OpenFromDatabaseOpensThatThemesPackage) {
    // The menu ids count from 0, so + 1 is the second theme in the list.
    Command(FrameId::FirstDatabaseThemeId + 1);
    EXPECT_EQ(Title(), "Theme Editor [beta.jektheme]");
    EXPECT_EQ(frame->GetTheme()->GetItem(1)->GetGraphicDocument()->GetCount(), 2);
    // The theme must be loaded in full, designs included, and not just far enough to show its
    // thumbnail.
    EXPECT_FALSE(frame->GetTheme()->IsThumbnailOnly());
    EXPECT_TRUE(frame->GetThumbnailView()->GetMessage().empty());
}

// Where an item page's element buttons and canvas stand and what part of the design the canvas
// shows.
struct PageLayout {
    wxRect buttons;
    wxRect editor;
    // In the design's own coordinates, so it reveals a changed scale or scroll position even when
    // the canvas has the same size on screen.
    CDoubleRect shown;
};

TEST_F(ThemeFrameGuiTest, NewAndOpenBuildThePagesWithTheLayoutAndScaleOfTheFirstBuild) {
    const wxString alpha = wxString::FromUTF8(testing::ThemesFolder().path("Alpha.jektheme"));
    // Brings the same notebook page to the front before measuring, so that the layouts being
    // compared are taken in the same state.
    const auto layouts = [&] {
        ShowPage(1);
        std::vector<PageLayout> result;
        for (CEditorPanelThemeItem* page : frame->GetItemPages()) {
            result.push_back({FindControl<wxWindow>(page, "ButtonPanel")->GetRect(),
                              page->GetEditor()->GetRect(),
                              page->GetEditor()->GetVisibleDocumentRect()});
        }
        return result;
    };
    // The reference, taken from the pages built with the window, before any theme is opened or
    // created.
    const std::vector<PageLayout> first = layouts();
    ASSERT_EQ(first.size(), 10u);
    // The order covers each change between the two ways of building: open after open, new after
    // open, new after new and open after new.
    const struct {
        const char* step;
        bool open;
    } steps[] = {{"open after the first build", true},
                 {"open after open", true},
                 {"new after open", false},
                 {"new after new", false},
                 {"open after new", true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        // Nothing has been edited, so neither call has unsaved changes to ask about.
        ASSERT_TRUE(step.open ? frame->Open(alpha) : frame->NewTheme());
        testing::Settle();
        const std::vector<PageLayout> now = layouts();
        ASSERT_EQ(now.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(now[i].buttons, first[i].buttons);
            EXPECT_EQ(now[i].editor, first[i].editor);
            // The window rectangles are whole pixels and must match exactly; the visible part of
            // the design is computed in floating point and gets a small tolerance.
            EXPECT_NEAR(now[i].shown.x, first[i].shown.x, 0.01);
            EXPECT_NEAR(now[i].shown.y, first[i].shown.y, 0.01);
            EXPECT_NEAR(now[i].shown.width, first[i].shown.width, 0.01);
            EXPECT_NEAR(now[i].shown.height, first[i].shown.height, 0.01);
        }
    }
}

// New Theme, by its key, while the frame has the keyboard: the pages made anew write nothing of
// the toolkit's on the standard error (a focus that moved through windows that never showed wrote
// two lines for each), and the keyboard is on the notebook again.
TEST_F(ThemeFrameGuiTest, NewThemeByItsKeyWritesNoToolkitLine) {
    ASSERT_TRUE(testing::WaitFor([&] { return frame->IsShownOnScreen(); }));
    frame->Raise();
    // The simulated key goes to whichever window is active, so the test waits until that is the
    // frame.
    ASSERT_TRUE(testing::WaitFor([&] { return frame->IsActive(); }));
    // The second round starts from pages that New Theme itself has built, not from those of the
    // first showing.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        testing::CCapturedStandardError captured;
        // Refers to the general page of the old set and turns null when that page is deleted,
        // which tells the old pages from the new.
        const wxWeakRef<wxWindow> before(frame->GetNotebook()->GetPage(0));
        wxUIActionSimulator().Char('N', wxMOD_CONTROL);
        // The pages made anew: the old ones gone, as many new ones.
        ASSERT_TRUE(testing::WaitFor(
            [&] { return !before && frame->GetNotebook()->GetPageCount() == 11; }));
        // Lets the remaining events finish before the capture is read, so that lines written late
        // are caught as well.
        ASSERT_TRUE(testing::Settle());
        EXPECT_THAT(testing::ToolkitLines(captured.Release()), ::testing::IsEmpty());
        EXPECT_EQ(frame->GetItemPages().size(), 10u);
        // The keyboard stays in the frame, on the notebook, as when the frame first showed.
        EXPECT_TRUE(
            testing::WaitFor([&] { return wxWindow::FindFocus() == frame->GetNotebook(); }));
    }
}

}  // namespace
}  // namespace jek
