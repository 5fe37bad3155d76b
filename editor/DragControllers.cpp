/*
 * Connects the model's requests for drag controllers to the editor's move and resize controllers.
 * The factory keeps no state of its own, so each request yields a new controller built from the
 * arguments alone.
 */
#include "editor/DragControllers.h"

#include "editor/DragMoveController.h"
#include "editor/DragResizeController.h"
#include "model/DragControllerFactory.h"

namespace jek {

namespace {

class CDragControllerFactory : public IDragControllerFactory {
public:
    void NewMoveController(const tolv::P<CDragInfos>& infos, std::int32_t startX,
                           std::int32_t startY, const ttm::CMatrix& startTransform,
                           tolv::P<CDragController>& controller) override {
        controller = CDragMoveController::NewInstance(infos, startX, startY, startTransform);
    }
    void NewResizeController(const tolv::P<CDragInfos>& infos, std::int32_t startX,
                             std::int32_t startY, const ttm::CMatrix& startTransform,
                             std::int32_t direction,
                             tolv::P<CDragController>& controller) override {
        controller =
            CDragResizeController::NewInstance(infos, startX, startY, startTransform, direction);
    }
};

}  // namespace

void InstallDragControllerFactory() {
    // The static local is made at the first call and outlives this function, so the pointer handed
    // over stays usable; a repeated call passes the same object again.
    static CDragControllerFactory factory;
    SetDragControllerFactory(&factory);
}

}  // namespace jek
