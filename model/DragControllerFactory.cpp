#include "model/DragControllerFactory.h"

#include "model/InstalledService.h"

namespace jek {

void SetDragControllerFactory(IDragControllerFactory* factory) {
    TInstalledService<IDragControllerFactory>::Set(factory);
}

IDragControllerFactory* GetDragControllerFactory() {
    return TInstalledService<IDragControllerFactory>::Get();
}

}  // namespace jek
