/*
 * Fills a page with a menu of what can be done next: save, start anew or load. The entries carry
 * the frame wizard's command ids, and the constructor binds menu events with those ids to handlers
 * that pass the work to the wizard owning the page. The constructor makes the empty menu; Enter
 * fills it.
 */
#include "app/wizard/WhatNextPanel.h"

#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "app/skin/SkinManager.h"
#include "app/wizard/FrameWizard.h"
#include "controls/ResourceControls.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The entries in their order: command, title, help text and picture.
struct Entry {
    // Must be an id the constructor binds, or this page has no handler for the entry.
    int id;
    const char* titleKey;
    const char* title;
    const char* helpKey;
    const char* help;
    const char* bitmap;
};

constexpr Entry Entries[] = {
    {CFrameWizard::SaveId, "jek.CWhatNextPanel.SaveTitle", "Save project",
     "jek.CWhatNextPanel.SaveSubTitle", "Save your current project to a file", "24x24_Save.png"},
    {CFrameWizard::NewId, "jek.CWhatNextPanel.NewTitle", "New project",
     "jek.CWhatNextPanel.NewSubTitle", "Start a new project from the beginning",
     "24x24_Save As.png"},
    {CFrameWizard::OpenId, "jek.CWhatNextPanel.LoadTitle", "Load project",
     "jek.CWhatNextPanel.LoadSubTitle", "Load an existing project from a file",
     "24x24_Open.png"},
};

}  // namespace

CWhatNextPanel::CWhatNextPanel(wxWindow* parent) {
    Bind(wxEVT_MENU, &CWhatNextPanel::OnSave, this, CFrameWizard::SaveId);
    Bind(wxEVT_MENU, &CWhatNextPanel::OnNew, this, CFrameWizard::NewId);
    Bind(wxEVT_MENU, &CWhatNextPanel::OnOpen, this, CFrameWizard::OpenId);
    Bind(wxEVT_MENU, &CWhatNextPanel::OnExit, this, CFrameWizard::ExitId);
    // The panel object exists before its window: LoadPanel creates the window from the resource,
    // so the controls can be looked up only after it succeeds.
    if (!wxXmlResource::Get()->LoadPanel(this, parent, wxS("WhatNextPanel"))) {
        throw wxutil::CWXError(wxS("CWhatNextPanel: the resource WhatNextPanel is missing"));
    }
    auto* holder = FindControl<wxWindow>(this, "PrettyMenuPanel");
    m_menu = new CPrettyMenu(holder, wxS("panel"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_menu, 1, wxEXPAND, 5);
    // The holder owns the sizer from here on, and the menu as its child window, so neither is
    // deleted by this class.
    holder->SetSizer(sizer);
}

void CWhatNextPanel::Enter(CProject* /*project*/) {
    // Without this a second visit would show six entries instead of three. Refilling also looks up
    // the texts and pictures anew each time.
    m_menu->Clear();
    for (const Entry& entry : Entries) {
        const wxBitmap* bitmap =
            CSkinManager::GetInstance()->GetBitmap(wxString::FromUTF8(entry.bitmap));
        m_menu->AddItem(TranslateToWx(entry.titleKey, entry.title),
                        TranslateToWx(entry.helpKey, entry.help), bitmap ? *bitmap : wxNullBitmap,
                        entry.id);
    }
}

wxString CWhatNextPanel::GetHelpTopic() { return wxS("jek_what_next"); }

namespace {

// Null when the page has no owner or the owner is no CWizard; the handlers below then do nothing.
CWizard* WizardOf(CWizardPage& page) { return dynamic_cast<CWizard*>(page.GetOwner()); }

}  // namespace

void CWhatNextPanel::OnSave(wxCommandEvent& /*event*/) {
    if (CWizard* wizard = WizardOf(*this)) wizard->SaveProject();
}

void CWhatNextPanel::OnNew(wxCommandEvent& /*event*/) {
    if (CWizard* wizard = WizardOf(*this)) wizard->NewProject();
}

void CWhatNextPanel::OnOpen(wxCommandEvent& /*event*/) {
    if (CWizard* wizard = WizardOf(*this)) wizard->OpenProjectDialog();
}

void CWhatNextPanel::OnExit(wxCommandEvent& /*event*/) {
    if (CWizard* wizard = WizardOf(*this)) wizard->Exit();
}

}  // namespace jek
