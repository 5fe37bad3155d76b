// The main window: what it shows before and after it is shown, its buttons along the pages, its
// title, its menus, tools and accelerators on each page, help, and every command reaching its
// handler once, also through the page that is current.
#include <gmock/gmock.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <system_error>

#include "app/shell/LogManager.h"
#include "controls/ResourceControls.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/SelectLanguageDialog.h"
#include "editor/Editor.h"
#include "model/GraphicDocument.h"
#include "model/GraphicText.h"
#include "pages/EditorPanel.h"
#include "pages/ThemeFrame.h"
#include "tests/PlatformPackages.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/shell/RecordingLauncher.h"
#include "tests/app/wizard/MainWindowFixture.h"
#include "tests/editor/TestOperations.h"
#include "tests/support/EventPump.h"
#include "wxutil/LinkLauncher.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

using testing::MainWindowFixture;

class MainWindowTest : public MainWindowFixture {
protected:
    // The menu bar's menus by title, each as the ids of its items with 0 for a separator.
    std::vector<std::pair<std::string, std::vector<int>>> MenuIds() const {
        std::vector<std::pair<std::string, std::vector<int>>> menus;
        const wxMenuBar* bar = wizard->GetFrame()->GetMenuBar();
        for (std::size_t i = 0; bar && i < bar->GetMenuCount(); ++i) {
            std::vector<int> ids;
            for (const wxMenuItem* item : bar->GetMenu(i)->GetMenuItems()) {
                ids.push_back(item->IsSeparator() ? 0 : item->GetId());
            }
            menus.emplace_back(bar->GetMenuLabel(i).utf8_string(), ids);
        }
        return menus;
    }
    // Moves forward until the page is current.
    void NextUntil(CWizardPage* page) {
        for (int i = 0; i < 20 && wizard->GetCurrentPage() != page; ++i) {
            Click(wizard->GetNextButton());
        }
        ASSERT_EQ(wizard->GetCurrentPage(), page);
    }
};

TEST_F(MainWindowTest, BeforeItIsShownOnlyTheTargetEntryExists) {
    EXPECT_EQ(EntryTitles(), std::vector<std::string>{"Choose Target"});
    EXPECT_EQ(wizard->GetCurrentIndex(), -1);
    EXPECT_EQ(wizard->GetFrame()->GetMenuBar(), nullptr);
    EXPECT_FALSE(wizard->GetFrame()->IsShown());
    EXPECT_EQ(wizard->GetFrame()->GetTitle(), wxS("Quoravel Vellumor [unnamed]"));
    for (CWizardPage* page : {wizard->GetTargetPage(), wizard->GetContentPage(),
                              wizard->GetPrintPage(), wizard->GetWhatNextPage()}) {
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->IsShown());
        EXPECT_EQ(page->GetParent(), wizard->GetFrame());
    }
    wizard->ShowWizard();
    EXPECT_TRUE(wizard->GetFrame()->IsShown());
    EXPECT_EQ(wizard->GetCurrentPage(), wizard->GetTargetPage());
    EXPECT_NE(wizard->GetFrame()->GetMenuBar(), nullptr);
    EXPECT_EQ(static_cast<CEditorFrame*>(wizard->GetFrame())->GetTarget(), wizard->GetTargetPage());
}

TEST_F(MainWindowTest, TheButtonsLeadAlongThePages) {
    UseTarget(4);
    wizard->ShowWizard();
    wxButton* next = wizard->GetNextButton();
    wxButton* back = wizard->GetPrevButton();
    EXPECT_FALSE(back->IsShown());
    EXPECT_TRUE(next->IsShown());
    EXPECT_EQ(next->GetToolTipText(), wxString());
    EXPECT_EQ(next->GetLabel(), wxS("&Next >>"));

    Click(next);
    ASSERT_EQ(wizard->GetCurrentPage(), wizard->GetContentPage());
    EXPECT_EQ(next->GetToolTipText(), wizard->GetPageInfo(2)->title);
    EXPECT_TRUE(back->IsShown());
    EXPECT_EQ(back->GetToolTipText(), wxS("Choose Target"));
    EXPECT_EQ(back->GetLabel(), wxS("<< &Back"));

    NextUntil(wizard->GetWhatNextPage());
    EXPECT_FALSE(next->IsShown());
    EXPECT_EQ(next->GetLabel(), wxS("&Finish"));
    EXPECT_TRUE(back->IsShown());
    EXPECT_EQ(back->GetToolTipText(), wxS("Print"));

    Click(back);
    EXPECT_EQ(wizard->GetCurrentPage(), wizard->GetPrintPage());
    EXPECT_TRUE(next->IsShown());
    EXPECT_EQ(next->GetToolTipText(), wxS("What next?"));
}

