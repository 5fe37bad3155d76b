/*
 * Exercises reference-counted objects and the pointers that hold them, then provider lookup,
 * mutexes and lazily created singletons. Object tests work through Tracked, whose destructor
 * writes two static counters that the fixture zeroes before a test. They follow one pattern: make
 * an object, change who holds it, and compare its count and the number of destructions with the
 * holders then in scope. The threaded tests line their threads up on an atomic counter before the
 * contested step and join them before the final checks. The mutex factory is a process-wide
 * global, so its test needs it unset at the start and unsets it again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/core/Exception.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/String.h"

namespace tolv {
namespace {

// Records how often it was destroyed and the count it saw while going.
struct Tracked : CObject {
    // Static, so the value outlives the object and can be checked after destruction. Destroying a
    // TrackedChild counts here too, because its base destructor runs.
    static inline int destroyed = 0;
    static inline std::int32_t countSeenInDestructor = 0;
    ~Tracked() override {
        ++destroyed;
        countSeenInDestructor = referenceCount();
    }
};

struct TrackedChild : Tracked {};

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tracked::destroyed = 0;
        Tracked::countSeenInDestructor = 0;
    }
};

// The count goes 1 for a, 2 for b, 3 for c, then back to 2 after the reset. Leaving the inner
// block drops a and c, so the destructor runs exactly once.
TEST_F(ObjectTest, CountsReferencesAndDestroysOnceMarkedDead) {
    {
        P<Tracked> a = newObject<Tracked>();
        EXPECT_EQ(a->referenceCount(), 1);
        P<Tracked> b = a;
        P<Tracked> c(b);
        EXPECT_EQ(a->referenceCount(), 3);
        b.reset();
        EXPECT_EQ(a->referenceCount(), 2);
        EXPECT_EQ(Tracked::destroyed, 0);
    }
    EXPECT_EQ(Tracked::destroyed, 1);
    EXPECT_EQ(Tracked::countSeenInDestructor, CReferencable::DeadCount);
    // DeadCount is signed and this bit pattern is above the signed 32-bit maximum, so it is
    // compared as unsigned.
    EXPECT_EQ(static_cast<std::uint32_t>(CReferencable::DeadCount), 0xFFF0BDC0u);
}

// Threads that copy and drop one object, the creator's reference going first, leave it alive
// until the last copy goes and destroy it once: the last holder skips the atomic update.
TEST_F(ObjectTest, TheLastOfManyThreadsDestroysOnce) {
    for (int round = 0; round < 20; ++round) {
        Tracked::destroyed = 0;
        P<Tracked> shared = newObject<Tracked>();
        constexpr int ThreadCount = 8;
        std::atomic<int> started{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < ThreadCount; ++t) {
            // The capture copies the pointer on the creating thread, so the reference exists
            // before the creator resets its own. The lambda is mutable because it later resets the
            // captured pointer.
            pool.emplace_back([held = shared, &started]() mutable {
                // No thread goes on until all eight have arrived, which makes their copying and
                // dropping overlap.
                started.fetch_add(1);
                while (started.load() < ThreadCount) std::this_thread::yield();
                for (int k = 0; k < 1000; ++k) {
                    P<Tracked> copy = held;
                    // At least two references exist here, held and copy, whatever the other
                    // threads do.
                    EXPECT_GE(copy->referenceCount(), 2);
                }
                // Read before this thread gives up held, so its own reference still keeps the
                // object alive.
                EXPECT_EQ(Tracked::destroyed, 0);
                held.reset();
            });
        }
        shared.reset();
        // The static counters are plain integers. Joining first orders the destroying thread's
        // writes before the reads below.
        for (std::thread& thread : pool) thread.join();
        EXPECT_EQ(Tracked::destroyed, 1);
        EXPECT_EQ(Tracked::countSeenInDestructor, CReferencable::DeadCount);
    }
}

TEST_F(ObjectTest, AssignmentAddsBeforeReleasing) {
    P<Tracked> a = newObject<Tracked>();
    P<Tracked>& alias = a;
    a = alias;  // self-assignment keeps the object and its count
    EXPECT_EQ(a->referenceCount(), 1);
    EXPECT_EQ(Tracked::destroyed, 0);

    // Assigning from a raw pointer to the object only `a` keeps alive must not free it first.
    a = a.get();
    EXPECT_EQ(a->referenceCount(), 1);
    EXPECT_EQ(Tracked::destroyed, 0);

    P<Tracked> other = newObject<Tracked>();
    // The first object had a as its only holder, so it dies here, while the second is now held by
    // both a and other.
    a = other;
    EXPECT_EQ(Tracked::destroyed, 1);
    EXPECT_EQ(other->referenceCount(), 2);
}

// Adopting takes over the reference a new object starts with, so the count stays 1. Constructing
// from the raw pointer without the tag adds one, giving 2, and moving passes that one on and
// leaves the source null.
TEST_F(ObjectTest, RawPointerAddsAdoptTakesOver) {
    Tracked* raw = new Tracked;
    P<Tracked> adopted(raw, adopt);
    EXPECT_EQ(raw->referenceCount(), 1);
    P<Tracked> shared(raw);
    EXPECT_EQ(raw->referenceCount(), 2);
    P<Tracked> moved = std::move(shared);
    EXPECT_EQ(raw->referenceCount(), 2);
    EXPECT_TRUE(shared.isNull());
}

// Child, base, constant and root each hold a reference to the same object, hence the count of 4.
TEST_F(ObjectTest, DerivedConvertsToBaseAndToConst) {
    P<TrackedChild> child = newObject<TrackedChild>();
    P<Tracked> base = child;
    PC<Tracked> constant = child;
    P<IBase> root = child;
    EXPECT_EQ(child->referenceCount(), 4);
    EXPECT_EQ(base.get(), child.get());
    EXPECT_EQ(constant.get(), child.get());
}

TEST_F(ObjectTest, FrailPointersHoldOnlyWhenAsked) {
    P<Tracked> owner = newObject<Tracked>();
    {
        PFrail<Tracked> weak(owner.get(), false);
        // Copying a frail pointer copies its mode as well. This copy does not hold, so resetting
        // it must leave the owner's reference alone.
        PFrail<Tracked> weakCopy = weak;
        EXPECT_EQ(owner->referenceCount(), 1);
        weakCopy.reset();
        EXPECT_EQ(owner->referenceCount(), 1);
        EXPECT_FALSE(weakCopy.isHolding());
    }
    EXPECT_EQ(owner->referenceCount(), 1);
    {
        PFrail<Tracked> strong(owner);
        EXPECT_EQ(owner->referenceCount(), 2);
        PFrail<Tracked> strongCopy = strong;
        EXPECT_EQ(owner->referenceCount(), 3);
        // The object is a plain Tracked, so the cast yields null and adds no reference. The
        // successful cast below does hold, which makes four: owner, strong, strongCopy and
        // asObject.
        PFrail<TrackedChild> failed = strong.cast<TrackedChild>();
        EXPECT_FALSE(failed);
        PFrail<CObject> asObject = strong.cast<CObject>();
        EXPECT_TRUE(asObject.isHolding());
        EXPECT_EQ(owner->referenceCount(), 4);
    }
    EXPECT_EQ(owner->referenceCount(), 1);
    EXPECT_EQ(Tracked::destroyed, 0);
}

// The expected text includes the enclosing namespaces, so moving or renaming Tracked changes it.
TEST_F(ObjectTest, ToStringIsTheDemangledTypeName) {
    P<Tracked> object = newObject<Tracked>();
    EXPECT_EQ(toStdString(object->toString()), "tolv::(anonymous namespace)::Tracked object");
}

// Answers a query with whatever the test stored in its fields, ignoring the requested type. Both
// outputs are filled in even when it returns false.
struct Provider : CObject {
    P<IBase> delegate;
    std::vector<P<IBase>> parts;
    bool provides = true;
    bool queryProvider(const std::type_info&, P<IBase>& d,
                       std::vector<P<IBase>>& subObjects) const override {
        d = delegate;
        subObjects = parts;
        return provides;
    }
};

TEST_F(ObjectTest, ProviderLookupFollowsDelegatesAndSubObjects) {
    P<Tracked> target = newObject<Tracked>();
    P<Provider> plain = newObject<Provider>();
    // The default answer reduces to a cast of the object itself.
    EXPECT_EQ(providerCast<Tracked>(target.get()).get(), target.get());
    // With no delegate and no parts, only the object itself is left to try, and it is not a
    // Tracked.
    EXPECT_FALSE(providerCast<Tracked>(plain.get()));

    P<Provider> withParts = newObject<Provider>();
    // The first part gives no match, so the lookup has to carry on to the second.
    withParts->parts = {plain, target};
    EXPECT_EQ(providerCast<Tracked>(withParts.get()).get(), target.get());

    // Two steps are needed here: from delegating to its delegate withParts, then to the part that
    // is the target.
    P<Provider> delegating = newObject<Provider>();
    delegating->delegate = withParts;
    EXPECT_EQ(providerCast<Tracked>(delegating.get()).get(), target.get());
    // Below the top level delegates are not followed.
    P<Provider> outer = newObject<Provider>();
    outer->parts = {delegating};
    EXPECT_FALSE(providerCast<Tracked>(outer.get()));

    P<Provider> refusing = newObject<Provider>();
    // The object is itself a Provider, yet returning false rules out even the cast of the object
    // itself.
    refusing->provides = false;
    EXPECT_FALSE(providerCast<Provider>(refusing.get()));
}

TEST(MutexTest, IsReentrantAndReleasedWhenAnExceptionPasses) {
    P<IMutex> mutex = win32::CMutexImpl::create();
    mutex->lock();
    mutex->lock();
    mutex->unlock();
    mutex->unlock();
    try {
        CMutexLock lock(mutex);
        CMutexLock again(mutex.get());
        throw std::runtime_error("leaving the scope");
    } catch (const std::runtime_error&) {
    }
    // Another thread can take it only if every hold was given back.
    bool taken = false;
    // A separate thread is needed because the mutex is reentrant: this thread could lock it again
    // even with a hold left over.
    std::thread other([&] {
        CMutexLock lock(mutex);
        taken = true;
    });
    other.join();
    EXPECT_TRUE(taken);
    // The downcast relies on create() having made a CMutexImpl. A count of 1 shows that the locks
    // left no reference behind.
    EXPECT_EQ(static_cast<CObject*>(static_cast<win32::CMutexImpl*>(mutex.get()))->referenceCount(),
              1);
}

TEST(MutexTest, FactoryGlobalMakesMutexesAndIsRequired) {
    ASSERT_FALSE(IMutexFactory::global);
    EXPECT_THROW(createMutex(), CInvalidObjectStateError);
    // Creating a mutex throws while the global is null, so the throwing call must come before this
    // assignment.
    IMutexFactory::global = newObject<win32::CMutexFactory>();
    P<IMutex> a = createMutex();
    P<IMutex> b = createMutex();
    EXPECT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    IMutexFactory::global.reset();
}

struct RaceTag {};
std::atomic<int> factoryCalls{0};

TEST(SingletonTest, RacingThreadsGetOneObjectCreatedOnce) {
    constexpr int threads = 16;
    std::atomic<int> ready{0};
    // Sized up front so that each thread writes only its own element and the vector never
    // reallocates during the race.
    std::vector<const Tracked*> seen(threads, nullptr);
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) {
        pool.emplace_back([&, i] {
            ready.fetch_add(1);
            while (ready.load() < threads) {
            }
            seen[i] = InitStaticSingleton<RaceTag, Tracked>([] {
                          factoryCalls.fetch_add(1);
                          // Giving up the processor inside the factory widens the window in which
                          // another thread could enter it too.
                          std::this_thread::yield();
                          return newObject<Tracked>();
                      }).get();
        });
    }
    for (auto& t : pool) t.join();
    EXPECT_EQ(factoryCalls.load(), 1);
    // Without this check, a run in which every thread got null would pass the comparison below.
    ASSERT_NE(seen[0], nullptr);
    for (const Tracked* p : seen) EXPECT_EQ(p, seen[0]);
}

}  // namespace
}  // namespace tolv
