// Included first by every header of the Linux layer: the layer is private to the platform
// library, whose public interfaces are what the rest of the program uses.
#pragma once

#ifndef TOLV_OS_LAYER
#error "foundation/platform/os/ is private to the platform: use the platform's public interfaces"
#endif
