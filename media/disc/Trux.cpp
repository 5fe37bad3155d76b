/*
 * Implements the disc layer as a table of functions that name their objects by handles, with
 * libraries, drives, discs, streams and cursors kept in one shared HandleTable. A library lists
 * drives, a drive opens a disc, and a disc gives audio streams and cursors; each of these steps
 * after the listing yields a new handle that the caller must release. What is asked of a disc
 * later was read when it was opened. A function of the table that fails answers 0 or an empty
 * string and leaves a code for GetLastError.
 */
#include "media/disc/Trux.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "media/disc/DiscContents.h"
#include "media/disc/DriveList.h"

namespace jek::trux {

namespace {

// One code per thread, written only by Fail: a call that succeeds leaves an older code standing,
// so the code means something just after a call that failed.
thread_local int lastError = ErrorNone;

int Fail(int code) {
    lastError = code;
    return code;
}

// The virtual destructor makes the type polymorphic, which the dynamic cast in HandleTable::Find
// needs to tell the kinds apart.
struct Object {
    virtual ~Object() = default;
};

struct Library : Object {
    std::vector<DriveSource> drives;
};

struct Drive : Object {
    DriveSource source;
    std::string path;
};

struct Disc : Object {
    DiscContents contents;
    std::vector<int> components;
    // Indexes into contents.tracks, one per segment: with {1, 2}, segment 0 is track 1 and track 0
    // is no segment.
    std::vector<int> audioTracks;
};

struct AudioStream : Object {
    double seconds = 0.0;
};

struct Cursor : Object {
    // The disc's own entries, which it keeps while the cursor lives: a root of hundreds of
    // thousands of entries is not copied for each walk over it.
    std::shared_ptr<const Disc> disc;
    // Before the first entry until the first Next.
    std::size_t next = 0;
    // Points into the disc's root list, which stays put because the cursor keeps the disc and its
    // contents do not change after DriveOpenDisc.
    const DataEntry* current = nullptr;
};

// Handles name the objects; each object lives until its handle is released, whatever the order.
class HandleTable {
public:
    Handle Add(std::shared_ptr<Object> object) {
        std::lock_guard lock(m_mutex);
        // 0 is skipped because it stands for failure, and a number still in use is skipped too,
        // which matters once the counter has wrapped around.
        do {
            ++m_last;
        } while (m_last == 0 || m_objects.count(m_last));
        m_objects.emplace(m_last, std::move(object));
        return m_last;
    }

    // The pointer is copied under the lock, so the object outlives a Release from another thread
    // until the caller is done with it. A handle of another kind gives null.
    template <class T>
    std::shared_ptr<T> Find(Handle handle) {
        std::lock_guard lock(m_mutex);
        auto it = m_objects.find(handle);
        if (it == m_objects.end()) return nullptr;
        return std::dynamic_pointer_cast<T>(it->second);
    }

