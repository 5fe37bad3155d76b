// The design page of a project item on a window under Xvfb: the theme list, the theme change
// with its undo, the theme commands, the draw mode and the fill of new elements from the content.
#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/tglbtn.h>

#include <string>
#include <vector>

#include "editor/Editor.h"
#include "formats/SheetItemFormat.h"
#include "model/GraphicRectangle.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "pages/EditorPanelItem.h"
#include "pages/ThemeList.h"
#include "project/Content.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "tests/pages/DesignPageFixture.h"
#include "tests/pages/ThemesFolder.h"
#include "tests/project/PackageSupport.h"
#include "tests/wxutil/ScriptedPrompts.h"

namespace jek {
namespace {

// Dynamic initialisation of this constant makes the call at program start, before a test in this
// file constructs its fixture and with it the first window.
const bool displayPrepared = testing::PrepareDesignDisplay();

using Id = CEditorPanel::CommandId;
using ItemId = CEditorPanelItem::ItemCommandId;

// Records the theme editors it would open instead of opening them.
class CItemPage : public testing::TRecordingPage<CEditorPanelItem> {
public:
    using TRecordingPage::TRecordingPage;
    // File names as UTF-8, in the order of the calls. An empty string is an entry too: it stands
    // for an editor opened without a theme file, so the size counts the requests.
    std::vector<std::string> opened;

protected:
    // The base method is not called, so no editor window comes up and the command returns to the
    // test at once.
    void OpenThemeEditor(const wxString& fileName) override {
        opened.push_back(fileName.utf8_string());
    }
};

// Serialises the item to XML text, so that two states can be compared as strings. The comparison
// reaches as far as what ToXml writes.
std::string StateOf(CItem& item) {
    return testing::XmlOf(wxS("item"),
                          [&](wxXmlNode* root) { item.ToXml(root, nullptr, nullptr); });
}

// The host, item, page, editor, frame and prompts used below come from the base fixture. This
// class adds the item's starting state and short ways to the theme list and the commands.
class EditorPanelItemGuiTest : public testing::TDesignPageTest<CItemPage> {
protected:
    // The order matters: the themes folder is asked for before the base sets up and before a theme
    // is looked up by name. The title, element and theme are in place before the page is shown, so
    // SetItem already finds them.
    void SetUp() override {
        testing::ThemesFolder();
        TDesignPageTest::SetUp();
        host.project->GetContent()->SetTitle(wxS("Moonlight Sonatas"));
        // Stands for an element the user drew. It is element 0 of the design in every test, so
        // elements added by commands start at index 1.
        item->GetGraphicDocument()->Add(
            tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, 40.0, 40.0, 10.0, 10.0));
        // This sets the item's theme without adding that theme's elements: the design still holds
        // the rectangle alone, which is why the undo test expects to return to one element.
        item->SetTheme(CThemeManager::GetInstance().FindTheme(wxS("Delta 21")));
        ShowPage(1, [this](CItemPage& shown) { shown.SetItem(item); });
    }

    CThemeList& Themes() const { return *page->GetThemeList(); }
    // Sends the command through the frame, as a menu would. ProcessEvent returns after the
    // handlers have run, so the effects can be checked on the next line. Its result is ignored: a
    // command nobody handles shows only in those checks.
    void Command(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(command);
    }
    // Finds the row through a temporary theme that carries only the name, so the tests do not
    // depend on the order of the list.
    long Row(const char* name) const {
        return Themes().FindRow(*CTheme::NewInstance(wxString::FromUTF8(name)));
    }
};

TEST_F(EditorPanelItemGuiTest, SetItemSelectsTheRowOfTheItemsTheme) {
    EXPECT_EQ(page->GetItem().get(), item.get());
    EXPECT_EQ(Themes().GetId(), CThemeList::WindowId);
    EXPECT_EQ(Themes().GetParent()->GetName(), wxS("PanelThemesList"));
    EXPECT_EQ(Themes().GetFirstSelected(), Row("Delta 21"));
    // No selected row follows the first one, so together with the check above exactly one row is
    // selected.
    EXPECT_EQ(Themes().GetNextSelected(Row("Delta 21")), -1);
    EXPECT_EQ(page->GetNotebook()->GetSelection(), 0);
    // The themes page's buttons carry the theme commands.
    EXPECT_NE(page->FindWindow(ItemId::EditThemeId), nullptr);
    EXPECT_NE(page->FindWindow(ItemId::NewThemeId), nullptr);
    // The cast gives null for a missing window as well as for one of another class, so this checks
    // both.
    EXPECT_NE(wxDynamicCast(page->FindWindow(ItemId::ToggleDrawModeId), wxToggleButton), nullptr);
}

TEST_F(EditorPanelItemGuiTest, ADoubleClickAppliesTheThemeAndUndoGivesTheDesignAndThemeBack) {
    const std::string before = StateOf(*item);
    const int changesBefore = host.changes;
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, CThemeList::WindowId);
    activate.SetEventObject(&Themes());
    activate.m_itemIndex = Row("beta");
    Themes().GetEventHandler()->ProcessEvent(activate);

