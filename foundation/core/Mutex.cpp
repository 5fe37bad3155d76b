#include "foundation/core/Mutex.h"

#include "foundation/core/Exception.h"

namespace tolv {

P<IMutexFactory> IMutexFactory::global;

P<IMutex> createMutex() {
    // Asked before the core package is loaded or after it is gone: an error, not a crash.
    if (!IMutexFactory::global) {
        throw CInvalidObjectStateError("no mutex factory is provided");
    }
    return IMutexFactory::global->createMutex();
}

namespace win32 {

P<IMutex> CMutexImpl::create() {
    return newObject<CMutexImpl>();
}

}  // namespace win32

P<IMutex>& singletonInitMutex() {
    static P<IMutex> mutex = win32::CMutexImpl::create();
    return mutex;
}

}  // namespace tolv
