// Filling a text's named placeholders, such as "#NAME#" or "%LANG%", in one pass.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jek {

using TemplateValues = std::vector<std::pair<std::string, std::string>>;

// The text with each mark-delimited name that the table holds replaced by its value, every
// occurrence. The text is read once from the start: an inserted value is never scanned again,
// so a value that holds a placeholder keeps it as it is. Everything else is copied unchanged,
// marks that delimit no known name included.
std::string FillTemplate(std::string_view text, char mark, const TemplateValues& values);

}  // namespace jek
