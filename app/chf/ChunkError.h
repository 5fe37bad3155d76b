// The one error of chunk files and language files: a foundation error, and so a std::exception
// as the callers catch it, whose message says what failed. The texts are fixed English for the
// log; a language file that does not read is passed over, never shown to the user.
#pragma once

#include <string>

namespace chf {

[[noreturn]] void throwChunkError(const std::string& message);

}  // namespace chf
