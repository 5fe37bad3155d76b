/*
 * Answers for the data folder by asking the os layer.
 */
#include "foundation/platform/DataHome.h"

#include "foundation/platform/os/UserFolders.h"

namespace tolv {

std::string userDataHome() {
    return os::dataHome();
}

}  // namespace tolv
