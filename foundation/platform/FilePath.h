// The one conversion of a "file" URI to the operating-system path it names. Disk streams,
// processes, folders and the system object all go through it, so a URI that names another
// machine's file can never reach a local file of the same path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/core/URI.h"
#include "foundation/platform/Stream.h"

namespace tolv {

// Whether the URI can name a file: its scheme is "file", compared without case, or it has none.
bool isFileSchemeURI(const IURI& uri);

// The path of a URI that can name a file, in bytes as the system takes them. No value when it
// names no local file: another scheme, a host other than the empty one or "localhost" (another
// machine), an escaped "/" (which would split one name into several) or a NUL in the path.
std::optional<std::string> localPathOfURI(const IURI& uri);

// Opens the file at the local path for reading through the path's exact bytes, for a name that
// has no URI (bytes that are no UTF-8 text); the URI given names the file in errors and answers
// the stream's getURI. Raises as a disk stream opened by URI raises.
P<ISeekableInStream> openLocalFileForReading(const std::string& path, const IURI& named,
                                             std::int32_t shareFlags);

}  // namespace tolv
