#include "editor/Editor.h"

#include <wx/tooltip.h>

#include "foundation/core/Exception.h"
#include "foundation/core/String.h"

namespace jek {

wxIMPLEMENT_DYNAMIC_CLASS(CEditor, CView);

CEditor::CEditor() = default;

CEditor::CEditor(wxWindow* parent) : CView(parent, wxID_ANY) {
    Init();
}

CEditor::~CEditor() {
    // The drag state first, the history and the overlay after the selection and the hubs, so
    // nothing that an operation or a handler holds outlives what it points into.
    m_dragBackground.reset();
    m_dragImage.reset();
    m_dragDocument = nullptr;
    m_arrangeEntries.clear();
    m_selection.clear();
    m_arrangeControls = nullptr;
    m_contextControl = nullptr;
    for (tolv::P<CNotifyEventHub>& hub : m_hubs) hub = nullptr;
    m_history = nullptr;
    m_handleOverlay = nullptr;
}

void CEditor::Init() {
    SetHintLine(true);
    Refresh(false);
    m_dragBackground.reset();
    m_dragImage.reset();
    m_dragDocument = nullptr;
    m_dragCacheValid = false;
    m_showContentLabels = false;
    m_readOnly = true;
    m_handleOverlay = nullptr;
    m_modeWord = 1;
    SetToolTip(new wxToolTip(wxEmptyString));
    for (tolv::P<CNotifyEventHub>& hub : m_hubs) hub = CNotifyEventHub::NewInstance();
    m_history = COperationHistory::NewInstance();
}

void CEditor::SetDocument(const tolv::P<CGraphicDocument>& document) {
    if (m_history) m_history->Clear();
    ClearSelection(true);
    CView::SetDocument(document);
    // A document may have been saved with elements marked selected.
    if (document) {
        for (std::int32_t i = 0; i < document->GetCount(); ++i) {
            const tolv::P<CGraphicElement> element = document->GetElement(i);
            element->SetFlags(element->GetFlags() & ~std::int32_t(GraphicSelected));
        }
    }
    FireDocumentChanged();
    FireSelectionChanged();
}

bool CEditor::IsDesignerMode() const {
    return false;
}

int CEditor::GetDialogMode() const {
    return 0;
}

tolv::P<COperation> CEditor::EditElement(const tolv::P<CGraphicElement>& /*element*/) {
    return nullptr;
}

void CEditor::Fire(Hub hub, int id, void* object) {
    // A hub may be fired before Init (a view without a window) or after the hubs are gone.
    const tolv::P<CNotifyEventHub> target = m_hubs[hub];
    if (!target) return;
    CNotifyEvent event(id);
    event.SetValue(0);
    event.SetPointer(object);
    event.SetEventObject(this);
    target->Dispatch(event);
}

void CEditor::FireContentChanged() {
    Fire(ContentChangedHub, 0, nullptr);
}

void CEditor::FireDocumentChanged() {
    Fire(DocumentChangedHub, 0, nullptr);
}

void CEditor::FireSelectionChanged() {
    Fire(SelectionChangedHub, 0, nullptr);
}

void CEditor::FireElementsChanged() {
    Fire(ElementsChangedHub, 0, nullptr);
}

void CEditor::FireModified() {
    Fire(ModifiedHub, 0, nullptr);
}

void CEditor::FireElementAdded(CGraphicElement* element) {
    Fire(ElementAddedHub, 0, element);
}

void CEditor::FireActivate(int index, CGraphicControl* control) {
    Fire(ActivateHub, index, control);
}

bool CEditor::RunOperation(const tolv::P<COperation>& operation) {
    FireModified();
    const bool ok = m_history->Add(operation);
    FireDocumentChanged();
    Refresh(false);
    return ok;
}

void CEditor::AddSelectionToOperation(COperation& operation) {
    for (const tolv::P<CGraphicElement>& element : m_selection) operation.AddElement(element);
}

void CEditor::EditSelected() {
    if (m_selection.size() != 1) return;
    const tolv::P<COperation> operation = EditElement(m_selection.front());
    if (!operation) return;
    AddSelectionToOperation(*operation);
    if (!RunOperation(operation)) return;
    FireContentChanged();
    UpdateHandles();
}

void CEditor::Undo() {
    if (!m_history || !m_history->GetCurrent()) return;
    m_history->Undo();
    AfterHistoryStep();
}

void CEditor::Redo() {
    if (!m_history || !m_history->GetNext()) return;
    // A redo that fails leaves the operation next in line; the listeners are told either way.
    m_history->Redo();
    AfterHistoryStep();
}

void CEditor::AfterHistoryStep() {
    Refresh(false);
    ClearSelection(true);
    FireDocumentChanged();
    FireElementsChanged();
    FireSelectionChanged();
}

tolv::P<COperation> CEditor::GetUndoOperation() const {
    return m_history ? m_history->GetCurrent() : nullptr;
}

tolv::P<COperation> CEditor::GetRedoOperation() const {
    return m_history ? m_history->GetNext() : nullptr;
}

void CEditor::SetArrangeControls(const tolv::P<CGraphicControls>& controls) {
    m_arrangeControls = controls;
}

std::int32_t CEditor::GetSelectionCount() const {
    return static_cast<std::int32_t>(m_selection.size());
}

tolv::P<CGraphicElement> CEditor::GetSelected(std::int32_t index) const {
    if (index < 0 || index >= GetSelectionCount()) {
        throw tolv::CInvalidArgError(tolv::String("index"), tolv::String("CEditor::GetSelected"));
    }
    return m_selection[static_cast<std::size_t>(index)];
}

void CEditor::ClearSelection(bool rebuildHandles) {
    for (const tolv::P<CGraphicElement>& element : m_selection) {
        element->SetFlags(element->GetFlags() & ~std::int32_t(GraphicSelected));
    }
    m_selection.clear();
    if (rebuildHandles) RebuildHandles();
    Refresh(false);
}

void CEditor::AddToSelection(const tolv::P<CGraphicElement>& element, bool rebuildHandles) {
    m_selection.push_back(element);
    element->SetFlags(element->GetFlags() | GraphicSelected);
    if (rebuildHandles) RebuildHandles();
    Refresh(false);
}

void CEditor::RebuildHandles() {
    if (!m_handleOverlay) {
        m_handleOverlay = CGraphicControls::NewInstance();
        AddLayer(m_handleOverlay, 1);
    }
    m_handleOverlay->Clear();
    UpdateHandles();
}

void CEditor::UpdateHandles() {}

}  // namespace jek