// Keys go on reaching something when a page change hides the focused window: the Back button on
// the first page, the Next button on the last, a control of the page left.
TEST_F(MainWindowTest, APageChangeThatHidesTheFocusedWindowPutsTheFocusIntoTheNewPage) {
    UseTarget(4);
    wizard->ShowWizard();
    NextUntil(wizard->GetContentPage());
    wxButton* next = wizard->GetNextButton();
    wxButton* back = wizard->GetPrevButton();
    const struct {
        const char* what;
        std::function<wxWindow*()> focus;  // the window focused before the change
        wxButton* press;
        std::function<CWizardPage*()> lands;
    } cases[] = {
        {"Back to the first page", [&] { return back; }, back,
         [&] { return wizard->GetTargetPage(); }},
        {"a data page's control to a design page",
         [&]() -> wxWindow* {
             NextUntil(wizard->GetContentPage());
             for (wxWindow* child : wizard->GetCurrentPage()->GetChildren()) {
                 if (child->IsShownOnScreen() && child->CanAcceptFocus()) return child;
             }
             return nullptr;
         },
         next, [&] { return wizard->GetPageInfo(2)->page; }},
        {"a design page's control to the print page",
         [&]() -> wxWindow* {
             NextUntil(wizard->GetPageInfo(2)->page);
             wxWindowList& children = wizard->GetCurrentPage()->GetChildren();
             for (wxWindow* child : children) {
                 if (child->IsShownOnScreen() && child->CanAcceptFocus()) return child;
             }
             return nullptr;
         },
         next, [&] { return wizard->GetPrintPage(); }},
        {"Next to the last page", [&] { return next; }, next,
         [&] { return wizard->GetWhatNextPage(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wxWindow* chosen = c.focus();
        ASSERT_NE(chosen, nullptr);
        chosen->SetFocus();
        testing::Settle();
        wxWindow* focused = wxWindow::FindFocus();
        ASSERT_NE(focused, nullptr);
        ASSERT_TRUE(focused->IsShownOnScreen());
        Click(c.press);
        testing::Settle();
        ASSERT_EQ(wizard->GetCurrentPage(), c.lands());
        EXPECT_FALSE(focused->IsShownOnScreen());
        wxWindow* focus = wxWindow::FindFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus->IsShownOnScreen());
        EXPECT_TRUE(c.lands() == focus || c.lands()->IsDescendant(focus));
        // The window's own record of where keys go agrees.
        GtkWidget* widget = gtk_window_get_focus(GTK_WINDOW(wizard->GetFrame()->GetHandle()));
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(gtk_widget_get_mapped(widget));
    }
}

// The desktop's fonts and widgets are larger than the ones the frame's smallest size was chosen
// for: every page keeps its buttons whole below it, and the hint breaks into lines within the
// page instead of running past its edge.
TEST_F(MainWindowTest, EveryPageFitsAboveWholeButtonsAndItsHintWithinThePage) {
    UseTarget(4);
    wizard->ShowWizard();
    wxFrame* frame = wizard->GetFrame();
    frame->SetSize(frame->GetMinSize());
    // Placed at the bottom of the screen, as a frame centred on a small screen is: growing must
    // not push the buttons off the screen.
    const wxRect area = wxDisplay(frame).GetClientArea();
    frame->Move(area.x, area.GetBottom() + 1 - frame->GetSize().GetHeight());
    testing::Settle();
    wxButton* quit = wizard->GetQuitButton();
    for (int pages = 0; pages < 20; ++pages) {
        SCOPED_TRACE(wizard->GetPageInfo(wizard->GetCurrentIndex())->title.utf8_string());
        testing::Settle();
        EXPECT_TRUE(area.Contains(frame->GetRect())) << "the frame reaches past the screen";
        const int bottom = frame->GetClientSize().GetHeight();
        EXPECT_GE(quit->GetSize().GetHeight(), quit->GetBestSize().GetHeight());
        EXPECT_LE(frame->ScreenToClient(quit->GetScreenRect().GetBottomRight()).y, bottom);
        wxWindow* page = wizard->GetCurrentPage();
        if (wxWindow* hint = wizard->GetCurrentPage()->GetHintLabel()) {
            EXPECT_FALSE(hint->GetLabel().empty());
            EXPECT_LE(hint->GetPosition().x + hint->GetSize().GetWidth(),
                      page->GetClientSize().GetWidth());
            // The page's content starts below the hint: no line of it is hidden.
            EXPECT_GE(hint->GetSize().GetHeight(), hint->GetBestSize().GetHeight());
        }
        if (wizard->GetCurrentPage() == wizard->GetWhatNextPage()) break;
        Click(wizard->GetNextButton());
    }
}

// Under a window manager the toolkit learns the frame's decorations only after the frame shows,
// and then takes their height from the page: the frame grows back until its rows fit again.
TEST_F(MainWindowTest, AFrameMadeLowerThanItsRowsGrowsBackUntilTheyFit) {
    UseTarget(4);
    wizard->ShowWizard();
    Click(wizard->GetNextButton());
    Click(wizard->GetNextButton());
    ASSERT_NE(dynamic_cast<CEditorPanel*>(wizard->GetCurrentPage()), nullptr);
    wxFrame* frame = wizard->GetFrame();
    ASSERT_TRUE(testing::WaitFor([&] { return frame->IsShownOnScreen(); }));
    testing::Settle();
    const auto rows = [&] { return frame->GetSizer()->GetMinSize().GetHeight(); };
    wxButton* quit = wizard->GetQuitButton();
    const auto whole = [&] {
        const int client = frame->GetClientSize().GetHeight();
        return client >= rows() &&
               frame->ScreenToClient(quit->GetScreenRect().GetBottomRight()).y <= client;
    };
    ASSERT_TRUE(whole());
    // What the toolkit does when the decorations arrive: the outer size stays, the client area
    // loses the title bar's height.
    frame->SetMinSize(wxSize(frame->GetMinSize().GetWidth(), 100));
    frame->SetClientSize(frame->GetClientSize().GetWidth(), rows() - 30);
    EXPECT_TRUE(testing::WaitFor(whole))
        << frame->GetClientSize().GetHeight() << " of " << rows() << ", the button's bottom at "
        << frame->ScreenToClient(quit->GetScreenRect().GetBottomRight()).y;
}

// The data page fills the texts bound to the disc's title when it is left: the design page shown
// next lists them under their new names, not the ones they had when the page was made.
TEST_F(MainWindowTest, TheDesignPageListsTheElementsAsTheDataPageFilledThem) {
    UseTarget(4);
    const tolv::P<CItem> item = Project().GetDocument(4)->m_items.front();
    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxS("Old title"));
    const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
    text->SetRichTextBuffer(buffer);
    text->SetContentId(wxS("$title"));
    item->GetGraphicDocument()->Add(text);
    wizard->ShowWizard();
    Click(wizard->GetNextButton());
    ASSERT_EQ(wizard->GetCurrentPage(), wizard->GetContentPage());
    auto* title = FindControl<wxTextCtrl>(wizard->GetContentPage(), "TitleTextCtrl");
    ASSERT_NE(title, nullptr);
    title->SetValue(wxS("New title"));
    Click(wizard->GetNextButton());

    auto* design = dynamic_cast<CEditorPanel*>(wizard->GetCurrentPage());
    ASSERT_NE(design, nullptr);
    ASSERT_EQ(design->GetCurrentItem(), tolv::P<CItemBase>(item));
    ASSERT_EQ(text->GetName(), wxS("New title"));
    std::vector<std::string> rows;
    for (long row = 0; row < design->GetElementList()->GetItemCount(); ++row) {
        rows.push_back(design->GetElementList()->GetItemText(row).utf8_string());
    }
    EXPECT_THAT(rows, ::testing::Contains("New title"));
    EXPECT_THAT(rows, ::testing::Not(::testing::Contains("Old title")));
}

TEST_F(MainWindowTest, TheTitleNamesTheProjectFileAndItsChanges) {
    struct Case {
        const char* path;
        bool changed;
        const char* title;
    };
    const Case cases[] = {
        {"", false, "Quoravel Vellumor [unnamed]"},
        {"", true, "Quoravel Vellumor [unnamed *]"},
        {"/home/someone/disc.jekprj", false, "Quoravel Vellumor [/home/someone/disc.jekprj]"},
        {"/home/someone/disc.jekprj", true, "Quoravel Vellumor [/home/someone/disc.jekprj *]"},
    };
    for (const Case& c : cases) {
        Project().m_path = wxString::FromUTF8(c.path);
        Project().SetChanged(c.changed);
        wizard->UpdateTitle();
        EXPECT_EQ(wizard->GetFrame()->GetTitle().utf8_string(), c.title);
    }
    // A page's change mark reaches the title at once.
    Project().SetChanged(false);
    wizard->SetChanged(true);
    EXPECT_TRUE(wizard->GetFrame()->GetTitle().EndsWith(wxS(" *]")));
}

TEST_F(MainWindowTest, SavingAsNeedsAPathAndSavingWithoutOneAsksForAFile) {
    UseTarget(4);
    wizard->ShowWizard();
    ASSERT_NE(wizard->GetSaveAsItem(), nullptr);
    EXPECT_FALSE(wizard->GetSaveAsItem()->IsEnabled());
    Command(CFrameWizard::SaveId);
    ASSERT_EQ(prompts.files.size(), 1u);
    EXPECT_EQ(prompts.files[0].title, "Save project");
    EXPECT_TRUE(prompts.files[0].style & wxFD_SAVE);

    Project().m_path = wxS("/home/someone/disc.jekprj");
    wizard->UpdateSaveMenu();
    EXPECT_TRUE(wizard->GetSaveAsItem()->IsEnabled());
}

// The first save gives the project its file: the title names it and saving as is offered at
// once, not only after the next page change.
TEST_F(MainWindowTest, TheFirstSaveOffersSavingAsAtOnce) {
    UseTarget(4);
    wizard->ShowWizard();
    ASSERT_FALSE(wizard->GetSaveAsItem()->IsEnabled());
    const testsupport::TemporaryFolder folder("mainwindow-save");
    const std::string path = folder.path("disc.jekprj");
    prompts.values.push_back(wxString::FromUTF8(path));
    Command(CFrameWizard::SaveId);
    ASSERT_EQ(prompts.files.size(), 1u);
    EXPECT_TRUE(wxFileName::FileExists(wxString::FromUTF8(path)));
    EXPECT_EQ(wizard->GetFrame()->GetTitle().utf8_string(), "Quoravel Vellumor [" + path + "]");
    EXPECT_TRUE(wizard->GetSaveAsItem()->IsEnabled());
}

// A design edit shows in the title and is asked about; undone back to the saved state it is
// neither, unless another page changed the project too.
TEST_F(MainWindowTest, AnEditUndoneToTheSavedDesignLeavesNothingToSave) {
    UseTarget(4);
    wizard->ShowWizard();
    CEditorPanel* design = nullptr;
    for (int i = 0; i < 5 && !design; ++i) {
        Click(wizard->GetNextButton());
        design = dynamic_cast<CEditorPanel*>(wizard->GetCurrentPage());
    }
    ASSERT_NE(design, nullptr);
    CEditor* editor = design->GetEditor();
    ASSERT_NE(editor, nullptr);
    const tolv::P<CGraphicDocument> document = editor->GetDocument();
    ASSERT_GT(document->GetCount(), 0);
    const std::string unchanged = "Quoravel Vellumor [unnamed]";
    const std::string changed = "Quoravel Vellumor [unnamed *]";
    for (const bool otherPageChanged : {false, true}) {
        SCOPED_TRACE(otherPageChanged ? "another page changed" : "only the design");
        Project().SetChanged(otherPageChanged);
        const auto move = tolv::newObject<testing::CMoveOperation>(document, 5, 5);
        move->AddElement(document->GetElement(0));
        ASSERT_TRUE(editor->RunOperation(move));
        EXPECT_EQ(wizard->GetFrame()->GetTitle().utf8_string(), changed);
        prompts.answers = {wxID_CANCEL};
        EXPECT_FALSE(wizard->AskSaveChanges());
        EXPECT_EQ(prompts.messages.size(), 1u);

        editor->Undo();
        prompts.messages.clear();
        prompts.answers = {wxID_CANCEL};
        EXPECT_EQ(wizard->GetFrame()->GetTitle().utf8_string(),
                  otherPageChanged ? changed : unchanged);
        EXPECT_EQ(wizard->AskSaveChanges(), !otherPageChanged);
        EXPECT_EQ(prompts.messages.size(), otherPageChanged ? 1u : 0u);
        prompts.messages.clear();
        prompts.answers.clear();
    }
}

TEST_F(MainWindowTest, TheMenusAreFileThePagesThenSettingsInternetAndHelp) {
    const std::vector<int> file = {20500, 20012, 20013, 20014, 0, 20001};
    const std::vector<int> settings = {22112, 22111};
    const std::vector<int> internet = {22114, 0,     22115, 22116, 22117,
                                       22118, 22119, 22120, 0,     22121};
    const std::vector<int> help = {20020, 0, 22122, 22120, 0, 20002};
    UseTarget(4);
    wizard->ShowWizard();
    auto menus = MenuIds();
    ASSERT_EQ(menus.size(), 5u);
    EXPECT_EQ(menus[0], std::make_pair(std::string("&File"), file));
    EXPECT_EQ(menus[1].first, "&Paper formats");
    EXPECT_EQ(menus[2], std::make_pair(std::string("&Settings"), settings));
    EXPECT_EQ(menus[3], std::make_pair(std::string("&Internet"), internet));
    EXPECT_EQ(menus[4], std::make_pair(std::string("&?"), help));

    const wxMenuBar* bar = wizard->GetFrame()->GetMenuBar();
    struct Item {
        int id;
        const char* label;
        bool picture;
    };
    const Item items[] = {
        {20500, "New project\tCtrl+N", true},  {20012, "Open project\tCtrl+O", true},
        {20013, "Save project\tCtrl+S", true}, {20014, "Save project as", true},
        {20001, "Exit\tAlt+F4", true},         {22111, "Language", false},
        {22121, "Online Update", false},       {20002, "About..", true}};
    for (const Item& item : items) {
        const wxMenuItem* found = bar->FindItem(item.id);
        ASSERT_NE(found, nullptr) << item.id;
        EXPECT_EQ(found->GetItemLabel().utf8_string(), item.label);
        EXPECT_EQ(found->GetBitmap().IsOk(), item.picture) << item.id;
    }
    // This build ships no addresses: the link entries are there but disabled.
    EXPECT_FALSE(bar->FindItem(22118)->IsEnabled());

    // The what-next page adds no menu of its own.
    wizard->RebuildPages();
    ASSERT_TRUE(wizard->SetPage(wizard->GetPageCount() - 1, false));
    menus = MenuIds();
    ASSERT_EQ(menus.size(), 4u);
    EXPECT_EQ(menus[1].first, "&Settings");
}

TEST_F(MainWindowTest, F1ShowsTheHelpOfEachPage) {
    UseTarget(4);
    wizard->ShowWizard();
    std::vector<std::string> expected;
    while (true) {
        const auto& entries = wizard->GetAccelerators();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries[0].GetKeyCode(), WXK_F1);
        EXPECT_EQ(entries[0].GetFlags(), wxACCEL_NORMAL);
        EXPECT_EQ(entries[0].GetCommand(), CFrameWizard::HelpId);
        Command(CFrameWizard::HelpId);
        expected.push_back(wizard->GetCurrentPage()->GetHelpTopic().utf8_string());
        if (wizard->FindNextPage() < 0) break;
        Click(wizard->GetNextButton());
    }
    EXPECT_EQ(wizard->helpTopics, expected);
    EXPECT_EQ(expected.front(), "jek_target");
    EXPECT_EQ(expected.back(), "jek_what_next");
    Click(wizard->GetHelpButton());
    EXPECT_EQ(wizard->helpTopics.back(), "jek_what_next");
}

