/*
 * Loads the panel from its XRC resource, puts a menu into a placeholder window of it and forwards
 * commands to the project host. The constructor binds one handler per command id; each handler
 * looks up the host from the panel at the time of the command. The entries themselves are filled
 * in only on entering the page, from a constant table.
 */
#include "pages/WhatNextPanel.h"

#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "controls/ResourceControls.h"
#include "pages/ProjectHost.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The entries in their order: command, title, help text and picture.
struct Entry {
    int id;
    const char* titleKey;
    const char* title;
    const char* helpKey;
    const char* help;
    const char* bitmap;
};

// Row order is display order. An id added here also needs its Bind in the constructor.
constexpr Entry Entries[] = {
    {ProjectSaveId, "jek.CWhatNextPanel.SaveTitle", "Save project",
     "jek.CWhatNextPanel.SaveSubTitle", "Save your current project to a file", "24x24_Save.png"},
    {ProjectNewId, "jek.CWhatNextPanel.NewTitle", "New project",
     "jek.CWhatNextPanel.NewSubTitle", "Start a new project from the beginning",
     "24x24_Save As.png"},
    {ProjectOpenId, "jek.CWhatNextPanel.LoadTitle", "Load project",
     "jek.CWhatNextPanel.LoadSubTitle", "Load an existing project from a file",
     "24x24_Open.png"},
};

}  // namespace

CWhatNextPanel::CWhatNextPanel(wxWindow* parent) {
    Bind(wxEVT_MENU, &CWhatNextPanel::OnSave, this, ProjectSaveId);
    Bind(wxEVT_MENU, &CWhatNextPanel::OnNew, this, ProjectNewId);
    Bind(wxEVT_MENU, &CWhatNextPanel::OnOpen, this, ProjectOpenId);
    Bind(wxEVT_MENU, &CWhatNextPanel::OnExit, this, ProjectExitId);
    // Creates the window itself, so the child lookup below has to come after it. The Bind calls
    // above touch only the event handler and need no window yet.
    if (!wxXmlResource::Get()->LoadPanel(this, parent, wxS("WhatNextPanel"))) {
        throw wxutil::CWXError(wxS("CWhatNextPanel: the resource WhatNextPanel is missing"));
    }
    auto* holder = FindControl<wxWindow>(this, "PrettyMenuPanel");
    // The holder is the parent window and owns the menu; m_menu is not deleted here.
    m_menu = new CPrettyMenu(holder, wxS("panel"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_menu, 1, wxEXPAND, 5);
    holder->SetSizer(sizer);
}

void CWhatNextPanel::Enter(CProject* /*project*/) {
    m_menu->Clear();
    for (const Entry& entry : Entries) {
        // A missing picture does not drop the entry: it is added with wxNullBitmap.
        const wxBitmap* bitmap = SkinBitmap(wxString::FromUTF8(entry.bitmap));
        m_menu->AddItem(TranslateToWx(entry.titleKey, entry.title),
                        TranslateToWx(entry.helpKey, entry.help), bitmap ? *bitmap : wxNullBitmap,
                        entry.id);
    }
}

wxString CWhatNextPanel::GetHelpTopic() { return wxS("jek_what_next"); }

void CWhatNextPanel::OnSave(wxCommandEvent& /*event*/) {
    // Without a host the command is silently ignored, as in the other handlers.
    if (IProjectHost* host = ProjectHostOf(*this)) host->SaveProject();
}

void CWhatNextPanel::OnNew(wxCommandEvent& /*event*/) {
    if (IProjectHost* host = ProjectHostOf(*this)) host->NewProject();
}

void CWhatNextPanel::OnOpen(wxCommandEvent& /*event*/) {
    if (IProjectHost* host = ProjectHostOf(*this)) host->OpenProjectDialog();
}

void CWhatNextPanel::OnExit(wxCommandEvent& /*event*/) {
    if (IProjectHost* host = ProjectHostOf(*this)) host->Exit();
}

}  // namespace jek
