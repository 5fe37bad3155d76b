#include "editor/Editor.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include <cmath>

#include "editor/DragControllers.h"
#include "editor/DragMoveController.h"
#include "foundation/core/Exception.h"
#include "foundation/core/String.h"
#include "model/DrawHelpers.h"
#include "model/EffectDC.h"
#include "model/GraphicDocumentMask.h"
#include "model/PackageLimits.h"
#include "model/TypedFind.h"
#include "model/ValueText.h"
#include "wxutil/FontAndMask.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/Placeholders.h"
#include "wxutil/PointerButtons.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The dragged picture is made translucent up to this alpha.
constexpr int DragImageAlpha = 200;
// A drag picture larger than this many client areas is not captured; the elements are painted
// anew at every step instead.
constexpr double DragImageAreaLimit = 4.0;

// The box that the elements' pictures cover: each element's rectangle turned by its rotation,
// whole. The bounding rectangle turns the size as a vector, which for turns other than quarter
// turns can be much narrower than what the element paints: a circular text turned by -60 degrees
// fell outside its drag picture and vanished while dragged.
CDoubleRect TurnedBounds(const CGraphicContainer& container) {
    CDoubleRect box;
    for (std::int32_t i = 0; i < container.GetCount(); ++i) {
        const tolv::P<CGraphicElement> element = container.GetElement(i);
        const double angle = element->GetRotation() * M_PI / 180;
        const double c = std::fabs(std::cos(angle));
        const double s = std::fabs(std::sin(angle));
        const CDoubleSize size = element->GetSize();
        const double width = c * std::fabs(size.width) + s * std::fabs(size.height);
        const double height = s * std::fabs(size.width) + c * std::fabs(size.height);
        const CDoublePoint centre = element->GetCenter();
        const CDoubleRect turned{centre.x - width / 2, centre.y - height / 2, width, height};
        if (i == 0) {
            box = turned;
            continue;
        }
        const double right = std::max(box.x + box.width, turned.x + turned.width);
        const double bottom = std::max(box.y + box.height, turned.y + turned.height);
        box.x = std::min(box.x, turned.x);
        box.y = std::min(box.y, turned.y);
        box.width = right - box.x;
        box.height = bottom - box.y;
    }
    return box;
}

// Hides the elements of a container for as long as it lives, then gives each its own visible
// flag back, so that an element the user had hidden never comes back visible outside the
// history, also when painting throws.
class CHiddenElements {
public:
    explicit CHiddenElements(CGraphicContainer& container) : m_container(container) {
        for (std::int32_t i = 0; i < container.GetCount(); ++i) {
            m_visible.push_back(container.GetElement(i)->GetFlag(FlagVisible));
        }
        container.SetAllVisible(false);
    }
    ~CHiddenElements() {
        for (std::int32_t i = 0; i < m_container.GetCount(); ++i) {
            const tolv::P<CGraphicElement> element = m_container.GetElement(i);
            element->SetFlag(FlagVisible, m_visible[std::size_t(i)]);
            element->NotifyListeners();
        }
    }
    CHiddenElements(const CHiddenElements&) = delete;
    CHiddenElements& operator=(const CHiddenElements&) = delete;

private:
    CGraphicContainer& m_container;
    std::vector<std::uint8_t> m_visible;
};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CEditor, CView);

CEditor::CEditor() {
    BindEvents();
}

CEditor::CEditor(wxWindow* parent) : CView(parent, wxID_ANY) {
    BindEvents();
    Init();
}

void CEditor::BindEvents() {
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CEditor::OnCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &CEditor::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CEditor::OnKeyIgnored, this);
    Bind(wxEVT_CHAR, &CEditor::OnKeyIgnored, this);
}

