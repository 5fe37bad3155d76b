// The window in which one graphic document is designed: a canvas view that keeps a selection,
// runs every change as an operation recorded in its own undo history, and tells the page that
// hosts it of each change through seven notification hubs.
#pragma once

#include <wx/bitmap.h>
#include <wx/menu.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "editor/DragCommandGuard.h"
#include "editor/DragController.h"
#include "editor/DragInfos.h"
#include "editor/EventHub.h"
#include "editor/OperationHistory.h"
#include "editor/View.h"
#include "model/GraphicControl.h"
#include "model/GraphicControls.h"
#include "model/GraphicDocument.h"
#include "model/GraphicElement.h"
#include "model/GraphicHandle.h"
#include "model/GraphicImage.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/GraphicTextCircle.h"

namespace jek {

struct CPackageAdditions;

// One entry of the arrange submenu: how to arrange and the target rectangle in document units.
struct ArrangeEntry {
    int type = 0;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

class CEditor : public CView {
public:
    // The hubs, numbered as the hosting pages know them.
    enum Hub {
        ContentChangedHub = 0,
        DocumentChangedHub,
        SelectionChangedHub,
        ElementsChangedHub,
        ModifiedHub,
        ElementAddedHub,
        ActivateHub,
        HubCount
    };

    // The context menu's entry of the control under the press.
    static constexpr int ContextControlEntryId = 20501;

    // Without a window; Create and then Init make it usable.
    CEditor();
    // A view on the parent with the default position and size, initialised.
    explicit CEditor(wxWindow* parent);
    ~CEditor() override;

    // Read-only, no document, a hint line, seven new hubs and an empty history.
    void Init();

    // Starts a fresh history and an empty selection; no element of the new document stays
    // marked selected. Fires document-changed, then selection-changed. The history is the one
    // the document holds (made and given to it when it has none), emptied: the undo list starts
    // anew while the document's saved mark, and so whether it needs saving, stays.
    void SetDocument(const tolv::P<CGraphicDocument>& document) override;

    // The theme editor answers true: it unlocks the designer entries of the context menu.
    virtual bool IsDesignerMode() const;
    // Handed to the text and table dialogs; the theme editor answers 1.
    virtual int GetDialogMode() const;
    // The operation that edits the element through its dialog, or null: for images, texts,
    // circular texts, tables and tables of contents; null for other kinds or when cancelled.
    // The operation is built, not performed.
    virtual tolv::P<COperation> EditElement(const tolv::P<CGraphicElement>& element);
    // "Change Text": the text dialog on a copy of the buffer; null when cancelled or when no
    // element dialogs are installed. The dialog's OK is refused, the dialog staying open, when a
    // save could not write the design with the edited text (CheckEdit).
    virtual tolv::P<COperation> EditText(const tolv::P<CGraphicText>& text);
    // "Change Table": the table dialog on a copy of the table; null when cancelled or when no
    // element dialogs are installed. The dialog's OK is refused as the text dialog's.
    virtual tolv::P<COperation> EditTable(const tolv::P<CGraphicTable>& table);
    // "Change Image": a picture file chosen and read; null when cancelled or unreadable.
    virtual tolv::P<COperation> EditImage(const tolv::P<CGraphicImage>& image);
    // The document the table editor shows: the background layers' elements, then the design's,
    // shared, at the design's proportions.
    tolv::P<CGraphicDocument> CreateTableEditorDocument();
    // Resizes the first selected image to its bitmap's proportions, inside its current size.
    void FitToBitmap();

    // The insert commands. Positions are document units; x < 0 or y < 0 means none. Each
    // returns the new element, or null when nothing was inserted.
    tolv::P<CGraphicText> AddNewText(const wxString& contentId, double x, double y);
    tolv::P<CGraphicTextCircle> AddNewTextCircle(const wxString& contentId, double x, double y);
    // A table of contents for "$items", else a one-cell table.
    tolv::P<CGraphicTable> AddNewTable(const wxString& contentId, bool select, double x, double y);
    tolv::P<CGraphicImage> AddNewImage(double x, double y);
    // The first point from (x, y) on, in diagonal steps, on which no element is centred.
    CDoublePoint FindFreePosition(double x, double y, double step) const;
    // A text bound to the automatic text field of the menu id, at the insertion point.
    void AddTextField(int menuId);
    // Asks for the first selected element's content id. Outside the history.
    void EditContentId();
    // Toggles the tag of the arrange control at the index on the selected elements. Outside the
    // history.
    void AssignTo(int index);
    // Toggles "transparent-hit" on the selected elements. Outside the history.
    void ToggleTransparentHitTest();

