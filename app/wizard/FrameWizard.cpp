/*
 * Builds the main window around the wizard's pages and keeps its titles, buttons, menus and keys
 * in step with the current page and project. The constructor makes the frame and stacks its rows:
 * header, tool bar, line, page area and buttons. Clicks on the buttons are put off until no
 * command runs and then change the page, exit or open the help. UpdateButtons, CreateMenus and
 * UpdateAccelerators read the page that is current when they are called, so a change of page has
 * to come before them. The menu items take their texts, keys and pictures from one table of
 * commands.
 */
#include "app/wizard/FrameWizard.h"

#include <wx/app.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <array>

#include "app/shell/ZindarexApp.h"
#include "app/skin/SkinManager.h"
#include "app/wizard/EditorFrame.h"
#include "app/wizard/HeaderWindow.h"
#include "controls/ResourceControls.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/MnemonicClick.h"
#include "wxutil/Placeholders.h"
#include "wxutil/SkinServices.h"
#include "wxutil/ToolBar.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

using Menu = CFrameWizard::Menu;

// The columns are id, menu, translation key, English text, accelerator, picture and link name. A
// null picture or link means the command has none. The array's size is written out, so it has to
// grow with a new row. The table alone puts nothing into a menu: CreateMenus names the ids itself,
// in its own order. The last row has neither key nor text and is not among them.
constexpr std::array<CFrameWizard::Command, 19> CommandTable = {{
    {CFrameWizard::NewId, Menu::File, "jek.CFrameWizard.NewProject", "New project", "Ctrl+N",
     "16x16_New.png", nullptr},
    {CFrameWizard::OpenId, Menu::File, "jek.CFrameWizard.OpenProject", "Open project", "Ctrl+O",
     "16x16_Open.png", nullptr},
    {CFrameWizard::SaveId, Menu::File, "jek.CFrameWizard.SaveProject", "Save project", "Ctrl+S",
     "16x16_Save.png", nullptr},
    {CFrameWizard::SaveAsId, Menu::File, "jek.CFrameWizard.SaveProjectAs", "Save project as", "",
     "16x16_Save As.png", nullptr},
    {CFrameWizard::ExitId, Menu::File, "jek.CFrameWizard.ExitProgram", "Exit", "Alt+F4",
     "16x16_Exit.png", nullptr},
    {CFrameWizard::ServiceChannelId, Menu::Settings, "jek.CFrameWizard.ServiceChannel",
     "Service-Channel", "", nullptr, nullptr},
    {CFrameWizard::LanguageId, Menu::Settings, "jek.CFrameWizard.SelectLanguage", "Language", "",
     nullptr, nullptr},
    {CFrameWizard::TellAFriendId, Menu::Internet, "jek.CFrameWizard.TellAFriend",
     "Recommend Program to a Friend", "", nullptr, "friend"},
    {CFrameWizard::MyQuoravelId, Menu::Internet, "jek.CFrameWizard.MyQuoravel", "My Quoravel", "",
     nullptr, "myquoravel"},
    {CFrameWizard::TodaysOffersId, Menu::Internet, "jek.CFrameWizard.TodaysOffers",
     "Today's Special Offer", "", nullptr, "advertising"},
    {CFrameWizard::NewsletterId, Menu::Internet, "jek.CFrameWizard.QUoravelNewsletter",
     "Quoravel Free Service Letter", "", nullptr, "newsletter"},
    {CFrameWizard::HomepageId, Menu::Internet, "jek.CFrameWizard.QuoravelHomepage",
     "Quoravel Homepage", "", nullptr, "homepage"},
    {CFrameWizard::ProductsId, Menu::Internet, "jek.CFrameWizard.QuoravelProducts",
     "Quoravel Products", "", nullptr, "products"},
    {CFrameWizard::SupportId, Menu::Internet, "jek.CFrameWizard.QuoravelSupport",
     "Quoravel Support", "", nullptr, "support"},
    {CFrameWizard::OnlineUpdateId, Menu::Internet, "jek.CFrameWizard.OnlineUpdates",
     "Online Update", "", nullptr, nullptr},
    {CFrameWizard::HelpId, Menu::Help, "jek.CFrameWizard.HelpMenu", "Contents", "", nullptr,
     nullptr},
    {CFrameWizard::ProblemReportId, Menu::Help, "jek.CFrameWizard.SendErrorReport",
     "Send a Problem Report to Quoravel", "", nullptr, nullptr},
    {CFrameWizard::AboutId, Menu::Help, "jek.CFrameWizard.About", "About..", "",
     "16x16_About.png", nullptr},
    {CFrameWizard::ThemeEditorId, Menu::None, nullptr, nullptr, "", nullptr, nullptr},
}};

