/*
 * Stores and returns the one installed factory through TInstalledService, so setter and getter
 * share the same slot.
 */
#include "model/DragControllerFactory.h"

#include "wxutil/InstalledService.h"

namespace jek {

void SetDragControllerFactory(IDragControllerFactory* factory) {
    TInstalledService<IDragControllerFactory>::Set(factory);
}

IDragControllerFactory* GetDragControllerFactory() {
    return TInstalledService<IDragControllerFactory>::Get();
}

}  // namespace jek
