// What GIO tells of one file: its display name, kind, icon and the like.
#pragma once

#include <gio/gio.h>

#include <string>

#include "foundation/platform/os/GObjectPtr.h"
#include "foundation/platform/os/Layer.h"
#include "foundation/platform/os/Result.h"

namespace tolv::os {

// The attributes of the object at the path, the object of a link being described and a dangling
// link as the link itself. A failure, with GIO's code, when the path names nothing that can be
// read.
Result<GObjectPtr<GFileInfo>> queryFileInfo(const std::string& path, const char* attributes);

}  // namespace tolv::os
