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

}  // namespace tolv
