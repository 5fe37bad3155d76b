// The theme list of the design pages and the undoable theme change, on windows under Xvfb.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/OperationHistory.h"
#include "formats/SheetItemFormat.h"
#include "model/GraphicRectangle.h"
#include "model/GraphicText.h"
#include "pages/OperationChangeTheme.h"
#include "pages/ThemeList.h"
#include "project/Content.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "tests/TemporaryFolder.h"
#include "tests/pages/ThemesFolder.h"
#include "tests/project/PackageSupport.h"
#include "tests/wxutil/ScriptedPrompts.h"

namespace jek {
namespace {

// The tests run in two fixtures: one puts the theme list in a window and holds its rows, selection
// and layout against the process-wide theme manager, the other sends theme changes through an
// operation history. The second compares the item's XML before the change, after it and after undo
// and redo, and reads the messages that scripted prompts collected. Both fixtures call
// ThemesFolder() first, since it writes the packages and loads the manager they rely on. Tests
// that delete or damage a package work on a copy made after that load, so the shared themes stay
// as they are.
tolv::P<CGraphicRectangle> Box(double left, double top, double width, double height) {
    return tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, left, top, width, height);
}

using testing::ThemesFolder;

class ThemeListGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The themes must be loaded before the list is built: the tests expect its rows with no
        // further call to fill it.
        ThemesFolder();
        frame = new wxFrame(nullptr, wxID_ANY, wxS("themes"), wxDefaultPosition, wxSize(300, 260));
        // The list is a child of the frame, so destroying the frame in TearDown takes the list
        // with it.
        list = new CThemeList(frame);
        frame->Show();
    }
    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    CThemeList* list = nullptr;
};

TEST_F(ThemeListGuiTest, RowsShowTheManagersThemesInOrder) {
    CThemeManager& manager = CThemeManager::GetInstance();
    // Three fixed names and the 22 from "Delta 03" to "Delta 24" make 25. A wrong count ends the
    // test here, before rows are read by number.
    ASSERT_EQ(manager.GetThemeCount(), 25u);
    EXPECT_EQ(list->GetId(), 3001);
    EXPECT_EQ(list->GetName(), wxS("listCtrl"));
    EXPECT_TRUE(list->HasFlag(wxLC_ICON));
    ASSERT_EQ(list->GetItemCount(), 25);
    // The pointers are compared: the list uses the manager's own image list, not a second one with
    // equal pictures.
    EXPECT_EQ(list->GetImageList(wxIMAGE_LIST_NORMAL), manager.GetImageList());
    EXPECT_EQ(list->GetItemText(0), wxS("Alpha"));
    // This row shows that the order ignores case: by character codes the capital of "Delta 03"
    // would come before "beta".
    EXPECT_EQ(list->GetItemText(1), wxS("beta"));
    EXPECT_EQ(list->GetItemText(24), wxS("gamma"));
    for (long row = 0; row < list->GetItemCount(); ++row) {
        EXPECT_EQ(list->GetItemText(row),
                  manager.GetTheme(static_cast<std::size_t>(row))->GetDisplayName());
        wxListItem item;
        item.SetId(row);
        // GetItem fills in only what the mask asks for, so without it the image index would not be
        // fetched.
        item.SetMask(wxLIST_MASK_IMAGE);
        ASSERT_TRUE(list->GetItem(item));
        // Row, theme index and image index are one number, so a row leads straight to its theme
        // and thumbnail.
        EXPECT_EQ(item.GetImage(), row);
        EXPECT_EQ(list->OnGetItemAttr(row), nullptr);
    }
    // Thumbnails by index: "Alpha" was written second, "gamma" first.
    EXPECT_EQ(manager.GetImageList()->GetBitmap(0).ConvertToImage().GetRed(5, 5), 10);
    // The red value is ten times the position in writing order: 1 gives 10 for "Alpha", 0 gives 0
    // for "gamma". Each picture has thus followed its theme through the sort.
    EXPECT_EQ(manager.GetImageList()->GetBitmap(24).ConvertToImage().GetRed(5, 5), 0);
}