// Counts the wizard's own commands instead of running them.
class CCountingMainWindow : public testing::CTestMainWindow {
public:
    bool NewProject() override { return Count("NewProject"); }
    bool OpenProjectDialog() override { return Count("OpenProjectDialog"); }
    bool SaveProject() override { return Count("SaveProject"); }
    bool SaveProjectAsDialog() override { return Count("SaveProjectAsDialog"); }
    bool Exit() override { return Count("Exit"); }
    void Help() override { Count("Help"); }

    std::map<std::string, int> calls;

private:
    bool Count(const char* name) {
        ++calls[name];
        return true;
    }
};

// A dialog of that kind shown modally ends at once with the answer.
template <class T>
class ExpectDialog : public wxExpectModalBase<T, ExpectDialog<T>> {
public:
    explicit ExpectDialog(int answer) : m_answer(answer) {}

protected:
    int OnInvoked(T* /*dialog*/) const override { return m_answer; }

private:
    int m_answer;
};

class MainWindowCommandsTest : public MainWindowTest {
protected:
    std::unique_ptr<testing::CTestMainWindow> MakeWizard() override {
        return std::make_unique<CCountingMainWindow>();
    }
    CCountingMainWindow& Counting() { return static_cast<CCountingMainWindow&>(*wizard); }

