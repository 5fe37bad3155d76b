// Giving back to the system the memory that the C library keeps once it is freed. A command that
// made hundreds of megabytes and dropped them (a refused import or theme, a save) would otherwise
// leave the process that large until it ends.
#pragma once

namespace jek {

void GiveBackFreeMemory();
// The same once the windows destroyed so far are deleted (a frame's Destroy puts its deletion
// off to the next idle time): what a closed editor held is given back with it.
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
