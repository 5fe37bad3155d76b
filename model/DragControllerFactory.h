// How the model's handles reach the drag controllers. The controllers live in the editor, above
// the model, so the editor installs its factory here and a handle asks it for the controller of
// its direction; until one is installed a handle makes no controller.
#pragma once

#include <cstdint>

#include "foundation/core/Object.h"
#include "model/Matrix.h"

namespace jek {

class CDragController;
class CDragInfos;

class IDragControllerFactory {
public:
    // The controller that moves the dragged elements, stored in `controller`.
    virtual void NewMoveController(const tolv::P<CDragInfos>& infos, std::int32_t startX,
                                   std::int32_t startY, const ttm::CMatrix& startTransform,
                                   tolv::P<CDragController>& controller) = 0;
    // The controller that resizes them by the handle of that direction.
    virtual void NewResizeController(const tolv::P<CDragInfos>& infos, std::int32_t startX,
                                     std::int32_t startY, const ttm::CMatrix& startTransform,
                                     std::int32_t direction,
                                     tolv::P<CDragController>& controller) = 0;

protected:
    ~IDragControllerFactory() = default;
};

// Installs the factory the handles use from now on; null removes it.
void SetDragControllerFactory(IDragControllerFactory* factory);
IDragControllerFactory* GetDragControllerFactory();

}  // namespace jek