    bool Remove(Handle handle) {
        // Declared before the lock, because locals are destroyed in reverse order: the lock goes
        // first, then the object. Releasing a cursor may destroy its disc as well, with all its
        // entries, and other threads need not wait for that.
        std::shared_ptr<Object> released;
        std::lock_guard lock(m_mutex);
        auto it = m_objects.find(handle);
        if (it == m_objects.end()) return false;
        // Destroyed after the lock is given up.
        released = std::move(it->second);
        m_objects.erase(it);
        return true;
    }

private:
    std::mutex m_mutex;
    Handle m_last = 0;
    std::unordered_map<Handle, std::shared_ptr<Object>> m_objects;
};

// The table is never deleted, so a handle released while static objects are being destroyed still
// finds it.
HandleTable& Handles() {
    static HandleTable* table = new HandleTable;
    return *table;
}

// The object behind a handle of the expected kind; null, with the invalid-parameter code, for
// none or another kind.
template <class T>
std::shared_ptr<T> Get(Handle handle) {
    std::shared_ptr<T> object = Handles().Find<T>(handle);
    if (!object) Fail(ErrorInvalidParam);
    return object;
}

// libcdio reports what it cannot read through its log; the layer reports it as codes.
void QuietLog(cdio_log_level_t, const char*) {}

Handle CreateLibrary() {
    static std::once_flag quiet;
    // The log handler belongs to the process, not to a library, so it is set once however many
    // libraries are made.
    std::call_once(quiet, [] { cdio_log_set_handler(QuietLog); });
    try {
        return Handles().Add(std::make_shared<Library>());
    } catch (const std::bad_alloc&) {
        Fail(ErrorOutOfMemory);
        return 0;
    }
}

// Replaces the list, so an index for OpenDrive counts into the latest one. The answer is 1 even
// when no drive was found.
int EnumerateDrives(Handle library) {
    auto object = Get<Library>(library);
    if (!object) return 0;
    object->drives = ListDrives();
    return 1;
}

int GetDriveCount(Handle library) {
    auto object = Get<Library>(library);
    return object ? static_cast<int>(object->drives.size()) : 0;
}

Handle OpenDrive(Handle library, int index) {
    auto object = Get<Library>(library);
    if (!object) return 0;
    if (index < 0 || static_cast<std::size_t>(index) >= object->drives.size()) {
        Fail(ErrorNotFound);
        return 0;
    }
    auto drive = std::make_shared<Drive>();
    // A copy, so the open drive stays as it is when the library lists its drives again or is
    // released.
    drive->source = object->drives[static_cast<std::size_t>(index)];
    drive->path = DrivePath(drive->source);
    return Handles().Add(std::move(drive));
}

std::string DriveGetName(Handle drive) {
    auto object = Get<Drive>(drive);
    return object ? object->source.name : std::string();
}

std::string DriveGetPath(Handle drive) {
    auto object = Get<Drive>(drive);
    return object ? object->path : std::string();
}

Handle DriveOpenDisc(Handle drive) {
    auto object = Get<Drive>(drive);
    if (!object) return 0;
    auto disc = std::make_shared<Disc>();
    const DriveSource& source = object->source;
    int code = ErrorNone;
    switch (source.kind) {
        case DriveKind::Folder:
            code = ReadFolderDisc(source.location, disc->contents);
            break;
        case DriveKind::Image:
            code = ReadImageDisc(source.location, disc->contents);
            break;
        case DriveKind::Device: {
            // Asked again: the disc may have been mounted since the drive was opened.
            const std::string path = DrivePath(source);
            code = ReadDeviceDisc(source.location, path == source.location ? std::string() : path,
                                  disc->contents);
            break;
        }
    }
    // A disc gets a handle only after it was read without error; one that failed is dropped here
    // with its shared pointer.
    if (code != ErrorNone) {
        Fail(code);
        return 0;
    }
    disc->components = disc->contents.Components();
    disc->audioTracks = disc->contents.AudioTracks();
    return Handles().Add(std::move(disc));
}

int DiscGetComponentCount(Handle disc) {
    auto object = Get<Disc>(disc);
    return object ? static_cast<int>(object->components.size()) : 0;
}

int DiscGetComponentType(Handle disc, int component) {
    auto object = Get<Disc>(disc);
    if (!object) return 0;
    if (component < 0 || static_cast<std::size_t>(component) >= object->components.size()) {
        Fail(ErrorInvalidParam);
        return 0;
    }
    return object->components[static_cast<std::size_t>(component)];
}

bool ValidText(int text) {
    if (text >= 0 && text < MetaDataTextCount) return true;
    Fail(ErrorInvalidParam);
    return false;
}

std::string DiscAudioGetMetaDataString(Handle disc, int text) {
    auto object = Get<Disc>(disc);
    if (!object || !ValidText(text)) return std::string();
    return object->contents.texts[static_cast<std::size_t>(text)];
}

std::string DiscDataGetTitle(Handle disc) {
    auto object = Get<Disc>(disc);
    return object ? object->contents.dataTitle : std::string();
}

int DiscAudioGetSegmentCount(Handle disc) {
    auto object = Get<Disc>(disc);
    return object ? static_cast<int>(object->audioTracks.size()) : 0;
}

// The track of an audio segment; -1, with the invalid-parameter code, for none.
int SegmentTrack(const Disc& disc, int segment) {
    if (segment < 0 || static_cast<std::size_t>(segment) >= disc.audioTracks.size()) {
        Fail(ErrorInvalidParam);
        return -1;
    }
    return disc.audioTracks[static_cast<std::size_t>(segment)];
}

std::string DiscAudioGetSegmentMetaDataString(Handle disc, int segment, int text) {
    auto object = Get<Disc>(disc);
    if (!object || !ValidText(text)) return std::string();
    const int track = SegmentTrack(*object, segment);
    if (track < 0) return std::string();
    return object->contents.tracks[static_cast<std::size_t>(track)]
        .texts[static_cast<std::size_t>(text)];
}

Handle DiscAudioCreatePCMAudioStreamFromSegment(Handle disc, int segment, int) {
    auto object = Get<Disc>(disc);
    if (!object) return 0;
    const int track = SegmentTrack(*object, segment);
    if (track < 0) return 0;
    // Only the length is asked of a stream: it comes from the table of contents, no audio is read.
    auto stream = std::make_shared<AudioStream>();
    stream->seconds = object->contents.TrackSeconds(track);
    return Handles().Add(std::move(stream));
}

double PCMAudioStreamGetApproximateLengthSeconds(Handle stream) {
    auto object = Get<AudioStream>(stream);
    return object ? object->seconds : 0.0;
}

Handle DiscDataCreateCursor(Handle disc, const char* path) {
    auto object = Get<Disc>(disc);
    if (!object) return 0;
    if (!object->contents.hasDataRoot) {
        Fail(ErrorNotFound);
        return 0;
    }
    // Only the root is kept of the file system.
    if (path && *path && std::string(path) != "/") {
        Fail(ErrorNotFound);
        return 0;
    }
    auto cursor = std::make_shared<Cursor>();
    // Shares the disc, so the cursor goes on working after the disc's handle is released.
    cursor->disc = object;
    return Handles().Add(std::move(cursor));
}

// With two entries the calls answer 1, 1, 0: next goes to 1, then 2, and stays there, while
// current is the first, the second, then null. Reaching the end is no error and sets no code.
int DataCursorNext(Handle cursor) {
    auto object = Get<Cursor>(cursor);
    if (!object) return 0;
    const std::vector<DataEntry>& entries = object->disc->contents.root;
    if (object->next >= entries.size()) {
        object->current = nullptr;
        return 0;
    }
    object->current = &entries[object->next++];
    return 1;
}

// The cursor, when it is on an entry; null, with the not-found code, before the first entry or
// after the last.
std::shared_ptr<Cursor> OnEntry(Handle cursor) {
    auto object = Get<Cursor>(cursor);
    if (object && !object->current) {
        Fail(ErrorNotFound);
        return nullptr;
    }
    return object;
}

std::string DataCursorGetName(Handle cursor) {
    auto object = OnEntry(cursor);
    return object ? object->current->name : std::string();
}

std::int64_t DataCursorGetSize(Handle cursor) {
    auto object = OnEntry(cursor);
    return object ? object->current->size : 0;
}

int DataCursorIsFolder(Handle cursor) {
    auto object = OnEntry(cursor);
    return object && object->current->folder ? 1 : 0;
}

// Counts all entries of contents.tracks, while DiscAudioGetSegmentCount counts the audio ones; the
// two numberings can differ, so a segment index must not be used as a track index.
int DiscGetTrackCount(Handle disc) {
    auto object = Get<Disc>(disc);
    return object ? static_cast<int>(object->contents.tracks.size()) : 0;
}

// The disc, when the track is one of its tracks; null, with the invalid-parameter code, else.
std::shared_ptr<Disc> WithTrack(Handle disc, int track) {
    auto object = Get<Disc>(disc);
    if (object &&
        (track < 0 || static_cast<std::size_t>(track) >= object->contents.tracks.size())) {
        Fail(ErrorInvalidParam);
        return nullptr;
    }
    return object;
}

std::int32_t DiscGetTrackStartBlocks(Handle disc, int track) {
    auto object = WithTrack(disc, track);
    return object ? object->contents.tracks[static_cast<std::size_t>(track)].start : 0;
}

std::int32_t DiscGetTrackLengthBlocks(Handle disc, int track) {
    auto object = WithTrack(disc, track);
    return object ? object->contents.tracks[static_cast<std::size_t>(track)].length : 0;
}

int GetLastError() {
    return lastError;
}

void Release(Handle handle) {
    // A handle that is not in the table, 0 included, changes nothing but the error code.
    if (!Handles().Remove(handle)) Fail(ErrorInvalidParam);
}

// Filled by position, so the order must match the members of Functions. Neighbours of one
// signature, such as EnumerateDrives and GetDriveCount, could be swapped and would still compile.
constexpr Functions System = {
    CreateLibrary,
    EnumerateDrives,
    GetDriveCount,
    OpenDrive,
    DriveGetName,
    DriveGetPath,
    DriveOpenDisc,
    DiscGetComponentCount,
    DiscGetComponentType,
    DiscAudioGetMetaDataString,
    DiscDataGetTitle,
    DiscAudioGetSegmentCount,
    DiscAudioGetSegmentMetaDataString,
    DiscAudioCreatePCMAudioStreamFromSegment,
    PCMAudioStreamGetApproximateLengthSeconds,
    DiscDataCreateCursor,
    DataCursorNext,
    DataCursorGetName,
    DataCursorGetSize,
    DataCursorIsFolder,
    DiscGetTrackCount,
    DiscGetTrackStartBlocks,
    DiscGetTrackLengthBlocks,
    GetLastError,
    Release,
};

}  // namespace

// The table is a constant that lasts as long as the program; CFerrokBase keeps its address, so a
// table handed to the wrappers must outlive them.
const Functions& SystemFunctions() {
    return System;
}

}  // namespace jek::trux
