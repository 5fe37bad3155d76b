// The format editor's page of one sheet's items: per item kind offered for the target a check
// box, a count of 1 or 2 and, for booklet, slim case and jewel case front, a "folded" box.
#pragma once

#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <array>

#include "controls/WizardPage.h"
#include "formats/DocumentFormat.h"

namespace jek {

class CFormatEditorWizard;

class CFormatEditorItemsPanel : public CWizardPage {
public:
    static constexpr int KindCount = 7;

    // The controls of one item kind; the folded box only where the kind has one.
    struct SKindRow {
        wxCheckBox* check = nullptr;
        wxSpinCtrl* count = nullptr;
        wxStaticText* label = nullptr;
        wxStaticBitmap* picture = nullptr;
        wxCheckBox* folded = nullptr;
    };

    CFormatEditorItemsPanel(CFormatEditorWizard* wizard, TargetType target, int sheet);

    bool CanLeave(CProject* project, int from, int to) override;
    void EnterWithData(CWizardDialog* dialog) override;
    void LeaveWithData(CWizardDialog* dialog) override;
    void UpdateUI() override;
    wxString GetHelpTopic() override { return wxS("jek_format_editor_items"); }

    // Writes the page's choices into the page's sheet of the format: reused items first, in
    // their old order, by kind.
    void StoreItems(CDocumentFormat& format);
    // Whether the kind is offered for the target on a format of that media type.
    static bool IsAllowed(TargetType target, MediaType media, int kind);

    int GetSheetIndex() const { return m_sheet; }
    const SKindRow& GetRow(int kind) const { return m_rows[static_cast<std::size_t>(kind)]; }
    wxStaticText* GetHeader() const { return m_header; }

private:
    void OnControlChanged(wxCommandEvent& event);
    void UpdateItemsPreview();
    bool Allowed(int kind) const;

    CFormatEditorWizard* m_wizard;
    TargetType m_target;
    int m_sheet;
    bool m_filling = false;
    std::array<SKindRow, KindCount> m_rows;
    wxStaticText* m_header = nullptr;
};

}  // namespace jek
