// Moves the dragged elements with the pointer. While the pointer moves slowly, Ctrl snaps the
// group to the centres of the page areas (with Shift also to those of the other elements) and
// Alt to the corners of the other elements and the page areas. The drag becomes one move.
#pragma once

#include <vector>

#include "editor/DragController.h"
#include "editor/OperationMove.h"

namespace jek {

class CDragMoveController : public CDragController {
public:
    // Makes the move operation over the drag's document and elements, named "Move".
    CDragMoveController(const tolv::P<CDragInfos>& infos, std::int32_t startX, std::int32_t startY,
                        const ttm::CMatrix& startTransform);

    static tolv::P<CDragMoveController> NewInstance(const tolv::P<CDragInfos>& infos,
                                                    std::int32_t startX, std::int32_t startY,
                                                    const ttm::CMatrix& startTransform);

    // Moves the group by the pointer's way since the press, snapped while the pointer moved less
    // than 4 pixels since the last step; always true.
    bool Drag(std::int32_t x, std::int32_t y, const ttm::CMatrix& transform) override;
    // The move when it goes further than 0.01 mm on an axis, else null.
    void CreateOperation(tolv::P<COperation>& operation) override;
    void Begin() override;
    void Cancel() override;
    void Restore() override;
    // The matches with their frames; while Ctrl is held every area centre as a red dotted line
    // across the document, with Shift also every element centre as a grey one.
    void DrawGuides(const CDrawContext& context) override;
    // The hand.
    int GetCursor() const override;
    bool UsesDragImage() const override;
    // The keys that can still be pressed: Alt and Ctrl, then Shift once Ctrl is down.
    wxString GetHint() const override;

    const CDragResults& GetResults() const { return m_results; }
    CDoublePoint GetOffset() const { return m_operation->GetOffset(); }

protected:
    ~CDragMoveController() override;

private:
    tolv::P<COperationMove> m_operation;
    std::vector<CDoublePoint> m_centres;
    CDoubleRect m_union;
    CDragResults m_results;
    double m_lastX = 0;
    double m_lastY = 0;
};

}  // namespace jek