// Appends the command's item: its translated text, accelerator and picture. A link the
// installation has no address for is shown disabled.
wxMenuItem* AppendCommand(wxMenu* menu, int id) {
    // The id must have a row with a text in CommandTable, as the entry is used without a test.
    // Each id that CreateMenus passes has one.
    const CFrameWizard::Command* command = CFrameWizard::FindCommand(id);
    // A picture that does not load leaves the item without one; the item itself is still made.
    const wxBitmap bitmap = command->bitmap ? SkinToolBitmap(command->bitmap) : wxNullBitmap;
    wxMenuItem* item =
        AppendMenuItem(menu, id, TranslateToWx(command->key, command->text),
                       wxString::FromUTF8(command->accelerator), bitmap.IsOk() ? &bitmap : nullptr);
    if (command->link) {
        const tolv::P<CSkarnInetManager> manager = CZindarexApp::GetInstance()->GetInetManager();
        // Without a manager the link stays null and the item is disabled. The state is settled
        // here once, when the item is made, so a manager or an address that comes later shows only
        // after CreateMenus has run again.
        const tolv::P<tolv::IURI> link =
            manager ? manager->GetLink(wxString::FromUTF8(command->link)) : tolv::P<tolv::IURI>();
        item->Enable(link && !link->isEmpty());
    }
    return item;
}

}  // namespace

std::span<const CFrameWizard::Command> CFrameWizard::Commands() { return CommandTable; }

const CFrameWizard::Command* CFrameWizard::FindCommand(int id) {
    // The pointer leads into the constant table, so it stays valid for the whole run and nobody
    // frees it. An unknown id gives null.
    const auto found = std::find_if(CommandTable.begin(), CommandTable.end(),
                                    [id](const Command& command) { return command.id == id; });
    return found != CommandTable.end() ? &*found : nullptr;
}

CFrameWizard::CFrameWizard(int style) : CWindowWizard(style) {
    m_frame = new CEditorFrame(this);
    m_liveFrame = m_frame;
    // A throw in here ends the constructor, and the destructor of an object that was never
    // finished does not run. The frame therefore has to be taken down in the catch block.
    try {
        BuildWindows();
    } catch (...) {
        // Nothing is left on screen of a window that could not be built.
        m_frame->Destroy();
        throw;
    }
}

void CFrameWizard::BuildWindows() {
    CSkinManager* skin = CSkinManager::GetInstance().get();
    m_frame->SetIcon(skin->GetAppIcon());
    m_frame->Bind(wxEVT_SIZE, &CFrameWizard::OnFrameSize, this);
    // The destructor's Unbind repeats this event, method, object and id. They have to stay the
    // same in both places, or Unbind finds nothing to remove and the frame could call a wizard
    // that is gone.
    m_frame->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CFrameWizard::OnNotebookPageChanging,
                  static_cast<CWindowWizard*>(this), NotebookId);

    m_notebook = new wxNotebook(m_frame, NotebookId, wxDefaultPosition, wxSize(100, 100), 0,
                                wxS("notebook"));
    // The notebook starts hidden and is not among the rows added below, so it takes no room in the
    // frame here.
    m_notebook->Hide();
    // SetImageList, unlike AssignImageList, leaves the list with its owner: the notebook does not
    // delete the skin's pictures.
    m_notebook->SetImageList(skin->GetImageList());

    m_header = new CHeaderWindow(m_frame, wxS("panel"));
    m_toolBar = new CToolBar(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, wxS("toolbar"));
    m_toolBar->SetToolBitmapSize(wxSize(16, 16));
    m_toolBar->SetBackgroundColour(wxColour(226, 222, 205));
    auto* line = new wxStaticLine(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxLI_HORIZONTAL, wxS("staticLine"));

    m_wizardPanel = wxXmlResource::Get()->LoadPanel(m_frame, wxS("WizardPanel"));
    if (!m_wizardPanel) throw wxutil::CWXError(wxS("The resource WizardPanel is missing."));
    m_nextButton = FindControl<wxButton>(m_wizardPanel, "NextButton");
    m_prevButton = FindControl<wxButton>(m_wizardPanel, "PrevButton");
    m_quitButton = FindControl<wxButton>(m_wizardPanel, "QuitButton");
    m_helpButton = FindControl<wxButton>(m_wizardPanel, "HelpButton");
    // Ties a button to one of the wizard's methods and keeps the hub in m_buttonHubs. Each hub is
    // given this wizard as its object, which is why the destructor lets the hubs go first.
    const auto hub = [this](wxButton* button, void (CFrameWizard::*handler)(wxCommandEvent&)) {
        m_buttonHubs.push_back(tolv::P<CButtonEventHub>(
            new CButtonEventHub(button, HubHandler(handler), this), tolv::adopt));
    };
    hub(m_nextButton, &CFrameWizard::OnNextButton);
    hub(m_prevButton, &CFrameWizard::OnPrevButton);
    hub(m_quitButton, &CFrameWizard::OnQuitButton);
    hub(m_helpButton, &CFrameWizard::OnHelpButton);
    // Each Alt+N and Alt+B counts, however quickly the next one follows.
    for (wxButton* button : {m_nextButton, m_prevButton, m_quitButton, m_helpButton})
        ClickAtOnceOnMnemonic(*button);

    // Starts empty: it only holds the place in the rows where a page goes.
    m_pageArea = new wxBoxSizer(wxHORIZONTAL);
    auto* rows = new wxFlexGridSizer(5, 1, 0, 0);
    rows->AddGrowableCol(0);
    // Rows count from 0, so 3 is the fourth one added, the page area. It takes all the spare
    // height while the others keep their own. A row put in above it moves this number.
    rows->AddGrowableRow(3);
    rows->Add(m_header, 0, wxEXPAND, 5);
    rows->Add(m_toolBar, 0, wxEXPAND, 5);
    // The width is kept as it was and only the height gets a floor, so the row does not collapse
    // while the tool bar has few tools or none.
    m_toolBar->SetMinSize(wxSize(m_toolBar->GetMinSize().GetWidth(), ToolBarMinHeight));
    rows->Add(line, 0, wxEXPAND, 5);
    rows->Add(m_pageArea, 1, wxEXPAND | wxALL, 5);
    rows->Add(m_wizardPanel, 0, wxEXPAND, 5);
    m_frame->SetSizer(rows, true);
}

