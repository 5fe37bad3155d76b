/*
 * Lets the user choose which kinds of item one sheet holds, how many of each and whether they are
 * folded. Entering the page fills one row of controls per kind from the wizard's format. A change
 * in a row updates what can be used and writes the choices into the preview format, while leaving
 * the page writes them into the edited format and has the wizard rebuild its pages. Both writes go
 * through StoreItems, which reuses the items already on the sheet so that their measures are kept.
 * While m_filling is set, control events are ignored.
 */
#include "dialogs/FormatEditorItemsPanel.h"

#include <algorithm>

#include "dialogs/DialogResources.h"
#include "dialogs/FormatEditorWizard.h"
#include "wxutil/Prompts.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The resource names of one row's controls.
struct SKindNames {
    const char* check;
    const char* count;
    const char* label;
    const char* picture;
    // Null for a kind without a folded box; the row's pointer then stays null and is tested before
    // use.
    const char* folded;
};

// By ItemType.
const SKindNames kindNames[CFormatEditorItemsPanel::KindCount] = {
    {"DVDCheckbox", "DVDSpinCtrl", "DVDLabel", "DVDCaseImage", nullptr},
    {"BookletCheckbox", "BookletSpinCtrl", "BookletLabel", "DVDBookletImage",
     "BookletFoldedCheckbox"},
    {"SlimCaseCheckbox", "SlimCaseSpinCtrl", "SlimCaseLabel", "SlimCaseImage",
     "SlimCaseFoldedCheckbox"},
    {"JewelCaseFrontCheckbox", "JewelCaseFrontSpinCtrl", "JewelCaseFrontLabel",
     "JewelCaseFrontImage", "JewelCaseFrontFoldedCheckbox"},
    {"JewelCaseBackCheckbox", "JewelCaseBackSpinCtrl", "JewelCaseBackLabel", "JewelCaseBackImage",
     nullptr},
    {"DiscCheckbox", "DiscSpinCtrl", "DiscLabel", "DiscImage", nullptr},
    {"BluRayCheckbox", "BluRaySpinCtrl", "BluRayLabel", "BluRayImage", nullptr},
};

}  // namespace

// The target and the zero-based sheet index stay fixed for the life of the page.
CFormatEditorItemsPanel::CFormatEditorItemsPanel(CFormatEditorWizard* wizard, TargetType target,
                                                 int sheet)
    : m_wizard(wizard), m_target(target), m_sheet(sheet) {
    // Events raised while the rows are being set up must not reach the preview.
    m_filling = true;
    LoadResourcePanel(this, wizard, wxS("FormatEditorItemsPanel"));
    m_header = FindControl<wxStaticText>(this, "HeaderLabel");
    for (int kind = 0; kind < KindCount; ++kind) {
        const SKindNames& names = kindNames[kind];
        SKindRow& row = m_rows[static_cast<std::size_t>(kind)];
        row.check = FindControl<wxCheckBox>(this, names.check);
        row.count = FindControl<wxSpinCtrl>(this, names.count);
        row.label = FindControl<wxStaticText>(this, names.label);
        row.picture = FindControl<wxStaticBitmap>(this, names.picture);
        if (names.folded) row.folded = FindControl<wxCheckBox>(this, names.folded);
        // Without a picture from the skin the row keeps the one from the resource.
        if (const wxBitmap* picture = SkinItemTypeBitmap(kind)) row.picture->SetBitmap(*picture);
        // The count never says "none": that is the check box's part.
        row.count->SetRange(1, 2);
        // The row number doubles as the item type, so kindNames must keep the order of ItemType.
        row.check->SetLabel(ItemTypeToStr(kind));
        row.check->Bind(wxEVT_CHECKBOX, &CFormatEditorItemsPanel::OnControlChanged, this);
        if (row.folded) {
            row.folded->Bind(wxEVT_CHECKBOX, &CFormatEditorItemsPanel::OnControlChanged, this);
        }
        row.count->Bind(wxEVT_SPINCTRL, &CFormatEditorItemsPanel::OnControlChanged, this);
    }
    m_filling = false;
}

bool CFormatEditorItemsPanel::IsAllowed(TargetType target, MediaType media, int kind) {
    switch (target) {
        case TargetDVDCase:
        case TargetBooklet:
            return kind == ItemDVDCase || kind == ItemBooklet;
        case TargetSlimCase:
            return kind == ItemSlimCase || kind == ItemDisc;
        case TargetJewelCase:
            return kind == ItemJewelCaseFront || kind == ItemJewelCaseBack;
        case TargetBluRayCase:
            return kind == ItemBluRayCase;
        case TargetDisc:
            // Printing directly on discs leaves only the disc; on other media a slim case is
            // offered beside it.
            return kind == ItemDisc || (kind == ItemSlimCase && media != MediaDisc);
    }
    return false;
}

// Reads the media type at each call, so a change made on another page counts from the next update
// on.
bool CFormatEditorItemsPanel::Allowed(int kind) const {
    return IsAllowed(m_target, m_wizard->GetFormat()->m_mediaType, kind);
}