    // The clipboard commands on the selection. Paste and duplicate refuse elements whose texts a
    // save could not write (RunGrowingOperation): CPackageLimitError, the document as it was.
    void CutElement();
    void Copy();
    // Whether the clipboard offers something to paste, as its owner last told: never waits.
    bool CanPaste() const;
    // Another program's data is pasted once its owner has answered, the program running on
    // meanwhile; a paste that brings nothing records nothing and says so.
    void Paste();
    void PasteAndResize();
    void Duplicate();
    void DeleteElement();
    void Clear();

    // The union of the selected elements' bounding rectangles; empty with no selection.
    CDoubleRect GetSelectionBounds() const;
    // The zoom factor and the visible area in document units; an empty area shows the whole
    // document.
    void ShowAtZoom(double factor, const CDoubleRect& area);
    // The whole document at factor 1; the selection's bounds at factor 1 (nothing without a
    // selection).
    void ZoomAll();
    void ZoomSelection();
    // Turns the selection as a group about its centre, by degrees.
    void Rotate(double angle);
    // 0 flips vertically, 1 horizontally, about the selection's centre.
    void Mirror(int index);
    void ChangeZOrderSelection(bool front);
    // Centres or fits the selection into the rectangle (an ArrangeType).
    void Arrange(int type, double x, double y, double width, double height);

    // The background commands: a copy of the image, a picture file, or none.
    void UseAsBackground(const tolv::P<CGraphicImage>& image);
    void ChangeBackground();
    // Also the window's ClearBackground, which this view never needs: it paints its whole area.
    void ClearBackground() override;

    tolv::P<CNotifyEventHub> GetContentChangedHub() const { return m_hubs[ContentChangedHub]; }
    tolv::P<CNotifyEventHub> GetDocumentChangedHub() const { return m_hubs[DocumentChangedHub]; }
    tolv::P<CNotifyEventHub> GetSelectionChangedHub() const { return m_hubs[SelectionChangedHub]; }
    tolv::P<CNotifyEventHub> GetElementsChangedHub() const { return m_hubs[ElementsChangedHub]; }
    tolv::P<CNotifyEventHub> GetModifiedHub() const { return m_hubs[ModifiedHub]; }
    tolv::P<CNotifyEventHub> GetElementAddedHub() const { return m_hubs[ElementAddedHub]; }
    tolv::P<CNotifyEventHub> GetActivateHub() const { return m_hubs[ActivateHub]; }

    void FireContentChanged();
    void FireDocumentChanged();
    void FireSelectionChanged();
    void FireElementsChanged();
    void FireModified();
    // The event carries the new element; the hub's handlers get no reference of it.
    void FireElementAdded(CGraphicElement* element);
    // The event's id is the control's index and it carries the control.
    void FireActivate(int index, CGraphicControl* control);

