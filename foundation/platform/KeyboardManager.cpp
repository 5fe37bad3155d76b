/*
 * Gives the shared keyboard manager pointer its one definition.
 */
#include "foundation/platform/KeyboardManager.h"

namespace tolv {

P<IKeyboardManager> IKeyboardManager::global;

}  // namespace tolv
