// Giving back to the system the memory that the C library keeps once it is freed. A command that
// made hundreds of megabytes and dropped them (a refused import or theme) would otherwise leave
// the process that large until it ends.
#pragma once

namespace jek {

void GiveBackFreeMemory();

}  // namespace jek