    EXPECT_EQ(item->GetTheme()->GetName(), wxS("beta"));
    EXPECT_NE(StateOf(*item), before);
    // The theme's background and box, and the user's own element.
    EXPECT_EQ(page->GetElementList()->GetItemCount(), 3);
    EXPECT_EQ(page->GetElementList()->GetItemTextColour(0), CEditorPanel::ThemeElementColour);
    EXPECT_EQ(editor->GetSelectionCount(), 0);
    EXPECT_GT(host.changes, changesBefore);
    EXPECT_EQ(testing::UpdateState(*page, Id::UndoId).text,
              "Undo: Change theme to \"beta\"\tCtrl+Z");
    // The list keeps showing the item's first theme selected.
    EXPECT_EQ(Themes().GetFirstSelected(), Row("Delta 21"));

    Command(Id::UndoId);
    // Comparing the whole XML shows that one undo restores the design and the theme together.
    EXPECT_EQ(StateOf(*item), before);
    EXPECT_EQ(item->GetTheme()->GetName(), wxS("Delta 21"));
    EXPECT_EQ(page->GetElementList()->GetItemCount(), 1);
    Command(Id::RedoId);
    EXPECT_EQ(item->GetTheme()->GetName(), wxS("beta"));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(EditorPanelItemGuiTest, ARightClickOffersOnlyChangeThemeWhichAppliesTheSelectedRow) {
    // SetItem left this row selected. Clearing it makes gamma the only selected row, even if the
    // list allows several.
    Themes().Select(Row("Delta 21"), false);
    Themes().Select(Row("gamma"));
    // Set before the event, because the popup is answered while ProcessEvent is still running.
    page->choose = ItemId::ChangeThemeId;
    wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, CThemeList::WindowId);
    click.SetEventObject(&Themes());
    click.m_itemIndex = Row("gamma");
    click.m_pointDrag = wxPoint(30, 20);
    Themes().GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(page->popped.size(), 1u);
    EXPECT_EQ(page->popped[0].window, &Themes());
    EXPECT_EQ(page->popped[0].position, wxPoint(30, 20));
    const std::vector<testing::MenuEntry> expected = {{ItemId::ChangeThemeId, "Change Theme"}};
    EXPECT_EQ(page->popped[0].entries, expected);
    EXPECT_EQ(item->GetTheme()->GetName(), wxS("gamma"));
}

TEST_F(EditorPanelItemGuiTest, TheThemeCommandsWithoutASelectedRowDoNothing) {
    const std::string before = StateOf(*item);
    Themes().Select(Row("Delta 21"), false);
    ASSERT_EQ(Themes().GetFirstSelected(), -1);
    Command(ItemId::ChangeThemeId);
    Command(ItemId::EditThemeId);
    EXPECT_EQ(StateOf(*item), before);
    EXPECT_TRUE(page->opened.empty());
    // The commands must not leave even an empty step in the undo history.
    EXPECT_FALSE(editor->GetUndoOperation());
    // Its button is not offered then.
    wxWindow* editButton = page->FindWindow(ItemId::EditThemeId);
    // The button's state comes from update events, which normally arrive in idle time. No event
    // loop runs here, so they are sent by hand, to the page and its children.
    page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(editButton->IsEnabled());

    // With a row: its package; the new-theme command opens an empty editor.
    Themes().Select(Row("Alpha"));
    page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(editButton->IsEnabled());
    Command(ItemId::EditThemeId);
    Command(ItemId::NewThemeId);
    ASSERT_EQ(page->opened.size(), 2u);
    EXPECT_EQ(page->opened[0], testing::ThemesFolder().path("Alpha.jektheme"));
    EXPECT_EQ(page->opened[1], "");
    // The buttons of the themes page send the same commands.
    wxCommandEvent button(wxEVT_BUTTON, ItemId::NewThemeId);
    page->FindWindow(ItemId::NewThemeId)->GetEventHandler()->ProcessEvent(button);
    EXPECT_EQ(page->opened.size(), 3u);
}

