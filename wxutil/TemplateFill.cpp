#include "wxutil/TemplateFill.h"

namespace jek {

std::string FillTemplate(std::string_view text, char mark, const TemplateValues& values) {
    // Room for the text with each value once, so that a long value is copied only once.
    std::size_t room = text.size();
    for (const auto& value : values) room += value.second.size();
    std::string filled;
    filled.reserve(room);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find(mark, at);
        if (open == std::string_view::npos) break;
        filled.append(text, at, open - at);
        const std::size_t close = text.find(mark, open + 1);
        if (close == std::string_view::npos) {
            at = open;
            break;
        }
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const std::string* value = nullptr;
        for (const auto& [key, replacement] : values) {
            if (key == name) {
                value = &replacement;
                break;
            }
        }
        if (value) {
            filled += *value;
            at = close + 1;
        } else {
            // The closing mark may open the next placeholder.
            filled.append(text, open, close - open);
            at = close;
        }
    }
    filled.append(text, at, std::string_view::npos);
    return filled;
}

}  // namespace jek