    // Hands the operation to the history (which performs it and keeps it only when it
    // succeeds), fires modified when that changed whether the document needs saving, fires
    // document-changed either way, repaints and returns the answer. A failed operation fires no
    // modified; an exception of the operation passes on with nothing fired.
    bool RunOperation(const tolv::P<COperation>& operation);
    // RunOperation for the commands that add texts or make them larger (paste, duplicate, the
    // text and table editors, new elements): when the package check (CheckPackage) refuses what
    // the operation made, the operation is undone, nothing is recorded or fired, and the
    // CPackageLimitError passes on.
    bool RunGrowingOperation(const tolv::P<COperation>& operation);
    // Throws CPackageLimitError when a save could not write the texts as they are now, with the
    // elements a command is about to add when given: the hosting page's check, which measures
    // its whole project or theme, or without one the editor's document alone.
    void CheckPackage() const;
    void CheckPackage(const CPackageAdditions& added) const;
    using PackageCheck = std::function<void(const CPackageAdditions& added)>;
    void SetPackageCheck(PackageCheck check) { m_packageCheck = std::move(check); }
    // What the hosting page makes of a new element before it is recorded (a design's fill from
    // the content): an exception refuses the insert, nothing recorded or added. The preparation
    // also counts the element with the package as the package check would once it is added, and
    // throws CPackageLimitError where a save would stop: the insert is not counted again.
    void SetNewElementPreparation(std::function<void(CGraphicElement&)> prepare) {
        m_prepareNewElement = std::move(prepare);
    }
    // Appends the selected elements, in selection order, to the operation's elements.
    void AddSelectionToOperation(COperation& operation);
    // Edits the one selected element; with none or several selected nothing happens. An edit
    // whose texts a save could not write is refused (RunGrowingOperation).
    void EditSelected();
    // Nothing happens at the ends of the history. Otherwise the selection is emptied and
    // document-changed, elements-changed and selection-changed fire in that order, after
    // modified when the step changed whether the document needs saving. A step after which a
    // save could not write the texts (CheckPackage) is taken back and its CPackageLimitError
    // passes on, the history and the document as they were, unless they were past the limits
    // before the step already.
    void Undo();
    void Redo();
    tolv::P<COperation> GetUndoOperation() const;
    tolv::P<COperation> GetRedoOperation() const;
    const tolv::P<COperationHistory>& GetHistory() const { return m_history; }

    // The named areas of the printed item, given by the hosting page and never changed here.
    void SetArrangeControls(const tolv::P<CGraphicControls>& controls);
    tolv::P<CGraphicControls> GetArrangeControls() const { return m_arrangeControls; }

    std::int32_t GetSelectionCount() const;
    // An index out of range is tolv::CInvalidArgError.
    tolv::P<CGraphicElement> GetSelected(std::int32_t index) const;
    // Clears the selected bit of every selected element and empties the selection.
    void ClearSelection(bool rebuildHandles);
    // Appends an element that is not selected yet and sets its selected bit.
    void AddToSelection(const tolv::P<CGraphicElement>& element, bool rebuildHandles);
    // Selects every element of the document in drawing order, builds the handles and fires
    // selection-changed.
    void SelectAll();
    // Makes sure the handle overlay exists as a front layer and fills it with the nine handles
    // while something is selected.
    virtual void RebuildHandles();
    // Places the nine handles on the union rectangle of the selection.
    virtual void UpdateHandles();