TEST_F(EditorPanelItemGuiTest, TheDrawModeCommandAlternatesOneAndTwo) {
    auto* toggle = wxDynamicCast(page->FindWindow(ItemId::ToggleDrawModeId), wxToggleButton);
    ASSERT_NE(toggle, nullptr);
    // Only 2 leads to 1; the other values tried, including 0 and 5, lead to 2.
    const struct {
        int before;
        int after;
    } cases[] = {{1, 2}, {2, 1}, {5, 2}, {0, 2}};
    for (const auto& c : cases) {
        editor->SetModeWord(c.before);
        Command(ItemId::ToggleDrawModeId);
        EXPECT_EQ(editor->GetModeWord(), c.after) << c.before;
        EXPECT_EQ(toggle->GetValue(), c.after == 2);
    }
    // 1, 2, 1 from the start.
    editor->SetModeWord(1);
    std::vector<int> modes;
    for (int i = 0; i < 3; ++i) {
        Command(ItemId::ToggleDrawModeId);
        modes.push_back(editor->GetModeWord());
    }
    // Each value is read after its command, so the starting 1 is not in the list: 1 becomes 2,
    // then 1, then 2.
    EXPECT_EQ(modes, (std::vector<int>{2, 1, 2}));
}

TEST_F(EditorPanelItemGuiTest, TheAutomaticTitleShowsTheProjectsTitleAtOnce) {
    Command(Id::FirstAutomaticTextId);
    const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
    ASSERT_EQ(design->GetCount(), 2);
    auto* text = dynamic_cast<CGraphicText*>(design->GetElement(1).get());
    ASSERT_NE(text, nullptr);
    // The element keeps its content id next to the shown text.
    EXPECT_EQ(text->GetContentId(), wxS("$title"));
    ASSERT_NE(text->GetRichTextBuffer(), nullptr);
    const wxString shown = text->GetRichTextBuffer()->GetText();
    EXPECT_NE(shown.find(wxS("Moonlight Sonatas")), wxString::npos) << shown;
}

// Titles that look like the designs' translation markers are the user's words: adding elements,
// which translates the markers of the whole page, shows them as they were typed.
TEST_F(EditorPanelItemGuiTest, AddedElementsShowTitlesThatLookLikeMarkersAsTyped) {
    const tolv::P<CContent> content = host.project->GetContent();
    content->SetTitle(wxS("Best_(Remix)"));
    const tolv::P<CContentItem> track = CContentItem::NewInstance();
    track->SetTitle(wxS("Live_(Paris)"));
    content->AddItem(track);

    Command(Id::AddTableOfContentsId);
    // The order matters: this second addition happens while the table already holds the
    // marker-like track title, so a translation of the whole page would alter it there.
    Command(Id::FirstAutomaticTextId);
    const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
    ASSERT_EQ(design->GetCount(), 3);
    auto* table = dynamic_cast<CGraphicTableContent*>(design->GetElement(1).get());
    auto* text = dynamic_cast<CGraphicText*>(design->GetElement(2).get());
    ASSERT_TRUE(table && text);
    std::vector<std::string> titles;
    for (int r = 0; r < table->GetRowCount(); ++r) {
        for (int c = 0; c < table->GetColCount(); ++c) {
            // Only the title column counts. Row 0 gives its header and row 1 the single track,
            // hence the two strings expected below.
            if (table->GetCol(c)->GetContentId() != wxS("$item-title")) continue;
            titles.push_back(table->GetCell(r, c)->GetText()->GetText().utf8_string());
        }
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Title", "Live_(Paris)"}));
    EXPECT_EQ(text->GetRichTextBuffer()->GetText().utf8_string(), "Best_(Remix)");
}

TEST_F(EditorPanelItemGuiTest, ATableOfContentsUpdatesTheColumnsOfTheItemsTables) {
    // An older table of contents whose columns all show, whatever the content.
    const tolv::P<CGraphicTableContent> older = CGraphicTableContent::NewInstance();
    older->SetSize({100, 50});
    // Added straight to the design, not by a command, so the command below has to reach a table
    // other than the one it inserts.
    item->GetGraphicDocument()->Add(older);
    // Starting with every column visible makes any column that the command hides show up as a
    // difference.
    for (int c = 0; c < older->GetColCount(); ++c) older->GetCol(c)->SetVisible(true);
    std::vector<bool> before;
    for (int c = 0; c < older->GetColCount(); ++c) before.push_back(older->GetCol(c)->IsVisible());

    Command(Id::AddTableOfContentsId);
    std::vector<bool> after;
    for (int c = 0; c < older->GetColCount(); ++c) after.push_back(older->GetCol(c)->IsVisible());
    // The project's content is an audio disc without sizes or file names: some columns hide.
    EXPECT_NE(after, before);
}

}  // namespace
}  // namespace jek
