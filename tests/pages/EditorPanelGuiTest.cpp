// The design page base on a window under Xvfb: the update rules, the element list in step with
// the editor, the element buttons' menus, the zoom commands and the keys.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "controls/CustomButton.h"
#include "editor/Editor.h"
#include "formats/SheetItemFormat.h"
#include "model/ContentIds.h"
#include "model/GraphicDocument.h"
#include "model/GraphicRectangle.h"
#include "pages/EditorPanel.h"
#include "project/Content.h"
#include "project/Item.h"
#include "tests/editor/TestOperations.h"
#include "tests/pages/DesignPageFixture.h"
#include "tests/wxutil/ScriptedPrompts.h"

namespace jek {
namespace {

const bool displayPrepared = testing::PrepareDesignDisplay();

using Page = testing::TRecordingPage<CEditorPanel>;
using Id = CEditorPanel::CommandId;

tolv::P<CGraphicElement> Box(double left, double top) {
    return tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, left, top, 20.0, 20.0);
}

class EditorPanelGuiTest : public testing::TDesignPageTest<Page> {
protected:
    void SetUp() override {
        TDesignPageTest::SetUp();
        ShowPage(2, [this](Page& shown) { shown.ShowItem(item); });
    }

    tolv::P<CGraphicDocument> Design() const { return item->GetGraphicDocument(); }
    // Adds the elements and tells the page as the editor does.
    void AddBoxes(int count) {
        for (int i = 0; i < count; ++i) Design()->Add(Box(10 + 25 * i, 10));
        editor->FireElementsChanged();
    }
    void Select(std::initializer_list<int> indexes) {
        editor->ClearSelection(true);
        for (int index : indexes) editor->AddToSelection(Design()->GetElement(index), true);
        editor->FireSelectionChanged();
    }
    std::vector<long> SelectedRows() const {
        std::vector<long> rows;
        wxListCtrl* list = page->GetElementList();
        for (long row = 0; row < list->GetItemCount(); ++row) {
            if (list->GetItemState(row, wxLIST_STATE_SELECTED)) rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(EditorPanelGuiTest, UpdateRulesFollowTheSelectionTheBackgroundAndTheClipboard) {
    // The commands with a rule; 'E' enabled, '-' disabled, in this order.
    const std::vector<int> ids = {Id::CutId,         Id::CopyId,          Id::DuplicateId,
                                  Id::DeleteId,      Id::SelectAllId,     Id::ZoomSelectionId,
                                  Id::EditId,        Id::ClearId,         Id::ToFrontId,
                                  Id::ToBackId,      Id::RotateLeftId,    Id::RotateRightId,
                                  Id::MirrorXId,     Id::MirrorYId,       Id::ClearBackgroundId};
    const auto states = [&] {
        std::string flags;
        for (int id : ids) flags += testing::UpdateState(*page, id).enabled ? 'E' : '-';
        return flags;
    };
    const auto frontMenu = [&] { return testing::UpdateState(*page, XRCID("FrontMenu")).enabled; };

    EXPECT_EQ(states(), "---------------") << "an empty document";
    EXPECT_FALSE(frontMenu());
    AddBoxes(3);
    EXPECT_EQ(states(), "----E----------") << "nothing selected";
    Select({1});
    EXPECT_EQ(states(), "EEEEEEEEEEEEEE-") << "one selected";
    EXPECT_TRUE(frontMenu());
    Select({0, 2});
    EXPECT_EQ(states(), "EEEEEE-EEEEEEE-") << "two selected";
    Select({0, 1, 2});
    EXPECT_EQ(states(), "EEEEEE-E--EEEE-") << "all selected";
    Design()->GetElement(0)->SetTag(wxS("background"));
    EXPECT_EQ(states(), "EEEEEE-E--EEEEE") << "with a background";
    // Commands without a rule stay enabled whatever the state.
    for (int id : {Id::AddTextId, Id::AddImageId, Id::ZoomInId, Id::LoadBackgroundId}) {
        Select({});
        EXPECT_TRUE(testing::UpdateState(*page, id).enabled) << id;
    }

    // Paste follows the clipboard.
    Select({1});
    editor->Copy();
    EXPECT_TRUE(testing::UpdateState(*page, Id::PasteId).enabled);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    EXPECT_FALSE(testing::UpdateState(*page, Id::PasteId).enabled);
}

TEST_F(EditorPanelGuiTest, UndoAndRedoNameTheOperationAndCtrlZUndoes) {
    testing::CommandState undo = testing::UpdateState(*page, Id::UndoId);
    EXPECT_FALSE(undo.enabled);
    EXPECT_EQ(undo.text, "Undo\tCtrl+Z");
    AddBoxes(1);
    const auto move = tolv::newObject<testing::CMoveOperation>(Design(), 5, 5);
    move->AddElement(Design()->GetElement(0));
    ASSERT_TRUE(editor->RunOperation(move));
    undo = testing::UpdateState(*page, Id::UndoId);
    EXPECT_TRUE(undo.enabled);
    EXPECT_EQ(undo.text, "Undo: Move\tCtrl+Z");
    EXPECT_EQ(testing::UpdateState(*page, Id::RedoId).text, "Redo\tCtrl+Y");
    EXPECT_FALSE(testing::UpdateState(*page, Id::RedoId).enabled);

    editor->SetFocus();
    testing::Settle();
    wxUIActionSimulator sim;
    sim.Char('z', wxMOD_CONTROL);
    ASSERT_TRUE(testing::WaitFor([&] { return !editor->GetUndoOperation(); }));
    EXPECT_DOUBLE_EQ(Design()->GetElement(0)->GetBoundingRect().x, 10);
    undo = testing::UpdateState(*page, Id::UndoId);
    EXPECT_FALSE(undo.enabled);
    EXPECT_EQ(undo.text, "Undo\tCtrl+Z");
    EXPECT_EQ(testing::UpdateState(*page, Id::RedoId).text, "Redo: Move\tCtrl+Y");
    // The modification reached the host.
    EXPECT_GT(host.changes, 0);
}

// The Edit menu's entries carry the operation's name before the menu is opened, also when the
// menus are made anew: named only as it opened, a longer name came out cut off, without its key,
// the toolkit having sized the menu for the old one.
TEST_F(EditorPanelGuiTest, TheEditMenuNamesTheOperationAsSoonAsTheHistoryChanges) {
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const auto entries = [&] {
        std::string shown;
        for (int id : {int(Id::UndoId), int(Id::RedoId)}) {
            const wxMenuItem* item = bar->FindItem(id);
            if (!item) return std::string("missing");
            shown += (item->IsEnabled() ? "+" : "-") + item->GetItemLabel().utf8_string() + "|";
        }
        return shown;
    };
    AddBoxes(1);
    const auto move = tolv::newObject<testing::CMoveOperation>(Design(), 5, 5);
    move->AddElement(Design()->GetElement(0));
    ASSERT_TRUE(editor->RunOperation(move));
    EXPECT_EQ(entries(), "+Undo: Move\tCtrl+Z|-Redo\tCtrl+Y|");
    editor->Undo();
    EXPECT_EQ(entries(), "-Undo\tCtrl+Z|+Redo: Move\tCtrl+Y|");
    editor->Redo();
    EXPECT_EQ(entries(), "+Undo: Move\tCtrl+Z|-Redo\tCtrl+Y|");

    // The menus made anew, as the main window makes them each time the page shows, its history
    // kept: the entries name the operation from the start.
    auto* fresh = new wxMenuBar;
    page->CreateMenus(fresh);
    frame->SetMenuBar(fresh);
    delete bar;
    bar = fresh;
    for (const auto& [id, label] : {std::pair{int(Id::UndoId), "Undo: Move\tCtrl+Z"},
                                    std::pair{int(Id::RedoId), "Redo\tCtrl+Y"}}) {
        const wxMenuItem* item = bar->FindItem(id);
        ASSERT_NE(item, nullptr) << label;
        EXPECT_EQ(item->GetItemLabel().utf8_string(), label);
    }
}

TEST_F(EditorPanelGuiTest, TheListShowsBottomMostFirstWithIconsByTypeAndThemeElementsGrey) {
    const std::vector<GraphicType> types = {GraphicTypeRectangle, GraphicTypeText,
                                            GraphicTypeImage, GraphicTypeTextCircle,
                                            GraphicTypeTable, GraphicTypeTableContent,
                                            GraphicTypeLine};
    for (GraphicType type : types) Design()->Add(CGraphicElement::NewInstance(type));
    Design()->GetElement(1)->SetTag(wxS("theme"));
    Design()->GetElement(2)->SetName(wxS("Cover picture"));
    editor->FireElementsChanged();

    wxListCtrl* list = page->GetElementList();
    ASSERT_EQ(list->GetItemCount(), static_cast<int>(types.size()));
    EXPECT_EQ(list->GetColumnCount(), 1);
    EXPECT_EQ(list->GetItemText(2), wxS("Cover picture"));
    const wxColour normal = list->GetItemTextColour(0);
    for (long row = 0; row < list->GetItemCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list->GetItemData(row), static_cast<wxUIntPtr>(row));
        EXPECT_EQ(list->GetItemText(row), Design()->GetElement(row)->GetName());
        wxListItem info;
        info.SetId(row);
        info.SetMask(wxLIST_MASK_IMAGE);
        ASSERT_TRUE(list->GetItem(info));
        EXPECT_EQ(info.GetImage(), static_cast<int>(types[static_cast<std::size_t>(row)]));
        EXPECT_EQ(list->GetItemTextColour(row) == CEditorPanel::ThemeElementColour, row == 1);
    }
    EXPECT_NE(normal, CEditorPanel::ThemeElementColour);
    // The icons: text and circular text share one, the two tables another, the rest the fit one.
    wxImageList* images = list->GetImageList(wxIMAGE_LIST_SMALL);
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->GetImageCount(), 13);
    const auto same = [&](int a, int b) {
        const wxImage first = images->GetBitmap(a).ConvertToImage();
        const wxImage second = images->GetBitmap(b).ConvertToImage();
        return first.GetSize() == second.GetSize() &&
               std::equal(first.GetData(),
                          first.GetData() + 3 * first.GetWidth() * first.GetHeight(),
                          second.GetData());
    };
    EXPECT_TRUE(same(3, 4));
    EXPECT_TRUE(same(5, 6));
    EXPECT_TRUE(same(0, 12));
    EXPECT_FALSE(same(2, 3));
    EXPECT_FALSE(same(3, 5));
    EXPECT_FALSE(same(2, 0));
}

// Short and long names stand at the same left edge, in one column as wide as the list: a
// right-aligned column of fixed width showed the short names on the right and cut the long ones
// from the left.
TEST_F(EditorPanelGuiTest, TheListsOneColumnIsLeftAlignedAndFillsTheList) {
    const char* names[] = {"A", "Text", "A rather long name for a picture of the whole cover"};
    for (const char* name : names) {
        Design()->Add(CGraphicElement::NewInstance(GraphicTypeRectangle));
        Design()->GetElement(Design()->GetCount() - 1)->SetName(wxString::FromUTF8(name));
    }
    editor->FireElementsChanged();
    wxListCtrl* list = page->GetElementList();
    auto* book = dynamic_cast<wxNotebook*>(list->GetParent());
    ASSERT_NE(book, nullptr);
    book->SetSelection(static_cast<size_t>(book->FindPage(list)));
    ASSERT_TRUE(testing::WaitFor([&] { return list->IsShownOnScreen(); }));
    testing::Settle();
    ASSERT_EQ(list->GetItemCount(), 3);
    wxListItem column;
    column.SetMask(wxLIST_MASK_FORMAT);
    ASSERT_TRUE(list->GetColumn(0, column));
    EXPECT_EQ(column.GetAlign(), wxLIST_FORMAT_LEFT);
    // As wide as the list: wider than the column's old fixed width, and no wider than the list.
    EXPECT_GT(list->GetClientSize().x, 170);
    EXPECT_EQ(list->GetColumnWidth(0), list->GetClientSize().x);
}

// A text's element is named by its whole text: the list shows a name's beginning on one line, so
// that a text of megabytes costs a row no more to draw than a title does, and each row still
// selects its element.
TEST_F(EditorPanelGuiTest, TheListShowsANamesBeginningOnOneLine) {
    const wxString words = wxS("cover disc sleeve booklet track title printed paper ");
    wxString longText;
    while (longText.length() < 100000) longText += words;
    const wxString ellipsis(wxUniChar(0x2026));
    const struct {
        const char* what;
        wxString name;
        wxString listed;
    } cases[] = {
        {"short", wxS("Title"), wxS("Title")},
        {"lines and tabs", wxS("Side A\nSide B\tlive"), wxS("Side A Side B live")},
        {"as long as a row shows", wxString(wxS('x'), 120), wxString(wxS('x'), 120)},
        {"one character longer", wxString(wxS('x'), 121), wxString(wxS('x'), 120) + ellipsis},
        {"a long text", longText, longText.Left(120) + ellipsis},
        {"a long text of lines", wxS("Notes\n") + longText,
         wxS("Notes ") + longText.Left(114) + ellipsis},
    };
    for (const auto& entry : cases) {
        Design()->Add(CGraphicElement::NewInstance(GraphicTypeText));
        Design()->GetElement(Design()->GetCount() - 1)->SetName(entry.name);
    }
    editor->FireElementsChanged();
    wxListCtrl* list = page->GetElementList();
    ASSERT_EQ(list->GetItemCount(), static_cast<int>(std::size(cases)));
    for (long row = 0; row < list->GetItemCount(); ++row) {
        const auto& entry = cases[static_cast<std::size_t>(row)];
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(list->GetItemText(row), entry.listed);
    }
    // The row of the long text selects that element, whose name stays whole.
    list->SetItemState(4, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    testing::Settle();
    ASSERT_EQ(editor->GetSelectionCount(), 1);
    EXPECT_EQ(editor->GetSelected(0).get(), Design()->GetElement(4).get());
    EXPECT_EQ(editor->GetSelected(0)->GetName(), longText);
}

TEST_F(EditorPanelGuiTest, SelectionTravelsBothWaysAndAStaleRowIsPassedOver) {
    AddBoxes(4);
    Select({2});
    EXPECT_EQ(SelectedRows(), std::vector<long>{2});
    Select({0, 3});
    EXPECT_EQ(SelectedRows(), (std::vector<long>{0, 3}));
    EXPECT_FALSE(page->IsBusy());

    // Rows selected in the list select exactly their elements.
    wxListCtrl* list = page->GetElementList();
    list->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    testing::Settle();
    ASSERT_EQ(editor->GetSelectionCount(), 2);
    EXPECT_EQ(editor->GetSelected(0).get(), Design()->GetElement(1).get());
    EXPECT_EQ(editor->GetSelected(1).get(), Design()->GetElement(3).get());

    // A selection change that arrives before the list is rebuilt: the rows past the
    // document's elements stay as they are.
    const tolv::P<CGraphicElement> last = Design()->GetElement(3);
    Design()->Remove(last.get());
    Select({0});
    EXPECT_EQ(SelectedRows(), (std::vector<long>{0, 3}));
    editor->FireElementsChanged();
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(SelectedRows(), std::vector<long>{0});
}

TEST_F(EditorPanelGuiTest, TheTextButtonOffersItsMenuBelowItAndInsertsTheAutomaticTitle) {
    CCustomButton* button = page->GetTextButton();
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    page->choose = Id::FirstAutomaticTextId;
    button->GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(page->popped.size(), 1u);
    const testing::PoppedMenu& menu = page->popped[0];
    EXPECT_EQ(menu.window, button->GetParent());
    EXPECT_EQ(menu.position, wxPoint(button->GetPosition().x,
                                     button->GetPosition().y + button->GetSize().y));
    const std::vector<testing::MenuEntry> expected = {
        {Id::AddTextId, "Text\tCtrl+T"},     {Id::AddTextCircleId, "Circular Text"},
        {wxID_SEPARATOR, ""},                {21859, ContentIdDisplayName(wxS("$title")).utf8_string()},
        {21860, ContentIdDisplayName(wxS("$type-string")).utf8_string()},
        {21861, ContentIdDisplayName(wxS("$subtitle")).utf8_string()},
        {21862, ContentIdDisplayName(wxS("$items")).utf8_string()},
        {21863, ContentIdDisplayName(wxS("$current-date")).utf8_string()}};
    EXPECT_EQ(menu.entries, expected);
    ASSERT_EQ(Design()->GetCount(), 1);
    EXPECT_EQ(Design()->GetElement(0)->GetType(), GraphicTypeText);
    EXPECT_EQ(Design()->GetElement(0)->GetContentId(), wxS("$title"));
    EXPECT_EQ(page->GetElementList()->GetItemCount(), 1);
}

TEST_F(EditorPanelGuiTest, TheTableButtonOffersTableAndTableOfContents) {
    const struct {
        int choice;
        GraphicType type;
        const char* contentId;
    } cases[] = {{Id::AddTableId, GraphicTypeTable, ""},
                 {Id::AddTableOfContentsId, GraphicTypeTableContent, "$items"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        page->popped.clear();
        page->choose = c.choice;
        CCustomButton* button = page->GetTableButton();
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        button->GetEventHandler()->ProcessEvent(click);
        ASSERT_EQ(page->popped.size(), 1u);
        const std::vector<testing::MenuEntry> expected = {{Id::AddTableId, "Table"},
                                                          {wxID_SEPARATOR, ""},
                                                          {Id::AddTableOfContentsId,
                                                           "Table of Contents"}};
        EXPECT_EQ(page->popped[0].entries, expected);
        const tolv::P<CGraphicElement> added = Design()->GetElement(Design()->GetCount() - 1);
        EXPECT_EQ(added->GetType(), c.type);
        EXPECT_EQ(added->GetContentId(), wxString::FromUTF8(c.contentId));
        // The new table is the selection.
        ASSERT_EQ(editor->GetSelectionCount(), 1);
        EXPECT_EQ(editor->GetSelected(0).get(), added.get());
    }
}

TEST_F(EditorPanelGuiTest, ZoomIdsOneToFourSetTheFactorTheRestDoNothing) {
    AddBoxes(2);
    for (int id = Id::FirstZoomFactorId; id <= Id::LastZoomFactorId; ++id) {
        SCOPED_TRACE(id);
        editor->SetZoomFactor(1.5);
        editor->SetVisibleArea(5, 5, 40, 40);
        wxCommandEvent command(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(command);
        if (id - Id::FirstZoomFactorId < 4) {
            EXPECT_DOUBLE_EQ(editor->GetZoomFactor(), id - 21630);
            // The whole document is the area zoomed into.
            EXPECT_DOUBLE_EQ(editor->GetVisibleArea().width,
                             Design()->GetContentBox().width);
        } else {
            EXPECT_DOUBLE_EQ(editor->GetZoomFactor(), 1.5);
            EXPECT_DOUBLE_EQ(editor->GetVisibleArea().width, 40);
        }
    }
    // Zoom all shows the whole document at factor 1; zoom selection the selection's bounds.
    page->ZoomAll();
    EXPECT_DOUBLE_EQ(editor->GetZoomFactor(), 1);
    EXPECT_DOUBLE_EQ(editor->GetVisibleArea(true).width, Design()->GetContentBox().width);
    editor->SetZoomFactor(3);
    page->ZoomSelection();
    EXPECT_DOUBLE_EQ(editor->GetZoomFactor(), 3) << "nothing selected: nothing happens";
    Select({1});
    page->ZoomSelection();
    EXPECT_DOUBLE_EQ(editor->GetZoomFactor(), 1);
    const CDoubleRect area = editor->GetVisibleArea();
    const CDoubleRect bounds = editor->GetSelectionBounds();
    EXPECT_DOUBLE_EQ(area.x, bounds.x);
    EXPECT_DOUBLE_EQ(area.width, bounds.width);
}

TEST_F(EditorPanelGuiTest, EveryKeyReachesItsCommand) {
    ASSERT_EQ(frame->accelerators.size(), 21u);
    testing::CCommandSpy spy;
    page->PushEventHandler(&spy);
    editor->SetFocus();
    testing::Settle();
    wxUIActionSimulator sim;
    std::vector<int> expected;
    for (const wxAcceleratorEntry& entry : frame->accelerators) {
        // Each command's effect is undone by an empty design: nothing is selected, and the
        // insertions are taken out again below.
        const int flags = entry.GetFlags() == wxACCEL_CTRL ? wxMOD_CONTROL : wxMOD_NONE;
        const int key = entry.GetKeyCode() < 128 ? std::tolower(entry.GetKeyCode())
                                                 : entry.GetKeyCode();
        const std::size_t before = spy.ids.size();
        sim.Char(key, flags);
        EXPECT_TRUE(testing::WaitFor([&] { return spy.ids.size() > before; }))
            << "key " << entry.GetKeyCode();
        expected.push_back(entry.GetCommand());
        editor->ClearSelection(true);
        Design()->Clear();
        editor->FireElementsChanged();
    }
    page->PopEventHandler();
    // A command that the page passes on may reach it once more through the menu bar's own key.
    spy.ids.erase(std::unique(spy.ids.begin(), spy.ids.end()), spy.ids.end());
    EXPECT_EQ(spy.ids, expected);
}

TEST_F(EditorPanelGuiTest, TheCommandLabelsAndThePageContract) {
    EXPECT_EQ(CEditorPanel::GetCommandLabel(Id::UndoId, wxS("Ctrl+Z")), wxS("Undo\tCtrl+Z"));
    EXPECT_EQ(CEditorPanel::GetCommandLabel(Id::ZoomAllId, wxEmptyString), wxS("Zoom all Objects"));
    EXPECT_EQ(CEditorPanel::GetCommandLabel(Id::AddTableId, wxEmptyString), wxS("Table"));
    EXPECT_EQ(CEditorPanel::GetCommandLabel(4711, wxEmptyString), wxEmptyString);
    EXPECT_EQ(CEditorPanel::GetCommandLabel(4711, wxS("F1")), wxS("\tF1"));
    EXPECT_EQ(page->GetHelpTopic(), wxS("jek_editor"));
    EXPECT_EQ(page->GetTargetIndex(), 2);
    EXPECT_EQ(page->GetNotebook()->GetSelection(), 0);
    // The four menus in order, and the tools.
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 4u);
    EXPECT_EQ(bar->GetMenuLabel(0), wxS("&Edit"));
    EXPECT_EQ(bar->GetMenuLabel(1), wxS("&View"));
    EXPECT_EQ(bar->GetMenuLabel(2), wxS("&Insert"));
    EXPECT_EQ(bar->GetMenuLabel(3), wxS("Element"));
    EXPECT_EQ(page->GetViewMenu(), bar->GetMenu(1));
    EXPECT_EQ(frame->GetToolBar()->GetToolsCount(), 22u);
    // The buttons: the table button's key holds its tab.
    EXPECT_EQ(page->GetTableButton()->GetLabel(), wxS("New Table"));
    EXPECT_EQ(page->GetTextButton()->GetName(), wxS("wxCustomButton"));
    // The layers: the preview behind, the outline in front.
    EXPECT_GT(page->GetBackLayer()->GetCount(), 0);
    EXPECT_GT(page->GetFrontLayer()->GetCount(), 0);
    // The notebook's buttons switch its pages.
    wxCommandEvent objects(wxEVT_BUTTON, XRCID("ObjectsButton"));
    page->GetEventHandler()->ProcessEvent(objects);
    EXPECT_EQ(page->GetNotebook()->GetSelection(), 1);
    wxCommandEvent themes(wxEVT_BUTTON, XRCID("ThemesButton"));
    page->GetEventHandler()->ProcessEvent(themes);
    EXPECT_EQ(page->GetNotebook()->GetSelection(), 0);
}

TEST_F(EditorPanelGuiTest, ARightClickInTheListSelectsTheRowAndPopsTheEditorsMenuUp) {
    AddBoxes(2);
    wxListCtrl* list = page->GetElementList();
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    testing::Settle();
    wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, list->GetId());
    click.SetEventObject(list);
    click.m_itemIndex = 1;
    click.m_pointDrag = wxPoint(12, 14);
    list->GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(editor->GetSelectionCount(), 1);
    EXPECT_EQ(editor->GetSelected(0).get(), Design()->GetElement(1).get());
    ASSERT_EQ(page->popped.size(), 1u);
    EXPECT_EQ(page->popped[0].window, editor);
    EXPECT_EQ(page->popped[0].position,
              editor->ScreenToClient(list->ClientToScreen(wxPoint(12, 14))));
    EXPECT_FALSE(page->popped[0].entries.empty());
}

}  // namespace
}  // namespace jek
