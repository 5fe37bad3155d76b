// The dialog wizard that defines or changes one paper format in place: a sheet page, an items
// page per sheet, a measures page per item and a finished page, beside a preview of the format
// as entered so far. The caller edits a copy and keeps it only when Edit answers true.
#pragma once

#include <vector>

#include "controls/WizardDialog.h"
#include "editor/View.h"
#include "formats/DocumentFormat.h"

namespace jek {

class CFormatsManager;
class CFormatEditorSheetPanel;
class CFormatEditorItemsPanel;
class CFormatEditorMeasuresPanel;
class CFormatEditorFinishedPanel;

class CFormatEditorWizard : public CWizardDialog {
public:
    // The window ids of the pages, by which the preview tells them apart.
    static constexpr int SheetPageId = 10001;
    static constexpr int ItemsPageId = 10002;
    static constexpr int MeasuresPageId = 10003;
    static constexpr int FinishedPageId = 10004;

    // The main wizard shows the help; new formats take their ids from the manager. The wizard
    // opens centred over the parent (may be null: the screen).
    CFormatEditorWizard(IWizardHost* mainWizard, TargetType target, CFormatsManager* manager,
                        wxWindow* parent = nullptr);
    ~CFormatEditorWizard() override;

    // Edits the format in place; true when the user finished.
    bool Edit(const tolv::P<CDocumentFormat>& format, bool isNew);
    tolv::P<CDocumentFormat> GetFormat() const { return m_format; }
    tolv::P<CDocumentFormat> GetPreviewFormat() const { return m_preview; }
    // The page list anew from the edited format: the sheet page, per sheet its items page and a
    // measures page per item, then the finished page.
    void RebuildPages();
    // Shows the preview copy in the view (the wizard's preview when null): the whole format for
    // sheet -1, else that sheet's paper and, unless the sheet or an items page is current, its
    // items with item `item` framed red. The overlay goes in front, blinking when asked.
    void UpdatePreview(const CGraphicDocument* overlay, int sheet, int item, bool caption,
                       CView* view, bool blink);

    TargetType GetTarget() const { return m_target; }
    CFormatsManager* GetManager() const { return m_manager; }
    CView* GetPreviewView() const { return m_view; }
    CFormatEditorSheetPanel* GetSheetPage() const { return m_sheetPage; }
    CFormatEditorFinishedPanel* GetFinishedPage() const { return m_finishedPage; }
    const std::vector<CFormatEditorItemsPanel*>& GetItemsPool() const { return m_itemsPool; }
    const std::vector<CFormatEditorMeasuresPanel*>& GetMeasuresPool() const {
        return m_measuresPool;
    }

protected:
    void CreateControls() override;
    void AddSideWindow(wxSizer* row) override;
    void OnPageChanged(int index) override;

private:
    CFormatEditorItemsPanel* AddItemsPage(int sheet);
    CFormatEditorMeasuresPanel* AddMeasuresPage();

    TargetType m_target;
    CFormatsManager* m_manager;
    CFormatEditorSheetPanel* m_sheetPage = nullptr;
    CFormatEditorFinishedPanel* m_finishedPage = nullptr;
    std::vector<CFormatEditorItemsPanel*> m_itemsPool;
    std::vector<CFormatEditorMeasuresPanel*> m_measuresPool;
    tolv::P<CDocumentFormat> m_format;
    tolv::P<CDocumentFormat> m_preview;
    CView* m_view = nullptr;
};

// The text with its first "%d" replaced by the number; resource and translated texts are never
// used as printf formats.
wxString WithNumber(const wxString& text, int number);

}  // namespace jek
