/*
 * Opens value stores by offering the URI and flags to the registered factories through
 * firstAnswer(), with a mutex created here for the base class.
 */
#include "foundation/platform/ValueStoreManager.h"

namespace tolv {

P<IValueStoreManager> IValueStoreManager::global;

CValueStoreManager::CValueStoreManager() : TFactoryManager(win32::CMutexImpl::create()) {}

P<IValueStore> CValueStoreManager::openValueStore(const IURI& uri, std::int32_t flags) {
    return firstAnswer(
        [&](IValueStoreFactory& factory) { return factory.openValueStore(uri, flags); });
}

}  // namespace tolv
