// A disc layer of the tests' own: drives and discs described in plain structures, enumeration
// that fails as often as asked, every call counted and every handle tracked, so that tests see
// what the wrappers ask and that they give every handle back.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "media/disc/Trux.h"

namespace faketrux {

using jek::trux::Handle;

// Answers the whole function table from one shared State that a test fills, changes and reads.
// Reset puts the described drives in place; the table's functions then make handles through Add,
// which notes each one's kind in live and, where there is one, its drive in driveOf. Later calls
// go from the handle to the drive's index and read the plain structures there, so a change a test
// makes to them is seen at once. Release takes the handle out of live, so an empty live means that
// everything was given back.
struct Segment {
    std::string title;
    // Negative: the segment gives no stream.
    double seconds = 0.0;
};

struct Entry {
    std::string name;
    std::int64_t size = 0;
    bool folder = false;
};

// Segments and tracks are independent lists, so a disc can have sound to play and no track table.
struct Disc {
    std::vector<int> components;
    // What the layer gives for text 0 of an audio disc; other text numbers get made-up texts.
    std::string audioTitle;
    std::string dataTitle;
    std::vector<Segment> segments;
    std::vector<Entry> entries;
    // Start and length of every track.
    std::vector<std::pair<int, int>> tracks;
};

// Tests fill this by position: name, path, whether there is a disc, then the disc.
struct Drive {
    std::string name;
    std::string path;
    // No disc in the drive when absent.
    bool hasDisc = true;
    Disc disc;
};

struct State {
    bool createFails = false;
    // Counted down by each enumeration: with 1 the first one fails and the second works.
    int failingEnumerations = 0;
    // Set by failures and left alone by calls that succeed, so it holds the latest failure until
    // Reset. Tests may also write a code here directly.
    int lastError = 0;
    std::vector<Drive> drives;
    // Calls by function name, for the functions that count themselves; GetDriveCount, for one,
    // does not.
    std::map<std::string, int> calls;
    // Every handle handed out and not released, with what it stands for.
    std::map<Handle, std::string> live;
    // Starts well above 0, since 0 is the handle that means failure.
    Handle next = 100;
    // Handles of discs and cursors to their drive and position.
    std::map<Handle, int> driveOf;
    // For a cursor the index of its entry, -1 before the first step; for a stream the index of its
    // segment.
    std::map<Handle, int> cursorPosition;
};

// A static inside an inline function is one object for the whole program, however many sources
// include this header.
inline State& state() {
    static State s;
    return s;
}

// Without a drive, as for a library, the handle gets no entry in driveOf.
inline Handle Add(const std::string& kind, int drive = -1) {
    State& s = state();
    const Handle handle = s.next++;
    s.live[handle] = kind;
    if (drive >= 0) s.driveOf[handle] = drive;
    return handle;
}

// Gives null for a handle that belongs to no drive or is not a disc. The pointer leads into the
// vector of drives, so it must not be kept while a test adds a drive.
inline const Disc* DiscOf(Handle disc) {
    State& s = state();
    auto it = s.driveOf.find(disc);
    if (it == s.driveOf.end() || s.live[disc] != "disc") return nullptr;
    return &s.drives[static_cast<std::size_t>(it->second)].disc;
}

// A name never counted gives 0, and so does a misspelled one: the text has to match the one in the
// table below.
inline int Count(const char* call) {
    return state().calls[call];
}

inline const jek::trux::Functions& Functions() {
    // Filled by position, so the lambdas have to stay in the order in which the members of
    // jek::trux::Functions are declared.
    static const jek::trux::Functions table = {
        [] {
            ++state().calls["CreateLibrary"];
            if (state().createFails) {
                state().lastError = jek::trux::ErrorOutOfMemory;
                return Handle(0);
            }
            return Add("library");
        },
        [](Handle) {
            ++state().calls["EnumerateDrives"];
            if (state().failingEnumerations > 0) {
                --state().failingEnumerations;
                state().lastError = jek::trux::ErrorDevice;
                return 0;
            }
            // Success is 1 even with no drives; their number is a separate question.
            return 1;
        },
        [](Handle) { return static_cast<int>(state().drives.size()); },
        [](Handle, int index) {
            // Counted before the index is checked, so refused calls count too.
            ++state().calls["OpenDrive"];
            if (index < 0 || index >= static_cast<int>(state().drives.size())) return Handle(0);
            // The handle remembers the index, not the drive itself, so drives added later do not
            // disturb it.
            return Add("drive", index);
        },
        [](Handle drive) {
            ++state().calls["DriveGetName"];
            // An unknown handle throws here, through at(), instead of giving some other drive's
            // name.
            return state().drives[static_cast<std::size_t>(state().driveOf.at(drive))].name;
        },
        [](Handle drive) {
            return state().drives[static_cast<std::size_t>(state().driveOf.at(drive))].path;
        },
        [](Handle drive) {
            ++state().calls["DriveOpenDisc"];
            const int index = state().driveOf.at(drive);
            if (!state().drives[static_cast<std::size_t>(index)].hasDisc) {
                state().lastError = jek::trux::ErrorNoDiscInDrive;
                return Handle(0);
            }
            // Tied to the drive's index and not to its handle, so the disc goes on working after
            // the drive handle is released.
            return Add("disc", index);
        },
        [](Handle disc) { return static_cast<int>(DiscOf(disc)->components.size()); },
        [](Handle disc, int i) { return DiscOf(disc)->components.at(static_cast<std::size_t>(i)); },
        [](Handle disc, int text) {
            // The number becomes part of the text, so a test can see that its own number was
            // passed through: 5 gives "audio text 5".
            return text == 0 ? DiscOf(disc)->audioTitle : "audio text " + std::to_string(text);
        },
        [](Handle disc) { return DiscOf(disc)->dataTitle; },
        [](Handle disc) { return static_cast<int>(DiscOf(disc)->segments.size()); },
        [](Handle disc, int segment, int text) {
            const Segment& s = DiscOf(disc)->segments.at(static_cast<std::size_t>(segment));
            return text == 0 ? s.title : "segment text " + std::to_string(text);
        },
        [](Handle disc, int segment, int) {
            const Segment& s = DiscOf(disc)->segments.at(static_cast<std::size_t>(segment));
            // No handle is made for such a segment, so there is none to give back.
            if (s.seconds < 0) return Handle(0);
            const Handle stream = Add("stream", state().driveOf.at(disc));
            state().cursorPosition[stream] = segment;
            return stream;
        },
        [](Handle stream) {
            const Disc& disc =
                state().drives[static_cast<std::size_t>(state().driveOf.at(stream))].disc;
            return disc.segments.at(static_cast<std::size_t>(state().cursorPosition.at(stream)))
                .seconds;
        },
        [](Handle disc, const char*) {
            ++state().calls["DiscDataCreateCursor"];
            const Handle cursor = Add("cursor", state().driveOf.at(disc));
            // One before the first entry, so that the first step lands on index 0.
            state().cursorPosition[cursor] = -1;
            return cursor;
        },
        [](Handle cursor) {
            ++state().calls["DataCursorNext"];
            const Disc& disc =
                state().drives[static_cast<std::size_t>(state().driveOf.at(cursor))].disc;
            int& position = state().cursorPosition.at(cursor);
            // With two entries the steps reach 0 and 1 and give 1, then reach 2 and give 0. Asking
            // for an entry at that point, or before the first step, throws through at().
            ++position;
            return position < static_cast<int>(disc.entries.size()) ? 1 : 0;
        },
        [](Handle cursor) {
            const Disc& disc =
                state().drives[static_cast<std::size_t>(state().driveOf.at(cursor))].disc;
            return disc.entries.at(static_cast<std::size_t>(state().cursorPosition.at(cursor)))
                .name;
        },
        [](Handle cursor) {
            const Disc& disc =
                state().drives[static_cast<std::size_t>(state().driveOf.at(cursor))].disc;
            return disc.entries.at(static_cast<std::size_t>(state().cursorPosition.at(cursor)))
                .size;
        },
        [](Handle cursor) {
            const Disc& disc =
                state().drives[static_cast<std::size_t>(state().driveOf.at(cursor))].disc;
            return disc.entries.at(static_cast<std::size_t>(state().cursorPosition.at(cursor)))
                           .folder
                       ? 1
                       : 0;
        },
        [](Handle disc) { return static_cast<int>(DiscOf(disc)->tracks.size()); },
        [](Handle disc, int track) {
            return DiscOf(disc)->tracks.at(static_cast<std::size_t>(track)).first;
        },
        [](Handle disc, int track) {
            return DiscOf(disc)->tracks.at(static_cast<std::size_t>(track)).second;
        },
        [] { return state().lastError; },
        [](Handle handle) {
            ++state().calls["Release"];
            // Releasing a handle twice, or one never handed out, is a fault of the caller.
            if (state().live.erase(handle) == 0) ++state().calls["BadRelease"];
        },
    };
    return table;
}

// A fresh layer with these drives.
inline void Reset(std::vector<Drive> drives = {}) {
    // Drops counts, errors and live handles and starts the numbering again. Wrappers made over the
    // earlier state have to be gone by now, as their handles would mean nothing or something else
    // here.
    state() = State();
    state().drives = std::move(drives);
}

}  // namespace faketrux
