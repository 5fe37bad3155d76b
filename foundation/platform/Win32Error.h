// Failures of platform calls as the library's own exceptions, so that callers catch CError and its
// subclasses only and the user reads the system's description of what went wrong.
#pragma once

#include <cstdint>

#include "foundation/core/String.h"

namespace tolv {

// Never returns. Codes 2 and 3 (file or path not found) raise CFileNotFoundError, with the URI
// that the context object provides when it provides one; the template is not used for them. Any
// other code raises a plain CError whose message is the system's description, or, when the
// template is not the null string, the template with every "%ERRORDESC%" replaced by it.
[[noreturn]] void ThrowWin32Error(std::uint32_t code, const String& messageTemplate = String(),
                                  const IBase* context = nullptr);

// The system's description of the code without its final line end; the empty string (not the
// null string) when the system has none.
String FormatWin32Error(std::uint32_t code);

}  // namespace tolv
