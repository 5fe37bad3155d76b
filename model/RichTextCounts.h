// What a text costs in memory beyond its characters, as a rich-text document lays it down.
#pragma once

#include <cstdint>

namespace jek {

// Its paragraphs, and its runs (pieces of text, symbols and pictures), each of which the
// toolkit's buffer keeps as an object of its own with its attributes.
struct CRichTextCounts {
    std::uint64_t paragraphs = 0;
    std::uint64_t runs = 0;
};

}  // namespace jek
