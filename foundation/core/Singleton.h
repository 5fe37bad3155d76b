// Lazily created process-wide objects: created once on first use, even when several threads
// ask at the same time, and released at process exit in the reverse order of creation (an
// object that other holders still reference survives that release).
#pragma once

#include "foundation/core/Mutex.h"

namespace tolv {

// Returns a reference to the singleton's P, creating the object with `factory` on the first
// call. Each distinct Tag gives one singleton; the accessor functions of the library wrap it.
template <class Tag, class T, class Factory>
P<T>& InitStaticSingleton(Factory&& factory) {
    // A function-local static is initialised exactly once; racing callers wait for it.
    static P<T> instance = [&] {
        CMutexLock lock(singletonInitMutex());
        return P<T>(factory());
    }();
    return instance;
}

// The same for an object that every string shares (the null and empty strings, the encodings):
// it is made immortal, so that holding it costs no atomic update, and it is never released,
// so that holders destroyed at process exit still find it. The pointer to it stays reachable
// until the end, so leak checkers do not count it.
template <class Tag, class T, class Factory>
P<T>& InitImmortalSingleton(Factory&& factory) {
    static P<T>* const instance = [&] {
        CMutexLock lock(singletonInitMutex());
        P<T> object(factory());
        if (const auto* counted = dynamic_cast<const CReferencable*>(object.get())) {
            counted->makeImmortal();
        }
        return new P<T>(std::move(object));
    }();
    return *instance;
}

}  // namespace tolv