// Needs the project to be set, since UpdateTitle reads it without a test. The layout comes last to
// take in what the two calls before it changed.
void CFrameWizard::FinishFrame() {
    UpdateTitle();
    AddTargetEntry();
    m_frame->Layout();
}

CFrameWizard::~CFrameWizard() {
    m_buttonHubs.clear();
    // The frame outlives the wizard only as a window being closed: it relays to no page and
    // asks no wizard any more.
    if (m_liveFrame) {
        m_frame->SetTarget(nullptr);
        m_frame->Unbind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CFrameWizard::OnNotebookPageChanging,
                        static_cast<CWindowWizard*>(this), NotebookId);
        m_frame->Unbind(wxEVT_SIZE, &CFrameWizard::OnFrameSize, this);
    }
}

// A button pressed by Return or Space clicks when the key comes back up, or from a timer a quarter
// of a second later, which may fire inside another operation: the click counts once that has
// ended, and the page it leads to is the one next to the page shown then.
void CFrameWizard::OnNextButton(wxCommandEvent& /*event*/) {
    WhenNoCommandRuns([this] {
        const int next = FindNextPage();
        // A number below 0 means that no page follows. With two or more pages that makes the click
        // an Exit; with a single page the number goes on to SetPage. UpdateButtons words the same
        // condition as a count above 1 when it picks the label, so the two tests have to change
        // together.
        if (next < 0 && GetPageCount() >= 2) {
            Exit();
            return;
        }
        SetPage(next, false);
    });
}

void CFrameWizard::OnPrevButton(wxCommandEvent& /*event*/) {
    WhenNoCommandRuns([this] { SetPage(FindPrevPage(), false); });
}

void CFrameWizard::OnQuitButton(wxCommandEvent& /*event*/) {
    WhenNoCommandRuns([this] { Exit(); });
}

void CFrameWizard::OnHelpButton(wxCommandEvent& /*event*/) {
    WhenNoCommandRuns([this] { Help(); });
}

