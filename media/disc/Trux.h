// The disc access layer: optical drives and disc images opened as drives, their discs with audio
// tracks, CD-TEXT and a data root, behind plain calls on 32-bit handles (0 is none). Texts are
// copied out as UTF-8, an absent text is empty. A failing call leaves its code for the calling
// thread to read with GetLastError.
//
// The disc wrappers reach the layer only through a Functions table, so that tests can put a
// layer of their own beneath them; SystemFunctions is the real one over libcdio and libiso9660.
#pragma once

#include <cstdint>
#include <string>

namespace jek::trux {

using Handle = std::uint32_t;

// The codes the layer leaves behind; the wrappers turn them, and any other value, into texts.
enum ErrorCode : int {
    ErrorNone = 0,
    ErrorInternal = 1,
    ErrorOutOfMemory = 3,
    ErrorInvalidParam = 4,
    ErrorNotFound = 6,
    ErrorUnsupportedFormat = 12,
    ErrorDevice = 15,
    ErrorNoDiscInDrive = 18,
};

// Kinds of disc component.
enum ComponentType : int {
    ComponentData = 1,
    ComponentAudio = 2,
    ComponentVideo = 4,
};

// The six texts of a disc or an audio segment, in this order; text 0 is the title.
constexpr int MetaDataTextCount = 6;

struct Functions {
    // A library handle; 0 when it cannot be made.
    Handle (*CreateLibrary)();
    // Lists the drives anew: the optical drives the system has, then the images the
    // VELLUMOR_DISC_IMAGES list names. Non-zero once the list is built.
    int (*EnumerateDrives)(Handle library);
    int (*GetDriveCount)(Handle library);
    Handle (*OpenDrive)(Handle library, int index);
    std::string (*DriveGetName)(Handle drive);
    // The folder a mounted disc is reached under, else the device or the image.
    std::string (*DriveGetPath)(Handle drive);
    // 0 when no disc can be opened (no disc in the drive, an unreadable image, ...).
    Handle (*DriveOpenDisc)(Handle drive);
    int (*DiscGetComponentCount)(Handle disc);
    int (*DiscGetComponentType)(Handle disc, int component);
    std::string (*DiscAudioGetMetaDataString)(Handle disc, int text);
    std::string (*DiscDataGetTitle)(Handle disc);
    int (*DiscAudioGetSegmentCount)(Handle disc);
    std::string (*DiscAudioGetSegmentMetaDataString)(Handle disc, int segment, int text);
    Handle (*DiscAudioCreatePCMAudioStreamFromSegment)(Handle disc, int segment, int flags);
    double (*PCMAudioStreamGetApproximateLengthSeconds)(Handle stream);
    // A cursor over the entries of a folder of the data component; the root for a null path.
    Handle (*DiscDataCreateCursor)(Handle disc, const char* path);
    // 1 while on an entry; the first call moves to the first entry.
    int (*DataCursorNext)(Handle cursor);
    std::string (*DataCursorGetName)(Handle cursor);
    std::int64_t (*DataCursorGetSize)(Handle cursor);
    int (*DataCursorIsFolder)(Handle cursor);
    // Every track of the disc, data tracks included.
    int (*DiscGetTrackCount)(Handle disc);
    // The track's address in blocks of 1/75 s without the 150 blocks of the lead-in.
    std::int32_t (*DiscGetTrackStartBlocks)(Handle disc, int track);
    // Up to the next track's start (the lead-out after the last track).
    std::int32_t (*DiscGetTrackLengthBlocks)(Handle disc, int track);
    int (*GetLastError)();
    void (*Release)(Handle handle);
};

// The layer over the system's drives and disc images.
const Functions& SystemFunctions();

}  // namespace jek::trux
