// One music genre: its ID3v1 number, the spellings under which its name is recognised and the
// name shown to the user.
#pragma once

#include <cstdint>

#include "foundation/core/IArray.h"
#include "foundation/core/String.h"

namespace id3tag {

class CMusicGenre : public tolv::CObject {
public:
    // The alias text is a comma-separated list; each alias is trimmed of spaces and tabs. The
    // first alias is kept even when empty, later empty ones are dropped. A null display name
    // gives the empty string.
    CMusicGenre(const tolv::String& aliasText, const tolv::String& displayName);

    // The first alias.
    tolv::String getName() const;
    // Whether one of the aliases equals the text, ignoring case.
    bool matches(const tolv::String& text) const;

    // The aliases as strings, in the order of the alias text.
    tolv::P<tolv::IConstArray> aliases;
    tolv::String displayName;
    // The ID3v1 genre number; -1 until the genre list assigns it.
    std::int32_t number = -1;
};

}  // namespace id3tag
