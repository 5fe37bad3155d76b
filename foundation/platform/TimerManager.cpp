/*
 * Holds the one definition of the process-wide timer manager pointer.
 */
#include "foundation/platform/TimerManager.h"

namespace tolv {

P<ITimerManager> ITimerManager::global;

}  // namespace tolv