void CFrameWizard::UpdateButtons() {
    // Without a current page there is nothing to show, and the buttons stay as they are.
    CWizardPageInfo* current = GetPageInfo(m_current);
    if (!current) return;
    const int next = FindNextPage();
    const int previous = FindPrevPage();
    // Read before Show changes it: the row needs a new layout only when a button appears, because
    // a hidden one was given no place. When previous goes from -1 to 0, Back appears and the row
    // is laid out; from 0 to 1 it was there already.
    const bool nextWasShown = m_nextButton->IsShown();
    const bool prevWasShown = m_prevButton->IsShown();
    m_nextButton->Show(next >= 0);
    m_prevButton->Show(previous >= 0);
    if ((!nextWasShown && next >= 0) || (!prevWasShown && previous >= 0)) m_wizardPanel->Layout();

    // A number without a page gives an empty text, which clears the tip left from the page before.
    const auto tooltip = [this](int index) {
        const CWizardPageInfo* info = GetPageInfo(index);
        return info ? info->title : wxString();
    };
    m_nextButton->SetToolTip(tooltip(next));
    m_prevButton->SetToolTip(tooltip(previous));
    m_nextButton->SetLabel(next < 0 && GetPageCount() > 1
                               ? TranslateToWx("jek.CFrameWizard.Finish", "&Finish")
                               : TranslateToWx("jek.CFrameWizard.Next", "&Next >>"));
    m_prevButton->SetLabel(TranslateToWx("jek.CFrameWizard.Prev", "<< &Back"));

    if (dynamic_cast<wxStaticText*>(current->page->GetHintLabel())) {
        // WrapHint never works with a width below 50, so -1 matches none and forces the hint to be
        // set anew. Otherwise a new page whose hint and width equal the last ones would keep its
        // label unset.
        m_wrappedWidth = -1;
        WrapHint();
    } else if (wxWindow* label = current->page->GetHintLabel()) {
        label->SetLabel(current->hint);
        if (wxWindow* parent = label->GetParent()) parent->Layout();
    }
    // The band tells where the user is: the entry's title and what to do there.
    if (m_header) m_header->SetTexts(current->title, current->subtitle);
}


void CFrameWizard::WrapHint() {
    const CWizardPageInfo* current = GetPageInfo(m_current);
    if (!current) return;
    auto* hint = dynamic_cast<wxStaticText*>(current->page->GetHintLabel());
    wxWindow* parent = hint ? hint->GetParent() : nullptr;
    if (!parent) return;
    // A GTK label does not wrap by itself: the hint is broken into lines for the page's width
    // less the label's borders, anew whenever that width changes, so a long hint neither runs
    // off the page nor makes the window wider.
    int borders = 0;
    // Only the sides that the sizer item's flags name count. With a border of 5 on both sides, a
    // page 600 wide leaves 590 for the text; with the left side alone, 595.
    if (wxSizer* sizer = hint->GetContainingSizer()) {
        if (const wxSizerItem* item = sizer->GetItem(hint)) {
            if (item->GetFlag() & wxLEFT) borders += item->GetBorder();
            if (item->GetFlag() & wxRIGHT) borders += item->GetBorder();
        }
    }
    // A page that has no size yet would give a width below zero, for which Wrap breaks no lines: 0
    // less 10 is -10, and 50 is taken instead.
    const int width = std::max(parent->GetClientSize().GetWidth() - borders, 50);
    // A resize that changes only the height ends here, without setting the label again.
    if (current->hint == m_wrappedHint && width == m_wrappedWidth) return;
    // Remembered before the label changes: if KeepPageWhole resizes the frame, OnFrameSize comes
    // back into this method, and at an unchanged width the test above ends it.
    m_wrappedHint = current->hint;
    m_wrappedWidth = width;
    // Wrap writes its line breaks into the label itself. Starting from the whole hint each time
    // keeps the breaks made for an older width out of the new ones.
    hint->SetLabel(current->hint);
    hint->Wrap(width);
    parent->Layout();
    // A narrower page can give the hint more lines, and so make the page need more height than it
    // had.
    KeepPageWhole();
}

void CFrameWizard::OnFrameSize(wxSizeEvent& event) {
    event.Skip();
    // The frame's layout first, which gives the page its new width; the toolkit's own layout
    // that follows changes nothing more.
    wxSizer* sizer = m_frame->GetSizer();
    // The handler is bound before BuildWindows sets the rows, so a size event may come while there
    // is nothing to lay out.
    if (!sizer) return;
    m_frame->Layout();
    WrapHint();
    // Made lower than its rows need (the window manager's decorations, learnt late, took their
    // height from the page): the frame grows back rather than cutting the page's last buttons.
    if (m_frame->GetClientSize().GetHeight() < sizer->GetMinSize().GetHeight()) KeepPageWhole();
}

