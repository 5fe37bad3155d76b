// The toolkit reads translations as GNU message catalogs: this builds one in memory, so the
// toolkit texts of a language file reach the toolkit the way its own catalogs do.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace wxutil {

// The bytes of a .mo catalog of UTF-8 texts: each pair is an original and its translation.
std::string BuildMessageCatalog(std::vector<std::pair<std::string, std::string>> messages);

}  // namespace wxutil
