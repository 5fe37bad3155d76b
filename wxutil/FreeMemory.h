// Giving back to the system the memory that the C library keeps once it is freed. A command that
// made hundreds of megabytes and dropped them (a refused import or theme, a save) would otherwise
// leave the process that large until it ends.
#pragma once

#include <cstddef>

namespace jek {

void GiveBackFreeMemory();

// What the editors may leave freed before it goes back. Giving back has a price: the next edit of
// a long text reuses what the last one freed, and once that has gone back every page of it has to
// be asked of the system again (a long line pasted again took three to four times as long). So a
// few tens of megabytes, more than an edit of a long text frees, stay for the next edit; an
// editor typed into for long frees about a hundred, and that goes back.
constexpr std::size_t EditorsKeptBytes = std::size_t{32} << 20;

// Notes what the C library holds freed before the first editor, when nothing was given back yet;
// what the editors free is counted from there, or from what it held after the last give-back.
void NoteFreedBeforeEditor();
// Once the windows destroyed so far are deleted (a frame's Destroy puts its deletion off to the
// next idle time): gives back the freed memory when the C library holds more than
// EditorsKeptBytes more of it than it was counted from, so that what a closed editor held goes
// with it.
void GiveBackFreeMemoryAfterPendingDeletes();

// Gives the freed memory back when it goes: for a command that ends in more than one way (done,
// refused, cancelled or left by an exception).
class CFreeMemoryWhenDone {
public:
    CFreeMemoryWhenDone() = default;
    ~CFreeMemoryWhenDone() { GiveBackFreeMemory(); }
    CFreeMemoryWhenDone(const CFreeMemoryWhenDone&) = delete;
    CFreeMemoryWhenDone& operator=(const CFreeMemoryWhenDone&) = delete;
};

}  // namespace jek
