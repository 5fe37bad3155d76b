// The format editor's page of one item's position and measures. While the user types, the
// wizard's preview shows the sheet with a blue dimension line for the field being edited, and
// the page's own detail view zooms onto it. Next checks the values and asks about overlaps with
// the earlier items of the sheet.
#pragma once

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>

#include "controls/WizardPage.h"
#include "editor/View.h"
#include "formats/DocumentFormat.h"

namespace jek {

class CFormatEditorWizard;

class CFormatEditorMeasuresPanel : public CWizardPage {
public:
    // The fields, in the order of their descriptions and markers.
    enum Field {
        FieldNone = -1,
        FieldOuterDiameter = 0,
        FieldInnerDiameter,
        FieldTop,
        FieldLeft,
        FieldWidth,
        FieldHeight,
        FieldWidthFold,
        FieldOverlap,
        FieldCount
    };

    explicit CFormatEditorMeasuresPanel(CFormatEditorWizard* wizard);

    // Binds the page to item `item` (of kind `kind`) of sheet `sheet`; metBefore tells whether
    // an item of the kind comes earlier in the format.
    void Setup(int sheet, ItemType kind, const CSheetItemFormat& format, int item, bool metBefore);

    bool CanLeave(CProject* project, int from, int to) override;
    void EnterWithData(CWizardDialog* dialog) override;
    void LeaveWithData(CWizardDialog* dialog) override;
    void RefreshPage() override;
    wxString GetHelpTopic() override { return wxS("jek_format_editor_measures"); }

    // Writes the fields into the item.
    void StoreValues(CSheetItemFormat& item) const;
    // Shows the values in the previews with the marker of the field.
    void PreviewMeasures(Field focused);

    Field GetFocusedField() const;
    wxTextCtrl* GetField(Field field) const { return m_fields[static_cast<std::size_t>(field)]; }
    wxStaticText* GetHeader() const { return m_header; }
    wxStaticText* GetHint() const { return m_hint; }
    CView* GetDetailView() const { return m_detailView; }
    int GetSheetIndex() const { return m_sheet; }
    int GetItemIndex() const { return m_item; }

    // The description of the field; empty for none.
    static wxString Description(Field field);

private:
    void UpdateHint();
    void OnTextChanged(wxCommandEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    // The marker of the field for the item as entered (preview copy's item), added to the
    // document.
    void AddMeasureMarker(CGraphicDocument& document, Field field) const;
    tolv::P<CSheetItemFormat> EditedItem() const;
    tolv::P<CSheetItemFormat> PreviewItem() const;
    bool IsFoldShown() const;

    CFormatEditorWizard* m_wizard;
    int m_sheet = 0;
    int m_item = 0;
    ItemType m_kind = ItemDisc;
    bool m_metBefore = false;
    bool m_filling = false;
    tolv::P<CGraphicDocument> m_markers;
    std::array<wxTextCtrl*, FieldCount> m_fields{};
    std::array<wxStaticText*, FieldCount> m_units{};
    // The labels looked up by name; none for the distances and the overlap.
    std::array<wxStaticText*, FieldCount> m_labels{};
    wxStaticText* m_header = nullptr;
    wxStaticText* m_hint = nullptr;
    CView* m_detailView = nullptr;
};

}  // namespace jek
