// The library's one lock primitive, its scoped guard and the mutex factory.
#pragma once

#include <mutex>

#include "foundation/core/Object.h"

namespace tolv {

// Re-entrant: a thread that holds the mutex may take it again.
class IMutex : public virtual IBase {
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;
};

// Holds the mutex for exactly its own extent, exceptions included.
class CMutexLock {
public:
    explicit CMutexLock(P<IMutex> mutex) : m_mutex(std::move(mutex)) { m_mutex->lock(); }
    explicit CMutexLock(IMutex* mutex) : m_mutex(mutex) { m_mutex->lock(); }
    CMutexLock(const CMutexLock&) = delete;
    CMutexLock& operator=(const CMutexLock&) = delete;
    ~CMutexLock() { m_mutex->unlock(); }

private:
    P<IMutex> m_mutex;
};

class IMutexFactory : public virtual IBase {
public:
    virtual P<IMutex> createMutex() = 0;

    // Provided by the platform package while it is loaded; empty otherwise.
    static P<IMutexFactory> global;
};

// A new mutex from the factory global, which must be set (the core package acquires it
// before anything that calls this is created).
P<IMutex> createMutex();

namespace win32 {

class CMutexImpl : public CObject, public IMutex {
public:
    // Makes a mutex without the factory, for objects that exist before any package loads.
    static P<IMutex> create();

    void lock() override { m_mutex.lock(); }
    void unlock() override { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

class CMutexFactory : public CObject, public IMutexFactory {
public:
    P<IMutex> createMutex() override { return CMutexImpl::create(); }
};

}  // namespace win32

// The process-wide mutex that guards the creation of lazily created singletons.
P<IMutex>& singletonInitMutex();

}  // namespace tolv
