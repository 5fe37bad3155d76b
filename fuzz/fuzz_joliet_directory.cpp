// Reads arbitrary bytes as the extent of a Joliet directory and checks what every listing must
// give: no more entries than records fit in the bytes, no "." or "..", names of valid UTF-8
// without NUL, folders without size.
//
// Input: the extent's bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "media/disc/JolietDirectory.h"

namespace {

constexpr fuzzcheck::Checker check("Joliet directory");

// The smallest record that carries a name of one UCS-2 character.
constexpr std::size_t SmallestNamedRecord = 35;

bool IsValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4)) return false;
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view extent(reinterpret_cast<const char*>(data), size);
    const std::vector<jek::trux::DataEntry> entries = jek::trux::ParseJolietDirectory(extent);
    check(entries.size() <= size / SmallestNamedRecord, "one record or more per entry");
    for (const jek::trux::DataEntry& entry : entries) {
        check(!entry.name.empty(), "every entry has a name");
        check(entry.name != "." && entry.name != "..", "no dot entries");
        check(entry.name.find('\0') == std::string::npos, "no NUL in a name");
        check(IsValidUtf8(entry.name), "names are UTF-8");
        check(!entry.folder || entry.size == 0, "folders have no size");
        check(entry.size >= 0, "sizes are not negative");
    }
    return 0;
}