CEditor::~CEditor() {
    m_commandGuard.reset();
    // A running drag puts its elements back and records nothing.
    if (m_dragController) {
        const tolv::P<CDragController> controller = m_dragController;
        m_dragController = nullptr;
        if (HasCapture()) ReleaseMouse();
        controller->Cancel();
    }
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
    // The document keeps the history and its saved mark; the operations, which hold the
    // document, go now.
    if (m_history) m_history->Clear();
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
    m_modeWord = DrawModeEditing;
    SetToolTip(new wxToolTip(wxEmptyString));
    if (wxWindow* top = wxGetTopLevelParent(this); top && top != this) {
        top->Unbind(wxEVT_ACTIVATE, &CEditor::OnTopLevelActivate, this);
        top->Bind(wxEVT_ACTIVATE, &CEditor::OnTopLevelActivate, this);
    }
    for (tolv::P<CNotifyEventHub>& hub : m_hubs) hub = CNotifyEventHub::NewInstance();
    m_history = COperationHistory::NewInstance();
    BindMenuCommands();
}

void CEditor::SetDocument(const tolv::P<CGraphicDocument>& document) {
    if (m_dragController) EndDrag(true);
    // The document left keeps its history, emptied: what it had not saved stays unsaved.
    if (m_history) m_history->Clear();
    m_history = HistoryOf(document);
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

tolv::P<COperationHistory> CEditor::HistoryOf(const tolv::P<CGraphicDocument>& document) {
    if (!document) return COperationHistory::NewInstance();
    // Only editors attach histories to documents, and only this kind.
    tolv::P<COperationHistory> history(
        dynamic_cast<COperationHistory*>(document->GetHistory().get()));
    if (!history) {
        history = COperationHistory::NewInstance();
        document->SetHistory(history);
    }
    history->Clear();
    return history;
}

void CEditor::FireModifiedIfChanged(bool wasModified) {
    if (m_history->IsModified() != wasModified) FireModified();
}

bool CEditor::RunOperation(const tolv::P<COperation>& operation) {
    return RunCheckedOperation(operation, {});
}

bool CEditor::RunGrowingOperation(const tolv::P<COperation>& operation) {
    return RunCheckedOperation(operation, [this] { CheckPackage(); });
}

void CEditor::CheckPackage() const {
    CheckPackage(CPackageAdditions());
}

void CEditor::CheckPackage(const CPackageAdditions& added) const {
    if (m_packageCheck) {
        m_packageCheck(added);
        return;
    }
    CPackageTexts texts;
    if (const tolv::P<CGraphicDocument> document = GetDocument()) texts.Add(*document);
    texts.Add(added);
}

bool CEditor::RunCheckedOperation(const tolv::P<COperation>& operation,
                                  const std::function<void()>& check) {
    const bool wasModified = m_history->IsModified();
    // An exception of the operation, or of the check, passes on with nothing fired: the
    // history is as it was.
    const bool ok = m_history->Add(operation, check);
    if (ok) FireModifiedIfChanged(wasModified);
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
    if (!RunGrowingOperation(operation)) return;
    FireContentChanged();
    UpdateHandles();
}

void CEditor::Undo() {
    if (!m_history || !m_history->GetCurrent()) return;
    const bool wasModified = m_history->IsModified();
    CheckedHistoryStep([this] { return m_history->Undo(); }, [this] { m_history->Redo(); });
    AfterHistoryStep(wasModified);
}

void CEditor::Redo() {
    if (!m_history || !m_history->GetNext()) return;
    const bool wasModified = m_history->IsModified();
    // A redo that fails leaves the operation next in line; the listeners are told either way.
    CheckedHistoryStep([this] { return m_history->Redo(); }, [this] { m_history->Undo(); });
    AfterHistoryStep(wasModified);
}

void CEditor::CheckedHistoryStep(const std::function<bool()>& step,
                                 const std::function<void()>& back) {
    if (!step()) return;
    try {
        CheckPackage();
    } catch (const CPackageLimitError&) {
        // An undo brings back what a command once added (a deleted text), while other designs
        // may have grown since: a save could then write nothing. The step is refused, unless the
        // texts were past the limits before it too: then it takes nothing more from the user.
        back();
        bool passedBefore = false;
        try {
            CheckPackage();
        } catch (const CPackageLimitError&) {
            passedBefore = true;
        }
        if (!passedBefore) throw;
        step();
    }
}

void CEditor::AfterHistoryStep(bool wasModified) {
    Refresh(false);
    ClearSelection(true);
    FireModifiedIfChanged(wasModified);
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

void CEditor::SelectAll() {
    ClearSelection(false);
    if (const tolv::P<CGraphicDocument> document = GetDocument()) {
        for (std::int32_t i = 0; i < document->GetCount(); ++i) {
            AddToSelection(document->GetElement(i), false);
        }
    }
    RebuildHandles();
    FireSelectionChanged();
}

void CEditor::RebuildHandles() {
    if (!m_handleOverlay) {
        // The handles make their drags through the editor's controllers.
        InstallDragControllerFactory();
        m_handleOverlay = CGraphicControls::NewInstance();
        AddLayer(m_handleOverlay, 1);
    }
    m_handleOverlay->Clear();
    for (std::int32_t d = 0; d < std::int32_t(m_handles.size()); ++d) {
        if (m_selection.empty()) {
            m_handles[std::size_t(d)] = nullptr;
            continue;
        }
        tolv::P<CGraphicHandle> handle = CGraphicHandle::NewInstance();
        handle->SetDirection(d);
        m_handles[std::size_t(d)] = handle;
        m_handleOverlay->Add(handle);
    }
    UpdateHandles();
}

void CEditor::UpdateHandles() {
    if (m_selection.empty()) return;
    CDoubleRect box = m_selection.front()->GetBoundingRect();
    for (const tolv::P<CGraphicElement>& element : m_selection) {
        UnionRect(box, element->GetBoundingRect());
    }
    const CHandlePoints points = RectHandlePoints(box.x, box.y, box.width, box.height);
    for (std::size_t d = 0; d < m_handles.size(); ++d) {
        if (m_handles[d]) m_handles[d]->SetCenter({points.x[d], points.y[d]});
    }
}

void CEditor::OnElementMouseDown(wxMouseEvent& event, CGraphicBase* graphic) {
    // Another button during a drag neither selects nor opens the menu, nor ends the drag: the
    // left button's release does. The same while the left button holds a press whose first
    // motion the toolkit has not handed over yet: on a busy machine the second button may come
    // before it, and its menu would take the pointer and the drag with it. (The second button's
    // own event may not carry the held left button in its state, so the press decides.)
    if (m_dragController) return;
    if (m_press && !event.LeftDown()) return;
    m_press.reset();
    const wxPoint point = LogicalPoint(event);
    const int x = point.x;
    const int y = point.y;
    // Held while the handlers below run, which may change the document or the selection.
    const tolv::P<CGraphicElement> element(queryObject<CGraphicElement>(graphic, true));
    const tolv::P<CGraphicControl> control(queryObject<CGraphicControl>(graphic, true));

    if (event.RightDown()) {
        wxMenu menu;
        if (element && !(element->GetFlags() & GraphicSelected) && !m_readOnly) {
            ClearSelection(false);
            AddToSelection(element, true);
            Refresh(false);
        }
        ShowContextMenu(&menu, event.GetPosition(), true);
        if (control && m_selection.empty() && (control->GetFlags() & GraphicContextMenuEntry) &&
            control->GetIndex() >= 0 && !control->GetLabelText().empty()) {
            AppendTextMenuItem(&menu, ContextControlEntryId, control->GetLabelText());
            m_contextControl = control;
        }
        if (menu.GetMenuItemCount() > 0) PopupContextMenu(menu, wxPoint(x, y));
        return;
    }

    if (!graphic) {
        if (!m_selection.empty()) {
            ClearSelection(true);
            FireSelectionChanged();
        }
        return;
    }
    if (control && (control->GetFlags() & GraphicCommandButton) && control->GetIndex() >= 0) {
        FireActivate(control->GetIndex(), control.get());
        UpdateCursor(nullptr);
    }
    if (m_readOnly) return;
    if (control && (control->GetFlags() & GraphicDragHandle) && !m_dragController) {
        tolv::P<CDragController> controller;
        control->CreateDragController(BuildDragInfos(), x, y, GetViewMatrix(), controller);
        if (controller) StartDrag(controller);
    }
    const tolv::P<CGraphicDocument> document = GetDocument();
    if (!element || !(element->GetFlags() & GraphicSelectable) || !document ||
        document->IndexOf(element.get()) < 0) {
        return;
    }
    // Whatever the branches below make of the selection, the element pressed is in it.
    m_press = SPress{x, y, GetViewMatrix()};
    // For the user the drag begins here, whenever the toolkit hands over the first motion: the
    // keys pressed from now on are its steps.
    SetFocus();
    GuardCommands();
    if (element->GetFlags() & GraphicSelected) {
        if (m_selection.size() == 1) return;
        if (event.ControlDown()) return;
        if (event.ShiftDown()) {
            FireSelectionChanged();
            Refresh(false);
            return;
        }
        ClearSelection(true);
    } else if (!event.ControlDown() && !event.ShiftDown()) {
        ClearSelection(true);
    }
    AddToSelection(element, true);
    FireSelectionChanged();
    Refresh(false);
}

void CEditor::OnElementMouseMove(wxMouseEvent& event, CGraphicBase* graphic) {
    // A motion without the left button: the press's release went elsewhere.
    if (m_press && !m_dragController && !event.LeftIsDown()) EndGesture();
    if (!m_dragController && event.LeftIsDown() && !m_selection.empty() && !m_readOnly) {
        CGraphicElement* element = queryObject<CGraphicElement>(graphic, true);
        // A press on a selectable element drags it wherever the first motion goes: a quick
        // motion may leave the element before the view hears of it.
        if (m_press || (element && (element->GetFlags() & GraphicSelectable))) {
            StartMoveDrag(LogicalPoint(event));
            // The motion that starts the drag already moves the elements: a drag of one motion
            // moves them as far as the pointer went.
            DragStep();
        }
    }
    wxString text;
    if (!m_dragController) {
        if (graphic) {
            text = graphic->GetHint();
        } else if (const tolv::P<CGraphicDocument> document = GetDocument()) {
            const CDoubleRect box = document->GetContentBox();
            text = TranslateToWx("jek.CEditor.Size", "Content: %XPOS% , %YPOS% %WIDTH% x %HEIGHT%");
            ReplaceKey(text, wxS("XPOS"), FormatLength(box.x, 2, true));
            ReplaceKey(text, wxS("YPOS"), FormatLength(box.y, 2, true));
            ReplaceKey(text, wxS("WIDTH"), FormatLength(box.width, 2, true));
            ReplaceKey(text, wxS("HEIGHT"), FormatLength(box.height, 2, true));
        }
    }
    ShowToolTip(text);
}

void CEditor::ShowToolTip(const wxString& text) {
    if (GetToolTipText() == text) return;
    wxToolTip::Enable(false);
    SetToolTip(text);
    wxToolTip::SetDelay(1000);
    if (!text.empty()) wxToolTip::Enable(true);
}

void CEditor::OnTopLevelActivate(wxActivateEvent& event) {
    event.Skip();
    // The hint's window stays above every other, a modal one opened over the canvas too, and the
    // toolkit goes on showing it over the disabled canvas: it goes when another window takes the
    // keyboard, and comes back with the next move of the mouse over an element.
    if (!event.GetActive()) ShowToolTip(wxEmptyString);
    // A window over this one takes the release: a press held here ends, so that nothing keeps
    // waiting for a release that comes elsewhere.
    if (!event.GetActive() && !m_dragController) m_press.reset();
}

void CEditor::OnElementDoubleClick(wxMouseEvent&, CGraphicBase* graphic) {
    if (!graphic) return;
    const std::int32_t wanted = GraphicSelectable | GraphicEditable;
    if ((graphic->GetFlags() & wanted) == wanted) EditSelected();
}

void CEditor::OnMouseMove(wxMouseEvent& event) {
    // A drag that the pointer moves without the left button ended where it was last seen: its
    // release went elsewhere.
    if (m_dragController && !event.LeftIsDown()) EndGesture();
    if (m_dragController) DragStep();
    CView::OnMouseMove(event);
}

void CEditor::OnMouseUp(wxMouseEvent& event) {
    // Only the left button ends a press or a drag: a second button clicked in the middle of a
    // drag neither ends nor splits it.
    if (!event.LeftUp()) return;
    const wxPoint released = LogicalPoint(event);
    // The toolkit may hand over a quick drag's release without any of its motions: the press
    // on an element still moves the selection to where the button came up.
    if (!m_dragController && m_press && !m_selection.empty() && !m_readOnly &&
        released != wxPoint(m_press->x, m_press->y)) {
        StartMoveDrag(released);
    }
    if (m_dragController) {
        // The elements land where the button is released, also when the pointer went on before
        // the last motion was handled.
        std::optional<wxPoint> last = m_lastDragPoint;
        if (!last && m_press) last = wxPoint(m_press->x, m_press->y);
        if (last && *last != released) DragStepAt(released);
        EndDrag(false);
    }
    m_press.reset();
}

wxPoint CEditor::LogicalPoint(const wxMouseEvent& event) {
    wxClientDC dc(this);
    PrepareDC(dc);
    return {dc.DeviceToLogicalX(event.GetX()), dc.DeviceToLogicalY(event.GetY())};
}

void CEditor::StartMoveDrag(const wxPoint& point) {
    SPress start;
    if (m_press) {
        start = *m_press;
    } else {
        start = {point.x, point.y, GetViewMatrix()};
    }
    StartDrag(CDragMoveController::NewInstance(BuildDragInfos(), start.x, start.y, start.matrix));
}

void CEditor::OnMouseLeave(wxMouseEvent& event) {
    CView::OnMouseLeave(event);
}

void CEditor::UpdateCursor(CGraphicBase* graphic) {
    if (m_dragController) {
        SetCursorById(m_dragController->GetCursor());
    } else {
        CView::UpdateCursor(graphic);
    }
}

void CEditor::OnKeyDown(wxKeyEvent& event) {
    // A key given once the button was up belongs to no press, whether the release came here or
    // went elsewhere: the press ends, and the key goes on.
    const bool held = GestureHeld();
    // The pointer may have left the point pressed before the toolkit handed over any motion: the
    // drag has begun for the user, and the key is one of its steps.
    if (!m_dragController && held && m_press &&
        ScreenToClient(wxGetMousePosition()) != wxPoint(m_press->x, m_press->y) &&
        !m_selection.empty() && !m_readOnly) {
        StartMoveDrag(wxPoint(m_press->x, m_press->y));
    }
    if (m_dragController) {
        DragStep();
    } else {
        event.Skip();
    }
}

bool CEditor::GestureHeld() {
    if (!m_press && !m_dragController) return false;
    // The button's state as the input being handled recorded it, not as it is now: the release
    // may already have happened while the keys given before it are still to be handled.
    if (IsLeftButtonDown()) return true;
    EndGesture();
    return false;
}

void CEditor::EndGesture() {
    m_press.reset();
    EndDrag(false);
}

void CEditor::GuardCommands() {
    // One guard for the view's life: a gesture may end from inside the guard's own look at a
    // command.
    if (!m_commandGuard) {
        m_commandGuard =
            std::make_unique<CDragCommandGuard>(this, [this] { return GestureHeld(); });
    }
}

void CEditor::OnKeyIgnored(wxKeyEvent& event) {
    // Without a drag the key goes on: on GTK a character taken here never reaches the frame's
    // menu accelerators.
    if (!m_dragController) event.Skip();
}

void CEditor::OnCaptureLost(wxMouseCaptureLostEvent&) {
    if (!m_dragController) return;
    // A menu, a pop-up or a modal window took the pointer, and the release with it: the drag
    // ends where it was last seen, as its release would have ended it. A view that went from the
    // screen puts its elements back.
    if (IsShownOnScreen()) {
        EndGesture();
    } else {
        m_press.reset();
        EndDrag(true);
    }
}

void CEditor::PopupContextMenu(wxMenu& menu, const wxPoint& position) {
    PopupMenu(&menu, position);
}

tolv::P<CDragInfos> CEditor::BuildDragInfos() {
    tolv::P<CDragInfos> infos = CDragInfos::NewInstance();
    infos->SetDocument(GetDocument());
    infos->SetArrangeControls(m_arrangeControls);
    for (const tolv::P<CGraphicElement>& element : m_selection) infos->AddElement(element);
    return infos;
}

void CEditor::StartDrag(const tolv::P<CDragController>& controller) {
    SetFocus();
    if (!HasCapture()) CaptureMouse();
    m_dragController = controller;
    m_lastDragPoint.reset();
    GuardCommands();
    controller->Begin();
    SetHintText(controller->GetHint());
    Refresh(false);
}

void CEditor::DragStep() {
    if (!m_dragController) return;
    DragStepAt(ScreenToClient(wxGetMousePosition()));
}

void CEditor::DragStepAt(const wxPoint& pointer) {
    // The controller may end the drag from a handler; it lives until the step is done.
    const tolv::P<CDragController> controller = m_dragController;
    m_lastDragPoint = pointer;
    if (controller->Drag(pointer.x, pointer.y, GetViewMatrix())) {
        UpdateHandles();
        // GTK draws only in its own draw cycle: ask for the paint and have it done now.
        Refresh(false);
        Update();
    }
    if (m_dragController == controller) SetHintText(controller->GetHint());
}

void CEditor::EndDrag(bool cancel) {
    if (!m_dragController) return;
    // Released first, so that a capture loss while the drag ends finds no drag to end again.
    const tolv::P<CDragController> controller = m_dragController;
    m_dragController = nullptr;
    m_lastDragPoint.reset();
    SetHintText(wxEmptyString);
    if (HasCapture()) ReleaseMouse();
    if (cancel) {
        controller->Cancel();
    } else {
        controller->Restore();
        tolv::P<COperation> operation;
        controller->CreateOperation(operation);
        if (operation) RunOperation(operation);
    }
    DropDragCache();
    UpdateHandles();
    Refresh(false);
}

void CEditor::DropDragCache() {
    m_dragBackground.reset();
    m_dragImage.reset();
    m_dragDocument = nullptr;
    m_dragCacheValid = false;
}

void CEditor::PrepareContext(CDrawContext& context) {
    CView::PrepareContext(context);
    context.mode = m_modeWord;
}

void CEditor::DrawBackground(CDrawContext& context, int width, int height) {
    // The cached picture already holds the background, unless the window changed size.
    if (m_dragCacheValid && m_dragCacheSize == wxSize(width, height)) return;
    DrawGradient(*context.dc, wxRect(0, 0, width, height), SkinColour(0), SkinColour(1), wxSOUTH);
}

void CEditor::DrawContent(CDrawContext& context) {
    if (!m_dragController) {
        CView::DrawContent(context);
        return;
    }
    const wxSize size(int(context.deviceRect.width), int(context.deviceRect.height));
    if (!m_dragBackground || m_dragCacheSize != size) BuildDragCache(context);
    m_dragBackground->Draw(*context.dc, 0, 0);
    m_dragController->DrawGuides(context);
    if (m_dragImage) {
        const CDoubleRect place =
            PixelRect(ttm::CMatrix::TransformRect(context.matrix, TurnedBounds(*m_dragDocument)));
        m_dragImage->Draw(*context.dc, int(place.x), int(place.y));
    } else {
        CViewLayer layer;
        layer.z = 0;
        layer.container = m_dragDocument;
        layer.document = m_dragDocument;
        layer.mask = GetDocumentMask();
        DrawLayer(context, layer);
    }
    DrawFrontLayers(context);
}

void CEditor::DrawLayer(CDrawContext& context, const CViewLayer& layer) {
    CView::DrawLayer(context, layer);
    if (layer.z == 0 && m_showContentLabels) {
        if (const tolv::P<CGraphicDocument> document = GetDocument()) {
            DrawElementLabels(context, *document);
        }
    }
}

void CEditor::DrawElementLabels(CDrawContext& context, CGraphicContainer& container) {
    const std::int32_t count = container.GetCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const tolv::P<CGraphicElement> element = container.GetElement(i);
        if (element->GetFlag(FlagVisible)) DrawElementLabel(context, *element);
    }
    for (std::int32_t i = 0; i < count; ++i) DrawElementOverlay(context, *container.GetElement(i));
}

wxString CEditor::ElementLabelText(const CGraphicElement& element) {
    wxString label = element.GetContentId();
    const wxString tags = element.GetTagsText();
    if (!tags.empty()) label += wxString::Format(wxS(" @ [%s]"), tags);
    return label;
}

void CEditor::DrawElementLabel(CDrawContext& context, CGraphicElement& element) {
    const wxString label = ElementLabelText(element);
    if (label.empty()) return;
    const CDoublePoint center = element.GetCenter();
    const CDoubleSize size = element.GetRotatedSize();
    const CDoubleRect rect = ttm::CMatrix::TransformRect(
        context.matrix,
        {center.x - size.width / 2, center.y - size.height / 2, size.width, size.height});
    DrawContentIdLabel(label, element.IsModified(), int(std::floor(rect.x)),
                       int(std::floor(rect.y)), *context.dc);
}

void CEditor::DrawElementOverlay(CDrawContext&, CGraphicElement&) {}

void CEditor::BuildDragCache(CDrawContext& context) {
    DropDragCache();
    const int w = int(context.deviceRect.width);
    const int h = int(context.deviceRect.height);
    if (w < 1 || h < 1) return;
    // At the back buffer's scale: the picture stands in for the canvas while an element moves.
    m_dragBackground = std::make_unique<CSurfaceBitmap>(
        ScaledBitmap(w, h, context.dc ? ContentScale(*context.dc) : 1.0));
    m_dragCacheSize = wxSize(w, h);
    m_dragDocument = CGraphicDocument::NewInstance();
    for (const tolv::P<CGraphicElement>& element : m_selection) m_dragDocument->Add(element);
    {
        CHiddenElements hidden(*m_dragDocument);
        wxMemoryDC dc(*m_dragBackground);
        CDrawContext copy(&dc, context, context.view);
        DrawBackground(copy, w, h);
        DrawBackLayers(copy);
        DrawDocument(copy);
        dc.SelectObject(wxNullBitmap);
    }
    if (m_dragController && m_dragController->UsesDragImage() && m_dragDocument->GetCount() > 0) {
        const CDoubleRect box =
            ttm::CMatrix::TransformRect(context.matrix, TurnedBounds(*m_dragDocument));
        const double fx = std::floor(box.x);
        const double fy = std::floor(box.y);
        const int iw = int(std::floor(box.width)) + 2;
        const int ih = int(std::floor(box.height)) + 2;
        if (iw > 0 && ih > 0 && double(iw) * ih <= DragImageAreaLimit * w * h) {
            const ttm::CMatrix shifted =
                ttm::CMatrix::Multiply(ttm::CMatrix::TranslationXY(-fx, -fy), context.matrix);
            wxBitmap colour(iw, ih);
            {
                wxMemoryDC dc(colour);
                CDrawContext copy(&dc, context, context.view);
                copy.matrix = shifted;
                m_dragDocument->Paint(copy);
                if (m_showContentLabels) DrawElementLabels(copy, *m_dragDocument);
                dc.SelectObject(wxNullBitmap);
            }
            wxBitmap mask(iw, ih);
            {
                TEffectDC<wxMemoryDC, wxBitmap&> dc(mask);
                dc.SetBackground(*wxBLACK_BRUSH);
                dc.Clear();
                dc.SetMaskMode(true);
                CDrawContext copy(&dc, context, context.view);
                copy.matrix = shifted;
                m_dragDocument->Paint(copy);
                if (m_showContentLabels) DrawElementLabels(copy, *m_dragDocument);
            }
            m_dragImage =
                std::make_unique<CSurfaceBitmap>(ApplyAlphaMask(colour, mask, DragImageAlpha));
        }
    }
    m_dragCacheValid = true;
}

}  // namespace jek
