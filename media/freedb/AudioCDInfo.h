// A disc entry read from the CD database: the disc's title, year, artist and genre and one
// record per track, indexed by the entry's track numbers from 0.
#pragma once

#include <cstdint>

#include "foundation/core/IArray.h"
#include "media/freedb/AudioTrackInfo.h"

namespace freedb {

class CAudioCDInfo : public tolv::CObject {
public:
    // Four empty texts, no tracks.
    CAudioCDInfo();
    // A deep copy: the tracks are new copies in a new array.
    CAudioCDInfo(const CAudioCDInfo& other);
    CAudioCDInfo& operator=(const CAudioCDInfo&) = delete;

    tolv::String getTitle() const { return title; }
    tolv::String getYear() const { return year; }
    tolv::String getArtist() const { return artist; }
    tolv::String getGenre() const { return genre; }
    std::int32_t getTrackCount() const { return tracks->getCount(); }
    // Empty when the index holds no track record.
    tolv::P<CAudioTrackInfo> getTrack(std::int32_t index) const;

    void setTitle(const tolv::String& text) { title = text; }
    void setYear(const tolv::String& text) { year = text; }
    void setArtist(const tolv::String& text) { artist = text; }
    void setGenre(const tolv::String& text) { genre = text; }
    // The track record at the index, after appending empty records until it exists.
    tolv::P<CAudioTrackInfo> makeTrack(std::int32_t index);

private:
    tolv::String title;
    tolv::String year;
    tolv::String artist;
    tolv::String genre;
    tolv::P<tolv::IArray> tracks;
};

}  // namespace freedb