    // Mouse and keyboard. The canvas hands over the hit graphic, which may be null.
    void OnElementMouseDown(wxMouseEvent& event, CGraphicBase* graphic) override;
    void OnElementMouseMove(wxMouseEvent& event, CGraphicBase* graphic) override;
    void OnElementDoubleClick(wxMouseEvent& event, CGraphicBase* graphic) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnMouseUp(wxMouseEvent& event) override;
    void OnMouseLeave(wxMouseEvent& event) override;
    void UpdateCursor(CGraphicBase* graphic) override;
    // During a drag one step, so that a modifier key re-snaps at once; otherwise the key goes
    // on, so that the frame's menu accelerators still see it.
    void OnKeyDown(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    // Appends the editing commands to the menu for a press at the window point; the hosting page
    // passes (-1, -1) and no Insert submenu. The caller pops the menu up.
    virtual void ShowContextMenu(wxMenu* menu, const wxPoint& position, bool insertSubmenu);
    // Where the last context menu was opened, in document units.
    CDoublePoint GetInsertionPoint() const { return m_insertionPoint; }
    const std::vector<ArrangeEntry>& GetArrangeEntries() const { return m_arrangeEntries; }
    tolv::P<CGraphicControl> GetContextControl() const { return m_contextControl; }

    // The drag protocol.
    tolv::P<CDragInfos> BuildDragInfos();
    void StartDrag(const tolv::P<CDragController>& controller);
    void DragStep();
    void EndDrag(bool cancel);
    bool IsDragging() const { return bool(m_dragController); }
    const tolv::P<CDragController>& GetDragController() const { return m_dragController; }

    // Painting.
    void PrepareContext(CDrawContext& context) override;
    void DrawBackground(CDrawContext& context, int width, int height) override;
    void DrawContent(CDrawContext& context) override;
    void DrawLayer(CDrawContext& context, const CViewLayer& layer) override;
    virtual void DrawElementLabels(CDrawContext& context, CGraphicContainer& container);
    virtual void DrawElementLabel(CDrawContext& context, CGraphicElement& element);
    // The content id followed by " @ [tags]" when the element has tags; empty for neither.
    static wxString ElementLabelText(const CGraphicElement& element);
    virtual void DrawElementOverlay(CDrawContext& context, CGraphicElement& element);
    virtual void BuildDragCache(CDrawContext& context);
    bool IsDragCacheValid() const { return m_dragCacheValid; }
    bool HasDragImage() const { return bool(m_dragImage); }
    tolv::P<CGraphicControls> GetHandleOverlay() const { return m_handleOverlay; }

    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    int GetModeWord() const { return m_modeWord; }
    bool IsShowingContentLabels() const { return m_showContentLabels; }
    void SetShowContentLabels(bool shown) { m_showContentLabels = shown; }
    void SetModeWord(int mode) { m_modeWord = mode; }

protected:
    // Pops the menu up at the window point; tests look at the menu instead.
    virtual void PopupContextMenu(wxMenu& menu, const wxPoint& position);

private:
    // Drops the drag background, the drag image and the drag document.
    void DropDragCache();
    // One drag step for the pointer at the window point.
    void DragStepAt(const wxPoint& pointer);
    // The event's point in the view's logical coordinates.
    wxPoint LogicalPoint(const wxMouseEvent& event);
    // Starts a move drag of the selection from the press on an element, or from the logical
    // point when there was none.
    void StartMoveDrag(const wxPoint& point);
    // Whether the press on an element or the drag goes on: its left button is still down for the
    // input being handled. One whose release went elsewhere ends here (EndGesture).
    bool GestureHeld();
    // Ends the press and its drag, the drag at its last seen point as one step.
    void EndGesture();
    // Keeps the frame's commands from the press and the drag from now on.
    void GuardCommands();
    // The tooltip shows the text; an empty text switches tooltips off.
    void ShowToolTip(const wxString& text);
    // The window the canvas is in lost the keyboard: the hint goes.
    void OnTopLevelActivate(wxActivateEvent& event);
    // Key releases and characters have no effect; during a drag they stop here.
    void OnKeyIgnored(wxKeyEvent& event);

    // The menu commands of the context menu.
    void BindMenuCommands();
    // The entries of one part of the context menu that the editor offers now.
    void AppendSection(wxMenu* menu, int section);
    void AppendInsertMenu(wxMenu* menu);
    void AppendArrangeMenu(wxMenu* menu);
    void OnMenuCommand(wxCommandEvent& event);
    void OnArrangeCommand(wxCommandEvent& event);
    void OnAssignTo(wxCommandEvent& event);

    // Selects the operation's elements after a paste or a duplicate and tells the listeners.
    void SelectPasted(const COperation& operation);
    // The selection as a new group document of the same elements.
    tolv::P<CGraphicDocument> SelectionGroup() const;
    // Records the selection's removal under the name and empties the selection.
    void DeleteSelection(const wxString& name);
    // Records elements as one new-element step and selects them; a package that could not hold
    // their texts throws CPackageLimitError, nothing recorded.
    void InsertPasted(const tolv::P<CGraphicContainer>& pasted, const wxString& name);
    // The paste of a document read from the clipboard, or of its picture and text (either may be
    // missing); false, nothing recorded, when there is nothing to insert.
    bool InsertPastedDocument(const tolv::P<CGraphicDocument>& pasted);
    bool InsertPastedPictureAndText(const wxBitmap& bitmap, const wxString& text);
    // The paste of a document fitted into the content box; false, nothing recorded, without one.
    bool InsertResized(const tolv::P<CGraphicDocument>& pasted);
    static wxString PasteName();
    // Prepares the new element as the hosting page wants it, then records it under the name;
    // true when the history accepted it. A preparation that fails, or a package that could not
    // hold its text, throws (CPackageLimitError for the package), nothing recorded.
    bool RecordNewElement(const tolv::P<CGraphicElement>& element, const wxString& name);
    // The check the element dialogs ask before their OK: throws the CPackageLimitError with which
    // RunGrowingOperation would refuse the edit of the element, were it run now. The edit is
    // done, the package checked and the edit undone, the document as it was either way. An
    // element the document does not hold counts as added, as an insert adds it.
    void CheckEdit(const tolv::P<COperation>& edit, const tolv::P<CGraphicElement>& element);
    // The insert steps shared by texts, circular texts and images: the dialog (unless in designer
    // mode or skipped), the record, the selection and the hubs.
    bool InsertElement(const tolv::P<CGraphicElement>& element, const wxString& name,
                       bool withDialog);
    // Sets a new background image made from the bitmap's size, removing the area images and the
    // extra element given.
    void SetBackground(const tolv::P<CGraphicImage>& background, const wxSize& bitmapSize,
                       const tolv::P<CGraphicElement>& replaced);

    void Fire(Hub hub, int id, void* object);
    // RunOperation with the history's check.
    bool RunCheckedOperation(const tolv::P<COperation>& operation,
                             const std::function<void()>& check);
    // Fires modified when the history's answer differs from the one before the step.
    void FireModifiedIfChanged(bool wasModified);
    // Repaints, empties the selection and tells the listeners after an undo or a redo.
    void AfterHistoryStep(bool wasModified);
    // Takes the history step (false: nothing done) and checks the package after it; `back`
    // reverts the step (Undo's and Redo's refusal).
    void CheckedHistoryStep(const std::function<bool()>& step, const std::function<void()>& back);
    // The document's own history, emptied; a history of its own for no document.
    static tolv::P<COperationHistory> HistoryOf(const tolv::P<CGraphicDocument>& document);

    bool m_readOnly = true;
    PackageCheck m_packageCheck;
    std::function<void(CGraphicElement&)> m_prepareNewElement;
    tolv::P<CGraphicControls> m_handleOverlay;
    tolv::P<COperationHistory> m_history;
    std::array<tolv::P<CNotifyEventHub>, HubCount> m_hubs;
    tolv::P<CGraphicControl> m_contextControl;
    tolv::P<CGraphicControls> m_arrangeControls;
    CDoublePoint m_insertionPoint;
    std::vector<tolv::P<CGraphicElement>> m_selection;
    std::vector<ArrangeEntry> m_arrangeEntries;
    int m_modeWord = DrawModeEditing;
    // Drawn on every frame of a drag: each keeps the surface it is drawn from.
    std::unique_ptr<CSurfaceBitmap> m_dragBackground;
    std::unique_ptr<CSurfaceBitmap> m_dragImage;
    bool m_dragCacheValid = false;
    bool m_showContentLabels = false;
    tolv::P<CGraphicDocument> m_dragDocument;
    tolv::P<CDragController> m_dragController;
    std::array<tolv::P<CGraphicHandle>, 9> m_handles;
    // The client size the drag cache was made for.
    wxSize m_dragCacheSize;
    // Where the left button went down and the view's matrix then: a move drag that the pointer
    // starts over an element takes the point pressed, not the first motion's, so that the
    // element keeps that point under the pointer from the first motion on.
    struct SPress {
        std::int32_t x = 0;
        std::int32_t y = 0;
        ttm::CMatrix matrix;
    };
    std::optional<SPress> m_press;
    // The pointer of the running drag's last step; none before its first.
    std::optional<wxPoint> m_lastDragPoint;
    std::unique_ptr<CDragCommandGuard> m_commandGuard;

    // The editor's own handlers; every constructor binds them.
    void BindEvents();

    wxDECLARE_DYNAMIC_CLASS(CEditor);
};

}  // namespace jek
