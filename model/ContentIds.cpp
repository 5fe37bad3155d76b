/*
 * Looks content ids up in one constant table and turns the entry found into a translated name or a
 * sample text. Both text functions go through FindContentId, so a text outside the table comes
 * back as its own name and has an empty sample. The table is made of literals and is not changed
 * at run time.
 */
#include "model/ContentIds.h"

#include "model/Enumerations.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// ContentTypeBit shifts 1 by the type's value, so AllContentTypes (0x0F) covers the values 0 to 3;
// a type with a higher value needs that mask widened too.
constexpr std::uint32_t kAudio = ContentTypeBit(ContentAudio);
constexpr std::uint32_t kData = ContentTypeBit(ContentData);
constexpr std::uint32_t kVideo = ContentTypeBit(ContentVideo);
constexpr std::uint32_t kBackup = ContentTypeBit(ContentBackup);

// The two rows whose default is "Title" have different keys, so each can be translated on its own.
const ContentIdEntry kContentIds[] = {
    {ContentIdTitle, "jek.ContentId.ContentTitle", "Title", AllContentTypes,
     "This is a nice long title so we need space"},
    {ContentIdSubtitle, "jek.ContentId.ContentSubtitle", "Subtitle", AllContentTypes,
     "This is a nice long subtitle so we need space"},
    {ContentIdCurrentDate, "jek.ContentId.ContentCurrentDate", "Current Date", AllContentTypes,
     nullptr},
    {ContentIdTypeString, "jek.ContentId.ContentTypeStr", "Content-Type", AllContentTypes,
     "This is the content type"},
    {ContentIdItemTitle, "jek.ContentId.ContentItemsTitle", "Title", kAudio | kVideo | kBackup,
     nullptr},
    {ContentIdItemDuration, "jek.ContentId.ContentItemsDuration", "Duration", kAudio | kVideo,
     nullptr},
    {ContentIdItemFilename, "jek.ContentId.ContentItemDisplayFileName", "Display-Filename", kData,
     nullptr},
    {ContentIdItemSize, "jek.ContentId.ContentItemSize", "Size", kData, nullptr},
    {ContentIdItemIndex, "jek.ContentId.ContentItemIndex", "Index", kAudio | kVideo, nullptr},
    {ContentIdItemThumb, nullptr, nullptr, AllContentTypes, nullptr},
    {ContentIdItemsTotalDuration, "jek.ContentId.ContentItemsTotalDuration", "Total Duration",
     AllContentTypes, nullptr},
    {ContentIdItemsTotalSize, "jek.ContentId.ContentItemsTotalSize", "Total Size", AllContentTypes,
     nullptr},
    {ContentIdItems, "jek.ContentId.ContentItems", "Content", AllContentTypes, nullptr},
};

}  // namespace

std::span<const ContentIdEntry> ContentIdTable() {
    return kContentIds;
}

// Ids are unique in the table, so row order does not decide which entry is found. The pointer
// leads into static storage and is not to be freed.
const ContentIdEntry* FindContentId(const wxString& id) {
    for (const ContentIdEntry& entry : kContentIds) {
        if (id == wxString::FromAscii(entry.id)) return &entry;
    }
    return nullptr;
}

wxString ContentIdDisplayName(const wxString& id) {
    const ContentIdEntry* entry = FindContentId(id);
    // An entry can exist without a key, as "$item-thumb" does, so both tests come before the
    // translation.
    if (!entry || !entry->nameKey) return id;
    return TranslateToWx(entry->nameKey, entry->defaultName);
}

wxString SampleContentText(const wxString& id) {
    const ContentIdEntry* entry = FindContentId(id);
    if (!entry || !entry->sample) return wxString();
    return wxString::FromAscii(entry->sample);
}

}  // namespace jek
