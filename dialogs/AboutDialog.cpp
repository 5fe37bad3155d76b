#include "dialogs/AboutDialog.h"

#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "controls/ResourceControls.h"
#include "wxutil/FramePlacement.h"
#include "wxutil/WXError.h"

namespace jek {

namespace {

void SetLink(wxDialog& dialog, const char* name, const wxString& address) {
    auto* link = FindControl<wxHyperlinkCtrl>(&dialog, name);
    link->SetLabel(address);
    link->SetURL(address);
}

void SetText(wxDialog& dialog, const char* name, const wxString& text) {
    FindControl<wxStaticText>(&dialog, name)->SetLabel(text);
}

}  // namespace

CAboutDialog::CAboutDialog(wxWindow* parent, const AboutContents& contents) {
    if (!wxXmlResource::Get()->LoadDialog(this, parent, wxS("AboutDialog")))
        throw wxutil::CWXError(wxS("The resource \"AboutDialog\" is missing."));
    auto* header = FindControl<wxStaticBitmap>(this, "HeaderBitmap");
    if (contents.header) header->SetBitmap(*contents.header);
    SetSize(wxSize(Width, GetSize().y));
    const wxSize client = GetClientSize();

    SetText(*this, "InfoLabel",
            wxS("Copyright (C) 2026 Quoravel\n"
                "This program is free software: you can redistribute it and/or modify it under "
                "the terms of the GNU General Public License, version 3 or (at your option) any "
                "later version."));
    FindControl<wxStaticText>(this, "InfoLabel")->Wrap(client.x - 2 * LabelMargin);
    auto* program = FindControl<wxStaticText>(this, "ProgramLabel");
    program->SetLabel(contents.program + wxS(", v") + contents.version);
    program->Wrap(client.x - 2 * LabelMargin);
    SetText(*this, "wxWidgetsLabel", wxS("wxWidgets"));
    SetLink(*this, "wxWidgetsHyperlink", wxS("https://www.wxwidgets.org"));
    SetText(*this, "DecMPALabel", wxS("mpg123"));
    SetLink(*this, "DecMPAHyperLink", wxS("https://www.mpg123.de"));
    const wxString& home = contents.homePage;
    if (!home.empty()) SetLink(*this, "QuoravelHyperlink", home);
    FindControl<wxWindow>(this, "QuoravelHyperlink")->Show(!home.empty());

    Bind(wxEVT_BUTTON, &CAboutDialog::OnOk, this, XRCID("OKButton"));
    // The box has no Cancel button, and its OK button has an id of its own: Esc did nothing.
    SetEscapeId(XRCID("OKButton"));
    // Return closes the box: with the focus on the first link it opened the browser instead.
    FindControl<wxWindow>(this, "OKButton")->SetFocus();
    FitHeight();
    // Centred on the main window as it shows, and again as it grows: the wrapped lines are
    // measured again once the labels are realised on the screen, and can then need more height
    // than they did here (the OK button was squeezed to a sliver). They are measured so just
    // before the map, and the box is placed at the height they need then: grown after the map,
    // it stood off centre by the line it gained wherever the manager had framed it already.
    CentreOnShow(*this, [this] { FitHeight(); });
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
