/*
 * Stores one query match, turning null strings into empty ones on the way in, so that the getters
 * never return null strings.
 */
#include "media/freedb/FreeDBDiscDesc.h"

namespace freedb {

namespace {

tolv::String orEmpty(const tolv::String& text) {
    return text->isNull() ? tolv::String::empty() : text;
}

}  // namespace

CFreeDBDiscDesc::CFreeDBDiscDesc(const tolv::String& category, std::int32_t discId,
                                 const tolv::String& title)
    : category(orEmpty(category)), discId(discId), title(orEmpty(title)) {}

}  // namespace freedb