void CFormatEditorItemsPanel::EnterWithData(CWizardDialog*) {
    m_filling = true;
    const tolv::P<CDocumentFormat> format = m_wizard->GetFormat();
    std::array<int, KindCount> counts{};
    std::array<bool, KindCount> folded{};
    // A sheet the format does not have yet shows as a page with nothing ticked.
    if (m_sheet < format->GetSheetCount()) {
        const tolv::P<CSheetFormat> sheet = format->GetSheet(m_sheet);
        for (const tolv::P<CSheetItemFormat>& item : sheet->m_items) {
            const auto kind = static_cast<std::size_t>(item->GetType());
            ++counts[kind];
            // One folded item ticks the box for its kind, and StoreItems then folds the others of
            // that kind as well.
            if (item->m_folded) folded[kind] = true;
        }
    }
    for (std::size_t kind = 0; kind < KindCount; ++kind) {
        SKindRow& row = m_rows[kind];
        row.check->SetValue(counts[kind] >= 1);
        // An absent kind shows 1, the lowest count the control takes.
        row.count->SetValue(std::max(counts[kind], 1));
        if (row.folded) row.folded->SetValue(folded[kind]);
    }
    // Comes after the boxes are set, since it enables the counts by their ticks.
    UpdateUI();
    UpdateItemsPreview();
    m_filling = false;
}

// Hides the rows the target does not offer and enables a count only beside a ticked box. Hiding
// leaves the tick as it is, so other code has to ask Allowed as well.
void CFormatEditorItemsPanel::UpdateUI() {
    const bool discMedia = m_wizard->GetFormat()->m_mediaType == MediaDisc;
    for (int kind = 0; kind < KindCount; ++kind) {
        SKindRow& row = m_rows[static_cast<std::size_t>(kind)];
        const bool allowed = Allowed(kind);
        row.check->Show(allowed);
        row.count->Show(allowed);
        row.label->Show(allowed);
        row.picture->Show(allowed);
        if (row.folded) {
            row.folded->Show(allowed);
            row.folded->Enable(allowed && row.check->GetValue());
        }
        if (kind == ItemDisc && discMedia) {
            // One disc per sheet when printing directly on discs.
            if (row.count->GetValue() > 1) row.count->SetValue(1);
            row.count->Disable();
            row.label->Disable();
        } else {
            const bool enabled = allowed && row.check->GetValue();
            row.count->Enable(enabled);
            row.label->Enable(enabled);
        }
    }
    Layout();
}

void CFormatEditorItemsPanel::OnControlChanged(wxCommandEvent&) {
    if (m_filling) return;
    UpdateUI();
    UpdateItemsPreview();
}

// Only the preview format changes here; the edited format waits for LeaveWithData.
void CFormatEditorItemsPanel::UpdateItemsPreview() {
    StoreItems(*m_wizard->GetPreviewFormat());
    m_wizard->UpdatePreview(nullptr, m_sheet, -1, true, nullptr, false);
}

// Takes the sheet's items out and builds the list again kind by kind. With one booklet on the
// sheet and a count of 2, the old booklet comes first and a new one follows; with two and a count
// of 1, the second is dropped.
void CFormatEditorItemsPanel::StoreItems(CDocumentFormat& format) {
    if (m_sheet >= format.GetSheetCount()) return;
    const tolv::P<CSheetFormat> sheet = format.GetSheet(m_sheet);
    std::vector<tolv::P<CSheetItemFormat>> old = std::move(sheet->m_items);
    // A moved-from vector has no promised content, so it is emptied before items are added.
    sheet->m_items.clear();
    for (int kind = 0; kind < KindCount; ++kind) {
        const SKindRow& row = m_rows[static_cast<std::size_t>(kind)];
        // A ticked box of a kind the target does not offer is hidden, and its items go.
        if (!Allowed(kind) || !row.check->GetValue()) continue;
        for (int n = 0; n < row.count->GetValue(); ++n) {
            tolv::P<CSheetItemFormat> item;
            const auto reused = std::find_if(old.begin(), old.end(), [kind](const auto& candidate) {
                return candidate->GetType() == kind;
            });
            if (reused != old.end()) {
                item = *reused;
                // Taken off the old list, so the next round cannot put the same item on the sheet
                // twice.
                old.erase(reused);
                // A folded item's width includes its fold. Taking the fold off first keeps it from
                // being added twice: 240 with a fold of 120 becomes 120, then 240 again if still
                // folded, or stays 120 if not.
                if (row.folded && item->m_folded) item->m_width -= item->m_widthFold;
            } else {
                item = CSheetItemFormat::NewInstance(kind);
            }
            if (row.folded) {
                item->m_folded = row.folded->GetValue();
                if (item->m_folded) {
                    // An item without a fold width gets a fold as wide as itself: 120 becomes 240
                    // in all.
                    if (IsZeroLength(item->m_widthFold)) item->m_widthFold = item->m_width;
                    item->m_width += item->m_widthFold;
                }
            }
            sheet->AddItem(item);
        }
    }
}

// The items are stored first, so that the rebuild of the pages finds them.
void CFormatEditorItemsPanel::LeaveWithData(CWizardDialog*) {
    StoreItems(*m_wizard->GetFormat());
    m_wizard->RebuildPages();
}

bool CFormatEditorItemsPanel::CanLeave(CProject*, int from, int to) {
    // Going back is allowed even with nothing ticked.
    if (to <= from) return true;
    for (int kind = 0; kind < KindCount; ++kind) {
        // A tick left on a hidden row does not count, just as StoreItems skips it.
        if (Allowed(kind) && m_rows[static_cast<std::size_t>(kind)].check->GetValue()) return true;
    }
    GetPrompts()->ShowMessage(
        this, TranslateToWx("jek.CFormatEditorWizard.ItemsNeeded",
                            "Please define which items are on the sheet."),
        TranslateToWx("jek.CStandAloneWizard.Information", "Information"), wxOK | wxCENTRE);
    return false;
}

}  // namespace jek
