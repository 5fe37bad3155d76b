#include "wxutil/FreeMemory.h"

#include <malloc.h>
#include <wx/app.h>
#include <wx/object.h>

#include <optional>

namespace jek {

namespace {

// The bytes freed that the C library holds, those already given back to the system included
// (they stay its to hand out again).
std::size_t FreedBytesHeld() {
    return mallinfo2().fordblks;
}

// What the C library held freed after the last give-back, or before the first editor when nothing
// was given back yet: what the editors leave is counted from there.
std::optional<std::size_t> g_countedFrom;

void GiveBackIfEditorsLeftTooMuch() {
    if (!g_countedFrom || FreedBytesHeld() > *g_countedFrom + EditorsKeptBytes)
        GiveBackFreeMemory();
}

// Deleted with the objects whose deletion was put off to the next idle time; scheduled after
// them, it goes after them.
class CFreeMemoryAfterDeletes final : public wxObject {
public:
    ~CFreeMemoryAfterDeletes() override { GiveBackIfEditorsLeftTooMuch(); }
};

}  // namespace

void GiveBackFreeMemory() {
    malloc_trim(0);
    // What is still counted as free now has gone back (or is too small to): only what is freed
    // from here on is held.
    g_countedFrom = FreedBytesHeld();
}

void NoteFreedBeforeEditor() {
    if (!g_countedFrom) g_countedFrom = FreedBytesHeld();
}

void GiveBackFreeMemoryAfterPendingDeletes() {
    if (wxTheApp) {
        wxTheApp->ScheduleForDestruction(new CFreeMemoryAfterDeletes);
    } else {
        GiveBackIfEditorsLeftTooMuch();
    }
}

}  // namespace jek
