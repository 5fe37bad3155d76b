// Resizes the dragged elements as one group by one of the eight outer handles. The side or corner
// opposite the handle stays; a corner keeps the group's aspect ratio, a side changes one
// dimension; Ctrl keeps the group's centre instead; Alt snaps the pointer to the corners of the
// other elements and the page areas on the axes the handle moves. A step that would make a
// dimension the handle changes 5 mm or less is refused. The drag becomes one "Resize" stack.
//
// Sizes stay exact at every rotation: each element's own size and its turned size with the signs
// kept are recorded, a step scales the signed turned size and turns it back, and Cancel and
// Restore put the own size back as it was.
#pragma once

#include <vector>

#include "editor/DragController.h"

namespace jek {

class CDragResizeController : public CDragController {
public:
    CDragResizeController(const tolv::P<CDragInfos>& infos, std::int32_t startX,
                          std::int32_t startY, const ttm::CMatrix& startTransform,
                          std::int32_t direction);

    static tolv::P<CDragResizeController> NewInstance(const tolv::P<CDragInfos>& infos,
                                                      std::int32_t startX, std::int32_t startY,
                                                      const ttm::CMatrix& startTransform,
                                                      std::int32_t direction);

    // Always true; a refused step leaves the elements as the last accepted one left them.
    bool Drag(std::int32_t x, std::int32_t y, const ttm::CMatrix& transform) override;
    // A stack of a move and a resize per element; null when no step was accepted.
    void CreateOperation(tolv::P<COperation>& operation) override;
    void Begin() override;
    void Cancel() override;
    void Restore() override;
    // The matches with their frames, then the lines again above every frame.
    void DrawGuides(const CDrawContext& context) override;
    // The resize cursor of the direction, the hand for the centre, else -1.
    int GetCursor() const override;
    bool UsesDragImage() const override;
    // Alt and Ctrl, each while it is not held.
    wxString GetHint() const override;

    std::int32_t GetDirection() const { return m_direction; }
    const CDragResults& GetResults() const { return m_results; }

protected:
    ~CDragResizeController() override;

private:
    struct CRecorded {
        CDoublePoint centre;
        CDoubleSize size;
        // The own size turned by the rotation, signs kept.
        double turnedX = 0;
        double turnedY = 0;
        double cosine = 1;
        double sine = 0;
    };

    std::int32_t m_direction;
    CDoubleRect m_union;
    std::vector<CRecorded> m_recorded;
    std::vector<CDoublePoint> m_currentCentres;
    std::vector<CDoubleSize> m_currentSizes;
    CDragResults m_results;
};

}  // namespace jek
