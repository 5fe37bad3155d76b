/*
 * Checks per-thread cells and the shared slots behind them: each storage object holds one slot of
 * a process-wide manager, and a thread reads back what it stored there itself. Threads are joined
 * before their results are compared, and a counted object shows when a cell lets go of its
 * reference.
 */
#include <gtest/gtest.h>

#include <thread>

#include "foundation/core/ThreadLocalStorage.h"

namespace tolv {
namespace {

// The count is a plain int, so a test reads it after joining the thread that changed it. Zero
// means that the last reference to each instance has gone.
struct Counted : CObject {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};

TEST(ThreadLocalStorageTest, EachThreadSeesOnlyItsOwnCells) {
    CThreadLocalStorage slot;
    auto& manager = CThreadLocalStorageManager::getInstance();
    std::int32_t otherValueBefore = -1;
    bool otherObjectBefore = true;
    std::thread reader([&] {
        // A thread that never wrote reads 0 and null.
        otherValueBefore = slot.getValue();
        otherObjectBefore = static_cast<bool>(slot.getObject());
    });
    // The join makes the thread's writes to the captured locals visible here.
    reader.join();
    EXPECT_EQ(otherValueBefore, 0);
    EXPECT_FALSE(otherObjectBefore);

    slot.setValue(42);
    std::int32_t seenByOther = -1;
    std::thread writer([&] {
        seenByOther = slot.getValue();
        slot.setValue(7);
        P<Counted> object = newObject<Counted>();
        slot.setObject(object.get());
    });
    writer.join();
    EXPECT_EQ(seenByOther, 0);
    EXPECT_EQ(slot.getValue(), 42);
    // The writer's cells went with its thread.
    EXPECT_EQ(Counted::alive, 0);
    (void)manager;
}

TEST(ThreadLocalStorageTest, FreeSlotClearsEveryThreadAndLowersTheCount) {
    auto& manager = CThreadLocalStorageManager::getInstance();
    // Slots may already be in use elsewhere in the process, so the expected counts are relative to
    // this one.
    const std::int32_t base = manager->getSlotCount();
    {
        auto s0 = newObject<CThreadLocalStorage>();
        auto s1 = newObject<CThreadLocalStorage>();
        auto s2 = newObject<CThreadLocalStorage>();
        EXPECT_EQ(manager->getSlotCount(), base + 3);
        P<Counted> object = newObject<Counted>();
        s1->setObject(object.get());
        // The cell is now the sole owner, so freeing the slot must destroy the object.
        object.reset();
        EXPECT_EQ(Counted::alive, 1);

        s1.reset();  // not the top slot: marked, count unchanged, object released
        EXPECT_EQ(Counted::alive, 0);
        EXPECT_EQ(manager->getSlotCount(), base + 3);
        EXPECT_TRUE(manager->isMarkedFree(base + 1));

        s2.reset();  // the top slot: the marked slot below it goes too
        // Slots base + 2 and base + 1 both go, so the count falls by two at once.
        EXPECT_EQ(manager->getSlotCount(), base + 1);
        EXPECT_FALSE(manager->isMarkedFree(base + 1));
        s0->setValue(5);
        EXPECT_EQ(s0->getValue(), 5);
    }
    EXPECT_EQ(manager->getSlotCount(), base);
}

TEST(ThreadLocalStorageTest, RecordGrowsToEverySlotHandedOut) {
    auto& manager = CThreadLocalStorageManager::getInstance();
    auto first = newObject<CThreadLocalStorage>();
    first->setValue(1);
    auto second = newObject<CThreadLocalStorage>();
    auto third = newObject<CThreadLocalStorage>();
    auto fourth = newObject<CThreadLocalStorage>();
    // This thread's first write came before the later slots existed, so this one has to grow its
    // record.
    fourth->setValue(4);
    auto* record = manager->getThreadRecord(fourth->getSlot());
    EXPECT_EQ(static_cast<std::int32_t>(record->cells.size()), manager->getSlotCount());
    EXPECT_EQ(first->getValue(), 1);
    EXPECT_EQ(second->getValue(), 0);
    EXPECT_FALSE(third->getObject());
    EXPECT_EQ(fourth->getValue(), 4);
}

}  // namespace
}  // namespace tolv
