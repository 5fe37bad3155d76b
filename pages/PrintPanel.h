// The main wizard's print page. Entering it lays every designed item of the project out on the
// sheets of its paper format and shows all sheets side by side in a preview: the paper or disc
// tray, the designs, cut marks while the tool bar's box is ticked, a print button above each
// sheet, a hot spot per sheet with a print entry in its context menu, and a swap button where an
// empty place could take a design of the same sheet. Each sheet is printed on its own, after a
// warning about printer and tray for formats printed directly on discs.
#pragma once

#include <wx/checkbox.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

#include "controls/CustomButton.h"
#include "controls/WizardPage.h"
#include "editor/NotifyEvent.h"
#include "editor/PrintPreview.h"
#include "model/GraphicDocument.h"
#include "printout/PrintoutDocument.h"
#include "printout/PrintoutPrinter.h"
#include "wxutil/StatusDisplay.h"

namespace jek {

class CPrintPanel : public CWizardPage {
public:
    // A swap button of the preview.
    static constexpr int SwapId = 20021;
    // Every per-sheet print button.
    static constexpr int SheetButtonId = 20022;
    // Print sheet i through the "&Print" menu or the sheet's hot spot: only the first 78 sheets
    // have an id of their own, the ids after them belong to other commands.
    static constexpr int FirstPrintSheetId = 20023;
    static constexpr int LastPrintSheetId = 20100;
    // The "With Cutmarks" box of the tool bar.
    static constexpr int CutMarksId = 22004;
    // Room above the sheets for the row of print buttons, which stand this far below the top.
    static constexpr int PreviewTopMargin = 35;
    static constexpr int SheetButtonTop = 3;

    // Loads the resource panel "PrintPanel" under the parent and puts the preview into its
    // "PrintPreviewPanel". Throws wxutil::CWXError when a control is missing.
    explicit CPrintPanel(wxWindow* parent);
    ~CPrintPanel() override;
    // The keyboard given to the page goes to the first sheet's print button: the preview under
    // the buttons takes none.
    void SetFocus() override;

    // Builds the printout of the project; false, after a notice, when nothing is to be printed.
    bool CanEnter(CProject* project, int from, int to) override;
    // Remembers the project's cut-mark flag for the tool bar's box.
    void Enter(CProject* project) override;
    // Stores the box (or, without one, the flag entered with) as the project's cut-mark flag and
    // sets its print-coloured flag.
    void Leave(CProject* project) override;
    // The "&Print" menu with one entry per sheet.
    void CreateMenus(wxMenuBar* menuBar) override;
    // Adds the "With Cutmarks" box to the tool bar, then rebuilds the preview.
    void CreatePageMenu(wxToolBar* toolBar) override;
    wxWindow* GetHintLabel() override;
    wxString GetHelpTopic() override;

    // Prints sheet index of the printout (an index past it prints nothing): with cut marks when
    // the box is ticked, never on discs, and for a disc format only after the warning was
    // answered with OK.
    void PrintSheet(int index);
    // Rebuilds the whole preview from the printout.
    void RefreshPreview();
    // Makes sure a print button exists for the sheet being added and appends its document.
    void AddSheetButton(const tolv::P<CGraphicDocument>& sheetDocument);
    // Places, labels, shows and hides the print buttons.
    void UpdateSheetButtons();
    // Carries out the swap button the preview's activate event names: the design moves to the
    // empty place. A control that is no swap button is tolv::CCastError.
    void SwapItems(CNotifyEvent& event);

    CPrintPreview* GetPreview() const { return m_preview; }
    wxCheckBox* GetCutMarksBox() const { return m_cutMarksBox.get(); }
    const tolv::P<CPrintoutDocument>& GetPrintout() const { return m_printout; }
    const std::vector<CCustomButton*>& GetSheetButtons() const { return m_sheetButtons; }
    const std::vector<tolv::P<CGraphicDocument>>& GetSheetDocuments() const {
        return m_sheetDocuments;
    }

    void OnSheetButton(wxCommandEvent& event);
    void OnPrintMenu(wxCommandEvent& event);
    void OnCutMarks(wxCommandEvent& event);
    void OnPreviewActivate(CNotifyEvent& event);
    void OnPreviewSize(CNotifyEvent& event);

protected:
    // The print dialog and job that one sheet is printed through; tests stand in for it.
    virtual std::unique_ptr<IPrintJob> NewPrintJob();
    // Replaces the printout the page shows and prints until the next entry.
    void SetPrintout(const tolv::P<CPrintoutDocument>& printout) { m_printout = printout; }

private:
    bool IsCutMarksTicked() const;
    // Whether the used designs hold tables of a long content, whose printout takes a while to
    // compose and to paint the first time.
    static bool HasLongTables(const CProject& project);
    // The label of sheet i's button.
    wxString SheetButtonLabel(int index) const;

    CPrintPreview* m_preview = nullptr;
    // The tool bar owns the box and may go first.
    wxWeakRef<wxCheckBox> m_cutMarksBox;
    tolv::P<CPrintoutDocument> m_printout;
    // One for the session: each print dialog offers what the last one chose.
    tolv::P<CPrintoutPrinter> m_printer = CPrintoutPrinter::NewInstance();
    bool m_settingBox = false;
    bool m_cutMarks = false;
    std::vector<CCustomButton*> m_sheetButtons;
    std::vector<tolv::P<CGraphicDocument>> m_sheetDocuments;
    // The status shown while the page is entered with a long printout, until the page has
    // painted.
    std::unique_ptr<CStatusDisplay> m_preparing;
};

}  // namespace jek
