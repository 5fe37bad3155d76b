#include "wxutil/FreeMemory.h"

#include <malloc.h>
#include <wx/app.h>
#include <wx/object.h>

namespace jek {

void GiveBackFreeMemory() {
    malloc_trim(0);
}

namespace {

// Deleted with the objects whose deletion was put off to the next idle time; scheduled after
// them, it goes after them.
class CFreeMemoryAfterDeletes final : public wxObject {
public:
    ~CFreeMemoryAfterDeletes() override { GiveBackFreeMemory(); }
};

}  // namespace

void GiveBackFreeMemoryAfterPendingDeletes() {
    if (wxTheApp) {
        wxTheApp->ScheduleForDestruction(new CFreeMemoryAfterDeletes);
    } else {
        GiveBackFreeMemory();
    }
}

}  // namespace jek
