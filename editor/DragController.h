// The base of the controllers that carry one mouse drag on the editing view, from the press to
// the release. At every step a controller changes the dragged elements live, snapping them to
// guides; meanwhile it tells the view what to draw, which cursor to show and which hint to put in
// the hint line; at the end it puts every element back or hands over the one undoable operation
// that performs the drag's result. A controller serves one drag.
#pragma once

#include <wx/string.h>

#include <cstdint>

#include "editor/DragInfos.h"
#include "editor/Operation.h"
#include "foundation/core/Object.h"
#include "model/DrawContext.h"
#include "model/Matrix.h"

namespace jek {

class CDragController : public tolv::CObject {
public:
    // The press in window pixels and the view's document-to-window matrix at the press; the
    // snap tolerance of every step derives from that matrix. Null infos stand for an empty drag.
    CDragController(const tolv::P<CDragInfos>& infos, std::int32_t startX, std::int32_t startY,
                    const ttm::CMatrix& startTransform);

    // One step for the pointer at (x, y) in window pixels under the view's current matrix; true
    // when the view must repaint now.
    virtual bool Drag(std::int32_t x, std::int32_t y, const ttm::CMatrix& transform) = 0;
    // The operation that takes the elements from the geometry Begin recorded to that of the last
    // step; null when the drag gave nothing to record.
    virtual void CreateOperation(tolv::P<COperation>& operation) = 0;
    // Records the geometry of every dragged element; once, before the first step.
    virtual void Begin() = 0;
    // Puts every dragged element back where Begin found it; nothing is recorded.
    virtual void Cancel() = 0;
    // The same as Cancel, right before CreateOperation on a commit.
    virtual void Restore() = 0;
    // The guides the last step matched and whatever else shows during the drag.
    virtual void DrawGuides(const CDrawContext& context);
    // A stock cursor id, or -1 for the standard arrow.
    virtual int GetCursor() const;
    // Whether the dragged elements keep their look and only change place during the drag.
    virtual bool UsesDragImage() const = 0;
    // The hint line's text in the text markup, with pictures of the keys still to press.
    virtual wxString GetHint() const;

    const tolv::P<CDragInfos>& GetDragInfos() const { return m_infos; }

protected:
    ~CDragController() override;

    std::int32_t StartX() const { return m_startX; }
    std::int32_t StartY() const { return m_startY; }
    const ttm::CMatrix& StartTransform() const { return m_startTransform; }
    // The snap tolerance of the start matrix (0 when nothing can snap).
    double Tolerance() const { return CDragInfos::SnapTolerance(m_startTransform); }

private:
    tolv::P<CDragInfos> m_infos;
    std::int32_t m_startX;
    std::int32_t m_startY;
    ttm::CMatrix m_startTransform;
};

// Opens an update of the drag's document for the length of one step, so that its listeners hear
// of the step once, and closes it however the step ends.
class CDragUpdate {
public:
    explicit CDragUpdate(CGraphicContainer* document) : m_document(document) {
        if (m_document) m_document->BeginUpdate();
    }
    ~CDragUpdate() {
        if (m_document) m_document->EndUpdate();
    }
    CDragUpdate(const CDragUpdate&) = delete;
    CDragUpdate& operator=(const CDragUpdate&) = delete;

private:
    CGraphicContainer* m_document;
};

// One entry of a hint: the translation of the default text under the key, with the placeholder
// replaced by the inline picture of the skin bitmap.
wxString DragHintEntry(const char* key, const char* defaultText, const wxString& placeholder,
                       const wxString& image);

// Draws every result with its element's frame; with linesOnTop every result's line once more
// after all frames, so that no frame covers a line.
void DrawDragResults(const CDragResults& results, const CDrawContext& context, bool linesOnTop);

// The controller a press on the control starts, or null when the control makes none.
tolv::P<CDragController> CreateDragController(CGraphicControl& control,
                                              const tolv::P<CDragInfos>& infos, std::int32_t startX,
                                              std::int32_t startY,
                                              const ttm::CMatrix& startTransform);

}  // namespace jek
