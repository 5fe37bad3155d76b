/*
 * Builds, copies and reads the records of a disc entry. The tracks lie in an array of base
 * references, so each one read back goes through an interface query.
 */
#include "media/freedb/AudioCDInfo.h"

#include "foundation/core/QueryInterface.h"

namespace freedb {

using tolv::P;

CAudioTrackInfo::CAudioTrackInfo()
    : title(tolv::String::empty()),
      trackText2(tolv::String::empty()),
      artist(tolv::String::empty()),
      trackText4(tolv::String::empty()) {}

CAudioCDInfo::CAudioCDInfo()
    : title(tolv::String::empty()),
      year(tolv::String::empty()),
      artist(tolv::String::empty()),
      genre(tolv::String::empty()),
      tracks(tolv::newArray()) {}

CAudioCDInfo::CAudioCDInfo(const CAudioCDInfo& other)
    : CObject(),
      title(other.title),
      year(other.year),
      artist(other.artist),
      genre(other.genre),
      tracks(tolv::newArray()) {
    // An empty slot is copied as an empty slot, so later tracks keep their numbers.
    for (std::int32_t i = 0; i < other.getTrackCount(); ++i) {
        const P<CAudioTrackInfo> track = other.getTrack(i);
        tracks->add(track ? P<tolv::IBase>(tolv::newObject<CAudioTrackInfo>(*track))
                          : P<tolv::IBase>());
    }
}

P<CAudioTrackInfo> CAudioCDInfo::getTrack(std::int32_t index) const {
    if (index < 0 || index >= tracks->getCount()) return P<CAudioTrackInfo>();
    return tolv::queryInterface<CAudioTrackInfo>(tracks->get(index));
}

P<CAudioTrackInfo> CAudioCDInfo::makeTrack(std::int32_t index) {
    // On an entry without tracks, index 2 appends records 0, 1 and 2. A negative index appends
    // nothing and getTrack then returns an empty reference.
    while (tracks->getCount() <= index) {
        tracks->add(P<tolv::IBase>(tolv::newObject<CAudioTrackInfo>()));
    }
    return getTrack(index);
}

}  // namespace freedb