    void SetUp() override {
        MainWindowTest::SetUp();
        testsupport::LoadPlatformPackages();
        // The library's link addresses and its two dialogs, recorded.
        SkarnInetLibrary library = SkarnInetLibrary::Linked();
        library.MakeLinkTargetURL = [](const char16_t* name, const char16_t*, const char16_t*,
                                       const char16_t*, const char16_t*, std::int32_t) {
            const std::u16string address = u"https://example.test/" + std::u16string(name);
            auto* text = new char16_t[address.size() + 1];
            std::copy(address.c_str(), address.c_str() + address.size() + 1, text);
            return text;
        };
        library.Free = [](void* text) { delete[] static_cast<char16_t*>(text); };
        library.InfoCheckDoConfig = [this](skarn::InfoCheck*, wxWindow*) {
            ++libraryCalls["InfoCheckDoConfig"];
            return 0;
        };
        library.UpdateManagerDoModalCheck = [this](skarn::UpdateManager*, wxWindow*,
                                                   std::uint32_t) {
            ++libraryCalls["UpdateManagerDoModalCheck"];
            return 0;
        };
        CZindarexApp& app = *CZindarexApp::GetInstance();
        app.SetInetManager(CSkarnInetManager::NewInstance(
            wizard->GetFrame(), tolv::String(), tolv::String("Software\\Test"),
            tolv::String("en-us"), tolv::String("/tmp/"), library));
        std::filesystem::create_directories(m_folder);
        setenv("TMPDIR", m_folder.c_str(), 1);
        app.SetLogManager(
            CLogManager::NewInstance(tolv::String((m_folder.string() + "/").c_str())));
    }
    void TearDown() override {
        CZindarexApp& app = *CZindarexApp::GetInstance();
        app.SetInetManager(nullptr);
        app.SetLogManager(nullptr);
        unsetenv("TMPDIR");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        MainWindowTest::TearDown();
        testsupport::UnloadPlatformPackages();
    }

