#include "dialogs/FontSettingsDialog.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
// The toolkit's page header leaves the list box to its includer.
#include <wx/richtext/richtextfontpage.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>

#include <algorithm>

namespace jek {

namespace {

// The toolkit's font page gives its boxes of choices a fixed width of 110 pixels, which cut
// "Not underlined" to "Not unde" in the underlining box: each becomes as wide as its longest
// choice needs, arrow and margins included. True when one grew.
bool WidenForLongestChoice(wxControl& box, const wxItemContainerImmutable& choices) {
    int widest = 0;
    for (unsigned int i = 0; i < choices.GetCount(); ++i) {
        widest = std::max(widest, box.GetTextExtent(choices.GetString(i)).x);
    }
    const int needed = box.GetSizeFromTextSize(widest).x;
    if (needed <= box.GetMinSize().x) return false;
    box.SetMinSize(wxSize(needed, box.GetMinSize().y));
    return true;
}

}  // namespace

CFontSettingsDialog::CFontSettingsDialog(wxWindow* parent, const wxString& title)
    : wxRichTextFormattingDialog(wxRICHTEXT_FORMAT_FONT, parent, title),
      m_page(FindPage(wxCLASSINFO(wxRichTextFontPage))) {
    if (!m_page) return;
    bool changed = false;
    for (wxWindow* child : m_page->GetChildren()) {
        if (auto* spin = dynamic_cast<wxSpinButton*>(child)) {
            // The page asks for spin buttons 20 pixels high, below the height GTK draws them in,
            // which GTK reported with a warning on every opening: they take their own size.
            spin->SetInitialSize(wxDefaultSize);
            changed = true;
        }
    }
    if (changed) FitPage();
    // What a box of choices needs is known once GTK has styled it, as the dialog shows: before,
    // it measured a few pixels short.
    Bind(wxEVT_SHOW, &CFontSettingsDialog::OnShow, this);
}

void CFontSettingsDialog::OnShow(wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown() || !m_page) return;
    bool widened = false;
    for (wxWindow* child : m_page->GetChildren()) {
        if (auto* combo = dynamic_cast<wxComboBox*>(child)) {
            widened = WidenForLongestChoice(*combo, *combo) || widened;
        } else if (auto* choice = dynamic_cast<wxChoice*>(child)) {
            widened = WidenForLongestChoice(*choice, *choice) || widened;
        }
    }
    if (!widened) return;
    FitPage();
    // Centred on its owner again, as the toolkit placed it at its first size.
    Centre(wxBOTH);
}

void CFontSettingsDialog::FitPage() {
    // The page keeps the least size it was made with as its own, and so does the dialog: both
    // are made again from their sizers.
    if (wxSizer* sizer = m_page->GetSizer()) sizer->SetSizeHints(m_page);
    m_page->InvalidateBestSize();
    if (wxSizer* sizer = GetSizer()) sizer->SetSizeHints(this);
    Layout();
}

}  // namespace jek
