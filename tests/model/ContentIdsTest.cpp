/*
 * Checks the content id table against a second, hand-written copy of it, idCases: lookup, type
 * bits, display name and sample text. Most tests loop over that copy, so a change to the table
 * needs the same change in idCases. Display names are checked twice, without translations and with
 * one set for each key, and a last test feeds in near misses that must not be found.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/ContentIds.h"
#include "model/Enumerations.h"
#include "tests/model/TestSupport.h"

namespace jek {
namespace {

using testing::Utf8;

struct IdCase {
    const char* id;
    const char* key;  // null: the id is its own display name
    const char* name;
    const char* sample;  // "" for none
    std::uint32_t types;
};

// The enumerators serve as bit positions, so they must be distinct and below 32 for the masks to
// combine with |.
constexpr std::uint32_t A = 1u << ContentAudio;
constexpr std::uint32_t D = 1u << ContentData;
constexpr std::uint32_t V = 1u << ContentVideo;
constexpr std::uint32_t B = 1u << ContentBackup;

const IdCase idCases[] = {
    {"$title", "jek.ContentId.ContentTitle", "Title", "This is a nice long title so we need space",
     A | D | V | B},
    {"$subtitle", "jek.ContentId.ContentSubtitle", "Subtitle",
     "This is a nice long subtitle so we need space", A | D | V | B},
    {"$current-date", "jek.ContentId.ContentCurrentDate", "Current Date", "", A | D | V | B},
    {"$type-string", "jek.ContentId.ContentTypeStr", "Content-Type", "This is the content type",
     A | D | V | B},
    {"$item-title", "jek.ContentId.ContentItemsTitle", "Title", "", A | V | B},
    {"$item-duration", "jek.ContentId.ContentItemsDuration", "Duration", "", A | V},
    {"$item-filename", "jek.ContentId.ContentItemDisplayFileName", "Display-Filename", "", D},
    {"$item-size", "jek.ContentId.ContentItemSize", "Size", "", D},
    {"$item-index", "jek.ContentId.ContentItemIndex", "Index", "", A | V},
    {"$item-thumb", nullptr, "$item-thumb", "", A | D | V | B},
    {"$items-total-duration", "jek.ContentId.ContentItemsTotalDuration", "Total Duration", "",
     A | D | V | B},
    {"$items-total-size", "jek.ContentId.ContentItemsTotalSize", "Total Size", "", A | D | V | B},
    {"$items", "jek.ContentId.ContentItems", "Content", "", A | D | V | B},
};

// Equal sizes, no duplicate in the table and a successful lookup of each expected id together show
// that both sides hold the same ids.
TEST(ContentIdsTest, TheTableHoldsEveryIdOnceWithItsTypes) {
    ASSERT_EQ(ContentIdTable().size(), std::size(idCases));
    std::set<std::string> seen;
    for (const ContentIdEntry& entry : ContentIdTable()) {
        EXPECT_TRUE(seen.insert(entry.id).second) << entry.id;
    }
    for (const IdCase& c : idCases) {
        const ContentIdEntry* entry = FindContentId(wxString::FromUTF8(c.id));
        // ASSERT rather than EXPECT, because the next line dereferences the entry.
        ASSERT_NE(entry, nullptr) << c.id;
        // Compared as a whole mask, so a surplus type fails as well as a missing one.
        EXPECT_EQ(entry->contentTypes, c.types) << c.id;
    }
}

TEST(ContentIdsTest, DisplayNamesAndSamplesWithoutATranslation) {
    testing::ScopedTranslations none;
    for (const IdCase& c : idCases) {
        EXPECT_EQ(Utf8(ContentIdDisplayName(wxString::FromUTF8(c.id))), c.name) << c.id;
        EXPECT_EQ(Utf8(SampleContentText(wxString::FromUTF8(c.id))), c.sample) << c.id;
    }
}

TEST(ContentIdsTest, DisplayNamesAreTranslatedUnderTheirOwnKeys) {
    testing::ScopedTranslations translations;
    for (const IdCase& c : idCases) {
        // Each translation is its own key in angle brackets. "$title" and "$item-title" share the
        // English name "Title", so only distinct texts like these reveal swapped keys.
        if (c.key) translations.Set(c.key, tolv::String("<") + c.key + ">");
    }
    for (const IdCase& c : idCases) {
        // "$item-thumb" has no key, so it is expected back unchanged even while translations are
        // set.
        const std::string expected = c.key ? std::string("<") + c.key + ">" : std::string(c.id);
        EXPECT_EQ(Utf8(ContentIdDisplayName(wxString::FromUTF8(c.id))), expected) << c.id;
    }
}

TEST(ContentIdsTest, OtherTextsAreNotIds) {
    // Exact, case-sensitive comparison on the whole text; an id with arguments is its own name.
    testing::ScopedTranslations none;
    // "$items-total" begins with the id "$items" and is itself the beginning of
    // "$items-total-size", so prefix matching in either direction would fail here.
    const char* others[] = {"$items(;,true)", "$Title",      "$title ", " $title", "title", "$", "",
                            "$items-total",   "Disc: $title"};
    for (const char* text : others) {
        const wxString id = wxString::FromUTF8(text);
        EXPECT_EQ(FindContentId(id), nullptr) << text;
        EXPECT_EQ(ContentIdDisplayName(id), id) << text;
        EXPECT_TRUE(SampleContentText(id).empty()) << text;
    }
}

}  // namespace
}  // namespace jek
