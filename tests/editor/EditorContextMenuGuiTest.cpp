// The editing view's context menu, entry by entry (id, text, enabled, picture) for the states it
// knows: nothing selected, one text, two elements, a background image, the designer's entries
// with arrange controls, Shift held, a read-only view and the page's menu without Insert; and
// the ids running their commands.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>

#include <string>
#include <vector>

#include "editor/ModifierKeys.h"
#include "tests/editor/CommandFixture.h"

namespace jek {
namespace {

// Each test opens the menu through Menu, which has the editor fill a wxMenu and lets Snapshot
// flatten it into text lines. These are compared with lists that Join puts together from shared
// blocks, such as insertEntries, turnEntries and the results of Clipboard and ArrangeMenu. The
// Shift key is not read from the keyboard: SetUp installs ReadShift, which answers from shiftHeld,
// and TearDown puts the earlier reader back. The last test sends menu ids to the editor as events,
// after opening a menu so that the arrange entries exist.
const bool displayPrepared = testing::PrepareDisplay(testing::Input::Direct);

using testing::CommandTest;
using testing::Utf8Of;

// Stands at file scope because the reader is a plain function and can carry no state of its own.
// SetUp sets it back to false, so a test that holds Shift does not pass it on to the next.
bool shiftHeld = false;

// Keys other than Shift read as released, whatever shiftHeld says.
bool ReadShift(wxKeyCode key) {
    return key == WXK_SHIFT && shiftHeld;
}

// One line per entry: "id text" with " -" when disabled and " *" with a picture; a separator is
// "--"; a submenu's entries follow indented by two blanks.
void Snapshot(const wxMenu& menu, const std::string& indent, std::vector<std::string>& lines) {
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator()) {
            lines.push_back(indent + "--");
            continue;
        }
        std::string line = indent;
        // A submenu's own entry is written without its id, so the expected lists do not depend on
        // that number.
        if (!item->IsSubMenu()) line += std::to_string(item->GetId()) + " ";
        // GetItemLabel keeps the ampersand and the tab with the shortcut, which is why the lists
        // spell "&Insert" and "Cut\tCtrl+X".
        line += Utf8Of(item->GetItemLabel());
        if (!item->IsEnabled()) line += " -";
        if (item->GetBitmap().IsOk()) line += " *";
        lines.push_back(line);
        // The heading is already in the list, so the entries of the submenu follow it. Each level
        // adds two blanks: "21859 Title" lies two submenus deep and gets four.
        if (item->IsSubMenu()) Snapshot(*item->GetSubMenu(), indent + "  ", lines);
    }
}

const std::vector<std::string> insertEntries = {
    "&Insert *",
    "  20018 Text *",
    "  22006 Circular Text *",
    "  Automatic Text",
    "    21859 Title *",
    "    21860 Content-Type *",
    "    21861 Subtitle *",
    "    21862 Content *",
    "    21863 Current Date *",
    "  21851 Table of Contents *",
    "  22141 Table *",
    "  20019 Image *",
    "--",
};

