/*
 * Builds the catalog in one string: a 28-byte header, a table of length and offset pairs for the
 * originals, an equal table for the translations, then the texts. The messages are sorted and
 * stripped of duplicates first, because readers may search the originals by bisection and match
 * the two tables by index.
 */
#include "app/locale/MessageCatalog.h"

#include <algorithm>
#include <cstdint>

namespace wxutil {

namespace {

constexpr std::uint32_t Magic = 0x950412DEu;
constexpr std::uint32_t HeaderSize = 28;

// Writes the low byte first whatever the host's byte order; four bytes from `at` must already
// exist.
void PutUInt32(std::string& out, size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

}  // namespace

std::string BuildMessageCatalog(std::vector<std::pair<std::string, std::string>> messages) {
    // The empty original carries the header that names the texts' encoding.
    messages.emplace_back(std::string(), "Content-Type: text/plain; charset=UTF-8\n");
    // Pairs with equal originals sort by translation, so the smallest translation is the one kept
    // below.
    std::sort(messages.begin(), messages.end());
    messages.erase(std::unique(messages.begin(), messages.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; }),
                   messages.end());

    const auto count = static_cast<std::uint32_t>(messages.size());
    const std::uint32_t originals = HeaderSize;
    // Each table entry takes 8 bytes: two messages put the tables at 28 and 44 and the texts at
    // 60.
    const std::uint32_t translations = originals + 8 * count;
    std::uint32_t text = translations + 8 * count;
    size_t total = text;
    for (const auto& [original, translation] : messages)
        total += original.size() + translation.size() + 2;

    std::string out(total, '\0');
    PutUInt32(out, 0, Magic);
    PutUInt32(out, 4, 0);
    PutUInt32(out, 8, count);
    PutUInt32(out, 12, originals);
    PutUInt32(out, 16, translations);
    PutUInt32(out, 20, 0);
    PutUInt32(out, 24, 0);
    const auto place = [&](const std::string& s, std::uint32_t tableEntry) {
        PutUInt32(out, tableEntry, static_cast<std::uint32_t>(s.size()));
        PutUInt32(out, tableEntry + 4, text);
        out.replace(text, s.size(), s);
        // Steps over the terminating zero, which the stored length leaves out.
        text += static_cast<std::uint32_t>(s.size()) + 1;
    };
    for (std::uint32_t i = 0; i < count; ++i) place(messages[i].first, originals + 8 * i);
    for (std::uint32_t i = 0; i < count; ++i) place(messages[i].second, translations + 8 * i);
    return out;
}

}  // namespace wxutil
