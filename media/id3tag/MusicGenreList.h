// The process-wide list of the 148 music genres that ID3 tags refer to by number.
#pragma once

#include "foundation/core/IArray.h"
#include "media/id3tag/MusicGenre.h"

namespace id3tag {

class CMusicGenreList : public tolv::CObject {
public:
    // The list, built on first use.
    static tolv::P<CMusicGenreList> getInstance();

    // The first genre in list order with an alias equal to the name, ignoring case; null when none.
    tolv::P<CMusicGenre> findByName(const tolv::String& name) const;
    // The first genre in list order with the number; null when none.
    tolv::P<CMusicGenre> findByNumber(std::int32_t number) const;

    std::int32_t getCount() const { return m_genres->getCount(); }
    // The genre at a place of the list order.
    tolv::P<CMusicGenre> getAt(std::int32_t index) const;

    // The ID3v1 name of a genre number, 0 to 147; the null string for any other number.
    static tolv::String id3v1Name(std::int32_t number);

private:
    CMusicGenreList();
    static tolv::P<CMusicGenreList> build();

    tolv::P<tolv::IArray> m_genres;
};

}  // namespace id3tag