// Cut, Copy and Duplicate are enabled only with a selection. Paste is disabled in both forms
// because SetUp empties the clipboard, and Delete is enabled in both. In designer mode one more
// disabled entry stands between Paste and Duplicate.
std::vector<std::string> Clipboard(bool selected, bool designer = false) {
    std::vector<std::string> lines = {
        std::string("20010 Cut\tCtrl+X") + (selected ? "" : " -") + " *",
        std::string("20008 Copy\tCtrl+C") + (selected ? "" : " -") + " *",
        "20009 Paste\tCtrl+V - *",
    };
    if (designer) lines.push_back("22008 Paste and Resize - *");
    lines.push_back(std::string("20011 Duplicate\tCtrl+D") + (selected ? "" : " -"));
    lines.push_back("20007 &Delete\tDelete *");
    return lines;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::vector<std::string> turnEntries = {
    "21627 Rotate Left *", "21628 Rotate Right *", "21643 Flip vertical *",
    "21644 Flip horizontal *", "--",
};

class EditorContextMenuGuiTest : public CommandTest {
public:
    void SetUp() override {
        CommandTest::SetUp();
        // Text left on the clipboard by another test or program could enable Paste and break the
        // expected lists. Clear and Close are called only if Open succeeded.
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
        previousReader = SetModifierKeyReader(&ReadShift);
        shiftHeld = false;
    }
    void TearDown() override {
        // The reader outlives the fixture unless it is put back, and later tests would then read
        // shiftHeld instead of the keyboard.
        SetModifierKeyReader(previousReader);
        CommandTest::TearDown();
    }
    std::vector<std::string> Menu(double x, double y, bool insert) {
        wxMenu menu;
        // x and y are page coordinates, which WindowPoint turns into a window position. The menu
        // ends with this call, but the editor's arrange entries stay and can be read or run
        // afterwards.
        editor->ShowContextMenu(&menu, testing::WindowPoint(*editor, x, y), insert);
        std::vector<std::string> lines;
        Snapshot(menu, "", lines);
        return lines;
    }
    // Four areas: two halves of the page's top, and two below, each labelled.
    void FourAreas() {
        const auto areas = CGraphicControls::NewInstance();
        const char* names[] = {"back", "front", "spine", "inlay"};
        // Each rectangle is x, y, width, height. The inlay covers the whole page, so the point
        // (30, 30) lies in both back and inlay but in neither front nor spine.
        const CDoubleRect rects[] = {{0, 0, 60, 60}, {60, 0, 60, 60}, {0, 60, 120, 30}, {0, 0, 120, 120}};
        for (int i = 0; i < 4; ++i) {
            const auto area = Area(wxString::FromAscii(names[i]), rects[i]);
            // The menu shows the label in capitals, while assigning an element to an area tags it
            // with the name in small letters, for example "front" for FRONT.
            area->SetLabelText(wxString::FromAscii(names[i]).Upper());
            areas->Add(area);
        }
        editor->SetArrangeControls(areas);
    }
    ModifierKeyReader previousReader = nullptr;
};

TEST_F(EditorContextMenuGuiTest, SnapshotsOfTheMenuInEachState) {
    struct Case {
        const char* what;
        std::function<void(EditorContextMenuGuiTest&)> arrange;
        bool insert;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"nothing selected", [](EditorContextMenuGuiTest&) {}, true,
         Join({insertEntries, {"22002 &Load Background *", "--"}, Clipboard(false)})},
        {"nothing selected on a page with a background",
         [](EditorContextMenuGuiTest& t) {
             // The image is tagged but not selected, so "Clear Background" appears because of what
             // is on the page, not because of the selection.
             t.Put(CommandTest::Image(60, 60, 120, 120, 10, 10))->SetTag(wxS("background"));
         },
         true,
         Join({insertEntries,
               {"22002 &Load Background *", "22003 &Clear Background", "--"},
               Clipboard(false)})},
        {"one text",
         [](EditorContextMenuGuiTest& t) { t.Select({t.Put(CommandTest::Text(30, 30, wxS("a")))}); },
         true,
         Join({insertEntries, {"20006 &Edit", "--", "22001 &Clear *", "--"}, turnEntries,
               Clipboard(true)})},
        {"two elements",
         [](EditorContextMenuGuiTest& t) {
             // With two elements "Edit" is gone and the two entries for the stacking order appear.
             t.Select({t.Put(CommandTest::Text(30, 30, wxS("a"))), t.Put(CommandTest::Box(80, 80, 5, 5))});
         },
         true,
         Join({insertEntries,
               {"--", "22001 &Clear *", "--", "20016 &Send to front *", "20017 &Send to back *", "--"},
               turnEntries, Clipboard(true)})},
        {"a background image",
         [](EditorContextMenuGuiTest& t) {
             const auto image = t.Put(CommandTest::Image(60, 60, 120, 120, 10, 10));
             image->SetTag(wxS("background"));
             t.Select({image});
         },
         true,
         Join({insertEntries,
               {"22002 &Load Background *", "22003 &Clear Background", "--", "20006 &Edit",
                "21645 Fit placeholder to image", "--", "22001 &Clear *", "--"},
               turnEntries, Clipboard(true)})},
        {"an image in the page's menu",
         [](EditorContextMenuGuiTest& t) { t.Select({t.Put(CommandTest::Image(20, 20, 10, 10, 4, 4))}); },
         false,
         Join({{"22007 Use as background *", "20006 &Edit", "21645 Fit placeholder to image", "--",
                "22001 &Clear *", "--"},
               turnEntries, Clipboard(true)})},
        {"the page's menu with nothing selected", [](EditorContextMenuGuiTest&) {}, false,
         Clipboard(false)},
        {"read-only", [](EditorContextMenuGuiTest& t) { t.editor->SetReadOnly(true); }, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewPage();
        // The read-only case would otherwise leave its state to any case placed after it.
        editor->SetReadOnly(false);
        c.arrange(*this);
        EXPECT_EQ(Menu(100, 100, c.insert), c.expected);
    }
}

// The arrange entries of one type: those under (30, 30) first (back, inlay), a separator, then
// spine and front; ids go on from first.
std::vector<std::string> ArrangeType(const char* title, int first) {
    // For "Fit to", the fourth type, first is 20615 + 4 * 3 = 20627, so BACK is 20627, INLAY
    // 20628, FRONT 20629 and SPINE 20630.
    return {std::string("    ") + title,
            "      " + std::to_string(first) + " BACK",
            "      " + std::to_string(first + 1) + " INLAY",
            "      --",
            "      " + std::to_string(first + 2) + " FRONT",
            "      " + std::to_string(first + 3) + " SPINE"};
}

std::vector<std::string> ArrangeMenu() {
    std::vector<std::string> lines = {"&Arrange"};
    const char* titles[] = {"Center", "Center (Vertical)", "Center (Horizontal)",
                            "Fit to", "Fit to (Vertical)", "Fit to (Horizontal)"};
    for (int k = 0; k < 6; ++k) {
        // Four areas take four ids a type, so the six types run from 20615 to 20638.
        for (std::string& line : ArrangeType(titles[k], 20615 + 4 * k)) {
            // ArrangeType indents its title by four blanks. Taking two away leaves the depth
            // Snapshot gives to a submenu directly below "&Arrange".
            lines.push_back(line.substr(2));
        }
    }
    lines.push_back("--");
    return lines;
}

TEST_F(EditorContextMenuGuiTest, DesignerModeOffersContentIdAssignHitTestAndArrange) {
    FourAreas();
    editor->designer = true;
    const auto text = Put(Text(30, 30, wxS("a")));
    Select({text});
    // Shift is not held here: designer mode alone brings the arrange entries. The "Assign to"
    // entries follow the order in which the areas were added, unlike the arrange entries, which
    // are grouped by the point.
    const std::vector<std::string> menu = Menu(30, 30, false);
    const std::vector<std::string> expected = Join({
        {"20006 &Edit", "21855 Edit Content-Id", "&Assign to", "  22010 BACK", "  22011 FRONT",
         "  22012 SPINE", "  22013 INLAY", "22125 Activate Transparent Hittest", "--",
         "22001 &Clear *", "--"},
        turnEntries, ArrangeMenu(), Clipboard(true, true)});
    EXPECT_EQ(menu, expected);
    ASSERT_EQ(editor->GetArrangeEntries().size(), 24u);
    // Type 3 is "Fit to" and entry 2 within it is FRONT, whose rectangle starts at x = 60 and is
    // 60 wide.
    const ArrangeEntry& fitFront = editor->GetArrangeEntries()[3 * 4 + 2];
    EXPECT_EQ(fitFront.type, ArrangeFitTo);
    EXPECT_DOUBLE_EQ(fitFront.x, 60);
    EXPECT_DOUBLE_EQ(fitFront.width, 60);
}

TEST_F(EditorContextMenuGuiTest, TheEditingViewOffersArrangeOnlyWhileShiftIsHeld) {
    FourAreas();
    Select({Put(Box(30, 30, 10, 10))});
    auto has = [](const std::vector<std::string>& lines) {
        return std::find(lines.begin(), lines.end(), "&Arrange") != lines.end();
    };
    EXPECT_FALSE(has(Menu(30, 30, true)));
    // A menu without the arrange part leaves no entries behind, so the 24 counted below come from
    // the second opening.
    EXPECT_TRUE(editor->GetArrangeEntries().empty());
    shiftHeld = true;
    EXPECT_TRUE(has(Menu(30, 30, true)));
    EXPECT_EQ(editor->GetArrangeEntries().size(), 24u);
}

TEST_F(EditorContextMenuGuiTest, TheIdsRunTheirCommands) {
    FourAreas();
    editor->designer = true;
    const auto box = Put(Box(20, 20, 20, 10));
    Select({box});
    // Opening the menu fills the arrange entries that the ids sent below refer to.
    Menu(30, 30, true);
    auto send = [&](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        editor->GetEventHandler()->ProcessEvent(event);
    };
    // "Fit to" FRONT: entry 3 * 4 + 2.
    send(20615 + 14);
    // The front area runs from x = 60 to 120, so its centre is at 90.
    EXPECT_NEAR(box->GetCenter().x, 90, 1e-9);
    EXPECT_EQ(Utf8Of(editor->GetUndoOperation()->GetName()), "Arrange");
    send(21628);
    EXPECT_EQ(Utf8Of(editor->GetUndoOperation()->GetName()), "Rotate");
    send(22011);
    EXPECT_TRUE(box->HasTag(wxS("front")));
    // Beyond the entries, and the automatic text ids beyond the five, do nothing.
    send(21626);
    send(21900);
    // The two steps are "Arrange" and "Rotate". Assigning the box to an area set its tag without
    // adding a step, and the two ids outside their ranges added none either.
    EXPECT_EQ(editor->GetHistory()->GetCount(), 2);
    send(20018);
    EXPECT_EQ(page->GetCount(), 2);
    // The new text starts at x = 30, the place where the menu was opened.
    EXPECT_NEAR(page->GetElement(1)->GetTopLeft().x, 30, 1e-6);
    send(20007);
    EXPECT_EQ(Utf8Of(editor->GetUndoOperation()->GetName()), "Delete Element");
}

}  // namespace
}  // namespace jek
