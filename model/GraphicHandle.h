// The small square with which the user resizes or moves the selection in the editing view. The
// view keeps one per direction on the handle points of the selection's union rectangle; only the
// handle's centre counts, and it is drawn and hit-tested in device pixels.
#pragma once

#include <cstdint>

#include "model/Enumerations.h"
#include "model/GraphicControl.h"

namespace jek {

class CGraphicHandle : public CGraphicControl {
public:
    // Direction 8 (the centre, a move); the behaviour bits 0x09: found by the mouse and a drag
    // handle, not selectable.
    CGraphicHandle();

    static tolv::P<CGraphicHandle> NewInstance();

    // A red square while hovered, else white, outlined in the inactive-caption colour, 8 x 8
    // pixels from the mapped centre minus 4, cut toward zero.
    void Paint(const CDrawContext& context) override;
    // The resize cursor of the direction, the hand for the centre, -1 for any other value.
    int GetCursor() const override;
    // The translated tooltip of a resize direction; empty for the centre and any other value.
    wxString GetHint() const override;
    // Within 4 pixels of the mapped centre rounded down: left and top inclusive, right and bottom
    // exclusive.
    bool HitTest(std::int32_t x, std::int32_t y, const CDrawContext& context) override;
    // A move controller for the centre, a resize controller with the direction for every other
    // value; none while no factory is installed.
    void CreateDragController(const tolv::P<CDragInfos>& infos, std::int32_t startX,
                              std::int32_t startY, const ttm::CMatrix& startTransform,
                              tolv::P<CDragController>& controller) override;

    std::int32_t GetDirection() const { return m_direction; }
    void SetDirection(std::int32_t direction) { m_direction = direction; }

protected:
    ~CGraphicHandle() override;

private:
    std::int32_t m_direction = HandleCenter;
};

// The stock cursor of a handle direction: the resize cursors, the hand for the centre, -1 for
// any other value.
int HandleCursor(std::int32_t direction);

}  // namespace jek
