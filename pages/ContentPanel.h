// The wizard's page of the disc content: title, sub-title, content type and the items in a grid,
// which can be typed, added, removed, moved, cleared, or imported from a disc (with a CD-database
// lookup for an audio disc without titles) or from the wizard's content provider. The project's
// content changes only when the page is left.
#pragma once

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>
#include <optional>
#include <vector>

#include "controls/WizardPage.h"
#include "model/XmlCost.h"
#include "pages/ContentGridTable.h"

namespace jek {

class CContent;
class CFerrokDisc;
class IStatusDisplay;

class CContentPanel : public CWizardPage {
public:
    // The menu id of "Import Content".
    static constexpr int ImportContentId = 21849;

    explicit CContentPanel(wxWindow* parent);
    ~CContentPanel() override;

    bool CanLeave(CProject* project, int from, int to) override;
    bool CanEnter(CProject* project, int from, int to) override;
    void Enter(CProject* project) override;
    void Leave(CProject* project) override;
    void UpdateUI() override;
    void RefreshPage() override;
    void CreateMenus(wxMenuBar* menuBar) override;
    void CreatePageMenu(wxToolBar* toolBar) override;
    void AddAccelerators(std::vector<wxAcceleratorEntry>& entries) override;
    // The owner's changed mark is always set; the page keeps the flag given.
    void SetChanged(bool changed) override;
    wxWindow* GetHintLabel() override;
    wxString GetHelpTopic() override;

    // The chosen type: audio, video or backup by their buttons, data otherwise.
    ContentType GetSelectedType() const;
    // Shows the content's texts, type and a new table of copies of its items.
    void LoadContent(const CContent& content);
    // The table takes the columns of the type, then widths and alignments follow.
    void SetColumnsForType(int contentType);
    // Size and duration cells right-aligned, the others left; all vertically centred.
    void SetCellAlignments();
    // Shares the client width among the columns by their weights.
    void ResizeColumns();
    // Makes the row numbers' column as wide as the largest row number needs in the label font
    // (never narrower than for two digits), the columns sharing what is left.
    void FitRowLabels();
    // The rows the row commands act on, top to bottom: those the grid shows chosen (a cell of
    // them highlighted), else the cursor's row alone; none without either.
    std::vector<int> GetChosenRows() const;
    // Moves each chosen row one row up (step -1) or down (step 1), so that chosen neighbours
    // move as a block; their highlight and the cursor go along. Nothing moves when a chosen row
    // is already at that end.
    void MoveRows(int step);
    // Closes an open cell editor, which saves its text into its cell.
    void CommitCellEdit();
    // Whether the rows may be replaced: at once without rows, else the user's Yes.
    bool AskDiscardInputs();
    // Reads the disc (looking an audio disc without titles up in the CD database) into a new
    // content, which the page shows, marked changed, unless it is refused (ImportRefusal): then
    // the user is told the limit and the page keeps what it held. Its items are counted before
    // they are read, and an import counted past the limit of the project's XML is refused where
    // it passes it, none of its items made. All of it behind one status window, shown first.
    void ImportFromDisc(CFerrokDisc& disc);
    // Why an imported content may not replace the page's, or nothing when it may: it is refused
    // when the project (its designs as they are) could not be saved holding it, while it could
    // with its own content. `beside` is XmlBesideContent's.
    wxString ImportRefusal(const CContent& content, const std::optional<CXmlCost>& beside);
    // What the project's XML takes beside its content (CProject::GetXmlCostBesideContent); none
    // without a project, or when its designs alone take it past a limit: a content is then not
    // refused for them, the save names what to remove.
    std::optional<CXmlCost> XmlBesideContent();

    bool IsChanged() const { return m_changed; }
    bool IsTypeChanged() const { return m_typeChanged; }
    wxGrid* GetGrid() const { return m_grid; }
    CContentGridTable* GetTable() const { return m_table.get(); }

    // The handlers, public so that the relayed menu commands and the tests reach them.
    void OnTypeChanged(wxCommandEvent& event);
    void OnEdited(wxCommandEvent& event);
    // A value no project could be saved with is refused before the grid takes it.
    void OnCellChanging(wxGridEvent& event);
    void OnCellChanged(wxGridEvent& event);
    void OnGridKeyDown(wxKeyEvent& event);
    // Keeps a loss of the keyboard by an editor the grid hid from ending the next edit.
    void OnEditorCreated(wxGridEditorCreatedEvent& event);
    // Counts the edits (m_edits).
    void OnEditorShown(wxGridEvent& event);
    // Shows the grid where the pointer is before a press there: see the constructor.
    void OnGridPress(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnNewRow(wxCommandEvent& event);
    void OnRemoveRow(wxCommandEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);
    void OnImportDisc(wxCommandEvent& event);
    void OnImportLastProject(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);
    void OnUpdateRemove(wxUpdateUIEvent& event);
    void OnUpdateMoveUp(wxUpdateUIEvent& event);
    void OnUpdateMoveDown(wxUpdateUIEvent& event);

private:
    // The control that Tab (backward: Shift+Tab) reaches from the grid, or null.
    wxWindow* GridNeighbour(bool backward);
    // Gives the grid the table (or none), keeping the page the owner.
    void AttachTable(bool attach);
    // ImportFromDisc's work behind its status window; the refusal, or nothing when the content
    // was taken.
    wxString ImportDiscContent(CFerrokDisc& disc, IStatusDisplay& status);
    // Whether a content that a project's file could not hold is refused: with a project whose
    // XML beside its content is `beside` (XmlBesideContent's) and that could be saved with its
    // own content.
    bool RefusesContents(const std::optional<CXmlCost>& beside);
    // Counts the disc's items beside the project's XML before any is read: the refusal when they
    // take it past a limit, else nothing.
    wxString CountedRefusal(CFerrokDisc& disc, const std::optional<CXmlCost>& beside);

    wxTextCtrl* m_titleText = nullptr;
    wxTextCtrl* m_subtitleText = nullptr;
    wxRadioButton* m_audioRadio = nullptr;
    wxRadioButton* m_dataRadio = nullptr;
    wxRadioButton* m_videoRadio = nullptr;
    wxRadioButton* m_backupRadio = nullptr;
    wxButton* m_newButton = nullptr;
    wxButton* m_moveUpButton = nullptr;
    wxButton* m_moveDownButton = nullptr;
    wxButton* m_removeButton = nullptr;
    wxButton* m_importButton = nullptr;
    wxButton* m_importLastProjectButton = nullptr;
    wxStaticText* m_importLastProjectLabel = nullptr;
    wxGrid* m_grid = nullptr;
    std::unique_ptr<CContentGridTable> m_table;
    bool m_changed = false;
    bool m_typeChanged = false;
    bool m_loading = false;
    // The grid's edits opened so far: a late end of one edit must not end a later one.
    unsigned m_edits = 0;
};

}  // namespace jek