void CFrameWizard::UpdateTitle() {
    if (!m_frame) return;
    wxString title = TranslateToWx("jek.CFrameWizard.FrameLabel", "%APPNAME% [%PROJECTFILE%]");
    wxString file = m_project->m_path.empty()
                        ? TranslateToWx("jek.CFrameWizard.unnamed", "unnamed")
                        : m_project->m_path;
    // The sign joins the file name before it goes into the title, so it stands inside the
    // brackets: a changed project without a path ends in "[unnamed *]" in the English text.
    if (m_project->IsChanged()) file += TranslateToWx("jek.CFrameWizard.ChangedSign", " *");
    // The program's name goes in before the path, so a path that happens to contain %APPNAME% is
    // left as it is.
    ReplaceKey(title, wxS("APPNAME"), wxTheApp ? wxTheApp->GetAppName() : wxString());
    ReplaceKey(title, wxS("PROJECTFILE"), file);
    m_frame->SetTitle(title);
}

void CFrameWizard::UpdateSaveMenu() {
    // Null until CreateMenus has run for the first time.
    if (m_saveAsItem) m_saveAsItem->Enable(!m_project->m_path.empty());
    if (CWizardPage* page = GetCurrentPage()) page->UpdateUI();
}

void CFrameWizard::CreateMenus() {
    auto* bar = new wxMenuBar();
    auto* file = new wxMenu();
    for (int id : {NewId, OpenId, SaveId}) AppendCommand(file, id);
    // The menu owns the item. Each new bar replaces this pointer, so it does not point into the
    // old bar when that one is deleted.
    m_saveAsItem = AppendCommand(file, SaveAsId);
    file->AppendSeparator();
    AppendCommand(file, ExitId);
    bar->Append(file, TranslateToWx("jek.CFrameWizard.File", "&File"));

    // The page adds its own menus here, which puts them between File and Settings. Their content
    // follows the page, so the whole bar is made anew rather than changed in place.
    if (CWizardPage* page = GetCurrentPage()) page->CreateMenus(bar);

    auto* settings = new wxMenu();
    AppendCommand(settings, ServiceChannelId);
    AppendCommand(settings, LanguageId);
    bar->Append(settings, TranslateToWx("jek.CFrameWizard.Settings", "&Settings"));

    auto* internet = new wxMenu();
    AppendCommand(internet, TellAFriendId);
    internet->AppendSeparator();
    for (int id : {MyQuoravelId, TodaysOffersId, NewsletterId, HomepageId, ProductsId, SupportId}) {
        AppendCommand(internet, id);
    }
    internet->AppendSeparator();
    AppendCommand(internet, OnlineUpdateId);
    bar->Append(internet, TranslateToWx("jek.CFrameWizard.Internet", "&Internet"));

    auto* help = new wxMenu();
    AppendCommand(help, HelpId);
    help->AppendSeparator();
    AppendCommand(help, ProblemReportId);
    // Support stands under Internet too. Both items carry the same id, so either one sends the
    // same command.
    AppendCommand(help, SupportId);
    help->AppendSeparator();
    AppendCommand(help, AboutId);
    bar->Append(help, TranslateToWx("jek.CFrameWizard.Help", "&?"));

    // Fetched before the new bar takes its place: the frame gives up the old bar without deleting
    // it, and afterwards it could no longer be asked for it.
    wxMenuBar* old = m_frame->GetMenuBar();
    m_frame->SetMenuBar(bar);
    // The old bar may be the one whose item runs this command: it goes once the command ended.
    if (old) {
        if (wxTheApp) {
            wxTheApp->ScheduleForDestruction(old);
        } else {
            delete old;
        }
    }
    // The new items know nothing of the project's state yet, so this comes after the bar is in
    // place and m_saveAsItem points into it.
    UpdateSaveMenu();
}

void CFrameWizard::AddAccelerators(std::vector<wxAcceleratorEntry>& entries) {
    // The table gives Help no accelerator of its own, so F1 works through this entry alone and not
    // through the menu item.
    entries.emplace_back(wxACCEL_NORMAL, WXK_F1, HelpId);
}

void CFrameWizard::UpdateAccelerators() {
    std::vector<wxAcceleratorEntry> entries;
    AddAccelerators(entries);
    if (CWizardPage* page = GetCurrentPage()) page->AddAccelerators(entries);
    // The list is cut at its end. The wizard's entries were added first, so the page's last ones
    // go first when there are too many.
    if (entries.size() > MaxAccelerators) entries.resize(MaxAccelerators);
    // Keeps the list as cut, the same entries the frame's table gets. That table replaces the
    // former one entirely, which is why the entries are gathered from the start each time.
    m_accelerators = entries;
    m_frame->SetAcceleratorTable(
        wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

}  // namespace jek
