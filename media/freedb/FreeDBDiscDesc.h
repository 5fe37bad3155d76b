// One match of a CD-database query: the database category, the entry's disc id and the rest of
// the match line, as a rule the artist, " / " and the disc title.
#pragma once

#include <cstdint>

#include "foundation/core/String.h"

namespace freedb {

class CFreeDBDiscDesc : public tolv::CObject {
public:
    // A null string leaves its field empty.
    CFreeDBDiscDesc(const tolv::String& category, std::int32_t discId, const tolv::String& title);

    tolv::String getCategory() const { return category; }
    std::int32_t getDiscId() const { return discId; }
    tolv::String getTitle() const { return title; }

private:
    tolv::String category;
    std::int32_t discId;
    tolv::String title;
};

}  // namespace freedb
