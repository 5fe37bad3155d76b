#include "wxutil/FreeMemory.h"

#include <malloc.h>

namespace jek {

void GiveBackFreeMemory() {
    malloc_trim(0);
}

}  // namespace jek
