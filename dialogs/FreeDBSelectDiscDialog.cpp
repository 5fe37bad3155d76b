/*
 * Lets the user pick one of several disc matches in a modal list. The constructor loads the window
 * from its resource and prepares columns and buttons; SelectDisc then gathers the matches, fills
 * the list, shows the dialog and turns the selected row back into a match. Rows and matches are
 * tied together by the item data, which holds an index into m_matches, so the matches must be
 * gathered before FillList runs.
 */
#include "dialogs/FreeDBSelectDiscDialog.h"

#include <wx/button.h>
#include <wx/xrc/xmlres.h>

#include "controls/ResourceControls.h"
#include "foundation/core/QueryInterface.h"
#include "wxutil/DialogKeys.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/Prompts.h"
#include "wxutil/TextFit.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

CFreeDBSelectDiscDialog::CFreeDBSelectDiscDialog(IWizardHost* wizard, wxWindow* parent)
    : m_wizard(wizard) {
    // LoadDialog creates the window and its controls in this object, so the control lookups below
    // work only after it has succeeded.
    if (!wxXmlResource::Get()->LoadDialog(this, parent, wxS("FreeDBSelectDiscDialog"))) {
        throw wxutil::CWXError(wxS("The resource dialog \"FreeDBSelectDiscDialog\" is missing."));
    }
    m_list = FindControl<wxListCtrl>(this, "DiscsListctrl");
    m_textLabel = FindControl<wxStaticText>(this, "TextLabel");
    m_list->InsertColumn(0, TranslateToWx("jek.CFreeDBSelectDiscDialog.Title", "Title"),
                         wxLIST_FORMAT_LEFT, 250);
    m_list->InsertColumn(1, TranslateToWx("jek.CFreeDBSelectDiscDialog.Category", "Category"),
                         wxLIST_FORMAT_LEFT, 150);
    Bind(wxEVT_BUTTON, &CFreeDBSelectDiscDialog::OnOK, this, XRCID("OkButton"));
    Bind(wxEVT_BUTTON, &CFreeDBSelectDiscDialog::OnHelp, this, XRCID("HelpButton"));
    // The list took Return as the activation of its row, which chooses nothing.
    PressDefaultOnReturn(*this);
}

CFreeDBSelectDiscDialog::~CFreeDBSelectDiscDialog() = default;

tolv::P<freedb::CFreeDBDiscDesc> CFreeDBSelectDiscDialog::SelectDisc(
    tolv::P<tolv::IConstEnum> matches, bool exact) {
    // With a null enumeration the dialog still appears, with an empty list; OK then only brings up
    // the reminder in OnOK, and the result is none.
    if (matches) {
        matches->reset();
        while (matches->hasMore()) {
            const tolv::PC<tolv::IBase> element = matches->next();
            // Only matches can be chosen; anything else in the list is left out.
            if (const tolv::P<freedb::CFreeDBDiscDesc> match =
                    tolv::queryInterface<freedb::CFreeDBDiscDesc>(element.get())) {
                m_matches.push_back(match);
            }
        }
    }
    FillList();
    // The titles are what tells the matches apart: shown whole where the screen has room.
    FitColumnsToTexts(*m_list);
    // The first row is selected in advance, so OK or Return takes it at once. Selection is what
    // OnOK asks for; focus is where the arrow keys start.
    if (m_list->GetItemCount() > 0) {
        m_list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    m_textLabel->SetLabel(
        exact ? TranslateToWx("jek.CFreeDB.FreeDBMultipleMatches",
                              "More than one match for your CD was found in the internet "
                              "database.\nPlease select your CD from the following list and "
                              "click on 'OK'. If none of the CDs matches yours click on 'Cancel'.")
              : TranslateToWx("jek.CFreeDB.FreeDBFuzzyMatches",
                              "No exact matches for your CD could be found in the internet "
                              "database. However, there were some close matches that might fit "
                              "your CD.\n\nPlease select your CD from the following list and "
                              "click on 'OK'. If none of the CDs matches yours click on "
                              "'Cancel'."));
    // The text is wrapped to the list's width once it is set, and only then does Fit size the
    // dialog; fitted first, the dialog would be measured for the unwrapped lines.
    m_textLabel->Wrap(m_list->GetEffectiveMinSize().GetWidth());
    Fit();
    Layout();
    // Over the window the choice belongs to: left alone, it opened wherever the window system
    // put it, at times in the screen's corner.
    CentreOnParent(wxBOTH);
    if (ShowModal() != wxID_OK) return {};
    const long row = GetFirstSelectedItem(*m_list);
    if (row < 0) return {};
    // Negative row data turns into a huge unsigned index, which the bounds check below refuses.
    const auto index = static_cast<std::size_t>(m_list->GetItemData(row));
    if (index >= m_matches.size()) return {};
    tolv::P<freedb::CFreeDBDiscDesc> chosen = m_matches[index];
    // The dialog gives up its own reference; the local pointer keeps the match alive for the
    // caller.
    m_matches[index] = tolv::P<freedb::CFreeDBDiscDesc>();
    return chosen;
}

void CFreeDBSelectDiscDialog::FillList() {
    m_list->DeleteAllItems();
    for (std::size_t j = 0; j < m_matches.size(); ++j) {
        const long row =
            m_list->InsertItem(m_list->GetItemCount(), ToWxString(m_matches[j]->getTitle()));
        m_list->SetItem(row, 1, ToWxString(m_matches[j]->getCategory()));
        // The index fits m_matches only as long as that vector is neither reordered nor shortened
        // while the dialog is shown.
        m_list->SetItemData(row, static_cast<long>(j));
    }
}

// The button has a resource id of its own instead of wxID_OK, so wxDialog does not close by
// itself: only EndModal here confirms, and without a selected row the dialog stays open.
void CFreeDBSelectDiscDialog::OnOK(wxCommandEvent&) {
    if (GetFirstSelectedItem(*m_list) >= 0) {
        EndModal(wxID_OK);
        return;
    }
    GetPrompts()->ShowMessage(nullptr,
                              TranslateToWx("jek.CFreeDBSelectDiscDialog.PleaseChooseADisc",
                                            "Please choose one disc from the list"),
                              TranslateToWx("jek.CStandAloneWizard.Information", "Information"),
                              wxOK | wxCENTRE);
    m_list->SetFocus();
}

void CFreeDBSelectDiscDialog::OnHelp(wxCommandEvent&) {
    if (m_wizard) m_wizard->ShowHelp(wxString::FromUTF8(HelpTopic));
}

}  // namespace jek
