// A string's characters as code points, for the character-by-character walks of the client.
#pragma once

#include <string>

#include "foundation/core/String.h"

namespace freedb {

std::u32string codePoints(const tolv::String& text);
// Each character replaced by its simple lower-case mapping.
std::u32string lowerCodePoints(const tolv::String& text);
tolv::String fromCodePoints(const std::u32string& text);

}  // namespace freedb
