// One track of a disc entry read from the CD database.
#pragma once

#include "foundation/core/String.h"

namespace freedb {

class CAudioTrackInfo : public tolv::CObject {
public:
    // Four empty texts.
    CAudioTrackInfo();
    CAudioTrackInfo(const CAudioTrackInfo& other) = default;

    tolv::String getTitle() const { return title; }
    tolv::String getArtist() const { return artist; }
    void setTitle(const tolv::String& text) { title = text; }
    void setArtist(const tolv::String& text) { artist = text; }

private:
    tolv::String title;
    // Carried along with the record; this client never fills it.
    tolv::String trackText2;
    tolv::String artist;
    // Carried along with the record; this client never fills it.
    tolv::String trackText4;
};

}  // namespace freedb
