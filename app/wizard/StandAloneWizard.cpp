/*
 * Builds the program's main window and carries out its menu and tool commands. The constructor
 * ties the command ids to member functions through one menu hub and makes the four fixed pages;
 * ShowWizard then picks the first page, sizes the frame and shows it. Project commands go on to
 * the base class, while the internet, update and problem report commands go through the
 * application object. Those that need one of its managers do nothing when it is absent.
 */
#include "app/wizard/StandAloneWizard.h"

#include "app/shell/ZindarexApp.h"
#include "app/wizard/EditorFrame.h"
#include "app/wizard/ShellDialogs.h"
#include "pages/ContentPanel.h"
#include "pages/PrintPanel.h"
#include "pages/TargetPanel.h"
#include "pages/ThemeFrame.h"
#include "pages/WhatNextPanel.h"

namespace jek {

namespace {

// The order in which the frame's menu hub routes the commands.
constexpr int HubOrder[] = {
    CFrameWizard::ExitId,          CFrameWizard::LanguageId,      CFrameWizard::AboutId,
    CFrameWizard::HelpId,          CFrameWizard::OpenId,          CFrameWizard::NewId,
    CFrameWizard::SaveId,          CFrameWizard::SaveAsId,        CFrameWizard::ThemeEditorId,
    CFrameWizard::ServiceChannelId, CFrameWizard::TellAFriendId,  CFrameWizard::MyQuoravelId,
    CFrameWizard::TodaysOffersId,  CFrameWizard::NewsletterId,    CFrameWizard::HomepageId,
    CFrameWizard::ProductsId,      CFrameWizard::SupportId,       CFrameWizard::OnlineUpdateId,
    CFrameWizard::ProblemReportId,
};

using Handler = void (CStandAloneWizard::*)(wxCommandEvent&);

// Ids without a case of their own fall to OnLink: of the 19 in HubOrder, 12 are named here and the
// other 7, such as NewsletterId and HomepageId, share that one handler. A new command needs an
// entry in HubOrder to be routed by the hub, and a case here unless it only opens a link.
Handler HandlerOf(int id) {
    switch (id) {
        case CFrameWizard::NewId: return &CStandAloneWizard::OnNew;
        case CFrameWizard::OpenId: return &CStandAloneWizard::OnOpen;
        case CFrameWizard::SaveId: return &CStandAloneWizard::OnSave;
        case CFrameWizard::SaveAsId: return &CStandAloneWizard::OnSaveAs;
        case CFrameWizard::ExitId: return &CStandAloneWizard::OnExit;
        case CFrameWizard::LanguageId: return &CStandAloneWizard::OnLanguage;
        case CFrameWizard::ServiceChannelId: return &CStandAloneWizard::OnServiceChannel;
        case CFrameWizard::OnlineUpdateId: return &CStandAloneWizard::OnOnlineUpdate;
        case CFrameWizard::HelpId: return &CStandAloneWizard::OnHelp;
        case CFrameWizard::ProblemReportId: return &CStandAloneWizard::OnProblemReport;
        case CFrameWizard::AboutId: return &CStandAloneWizard::OnAbout;
        case CFrameWizard::ThemeEditorId: return &CStandAloneWizard::OnThemeEditor;
        default: return &CStandAloneWizard::OnLink;
    }
}

}  // namespace

CStandAloneWizard::CStandAloneWizard() : CFrameWizard(0) {
    m_menuHub = CMenuEventHub::NewInstance(m_frame);
    for (int id : HubOrder) m_menuHub->AddIdHandler(id, HubHandler(HandlerOf(id)), this);

    // The fixed pages, each hidden until its entry becomes current.
    const auto made = [](CWizardPage* page) {
        page->Hide();
        return page;
    };
    try {
        m_targetPage = made(new CTargetPanel(m_frame));
        m_contentPage = made(new CContentPanel(m_frame));
        m_printPage = made(new CPrintPanel(m_frame));
        m_whatNextPage = made(new CWhatNextPanel(m_frame));
    } catch (...) {
        // When a constructor throws, this class's destructor does not run, so the frame is
        // destroyed here. The pages already made were given it as their parent.
        m_frame->Destroy();
        throw;
    }
    FinishFrame();
}

// The hub holds handlers that point at this object, so its reference is given up before the base
// class is torn down.
CStandAloneWizard::~CStandAloneWizard() { m_menuHub.reset(); }

void CStandAloneWizard::ShowWizard() {
    // The page is set and the frame sized while still hidden, so that it first appears with its
    // content and final size.
    SetPage(0, false);
    SizeFrameToPages();
    m_frame->Show();
}

wxFrame* CStandAloneWizard::GetFrame() { return m_frame; }

void CStandAloneWizard::SetActivePanel(CWizardPage* page) { m_frame->SetTarget(page); }

void CStandAloneWizard::ShowHelp(const wxString& topic) {
    CZindarexApp::GetInstance()->ShowHelpTopic(topic, GetFrame());
}

void CStandAloneWizard::OnNew(wxCommandEvent& /*event*/) { NewProject(); }

void CStandAloneWizard::OnOpen(wxCommandEvent& /*event*/) { OpenProjectDialog(); }

void CStandAloneWizard::OnSave(wxCommandEvent& /*event*/) {
    // An empty path means the project has no file yet, so the user is asked for one first. A
    // current project must be set.
    if (m_project->m_path.empty()) {
        SaveProjectAsDialog();
    } else {
        SaveProject();
    }
}

void CStandAloneWizard::OnSaveAs(wxCommandEvent& /*event*/) { SaveProjectAsDialog(); }

void CStandAloneWizard::OnExit(wxCommandEvent& /*event*/) { Exit(); }

void CStandAloneWizard::OnLanguage(wxCommandEvent& /*event*/) {
    CApplicationLanguages languages;
    auto* dialog = new CSelectLanguageDialog(DialogParent(), languages, DialogHeaderPicture());
    dialog->Run(TranslationPageOpener(CZindarexApp::GetInstance()->GetInetManager()));
    // Destroy rather than delete: the toolkit frees a top-level window once its pending events are
    // done with.
    dialog->Destroy();
}

void CStandAloneWizard::OnServiceChannel(wxCommandEvent& /*event*/) {
    if (const tolv::P<CSkarnInetManager> manager = CZindarexApp::GetInstance()->GetInetManager()) {
        manager->DoInfoCheckConfig();
    }
}

void CStandAloneWizard::OnLink(wxCommandEvent& event) {
    // The handler is shared, so the event's id is what tells the commands apart: it finds the
    // command's entry, whose link name the internet manager turns into an address. An id without
    // an entry, an entry without a link, no manager or no address for the name each end without
    // opening anything.
    const Command* command = FindCommand(event.GetId());
    const tolv::P<CSkarnInetManager> manager = CZindarexApp::GetInstance()->GetInetManager();
    if (!command || !command->link || !manager) return;
    if (const tolv::P<tolv::IURI> link = manager->GetLink(wxString::FromUTF8(command->link))) {
        manager->OpenLink(*link);
    }
}

void CStandAloneWizard::OnOnlineUpdate(wxCommandEvent& /*event*/) {
    // The update type is asked for at each call, not kept in this class.
    CZindarexApp::GetInstance()->CheckForUpdate(ReadInetSettings().updateType);
}

void CStandAloneWizard::OnHelp(wxCommandEvent& /*event*/) { Help(); }

void CStandAloneWizard::OnProblemReport(wxCommandEvent& /*event*/) {
    CZindarexApp& app = *CZindarexApp::GetInstance();
    const tolv::P<CLogManager> log = app.GetLogManager();
    // The report is opened with the log's address, so without a log manager none is opened.
    if (!log) return;
    NewApplicationProblemReport(app)->Open(log->GetLogURI());
}

void CStandAloneWizard::OnAbout(wxCommandEvent& /*event*/) {
    auto* dialog = new CAboutDialog(m_frame, ApplicationAboutContents());
    dialog->ShowModal();
    dialog->Destroy();
}

void CStandAloneWizard::OnThemeEditor(wxCommandEvent& /*event*/) {
    // The theme editor lives on its own until the user closes it.
    auto* editor = new CThemeFrame();
    editor->Show();
}

}  // namespace jek
