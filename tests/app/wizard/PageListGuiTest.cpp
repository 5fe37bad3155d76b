// The main window's page list built from the project's targets, the page area that swaps the
// notebook of design pages and the other pages, the user's tab clicks and the tool bar.
#include <wx/notebook.h>

#include "foundation/core/StringLocalizer.h"
#include "model/Enumerations.h"
#include "tests/app/wizard/MainWindowFixture.h"

namespace jek {
namespace {

using testing::MainWindowFixture;

// The tests set up targets through UseTarget, build the entries with RebuildPages or by clicking
// through the shown wizard, and then compare three views of one state: the entries, the notebook
// and the page area. The entries run from the target page (0) and the content page (1) over the
// design tabs, tab t at index t + 2, to the print page and the last page. Design entries share the
// notebook as their window, whereas fixed pages are their own window. Targets must be in use
// before the list is built, because the entries come from the project at that moment.
class PageListTest : public MainWindowFixture {
protected:
    // The entry the page area shows: whether its window is placed there and visible.
    bool Placed(wxWindow* window) const {
        // Both halves count: a window that is hidden but still in the layout fails, and so does
        // one that is visible but taken out. IsShown reads the window's own flag and not that of
        // its parents.
        return wizard->GetPageArea()->GetItem(window) != nullptr && window->IsShown();
    }
};

TEST_F(PageListTest, AProjectWithoutUsedTargetsListsTheFixedPagesOnly) {
    wizard->RebuildPages();
    EXPECT_EQ(EntryTitles(), (std::vector<std::string>{"Choose Target", "Enter Data", "Print",
                                                        "What next?"}));
    EXPECT_EQ(wizard->GetNotebook()->GetPageCount(), 0u);
    // The position in this list is the expected entry index, so it must keep the order of the
    // titles above.
    const std::vector<CWizardPage*> pages = {wizard->GetTargetPage(), wizard->GetContentPage(),
                                             wizard->GetPrintPage(), wizard->GetWhatNextPage()};
    for (int i = 0; i < wizard->GetPageCount(); ++i) {
        const CWizard::CWizardPageInfo* info = wizard->GetPageInfo(i);
        EXPECT_EQ(info->page, pages[static_cast<std::size_t>(i)]) << i;
        // A page outside the notebook is its own window. The null notebook and the tab index -1
        // are what tell it from a design entry.
        EXPECT_EQ(info->window, info->page) << i;
        EXPECT_EQ(info->notebook, nullptr) << i;
        EXPECT_EQ(info->tabIndex, -1) << i;
    }
}

// Booklet (one item on its standard format) before the disc (target 4): the design entries
// follow the target order, each a tab named and pictured after its item's type.
TEST_F(PageListTest, DesignEntriesFollowTheUsedTargetsInOrder) {
    const int first = 4;
    const int second = 1;
    // The higher target is used first, so entries in order of use would fail the comparison below.
    UseTarget(first);
    UseTarget(second);
    std::vector<int> types;
    for (int target : {second, first}) {
        for (const auto& item : Project().GetDocument(target)->m_items) {
            types.push_back(item->GetFormat()->GetType());
        }
    }
    // With fewer than two tabs the order could not be told.
    ASSERT_GE(types.size(), 2u);
    wizard->RebuildPages();
    wxNotebook* notebook = wizard->GetNotebook();
    ASSERT_EQ(notebook->GetPageCount(), types.size());
    // The 4 stands for the fixed pages. With two types there are 6 entries: designs at 2 and 3,
    // the print page at 4.
    ASSERT_EQ(wizard->GetPageCount(), static_cast<int>(types.size()) + 4);
    for (std::size_t tab = 0; tab < types.size(); ++tab) {
        const CWizard::CWizardPageInfo* info = wizard->GetPageInfo(static_cast<int>(tab) + 2);
        const wxString name = ItemTypeToStr(types[tab]);
        EXPECT_EQ(notebook->GetPageText(tab), name) << tab;
        // The image index is the item type's number itself, so the notebook's image list has to be
        // ordered by type.
        EXPECT_EQ(notebook->GetPageImage(tab), types[tab]) << tab;
        EXPECT_EQ(info->window, notebook);
        EXPECT_EQ(info->notebook, notebook);
        EXPECT_EQ(info->tabIndex, static_cast<int>(tab));
        EXPECT_EQ(info->page, notebook->GetPage(tab));
        EXPECT_EQ(info->title, name);
        EXPECT_EQ(info->subtitle, wxS("Design the cover yourself or choose a theme."));
    }
    // Second from the end is the entry right behind the last tab, which shows that the designs
    // went in before the print page.
    EXPECT_EQ(wizard->GetPageInfo(wizard->GetPageCount() - 2)->title, wxS("Print"));
}

TEST_F(PageListTest, TheNotebookLeavesThePageAreaForThePrintPageAndComesBackWithItsLastTab) {
    UseTarget(0);
    UseTarget(4);
    wizard->ShowWizard();
    Click(wizard->GetNextButton());
    ASSERT_EQ(wizard->GetCurrentPage(), wizard->GetContentPage());
    wxNotebook* notebook = wizard->GetNotebook();
    // The tabs are counted after the first click, because leaving the target page is what builds
    // the list.
    const int tabs = static_cast<int>(notebook->GetPageCount());
    ASSERT_GE(tabs, 2);
    // The first round goes from the content page to tab 0, each later round one tab further, and
    // the notebook stays placed throughout.
    for (int tab = 0; tab < tabs; ++tab) {
        Click(wizard->GetNextButton());
        EXPECT_TRUE(Placed(notebook)) << tab;
        EXPECT_EQ(notebook->GetSelection(), tab);
        EXPECT_FALSE(Placed(wizard->GetContentPage()));
    }
    Click(wizard->GetNextButton());
    ASSERT_EQ(wizard->GetCurrentPage(), wizard->GetPrintPage());
    EXPECT_TRUE(Placed(wizard->GetPrintPage()));
    // Hiding the notebook is not enough: it must also be out of the layout, hence the two separate
    // checks.
    EXPECT_EQ(wizard->GetPageArea()->GetItem(notebook), nullptr);
    EXPECT_FALSE(notebook->IsShown());

    Click(wizard->GetPrevButton());
    EXPECT_TRUE(Placed(notebook));
    // Going back enters the notebook from its end. With two tabs the selection is 1, not 0.
    EXPECT_EQ(notebook->GetSelection(), tabs - 1);
    EXPECT_EQ(wizard->GetCurrentPage(), notebook->GetPage(tabs - 1));
    EXPECT_FALSE(Placed(wizard->GetPrintPage()));
    // One child left proves that the swap removes the old window as well as adding the new one.
    EXPECT_EQ(wizard->GetPageArea()->GetChildren().size(), 1u);
}

// A tab the user selects moves the wizard to its page; a refused change keeps both the page and
// the tab.
TEST_F(PageListTest, ATabClickMovesToItsPageUnlessThePagesRefuse) {
    UseTarget(0);
    UseTarget(4);
    wizard->ShowWizard();
    Click(wizard->GetNextButton());
    // The first click reaches the content page and this one tab 0, the starting point for both
    // attempts.
    Click(wizard->GetNextButton());
    wxNotebook* notebook = wizard->GetNotebook();
    ASSERT_GE(notebook->GetPageCount(), 2u);
    ASSERT_EQ(wizard->GetCurrentPage(), notebook->GetPage(0));

    wizard->refuseChanges = true;
    // In wxWidgets SetSelection sends the page change events, which ChangeSelection does not, so
    // it can stand in for the user's click.
    notebook->SetSelection(1);
    testing::Settle();
    EXPECT_EQ(notebook->GetSelection(), 0);
    EXPECT_EQ(wizard->GetCurrentPage(), notebook->GetPage(0));

    wizard->refuseChanges = false;
    notebook->SetSelection(1);
    testing::Settle();
    EXPECT_EQ(notebook->GetSelection(), 1);
    EXPECT_EQ(wizard->GetCurrentPage(), notebook->GetPage(1));
    // Tab 1 lies behind the two fixed pages, so its entry is 1 + 2 = 3.
    EXPECT_EQ(wizard->GetCurrentIndex(), 3);
}

// Each rebuild starts the entries afresh: the fixed pages are shown for the first time again.
TEST_F(PageListTest, EveryFixedPageIsNewAgainAfterARebuild) {
    UseTarget(3);
    wizard->ShowWizard();
    // The click comes before the question because the first click, away from the target page,
    // changes the list that FindNextPage searches. A negative result means that no page is left.
    do {
        Click(wizard->GetNextButton());
    } while (wizard->FindNextPage() >= 0);
    ASSERT_EQ(wizard->GetCurrentPage(), wizard->GetWhatNextPage());
    // Leaving the target page built the list; back to it, every entry has been shown.
    while (wizard->FindPrevPage() >= 0) Click(wizard->GetPrevButton());
    ASSERT_EQ(wizard->GetCurrentPage(), wizard->GetTargetPage());
    for (int i = 0; i < wizard->GetPageCount(); ++i) {
        EXPECT_TRUE(wizard->GetPageInfo(i)->created) << i;
    }
    // The pages were all visited just before, so false flags below can only come from the rebuild.
    wizard->RebuildPages();
    for (int i = 0; i < wizard->GetPageCount(); ++i) {
        EXPECT_FALSE(wizard->GetPageInfo(i)->created) << i;
    }
}

TEST_F(PageListTest, TheToolBarHasTheProjectToolsThenThePages) {
    wizard->ShowWizard();
    wxToolBar* tools = wizard->GetToolBar();
    // Three tools and a separator are read by position below, so the test stops here if the bar is
    // shorter.
    ASSERT_GE(tools->GetToolsCount(), 4u);
    const int ids[] = {20500, 20012, 20013};
    // In wxWidgets the part of a label behind the tab is the keyboard shortcut. The tips are the
    // same texts without it.
    const char* labels[] = {"New project\tCtrl+N", "Open project\tCtrl+O", "Save project\tCtrl+S"};
    const char* tips[] = {"New project", "Open project", "Save project"};
    for (std::size_t i = 0; i < 3; ++i) {
        const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
        EXPECT_EQ(tool->GetId(), ids[i]);
        EXPECT_EQ(tool->GetLabel().utf8_string(), labels[i]);
        EXPECT_EQ(tool->GetShortHelp().utf8_string(), tips[i]);
        EXPECT_TRUE(tool->GetNormalBitmap().IsOk());
    }
    EXPECT_TRUE(tools->GetToolByPos(3)->IsSeparator());
    EXPECT_TRUE(tools->IsShown());
}

// Sets the style in the constructor, so that it is in place before a test calls ShowWizard.
class Style2Window : public testing::CTestMainWindow {
public:
    Style2Window() { m_style = 2; }
};

class Style2PageListTest : public PageListTest {
protected:
    // Replaces the window the fixture works with, while the helpers of PageListTest stay usable.
    std::unique_ptr<testing::CTestMainWindow> MakeWizard() override {
        return std::make_unique<Style2Window>();
    }
};

TEST_F(Style2PageListTest, StyleTwoLeavesTheSaveToolOut) {
    wizard->ShowWizard();
    wxToolBar* tools = wizard->GetToolBar();
    EXPECT_EQ(tools->FindById(20013), nullptr);
    EXPECT_NE(tools->FindById(20500), nullptr);
    EXPECT_NE(tools->FindById(20012), nullptr);
    // With one tool fewer the separator moves up from position 3 to 2.
    EXPECT_TRUE(tools->GetToolByPos(2)->IsSeparator());
}

// The design hint is text: its "%s" name the item's type, and any other "%" stays as it is.
TEST_F(PageListTest, TheDesignHintNamesTheTypeAndIsNoFormat) {
    // The localizer is global to the process, so the old one is kept and put back right after the
    // rebuild. That comes before the ASSERT lines, which would leave the test early on failure and
    // skip a later restore.
    const tolv::P<tolv::IStringLocalizer> before = tolv::IStringLocalizer::global.get();
    tolv::P<tolv::CStringLocalizer> texts(new tolv::CStringLocalizer(), tolv::adopt);
    texts->setString(tolv::String("jek.CWindowWizard.DesignYourCover"),
                     tolv::String("Design %s%n%s here"));
    tolv::IStringLocalizer::global = texts;
    UseTarget(4);
    wizard->RebuildPages();
    tolv::IStringLocalizer::global = before;
    // Index 2 is the first entry behind the two fixed pages, thus the first design.
    const CWizard::CWizardPageInfo* design = wizard->GetPageInfo(2);
    ASSERT_NE(design, nullptr);
    ASSERT_NE(design->notebook, nullptr);
    // For a title X the hint must read "Design X%nX here": both "%s" are replaced, and "%n", a
    // conversion in printf, comes through untouched.
    EXPECT_EQ(design->hint, wxS("Design ") + design->title + wxS("%n") + design->title + wxS(" here"));
}

}  // namespace
}  // namespace jek
