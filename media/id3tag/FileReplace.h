// Replacing a user's file without a moment in which it is missing or half written.
#pragma once

#include <functional>

#include "foundation/core/URI.h"
#include "foundation/platform/Stream.h"

namespace id3tag {

// Writes the new content into a file of its own in the file's folder (the link target's folder
// for a symbolic link), named prefix, eight hexadecimal digits and suffix; flushes it to the disk,
// gives it the file's permission bits and renames it over the file. When anything fails before
// the rename, the temporary file is deleted, the file stays as it was and the error passes on.
void replaceFileContents(const tolv::IURI& file, const tolv::String& prefix,
                         const tolv::String& suffix,
                         const std::function<void(tolv::IOutStream& output)>& writeContent);

}  // namespace id3tag
