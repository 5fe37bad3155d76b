// What the disc layer knows of one disc, read in one go when the disc is opened: its tracks with
// their CD-TEXT, and the entries of its data root when it has a readable file system. Reading
// everything up front keeps the disc handle's calls free of device access and failure.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace jek::trux {

using MetaDataTexts = std::array<std::string, 6>;

struct DiscTrack {
    bool audio = false;
    // Blocks of 1/75 s, without the lead-in; the length runs up to the next track's start.
    std::int32_t start = 0;
    std::int32_t length = 0;
    MetaDataTexts texts;
};

struct DataEntry {
    std::string name;
    std::int64_t size = 0;
    bool folder = false;
};

struct DiscContents {
    MetaDataTexts texts;
    std::vector<DiscTrack> tracks;
    bool hasDataRoot = false;
    std::string dataTitle;
    // One level, sorted by name, without "." and "..".
    std::vector<DataEntry> root;

    // The component types in a fixed order: audio, data, video.
    std::vector<int> Components() const;
    // The indexes of the audio tracks, in track order: audio segment i is track AudioTracks()[i].
    std::vector<int> AudioTracks() const;
    // The playing time of an audio track. On a disc whose audio session is followed by a data
    // session, the last audio track's table length holds the gap between the sessions.
    double TrackSeconds(int track) const;
};

// The blocks between the audio session and a following data session.
constexpr std::int32_t SessionGapBlocks = 11400;

// Each returns an ErrorCode; ErrorNone with the contents filled in.
// A folder stands for a mounted data disc.
int ReadFolderDisc(const std::string& folder, DiscContents& contents);
// A disc image: an ISO 9660 file, or what libcdio opens (cue/bin, cdrdao toc, nrg).
int ReadImageDisc(const std::string& path, DiscContents& contents);
// A disc in an optical drive; its data root is read from the mount point when it has one.
int ReadDeviceDisc(const std::string& device, const std::string& mountPoint,
                   DiscContents& contents);

// How an ISO 9660 name shows: the name without its version (";1") and the dot that a name
// without an extension keeps before it.
std::string WithoutIsoVersion(const std::string& name);

}  // namespace jek::trux
