// The content page: entering, typing rows, moving and removing them, the type's columns, the
// imports' guard and the provider's import, and what leaving writes into the project.
#include <gtk/gtk.h>
#include <wx/menu.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/textctrl.h>

#include <functional>

#include "controls/ResourceControls.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "project/Document.h"
#include "project/Item.h"
#include "tests/pages/ContentPageFixture.h"

namespace jek {
namespace {

using testing::CFixedProvider;

tolv::P<CContentItem> Titled(const wxString& title) {
    tolv::P<CContentItem> item = CContentItem::NewInstance();
    item->SetTitle(title);
    item->SetDuration(75);
    item->SetPresent(DataTitle, true);
    item->SetPresent(DataDuration, true);
    return item;
}

class ContentPanelGuiTest : public testing::CContentPageTest {
protected:
    // The project's content: "Disc", "Sub", audio, the items of those titles.
    void Fill(const std::vector<const char*>& titles) {
        CContent& content = *host.project->GetContent();
        content.SetTitle(wxS("Disc"));
        content.SetSubTitle(wxS("Sub"));
        for (const char* title : titles) content.AddItem(Titled(wxString::FromUTF8(title)));
    }
    wxGrid* Grid() { return page->GetGrid(); }
    // Whether the window is the one within the frame that keys go to (also while the frame is
    // not the active window, which it need not be on a test display).
    static bool HasFrameFocus(wxWindow* window) { return gtk_widget_is_focus(window->GetHandle()); }
};

TEST_F(ContentPanelGuiTest, EnteringShowsTheContentAndMarksNothingChanged) {
    Fill({"One", "Two"});
    page->Enter(host.project.get());
    EXPECT_TRUE(host.changedCalls.empty());
    EXPECT_FALSE(page->IsChanged());
    EXPECT_FALSE(page->IsTypeChanged());
    EXPECT_EQ(FindControl<wxTextCtrl>(page, "TitleTextCtrl")->GetValue(), wxS("Disc"));
    EXPECT_EQ(FindControl<wxTextCtrl>(page, "SubtitleTextCtrl")->GetValue(), wxS("Sub"));
    EXPECT_TRUE(FindControl<wxRadioButton>(page, "AudioRadioButton")->GetValue());
    EXPECT_EQ(page->GetSelectedType(), ContentAudio);
    EXPECT_EQ(ColumnLabels(), (std::vector<std::string>{"Title", "Duration (Minutes)"}));
    EXPECT_EQ(GridColumn(0), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(GridColumn(1), (std::vector<std::string>{"1:15", "1:15"}));
    EXPECT_EQ(Grid()->GetRowLabelValue(1), wxS("2"));
    // The grid shows copies: typing reaches the project only on Leave.
    Grid()->SetCellValue(0, 0, wxS("Edited"));
    EXPECT_EQ(host.project->GetContent()->GetItem(0)->GetTitle(), wxS("One"));
    EXPECT_EQ(page->GetHelpTopic(), wxS("jek_content"));
    ASSERT_NE(page->GetHintLabel(), nullptr);
    EXPECT_EQ(page->GetHintLabel()->GetName(), wxS("HintLabel"));
    EXPECT_TRUE(page->CanLeave(host.project.get(), 1, 2));
    EXPECT_TRUE(page->CanEnter(host.project.get(), 0, 1));

    // Typing into the title afterwards is an edit.
    FindControl<wxTextCtrl>(page, "TitleTextCtrl")->SetValue(wxS("Other"));
    EXPECT_TRUE(page->IsChanged());
    EXPECT_EQ(host.changedCalls, std::vector<bool>{true});
}

// Lines pasted from other systems end in "\r\n" or a lone "\r": the title, the subtitle and a
// row's title keep their lines without a "\r", which the designs would show as an empty line.
TEST_F(ContentPanelGuiTest, PastedLineEndsAreStoredAsLinesWithoutCarriageReturns) {
    Fill({"One"});
    page->Enter(host.project.get());
    FindControl<wxTextCtrl>(page, "TitleTextCtrl")->SetValue(wxS("Win Title\r\nSecond"));
    FindControl<wxTextCtrl>(page, "SubtitleTextCtrl")->SetValue(wxS("Old\rSub"));
    Grid()->SetCellValue(0, 0, wxS("Row\r\nTwo\nThree"));
    page->Leave(host.project.get());
    const CContent& content = *host.project->GetContent();
    EXPECT_EQ(content.GetTitle(), wxS("Win Title\nSecond"));
    EXPECT_EQ(content.GetSubTitle(), wxS("Old\nSub"));
    EXPECT_EQ(content.GetItem(0)->GetTitle(), wxS("Row\nTwo\nThree"));
}

TEST_F(ContentPanelGuiTest, ANewRowIsTitledAndOpensItsFirstCell) {
    const struct {
        const char* radio;
        std::vector<std::string> row;
    } cases[] = {
        {"AudioRadioButton", {"Title 1", "0:00"}},
        {"VideoRadioButton", {"Title 1", "0:00"}},
        {"DataRadioButton", {"", "1 KB"}},
        {"BackupRadioButton", {"Title 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        host.project->GetContent()->Clear();
        page->Enter(host.project.get());
        PickType(c.radio);
        Press("NewButton");
        ASSERT_EQ(Grid()->GetNumberRows(), 1);
        std::vector<std::string> row;
        for (int col = 0; col < Grid()->GetNumberCols(); ++col) {
            row.push_back(Grid()->GetCellValue(0, col).utf8_string());
        }
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(page->GetTable()->GetRowItem(0)->GetTitle(), wxS("Title 1"));
        EXPECT_EQ(Grid()->GetGridCursorRow(), 0);
        EXPECT_EQ(Grid()->GetGridCursorCol(), 0);
        EXPECT_TRUE(Grid()->IsCellEditControlEnabled());
        EXPECT_TRUE(page->IsChanged());
        Grid()->DisableCellEditControl();
    }
    // The next row counts on.
    Press("NewButton");
    Grid()->DisableCellEditControl();
    EXPECT_EQ(page->GetTable()->GetRowItem(1)->GetTitle(), wxS("Title 2"));
}

TEST_F(ContentPanelGuiTest, RemovingRowsMovesTheCursorAndEmptiesTheGrid) {
    Fill({"A", "B", "C"});
    page->Enter(host.project.get());
    Grid()->SetGridCursor(2, 1);
    Press("RemoveButton");
    EXPECT_EQ(GridColumn(0), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Grid()->GetGridCursorRow(), 1);
    EXPECT_EQ(Grid()->GetGridCursorCol(), 1);
    EXPECT_TRUE(page->IsChanged());

    Grid()->SetGridCursor(0, 0);
    Press("RemoveButton");
    EXPECT_EQ(GridColumn(0), std::vector<std::string>{"B"});
    EXPECT_EQ(Grid()->GetGridCursorRow(), 0);
    Press("RemoveButton");
    EXPECT_EQ(Grid()->GetNumberRows(), 0);
    for (const char* name : {"RemoveButton", "MoveUpButton", "MoveDownButton"}) {
        EXPECT_FALSE(Enabled(name)) << name;
    }
    // Without rows (and so without a cursor row) the commands do nothing.
    for (const char* name : {"RemoveButton", "MoveUpButton", "MoveDownButton"}) Press(name);
    EXPECT_EQ(Grid()->GetNumberRows(), 0);
    EXPECT_EQ(page->GetTable()->GetNumberRows(), 0);
}

TEST_F(ContentPanelGuiTest, MoveCommandsAreEnabledWhereTheirRowExists) {
    Fill({"A", "B", "C"});
    page->Enter(host.project.get());
    const struct {
        int cursor;
        bool remove, up, down;
    } cases[] = {{0, true, false, true}, {1, true, true, true}, {2, true, true, false}};
    for (const auto& c : cases) {
        Grid()->SetGridCursor(c.cursor, 0);
        EXPECT_EQ(Enabled("RemoveButton"), c.remove) << c.cursor;
        EXPECT_EQ(Enabled("MoveUpButton"), c.up) << c.cursor;
        EXPECT_EQ(Enabled("MoveDownButton"), c.down) << c.cursor;
    }
    Grid()->SetGridCursor(0, 1);
    Press("MoveDownButton");
    EXPECT_EQ(GridColumn(0), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(Grid()->GetGridCursorRow(), 1);
    EXPECT_EQ(Grid()->GetGridCursorCol(), 1);
    EXPECT_TRUE(page->IsChanged());
    // The menu entry shares the button's id.
    wxCommandEvent menu(wxEVT_MENU, wxXmlResource::GetXRCID("MoveDownButton"));
    page->ProcessWindowEvent(menu);
    EXPECT_EQ(GridColumn(0), (std::vector<std::string>{"B", "C", "A"}));
    Press("MoveUpButton");
    Press("MoveUpButton");
    EXPECT_EQ(GridColumn(0), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Grid()->GetGridCursorRow(), 0);
    // At the top, Move Up does nothing.
    Press("MoveUpButton");
    EXPECT_EQ(GridColumn(0), (std::vector<std::string>{"A", "B", "C"}));

    // Only one row: neither move.
    Press("RemoveButton");
    Press("RemoveButton");
    EXPECT_TRUE(Enabled("RemoveButton"));
    EXPECT_FALSE(Enabled("MoveUpButton"));
    EXPECT_FALSE(Enabled("MoveDownButton"));
}

// A design with a text of the disc title and a table of the items: the fill and the content
// type's columns show in it.
struct Design {
    tolv::P<CGraphicText> title;
    tolv::P<CGraphicTableContent> table;
    int duration = -1;
};

Design AddDesign(CProject& project) {
    Design design;
    const tolv::P<CItem> item = CItem::NewInstance();
    design.title = CGraphicText::NewInstance();
    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxS("old"));
    design.title->SetRichTextBuffer(buffer);
    design.title->SetContentId(wxS("$title"));
    item->GetGraphicDocument()->Add(design.title);
    design.table = CGraphicTableContent::NewInstance();
    item->GetGraphicDocument()->Add(design.table);
    for (int c = 0; c < design.table->GetColCount(); ++c) {
        if (design.table->GetCol(c)->GetContentId() == wxS("$item-duration")) design.duration = c;
    }
    project.GetDocument(TargetBooklet)->m_items.push_back(item);
    return design;
}

TEST_F(ContentPanelGuiTest, ATypeChangeShowsAtOnceAndReachesTheDesignsOnLeave) {
    Fill({"A", "B"});
    host.project->GetContent()->GetItem(0)->SetSize(1536);
    const Design design = AddDesign(*host.project);
    ASSERT_GE(design.duration, 0);
    page->Enter(host.project.get());

    PickType("DataRadioButton");
    EXPECT_EQ(ColumnLabels(), (std::vector<std::string>{"Filename", "Size"}));
    EXPECT_EQ(GridColumn(1), (std::vector<std::string>{"2 KB", ""}));
    int horizontal = 0;
    int vertical = 0;
    Grid()->GetCellAlignment(0, 1, &horizontal, &vertical);
    EXPECT_EQ(horizontal, wxALIGN_RIGHT);
    EXPECT_EQ(vertical, wxALIGN_CENTRE_VERTICAL);
    Grid()->GetCellAlignment(0, 0, &horizontal, &vertical);
    EXPECT_EQ(horizontal, wxALIGN_LEFT);
    EXPECT_TRUE(page->IsTypeChanged());
    EXPECT_TRUE(page->IsChanged());
    // The designs stay as they were until the page is left.
    EXPECT_EQ(design.title->GetRichTextBuffer()->GetText(), wxS("old"));
    EXPECT_TRUE(design.table->GetCol(design.duration)->IsVisible());
    EXPECT_EQ(host.project->GetContent()->GetContentType(), ContentAudio);

    FindControl<wxTextCtrl>(page, "TitleTextCtrl")->SetValue(wxS("New title"));
    page->Leave(host.project.get());
    const CContent& content = *host.project->GetContent();
    EXPECT_EQ(content.GetContentType(), ContentData);
    EXPECT_EQ(content.GetTitle(), wxS("New title"));
    EXPECT_EQ(content.GetSubTitle(), wxS("Sub"));
    ASSERT_EQ(content.GetItemCount(), 2);
    EXPECT_EQ(content.GetItem(0)->GetSize(), 1536);
    EXPECT_EQ(design.title->GetRichTextBuffer()->GetText(), wxS("New title"));
    EXPECT_FALSE(design.table->GetCol(design.duration)->IsVisible());
    EXPECT_FALSE(page->IsTypeChanged());
    EXPECT_FALSE(page->IsChanged());

    // Left again without edits: the designs are not filled again.
    design.title->SetRichTextBuffer(wxRichTextBuffer());
    page->Enter(host.project.get());
    page->Leave(host.project.get());
    EXPECT_EQ(design.title->GetRichTextBuffer()->GetText(), wxString());
}

TEST_F(ContentPanelGuiTest, AnEmptyGridImportsWithoutAskingAndRowsAskFirst) {
    page->Enter(host.project.get());
    FindControl<wxTextCtrl>(page, "TitleTextCtrl")->SetValue(wxS("typed"));
    Press("ImportButton");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(host.discPrompts, 1);

    Fill({"A"});
    page->Enter(host.project.get());
    const std::vector<bool> before = host.changedCalls;
    prompts.answers = {wxID_NO};
    Press(CContentPanel::ImportContentId);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Warning");
    EXPECT_EQ(prompts.messages[0].text, "If you continue your inputs will be discarded. Continue?");
    EXPECT_EQ(prompts.messages[0].style & (wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION),
              wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION);
    EXPECT_EQ(host.discPrompts, 1);
    prompts.answers = {wxID_YES};
    Press("ImportButton");
    EXPECT_EQ(host.discPrompts, 2);
    // No disc came: the page is as it was.
    EXPECT_EQ(GridColumn(0), std::vector<std::string>{"A"});
    EXPECT_EQ(host.changedCalls, before);

    // Clear asks the same; Yes empties the grid.
    prompts.answers = {wxID_NO, wxID_YES};
    Press("ClearButton");
    EXPECT_EQ(Grid()->GetNumberRows(), 1);
    Press("ClearButton");
    EXPECT_EQ(Grid()->GetNumberRows(), 0);
    EXPECT_TRUE(page->IsChanged());
}

TEST_F(ContentPanelGuiTest, TheProvidersImportShowsOnlyWithAProvider) {
    auto* button = FindControl<wxButton>(page, "ImportLastProjectButton");
    auto* label = FindControl<wxStaticText>(page, "ImportLastProjectLabel");
    page->Enter(host.project.get());
    EXPECT_FALSE(button->IsShown());
    EXPECT_FALSE(label->IsShown());

    CFixedProvider provider;
    host.provider = &provider;
    const struct {
        const wchar_t* name;
        const char* shown;
    } cases[] = {{L"Holiday", "Holiday"}, {L"", "Project"}, {nullptr, "Project"}};
    for (const auto& c : cases) {
        provider.name = c.name;
        page->Enter(host.project.get());
        EXPECT_TRUE(button->IsShown());
        EXPECT_TRUE(label->IsShown());
        EXPECT_EQ(button->GetLabel().utf8_string(),
                  std::string("Import from last burned ") + c.shown);
        EXPECT_EQ(label->GetLabel().utf8_string(),
                  std::string("Import titles and content from your last burned ") + c.shown);
    }
    EXPECT_TRUE(host.changedCalls.empty());

    Press("ImportLastProjectButton");
    EXPECT_EQ(FindControl<wxTextCtrl>(page, "TitleTextCtrl")->GetValue(), wxS("Provided"));
    EXPECT_EQ(page->GetSelectedType(), ContentData);
    EXPECT_EQ(ColumnLabels(), (std::vector<std::string>{"Filename", "Size"}));
    EXPECT_EQ(GridColumn(0), (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_EQ(GridColumn(1), (std::vector<std::string>{"4 KB", "4 KB"}));
    EXPECT_TRUE(page->IsChanged());
    // Audio was shown: the import changed the type.
    EXPECT_TRUE(page->IsTypeChanged());
    EXPECT_FALSE(host.changedCalls.empty());
}

TEST_F(ContentPanelGuiTest, MenusHoldTheItemAndImportCommands) {
    wxMenuBar bar;
    page->CreateMenus(&bar);
    ASSERT_EQ(bar.GetMenuCount(), 2u);
    EXPECT_EQ(bar.GetMenuLabelText(0), wxS("Items"));
    EXPECT_EQ(bar.GetMenuLabelText(1), wxS("Import"));
    wxMenu* items = bar.GetMenu(0);
    ASSERT_EQ(items->GetMenuItemCount(), 5u);
    const struct {
        const char* name;
        const char* label;
        bool picture;
    } entries[] = {{"NewButton", "New Row", false},
                   {"RemoveButton", "Remove", false},
                   {nullptr, "", false},
                   {"MoveUpButton", "Move Up\tCtrl+Up", true},
                   {"MoveDownButton", "Move Down\tCtrl+Down", true}};
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const wxMenuItem* entry = items->FindItemByPosition(i);
        if (!entries[i].name) {
            EXPECT_TRUE(entry->IsSeparator());
            continue;
        }
        EXPECT_EQ(entry->GetId(), wxXmlResource::GetXRCID(entries[i].name));
        EXPECT_EQ(entry->GetItemLabel().utf8_string(), entries[i].label);
        EXPECT_EQ(entry->GetBitmap().IsOk(), entries[i].picture) << entries[i].name;
    }
    const wxMenuItem* import = bar.GetMenu(1)->FindItemByPosition(0);
    EXPECT_EQ(import->GetId(), CContentPanel::ImportContentId);
    EXPECT_EQ(import->GetItemLabel(), wxS("Import Content"));
    EXPECT_TRUE(import->GetBitmap().IsOk());
}

TEST_F(ContentPanelGuiTest, ColumnsShareThePagesWidthByWeightAndShowTheirLabels) {
    Fill({"A"});
    page->Enter(host.project.get());
    const wxFont font = Grid()->GetLabelFont();
    const int weights[] = {10, 3};
    // At 700 pixels the duration's share, (700 * 0.735 = 514, less 30) / 13 = 37 per weight,
    // is narrower than its label "Duration (Minutes)"; at 1100 every share is wide enough.
    for (const int width : {700, 1100}) {
        SCOPED_TRACE(width);
        page->SetSize(wxSize(width, 500));
        page->ResizeColumns();
        const int unit = (static_cast<int>(page->GetClientSize().GetWidth() * 0.735) - 30) / 13;
        for (int col = 0; col < 2; ++col) {
            int label = 0;
            Grid()->GetTextExtent(Grid()->GetColLabelValue(col), &label, nullptr, nullptr, nullptr,
                                  &font);
            const int share = weights[col] * unit;
            // The header draws its label inside a border of 2 pixels each side.
            EXPECT_GE(Grid()->GetColSize(col), label + 4) << col;
            if (share >= label + 12) EXPECT_EQ(Grid()->GetColSize(col), share) << col;
        }
        EXPECT_EQ(Grid()->GetColSize(0), 10 * unit);
    }
    EXPECT_EQ(Grid()->GetDefaultRowSize(), 20);
    EXPECT_EQ(Grid()->GetRowLabelSize(), 20);
    EXPECT_EQ(Grid()->GetColLabelSize(), 20);
}

// Every row number shows whole, however many rows a disc brings: the column of the numbers
// grows with the rows typed or imported, and the columns beside it keep within the page.
TEST_F(ContentPanelGuiTest, TheRowNumbersShowWholeUpToTheLastRow) {
    const wxFont font = Grid()->GetLabelFont();
    // Whether every label from the first row up to `rows` fits inside the header's border of
    // 2 pixels each side.
    const auto fitting = [&](int rows) -> ::testing::AssertionResult {
        if (Grid()->GetNumberRows() != rows) {
            return ::testing::AssertionFailure() << Grid()->GetNumberRows() << " rows";
        }
        for (int row = 0; row < rows; ++row) {
            const wxString label = Grid()->GetRowLabelValue(row);
            int width = 0;
            Grid()->GetTextExtent(label, &width, nullptr, nullptr, nullptr, &font);
            if (width + 4 > Grid()->GetRowLabelSize()) {
                return ::testing::AssertionFailure()
                       << "\"" << label << "\" takes " << width << " pixels in a column of "
                       << Grid()->GetRowLabelSize();
            }
        }
        return ::testing::AssertionSuccess();
    };
    // The columns end within the grid's window: the numbers took their room from them.
    const auto within = [&] {
        int columns = Grid()->GetRowLabelSize();
        for (int col = 0; col < Grid()->GetNumberCols(); ++col) columns += Grid()->GetColSize(col);
        return columns <= Grid()->GetClientSize().GetWidth();
    };
    page->SetSize(wxSize(1000, 500));
    std::vector<const char*> titles(99, "T");
    Fill(titles);
    page->Enter(host.project.get());
    EXPECT_TRUE(fitting(99));
    EXPECT_TRUE(within());
    Press("NewButton");
    Grid()->DisableCellEditControl();
    EXPECT_TRUE(fitting(100));
    EXPECT_TRUE(within());

    testing::CItemsProvider provider;
    provider.count = 25000;
    host.provider = &provider;
    page->Enter(host.project.get());
    prompts.answers = {wxID_YES};
    Press("ImportLastProjectButton");
    EXPECT_TRUE(fitting(25000));
    EXPECT_TRUE(within());
    Press("NewButton");
    Grid()->DisableCellEditControl();
    EXPECT_TRUE(fitting(25001));
    EXPECT_TRUE(within());
}

// A press in the grid after its rows scrolled under a pointer that stood still on a row's edge
// (as Ctrl+End or the wheel scrolls them) chooses the cell under the pointer. The grid went by
// the edge where it had last seen the pointer move and dragged the row before the first, which it
// refused with an assertion (the test main fails the case on any assertion of the toolkit). The
// pointer's move and press reach the grid's window as the toolkit delivers them.
TEST_F(ContentPanelGuiTest, APressAfterTheRowsScrolledUnderAStillPointerChoosesTheCellThere) {
    page->SetSize(wxSize(760, 500));
    std::vector<const char*> titles(60, "T");
    Fill(titles);
    page->Enter(host.project.get());
    testing::Settle();
    wxGrid* grid = Grid();
    wxWindow* cells = grid->GetGridWindow();
    ASSERT_EQ(grid->GetScrollPos(wxVERTICAL), 0);
    const auto pointer = [&](wxEventType type, const wxPoint& at) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        event.SetEventObject(cells);
        cells->GetEventHandler()->ProcessEvent(event);
    };
    // The pointer comes to rest on the edge between the third row and the fourth, in the first
    // column.
    const wxPoint onEdge(grid->GetColSize(0) / 2, grid->CellToRect(3, 0).GetTop());
    pointer(wxEVT_MOTION, onEdge - wxPoint(0, 6));
    pointer(wxEVT_MOTION, onEdge);
    // The rows move a line up under it, and it is pressed where it stands.
    grid->Scroll(0, 1);
    testing::Settle();
    ASSERT_EQ(grid->GetScrollPos(wxVERTICAL), 1);
    pointer(wxEVT_LEFT_DOWN, onEdge);
    pointer(wxEVT_LEFT_UP, onEdge);
    const int under = grid->YToRow(grid->CalcUnscrolledPosition(onEdge).y);
    ASSERT_GT(under, 2);
    EXPECT_EQ(grid->GetGridCursorRow(), under);
    EXPECT_EQ(grid->GetGridCursorCol(), 0);
    // On an edge that shows, a press still takes the edge: the cursor stays.
    grid->Scroll(0, 0);
    testing::Settle();
    pointer(wxEVT_MOTION, onEdge);
    pointer(wxEVT_LEFT_DOWN, onEdge);
    pointer(wxEVT_LEFT_UP, onEdge);
    EXPECT_EQ(grid->GetGridCursorRow(), under);
}

TEST_F(ContentPanelGuiTest, TextStillTypedInACellIsKeptByLeaveMovesAndTypeChanges) {
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> titles;
    } cases[] = {
        {"leaving", [] {}, {"A", "Typed"}},
        {"moving up", [this] { Press("MoveUpButton"); }, {"Typed", "A"}},
        {"switching to video", [this] { PickType("VideoRadioButton"); }, {"A", "Typed"}},
        // The rows go, and with them the cell the editor was open on.
        {"clearing",
         [this] {
             prompts.answers = {wxID_YES};
             Press("ClearButton");
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.project->GetContent()->Clear();
        Fill({"A", "B"});
        page->Enter(host.project.get());
        host.changedCalls.clear();
        Grid()->SetGridCursor(1, 0);
        Grid()->EnableCellEditControl();
        ASSERT_TRUE(Grid()->IsCellEditControlEnabled());
        wxGridCellEditor* editor = Grid()->GetCellEditor(1, 0);
        auto* text = wxDynamicCast(editor->GetControl(), wxTextCtrl);
        editor->DecRef();
        ASSERT_NE(text, nullptr);
        text->SetValue(wxS("Typed"));

        c.act();
        page->Leave(host.project.get());
        std::vector<std::string> titles;
        const CContent& content = *host.project->GetContent();
        for (int i = 0; i < content.GetItemCount(); ++i) {
            titles.push_back(content.GetItem(i)->GetTitle().utf8_string());
        }
        EXPECT_EQ(titles, c.titles);
        // The typing alone marks the project changed.
        EXPECT_FALSE(host.changedCalls.empty());
    }
}

// A user on the keyboard reaches the buttons beside the grid: Tab leaves it past its last column,
// Shift+Tab before its first, and either at once when it has no rows; within a row Tab moves
// between the cells, and a cell still being edited keeps its text when Tab leaves.
TEST_F(ContentPanelGuiTest, TabLeavesTheGridAtItsEdgesAndMovesWithinIt) {
    const struct {
        const char* what;
        std::vector<const char*> rows;
        int col;
        bool editing;
        bool shift;
        const char* lands;  // null: the focus stays in the grid
        int cursorCol;      // afterwards, where there are rows
    } cases[] = {
        {"no rows, Tab", {}, 0, false, false, "NewButton", 0},
        {"no rows, Shift+Tab", {}, 0, false, true, "AudioRadioButton", 0},
        {"last column, Tab", {"A", "B"}, 1, false, false, "NewButton", 1},
        {"first column, Shift+Tab", {"A", "B"}, 0, false, true, "AudioRadioButton", 0},
        {"first column, Tab", {"A", "B"}, 0, false, false, nullptr, 1},
        {"last column, Shift+Tab", {"A", "B"}, 1, false, true, nullptr, 0},
        {"editing the last column, Tab", {"A", "B"}, 1, true, false, "NewButton", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.project->GetContent()->Clear();
        Fill(c.rows);
        page->Enter(host.project.get());
        wxWindow* target = Grid()->GetGridWindow();
        if (!c.rows.empty()) Grid()->SetGridCursor(0, c.col);
        target->SetFocus();
        testing::Settle();
        ASSERT_TRUE(HasFrameFocus(target));
        if (c.editing) {
            Grid()->EnableCellEditControl();
            wxGridCellEditor* editor = Grid()->GetCellEditor(0, c.col);
            target = editor->GetControl();
            editor->DecRef();
            ASSERT_NE(target, nullptr);
            static_cast<wxTextCtrl*>(target)->SetValue(wxS("5:00"));
        }

        PressKey(target, WXK_TAB, c.shift ? wxMOD_SHIFT : wxMOD_NONE);
        if (c.lands) {
            EXPECT_TRUE(HasFrameFocus(FindControl<wxWindow>(page, c.lands)));
        } else {
            EXPECT_TRUE(HasFrameFocus(Grid()->GetGridWindow()));
        }
        if (!c.rows.empty()) EXPECT_EQ(Grid()->GetGridCursorCol(), c.cursorCol);
        if (c.editing) {
            EXPECT_FALSE(Grid()->IsCellEditControlEnabled());
            EXPECT_EQ(Grid()->GetCellValue(0, c.col), wxS("5:00"));
        }
    }
}

}  // namespace
}  // namespace jek