TEST_F(ThemeListGuiTest, SelectThemeIgnoresCaseAndScrollsToTheRow) {
    // The theme passed in is a new object, not the manager's, so only its name can match. "Delta
    // 03" is at row 2, which puts "Delta 21" at row 20, far enough down that row 0 must scroll out
    // of view.
    list->SelectTheme(*CTheme::NewInstance(wxS("DELTA 21")));
    const long row = list->GetFirstSelected();
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->GetItemText(row), wxS("Delta 21"));
    EXPECT_EQ(list->GetFocusedItem(), row);
    // With the first selected row known, no next one means that exactly one row is selected.
    EXPECT_EQ(list->GetNextSelected(row), -1);
    EXPECT_TRUE(list->IsVisible(row));
    EXPECT_FALSE(list->IsVisible(0));

    list->SelectTheme(*CTheme::NewInstance(wxS("alpha")));
    EXPECT_TRUE(list->IsSelected(0));
    EXPECT_EQ(list->GetFocusedItem(), 0);
    EXPECT_TRUE(list->IsVisible(0));

    // An unknown theme changes nothing.
    list->SelectTheme(*CTheme::NewInstance(wxS("winter")));
    EXPECT_EQ(list->GetFocusedItem(), 0);
    EXPECT_EQ(list->FindRow(*CTheme::NewInstance(wxS("winter"))), -1);
    EXPECT_EQ(list->FindRow(*CTheme::NewInstance(wxS("GAMMA"))), 24);
}

// The design page's side panel is narrow: every thumbnail stays in one column that scrolls down,
// with its name just below it, never a column pushed off to the right.
TEST_F(ThemeListGuiTest, ThumbnailsStackInOneColumnWithTheirNamesBelow) {
    frame->SetClientSize(250, 260);
    // The list is sized and arranged directly, so the rectangles read below belong to the new
    // width without waiting for a size event.
    list->SetSize(frame->GetClientSize());
    list->Arrange();
    const int width = list->GetClientSize().GetWidth();
    const int lineHeight = list->GetCharHeight();
    wxRect previous;
    for (long row = 0; row < list->GetItemCount(); ++row) {
        wxRect whole, icon;
        ASSERT_TRUE(list->GetItemRect(row, whole, wxLIST_RECT_BOUNDS));
        ASSERT_TRUE(list->GetItemRect(row, icon, wxLIST_RECT_ICON));
        EXPECT_LE(whole.GetRight(), width) << "row " << row;
        if (row > 0) {
            EXPECT_EQ(whole.x, previous.x) << "row " << row;
            EXPECT_GE(whole.y, previous.GetBottom()) << "row " << row;
        }
        // The picture, then one line of name: no room for a second picture's height between.
        EXPECT_GE(whole.height, CTheme::ThumbnailHeight + lineHeight) << "row " << row;
        EXPECT_LE(whole.height, CTheme::ThumbnailHeight + 3 * lineHeight) << "row " << row;
        previous = whole;
    }
}

// ---- the theme change

std::string StateOf(CItem& item) {
    // Two states count as equal when ToXml writes the same text, so a property it does not write
    // would go unnoticed here.
    return testing::XmlOf(wxS("item"),
                          [&](wxXmlNode* root) { item.ToXml(root, nullptr, nullptr); });
}

class ChangeThemeGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThemesFolder();
        content->SetTitle(wxS("Title"));
        // An unfolded booklet is the one design each shared theme holds, so this format has a
        // fitting design in all of them.
        const tolv::P<CSheetItemFormat> format = CSheetItemFormat::NewInstance(ItemBooklet);
        item->SetFormat(format);
        const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
        design->Add(own);
        // A theme element the user changed: the change takes its tag and content id.
        changed->SetTag(wxS("theme"));
        changed->SetModified(true);
        changed->SetContentId(wxS("label"));
        design->Add(changed);
        // An unmodified theme element, the one a change removes: the design goes from own, changed
        // and old to the new theme's two elements, own and changed.
        const tolv::P<CGraphicRectangle> old = Box(0, 0, 110, 180);
        old->SetTag(wxS("theme"));
        design->Add(old);
        item->SetTheme(CThemeManager::GetInstance().FindTheme(wxS("alpha")));
    }

    // Only prepares the operation. Adding it to the history carries it out, and Add returns false
    // when the change could not be made.
    tolv::P<COperationChangeTheme> Operation(const tolv::P<CTheme>& theme) {
        const tolv::P<COperationChangeTheme> operation = COperationChangeTheme::NewInstance(
            item->GetGraphicDocument(), wxS("Change theme to \"") + theme->GetName() + wxS("\""));
        operation->SetItem(item);
        operation->SetTheme(theme);
        operation->SetContent(content);
        return operation;
    }

    testing::CScriptedPrompts prompts;
    // Declared after prompts because it refers to them; members are destroyed in reverse order, so
    // the scope ends while the prompts still exist.
    testing::CPromptsScope scope{prompts};
    tolv::P<CItem> item = CItem::NewInstance();
    tolv::P<CContent> content = CContent::NewInstance();
    tolv::P<CGraphicElement> own = Box(50, 50, 5, 5);
    tolv::P<CGraphicElement> changed = Box(20, 20, 5, 5);
    tolv::P<COperationHistory> history = COperationHistory::NewInstance();
};