    // Every command once, as the frame receives it; the dialogs end at once.
    void RunEveryCommand() {
        for (const CFrameWizard::Command& command : CFrameWizard::Commands()) {
            if (command.id == CFrameWizard::LanguageId) {
                wxTEST_DIALOG(Command(command.id),
                              ExpectDialog<CSelectLanguageDialog>(wxID_CANCEL));
            } else if (command.id == CFrameWizard::AboutId) {
                wxTEST_DIALOG(Command(command.id), ExpectDialog<CAboutDialog>(wxID_OK));
            } else {
                Command(command.id);
            }
        }
    }

    std::map<std::string, int> libraryCalls;
    std::filesystem::path m_folder = std::filesystem::temp_directory_path() /
                                     ("mainwindow-commands-" + std::to_string(getpid()));
};

TEST_F(MainWindowCommandsTest, EveryCommandReachesItsHandlerOnceAlsoWhileAPageIsCurrent) {
    for (bool pageCurrent : {false, true}) {
        SCOPED_TRACE(pageCurrent ? "a page is current" : "no page is current");
        if (pageCurrent) wizard->ShowWizard();
        Counting().calls.clear();
        libraryCalls.clear();
        testing::RecordingLauncher launcher;
        const auto themeEditors = [] {
            std::vector<wxWindow*> editors;
            for (wxWindow* window : wxTopLevelWindows) {
                if (dynamic_cast<CThemeFrame*>(window) &&
                    !wxTheApp->IsScheduledForDestruction(window)) {
                    editors.push_back(window);
                }
            }
            return editors;
        };
        const std::size_t editorsBefore = themeEditors().size();
        RunEveryCommand();
        // The theme editor opened, on its own.
        const std::vector<wxWindow*> editors = themeEditors();
        ASSERT_EQ(editors.size(), editorsBefore + 1);
        EXPECT_TRUE(editors.back()->IsShown());
        EXPECT_EQ(editors.back()->GetParent(), nullptr);
        for (wxWindow* editor : editors) editor->Destroy();
        // Save goes to the save-as dialog while the project has no path.
        const std::map<std::string, int> calls = {{"NewProject", 1},
                                                  {"OpenProjectDialog", 1},
                                                  {"SaveProjectAsDialog", 2},
                                                  {"Exit", 1},
                                                  {"Help", 1}};
        EXPECT_EQ(Counting().calls, calls);
        const std::map<std::string, int> library = {{"InfoCheckDoConfig", 1},
                                                    {"UpdateManagerDoModalCheck", 1}};
        EXPECT_EQ(libraryCalls, library);
        // The seven links, then the problem report's page.
        std::vector<std::string> links;
        for (const char* name : {"friend", "myquoravel", "advertising", "newsletter", "homepage",
                                 "products", "support"}) {
            links.push_back(std::string("https://example.test/") + name);
        }
        ASSERT_EQ(launcher.launched.size(), links.size() + 1);
        EXPECT_EQ(
            std::vector<std::string>(launcher.launched.begin(), launcher.launched.begin() + 7),
            links);
        EXPECT_EQ(launcher.launched.back().rfind("file://", 0), 0u) << launcher.launched.back();
        // The update check of type 3 closes nothing.
        EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(wizard->GetFrame()));
        EXPECT_TRUE(wizard->GetFrame()->IsShown() == pageCurrent);
    }
}

}  // namespace
}  // namespace jek

