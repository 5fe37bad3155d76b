// The settings changes that another process's lock on the settings file kept from the file (the
// key store keeps them, and shows them, until they are written): they are written once the lock
// is let go, tried from the main loop within the bound of a lock's wait (wxutil/LockWait.h), with
// the notice and Escape over the window the user was in. A wait given up or ended by its bound
// drops them, and the user is told once which settings were not kept and why: in the program's
// error box between the user's acts while the program runs; at its end, on standard error and
// in the log, since a box would hold up the end the user asked for.
#pragma once

#include <chrono>
#include <memory>

namespace tolv::settings {
class KeyStore;
}

namespace jek {

// The store holds kept changes: waits for its lock, unless a wait for it runs already.
void WaitToWriteSettings(const std::shared_ptr<tolv::settings::KeyStore>& store);

// How long the program's end waits at most for a lock its kept changes wait for: the user has
// closed the program, its windows are gone, and a process that lingers on stands in the way of
// its next start. A copy that is saving lets go well within it.
inline constexpr std::chrono::milliseconds SettingsEndBound{2000};

// At the program's end, after its main loop and with its windows gone: the changes still kept get
// what is left of their wait's bound, SettingsEndBound at most, tried every few milliseconds, and
// those that are still not written then, or whose wait ended without a word reaching the user,
// are told of.
void FinishSettingsWrites();

}  // namespace jek