TEST_F(ChangeThemeGuiTest, DoUndoAndRedoGiveExactlyTheirStates) {
    const std::string before = StateOf(*item);
    const tolv::P<CTheme> beta = CThemeManager::GetInstance().FindTheme(wxS("beta"));
    // The manager's theme holds no design yet, so the elements found after the change must have
    // been read from its package during it.
    ASSERT_TRUE(beta->IsThumbnailOnly());
    ASSERT_TRUE(history->Add(Operation(beta)));
    const std::string after = StateOf(*item);
    // Were the two states equal, the comparisons after undo and redo would prove nothing.
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("theme-name=\"beta\""), std::string::npos) << after;
    // The theme's two elements, the user's own, the changed one on top.
    const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
    ASSERT_EQ(design->GetCount(), 4);
    // The very same object is expected, not a copy, so pointers held to the user's elements stay
    // good across the change.
    EXPECT_EQ(design->GetElement(2).get(), own.get());
    EXPECT_EQ(design->GetElement(3).get(), changed.get());
    EXPECT_FALSE(changed->HasTag(wxS("theme")));

    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(StateOf(*item), before);
    EXPECT_EQ(item->GetTheme()->GetName(), wxS("Alpha"));
    EXPECT_EQ(design->GetElement(0).get(), own.get());
    EXPECT_EQ(design->GetElement(1).get(), changed.get());
    EXPECT_TRUE(changed->HasTag(wxS("theme")));
    EXPECT_EQ(changed->GetContentId(), wxS("label"));

    // A second round shows that redo and undo lead back to the same two states and leave nothing
    // behind.
    ASSERT_TRUE(history->Redo());
    EXPECT_EQ(StateOf(*item), after);
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(StateOf(*item), before);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ChangeThemeGuiTest, NoFittingDesignTellsTheThemesNameAndRecordsNothing) {
    // The themes hold an unfolded booklet design only.
    const tolv::P<CSheetItemFormat> folded = CSheetItemFormat::NewInstance(ItemBooklet);
    folded->m_folded = true;
    // Taken before the width is doubled: from a width w the fold comes out as w and the whole as
    // 2w.
    folded->m_widthFold = folded->m_width;
    folded->m_width *= 2;
    item->SetFormat(folded);
    const std::string before = StateOf(*item);
    EXPECT_FALSE(history->Add(Operation(CThemeManager::GetInstance().FindTheme(wxS("delta 07")))));
    EXPECT_EQ(history->GetCount(), 0);
    EXPECT_EQ(StateOf(*item), before);
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The theme was looked up as "delta 07", but the message gives the name as the theme itself
    // spells it.
    EXPECT_EQ(prompts.messages[0].text, "There is no fitting design in theme \"Delta 07\"");
    EXPECT_EQ(prompts.messages[0].caption, "Information");
    EXPECT_TRUE(prompts.messages[0].style & wxOK);
}

TEST_F(ChangeThemeGuiTest, ARedoNeedsNoPackage) {
    // A theme of its own, so that deleting its package leaves the others.
    const std::string path = ThemesFolder().path("Delta 24.jektheme");
    const std::string copy = ThemesFolder().path("doomed.jektheme");
    // The manager has already read the folder, so the copy does not join its 25 themes.
    std::filesystem::copy_file(path, copy);
    const tolv::P<CTheme> doomed = CTheme::NewInstance();
    ASSERT_TRUE(CTheme::Load(wxFileName(wxString::FromUTF8(copy)), *doomed, nullptr, true));
    ASSERT_TRUE(history->Add(Operation(doomed)));
    const std::string after = StateOf(*item);
    ASSERT_TRUE(history->Undo());
    // Deleted between undo and redo: the redo can only use what the first run kept in memory.
    std::filesystem::remove(copy);
    ASSERT_TRUE(history->Redo());
    EXPECT_EQ(StateOf(*item), after);
    // The copy came from "Delta 24", yet the theme is called "doomed": its name follows the file's
    // name.
    EXPECT_NE(after.find("theme-name=\"doomed\""), std::string::npos);
}

TEST_F(ChangeThemeGuiTest, AnUnreadablePackageCountsAsNoFittingDesign) {
    const std::string path = ThemesFolder().path("broken.jektheme");
    std::filesystem::copy_file(ThemesFolder().path("beta.jektheme"), path);
    const tolv::P<CTheme> broken = CTheme::NewInstance();
    ASSERT_TRUE(CTheme::Load(wxFileName(wxString::FromUTF8(path)), *broken, nullptr, true));
    // Cut short only after Load has succeeded on the whole file, so the failure comes when the
    // change goes back to the package for the design.
    std::filesystem::resize_file(path, 10);
    const std::string before = StateOf(*item);
    EXPECT_FALSE(history->Add(Operation(broken)));
    EXPECT_EQ(StateOf(*item), before);
    ASSERT_EQ(prompts.messages.size(), 1u);
    // A copy left behind would make copy_file throw if the test were repeated in the same process.
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace jek
