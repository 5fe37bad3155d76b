// The content ids: short texts such as "$title" that a design element holds in place of its text,
// filled from the disc's content when documents are filled or drawn. This is the one table of the
// known ids with their display names, the content types they apply to and their sample texts; the
// content code evaluates the ids over it.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <span>

namespace jek {

// The ids. Comparison is always exact and case-sensitive on the whole text; an id with arguments
// ("$items(...)") is a different text from "$items".
inline constexpr const char* ContentIdTitle = "$title";
inline constexpr const char* ContentIdSubtitle = "$subtitle";
inline constexpr const char* ContentIdCurrentDate = "$current-date";
inline constexpr const char* ContentIdTypeString = "$type-string";
inline constexpr const char* ContentIdItemTitle = "$item-title";
inline constexpr const char* ContentIdItemDuration = "$item-duration";
inline constexpr const char* ContentIdItemFilename = "$item-filename";
inline constexpr const char* ContentIdItemSize = "$item-size";
inline constexpr const char* ContentIdItemIndex = "$item-index";
inline constexpr const char* ContentIdItemThumb = "$item-thumb";
inline constexpr const char* ContentIdItemsTotalDuration = "$items-total-duration";
inline constexpr const char* ContentIdItemsTotalSize = "$items-total-size";
inline constexpr const char* ContentIdItems = "$items";

// Bits of the content types (ContentType values) an id applies to.
inline constexpr std::uint32_t ContentTypeBit(std::int32_t type) {
    return 1u << static_cast<std::uint32_t>(type);
}
inline constexpr std::uint32_t AllContentTypes = 0x0F;

struct ContentIdEntry {
    const char* id;
    // Translation key and English default of the display name; null key: the id is its own name.
    const char* nameKey;
    const char* defaultName;
    // ContentTypeBit of every content type the id applies to.
    std::uint32_t contentTypes;
    // Shown before real content exists; null for none.
    const char* sample;
};

// Every known id, in the order of the menus that offer them.
std::span<const ContentIdEntry> ContentIdTable();
// The table's entry of exactly this id, or null.
const ContentIdEntry* FindContentId(const wxString& id);

// The translated display name of a known id; any other text (ids with arguments, "$item-thumb")
// comes back unchanged.
wxString ContentIdDisplayName(const wxString& id);
// The sample text of a known id, else an empty text.
wxString SampleContentText(const wxString& id);

}  // namespace jek
