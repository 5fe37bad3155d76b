// The table editor: a modal frame around the table control, with menus, a tool bar with a colour
// chooser, row buttons and a list of the columns. It edits a copy of the table and writes it back
// into the table it was given only when the user confirms. In a theme's design (mode 1) it also
// edits content ids, and the column list names the columns the theme hides.
#pragma once

#include <wx/richtext/richtextbuffer.h>

#include <functional>
#include <utility>
#include <vector>

#include "controls/ModalFrame.h"
#include "model/GraphicDocument.h"
#include "model/GraphicDocumentMask.h"
#include "model/GraphicTable.h"
#include "wxutil/OpenPopups.h"

class wxButton;
class wxCheckListBox;

namespace jek {

class CColorComboBox;
class CGraphicElement;
class CTableCtrl;

class CEditTableDialog : public CModalFrame {
public:
    enum Id : int {
        IdBold = 100,
        IdItalic = 101,
        IdUnderline = 102,
        IdFont = 103,
        IdAlignLeft = 104,
        IdAlignCenter = 105,
        IdAlignRight = 106,
        IdOk = 109,
        IdCancel = 110,
        IdColour = 111,
        IdSelectAll = 112,
        IdInsertColumn = 113,
        IdInsertRow = 114,
        IdDeleteColumns = 115,
        IdDeleteRows = 116,
        IdClearCells = 117,
        IdAddRow = 118,
        IdRowContentIds = 119,
        IdColumnContentIds = 120,
        IdCellContentIds = 121,
        IdColumnList = 122,
        IdMoveRowUp = 500,
        IdMoveRowDown = 501,
    };

    // A block of whole rows and columns, in cells.
    struct CSelectionRect {
        int column = 0;
        int row = 0;
        int columns = 0;
        int rows = 0;
    };

    explicit CEditTableDialog(wxWindow* parent);

    // The design drawn behind the table and the design's own table element, hidden meanwhile.
    void Attach(const tolv::P<CGraphicDocument>& document, const tolv::P<CGraphicElement>& element);
    void SetDocumentMask(const tolv::P<CGraphicDocumentMask>& mask) { m_mask = mask; }
    void SetShowContentIds(bool show) { m_showContentIds = show; }
    // Asked on OK (the button, Ctrl+Enter, Alt+S) with the table OK would give: an error it
    // throws refuses the OK, shown over the editor, which stays open with the table as it is.
    void SetOkCheck(std::function<void(const CGraphicTable&)> check) {
        m_okCheck = std::move(check);
    }
    // Runs the editor on the table; true when the user confirmed, the table then holding the
    // edited result. Mode 1 edits a theme's design.
    bool Edit(int mode, CGraphicTable& table);

    CTableCtrl* GetTableCtrl() const { return m_tableCtrl; }
    CColorComboBox* GetColourBox() const { return m_colourBox; }
    wxCheckListBox* GetColumnList() const { return m_columnList; }
    int GetMode() const { return m_mode; }

    // The selection as a block (the current cell when nothing is selected; empty without one).
    CSelectionRect GetSelectionRect() const;
    // The selected cells row by row, or the current cell alone.
    std::vector<tolv::P<CGraphicTable::CCell>> GetSelectedCells() const;
    std::vector<wxRichTextBuffer*> GetSelectedBuffers() const;
    // The style at the start of the first selected text; false when no selected cell has text.
    bool GetSelectionStyle(wxRichTextAttr& style) const;
    void ApplyStyle(const wxRichTextAttr& style, int flags);
    void SetAlignment(wxTextAttrAlignment alignment);

    void OnColour(wxCommandEvent& event);
    void OnFont(wxCommandEvent& event);
    void OnDeleteCols(wxCommandEvent& event);
    void OnDeleteRows(wxCommandEvent& event);
    void OnClearCells(wxCommandEvent& event);
    void EditContentIds(wxCommandEvent& event);
    void SwapRowAndFollow(wxCommandEvent& event);
    void OnCheckboxToggle(wxCommandEvent& event);

protected:
    void CreateControls();
    void FillColumnList();
    // Runs the formatting dialog's font page on the style; true when the user confirmed, the
    // style then holding the chosen attributes.
    virtual bool RunFormattingDialog(wxRichTextAttr& style);

private:
    void BindEvents();
    void OnCharHook(wxKeyEvent& event);
    // With the keyboard on a button, the underlined letter of Ok or Cancel alone presses that
    // button, as it does in a dialog; true when one was pressed.
    bool PressButtonOfLetter(const wxKeyEvent& event);
    // Ends the edit with OK, unless the OK check refuses it.
    void Confirm();
    void OnToggleStyle(wxCommandEvent& event);
    void OnAlignment(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnInsertColumn(wxCommandEvent& event);
    void OnInsertRow(wxCommandEvent& event);
    void OnAddRow(wxCommandEvent& event);
    void OnUpdateStyle(wxUpdateUIEvent& event);
    void OnUpdateAlignment(wxUpdateUIEvent& event);
    void OnUpdateColour(wxUpdateUIEvent& event);
    void OnUpdateCurrentRow(wxUpdateUIEvent& event);
    void OnUpdateMoveUp(wxUpdateUIEvent& event);
    void OnUpdateMoveDown(wxUpdateUIEvent& event);
    void ShowInformation(const wxString& text);
    // The ticks the column list shows for the columns' flags in this mode.
    bool ColumnTick(int column) const;

    CTableCtrl* m_tableCtrl = nullptr;
    CColorComboBox* m_colourBox = nullptr;
    bool m_programChange = false;
    bool m_showContentIds = false;
    int m_mode = 0;
    wxButton* m_newRowButton = nullptr;
    wxButton* m_removeButton = nullptr;
    wxButton* m_moveUpButton = nullptr;
    wxButton* m_moveDownButton = nullptr;
    wxCheckListBox* m_columnList = nullptr;
    tolv::P<CGraphicDocument> m_document;
    tolv::P<CGraphicElement> m_element;
    tolv::P<CGraphicDocumentMask> m_mask;
    std::function<void(const CGraphicTable&)> m_okCheck;
    // An Escape with a menu or the colour list open closes only that.
    COpenPopups m_openPopups{*this};
};

}  // namespace jek
