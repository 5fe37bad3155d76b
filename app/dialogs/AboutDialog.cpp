#include "app/dialogs/AboutDialog.h"

#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "app/shell/AppIdentity.h"
#include "app/shell/ZindarexApp.h"
#include "app/skin/SkinManager.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

void SetLink(wxDialog& dialog, const char* name, const wxString& address) {
    if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(dialog.FindWindow(XRCID(name)))) {
        link->SetLabel(address);
        link->SetURL(address);
    }
}

void SetText(wxDialog& dialog, const char* name, const wxString& text) {
    if (auto* label = dynamic_cast<wxStaticText*>(dialog.FindWindow(XRCID(name))))
        label->SetLabel(text);
}

// The maker's home page, as the internet services give it; empty when they give none.
wxString HomePage() {
    const tolv::P<CSkarnInetManager> inet = CZindarexApp::GetInstance()->GetInetManager();
    if (!inet) return wxString();
    const tolv::P<tolv::IURI> link = inet->GetLink(wxS("homepage"));
    if (!link || link->isEmpty()) return wxString();
    return ToWxString(link->toASCIIString());
}

}  // namespace

CAboutDialog::CAboutDialog(wxWindow* parent) {
    if (!wxXmlResource::Get()->LoadDialog(this, parent, wxS("AboutDialog")))
        throw wxutil::CWXError(wxS("The resource \"AboutDialog\" is missing."));
    if (auto* header = XRCCTRL(*this, "HeaderBitmap", wxStaticBitmap)) {
        if (const wxBitmap* title = CSkinManager::GetInstance()->GetBitmap(wxS("PopupTitle.png")))
            header->SetBitmap(*title);
    }
    SetSize(wxSize(Width, GetSize().y));
    const wxSize client = GetClientSize();

    SetText(*this, "InfoLabel",
            wxS("Copyright (C) 2026 Quoravel\n"
                "This program is free software: you can redistribute it and/or modify it under "
                "the terms of the GNU General Public License, version 3 or (at your option) any "
                "later version."));
    if (auto* info = XRCCTRL(*this, "InfoLabel", wxStaticText))
        info->Wrap(client.x - 2 * LabelMargin);
    if (auto* program = XRCCTRL(*this, "ProgramLabel", wxStaticText)) {
        program->SetLabel(ApplicationName + wxS(", v") + ApplicationVersion);
        program->Wrap(client.x - 2 * LabelMargin);
    }
    SetText(*this, "wxWidgetsLabel", wxS("wxWidgets"));
    SetLink(*this, "wxWidgetsHyperlink", wxS("https://www.wxwidgets.org"));
    SetText(*this, "DecMPALabel", wxS("mpg123"));
    SetLink(*this, "DecMPAHyperLink", wxS("https://www.mpg123.de"));
    const wxString home = HomePage();
    if (!home.empty()) SetLink(*this, "QuoravelHyperlink", home);
    if (wxWindow* homeLink = FindWindow(XRCID("QuoravelHyperlink"))) homeLink->Show(!home.empty());

    Bind(wxEVT_BUTTON, &CAboutDialog::OnOk, this, XRCID("OKButton"));
    // The box has no Cancel button, and its OK button has an id of its own: Esc did nothing.
    SetEscapeId(XRCID("OKButton"));
    // Return closes the box: with the focus on the first link it opened the browser instead.
    if (wxWindow* ok = FindWindow(XRCID("OKButton"))) ok->SetFocus();
    FitHeight();
    CentreOnParent(wxBOTH);
    // The wrapped lines are measured again once the labels are realised on the screen, and can
    // then need more height than they did here (the OK button was squeezed to a sliver).
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) FitHeight();
    });
}

void CAboutDialog::FitHeight() {
    const int needed = GetSizer()->GetMinSize().y;
    SetMinClientSize(wxSize(-1, needed));
    SetClientSize(wxSize(GetClientSize().x, std::max(GetClientSize().y, needed)));
    Layout();
}

void CAboutDialog::OnOk(wxCommandEvent&) {
    EndModal(wxID_OK);
}

}  // namespace jek