namespace jek {
namespace {

// The skin's resources without the named window: the main window is not built, the error names
// what is missing and no window is left behind.
class MissingResourceTest : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        testing::MainWindowFixture::SetUp();
        wizard->GetFrame()->Destroy();
        wizard.reset();
        jekXrc = wxFileName(CZindarexApp::GetInstance()->GetSkinFolder().GetPath(), wxS("jek.xrc"))
                     .GetFullPath();
        // Every suite of the program loads the resources once.
        ASSERT_TRUE(wxXmlResource::Get()->Unload(jekXrc));
        while (wxXmlResource::Get()->Unload(jekXrc)) {
        }
    }
    void TearDown() override {
        if (!partial.empty()) wxXmlResource::Get()->Unload(partial);
        wxRemoveFile(partial);
        EXPECT_TRUE(wxXmlResource::Get()->Load(jekXrc));
        testing::MainWindowFixture::TearDown();
    }
    // Loads the shipped resources with every occurrence of the name spelled otherwise.
    void LoadWithout(const wxString& name) {
        wxString text;
        wxFFile(jekXrc).ReadAll(&text);
        text.Replace(wxS("name=\"") + name + wxS("\""), wxS("name=\"Renamed") + name + wxS("\""));
        partial = wxFileName::CreateTempFileName(wxS("jek-xrc"));
        wxFFile(partial, wxS("w")).Write(text);
        ASSERT_TRUE(wxXmlResource::Get()->Load(partial));
    }
    // The text of the error the main window's construction throws; empty when none.
    std::string BuildError() {
        const auto live = [] {
            std::size_t count = 0;
            for (wxWindow* window : wxTopLevelWindows) {
                if (!wxTheApp->IsScheduledForDestruction(window)) ++count;
            }
            return count;
        };
        const std::size_t windows = live();
        std::string error;
        try {
            testing::CTestMainWindow window;
            window.GetFrame()->Destroy();
        } catch (const wxutil::CWXError& failure) {
            error = failure.GetWxMessage().utf8_string();
        }
        EXPECT_EQ(live(), windows);
        return error;
    }

    wxString jekXrc;
    wxString partial;
};

TEST_F(MissingResourceTest, EachMissingWindowIsNamed) {
    for (const char* name :
         {"WizardPanel", "NextButton", "HelpButton", "WhatNextPanel", "PrettyMenuPanel"}) {
        SCOPED_TRACE(name);
        LoadWithout(wxString::FromUTF8(name));
        EXPECT_NE(BuildError().find(name), std::string::npos);
        wxXmlResource::Get()->Unload(partial);
        wxRemoveFile(partial);
        partial.clear();
    }
}

}  // namespace
}  // namespace jek
