/*
 * Exercises the worker manager: how it derives its period from its workers, in what order a step
 * calls them, and how the two sides keep track of each other. The test worker logs each call in a
 * shared journal, can run a callback in the middle of a step, and records the managers that add or
 * remove it. Most tests build a fresh manager, add workers, then change, remove or step them and
 * compare the period, the journal or the reference counts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/platform/WorkerManager.h"
#include "foundation/platform/os/Clock.h"

namespace tolv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Worker : public CObject, public IWorker {
public:
    Worker(std::string name, std::int32_t period, std::vector<std::string>* journal = nullptr)
        : name(std::move(name)), m_period(period), m_journal(journal) {}

    // The name is logged before the callback runs, so a worker that removes itself in its own step
    // still shows up in the journal.
    void work() override {
        if (m_journal) m_journal->push_back(name);
        if (onWork) onWork();
    }
    std::int64_t getLastWorkTime() const override { return 0; }
    std::int32_t getPeriod() const override { return m_period; }
    void addManager(IWorkerManager* manager) override { managers.push_back(manager); }
    bool removeManager(IWorkerManager* manager) override {
        // Noted even when the manager is not in the list, so a test also sees repeated or
        // unexpected notices.
        removedFrom.push_back(manager);
        return std::erase(managers, manager) > 0;
    }

    // Changes the period and tells the managers, as a worker does.
    void setPeriod(std::int32_t period) {
        // The new value has to be stored first: updatePeriod receives just the worker, so a
        // manager learns the period by asking getPeriod.
        m_period = period;
        // Iterates over a copy, so the loop stays valid if a manager adds or removes itself in
        // this worker's list during the call.
        for (IWorkerManager* manager : std::vector(managers)) manager->updatePeriod(this);
    }

    std::string name;
    std::function<void()> onWork;
    // Plain pointers that keep no manager alive; a manager has to take itself out through
    // removeManager before it ends.
    std::vector<IWorkerManager*> managers;
    std::vector<IWorkerManager*> removedFrom;

private:
    std::int32_t m_period;
    std::vector<std::string>* m_journal;
};

// Stands for the system object, which derives from the manager.
class Manager : public CWorkerManager {};

TEST(WorkerManagerTest, PeriodIsTheGreatestCommonDivisorOfTheWorkersPeriods) {
    struct Case {
        std::initializer_list<std::int32_t> periods;
        std::int32_t period;
    };
    // A period of 0 does not take part, and with no other period the result is 0. For 12, 18 and 8
    // the divisor goes from 6 for the first two to 2; for 300, 200 and 0 it stays at 100.
    const Case cases[] = {
        {{}, 0},           {{0, 0}, 0},        {{300, 200, 0}, 100}, {{300, 200, 0, 50}, 50},
        {{7, 5}, 1},       {{40}, 40},         {{12, 18, 8}, 2},     {{1, 300}, 1},
        {{0, 90, 60}, 30}, {{1000, 250}, 250},
    };
    for (const Case& c : cases) {
        P<Manager> manager = newObject<Manager>();
        for (std::int32_t period : c.periods) {
            manager->addWorker(newObject<Worker>("w", period).get());
        }
        EXPECT_EQ(manager->getPeriod(), c.period)
            << ::testing::PrintToString(std::vector(c.periods));
    }
}

// The timer that drives the steps ticks every 100 ms for a manager without a period, and at
// least every 20 ms.
TEST(WorkerManagerTest, WorkTimerIntervalFollowsThePeriod) {
    // The cases sit on both sides of the lower limit: 19 is raised to 20, while 20 and 21 pass
    // unchanged.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 100}, {1, 20}, {19, 20}, {20, 20}, {21, 21}, {100, 100}, {250, 250}};
    for (const auto& [period, interval] : cases) {
        EXPECT_EQ(workTimerInterval(period), interval) << period;
    }
}

TEST(WorkerManagerTest, WorkersKnowTheirManagersAndLeaveThePeriodWhenRemoved) {
    P<Manager> manager = newObject<Manager>();
    P<Worker> slow = newObject<Worker>("slow", 300);
    P<Worker> fast = newObject<Worker>("fast", 200);
    manager->addWorker(slow.get());
    manager->addFrailWorker(fast.get());
    EXPECT_THAT(fast->managers, ElementsAre(static_cast<IWorkerManager*>(manager.get())));
    EXPECT_EQ(manager->getPeriod(), 100);
    EXPECT_EQ(slow->referenceCount(), 2);  // held by the manager
    EXPECT_EQ(fast->referenceCount(), 1);  // not held

    // With periods 300 and 50 the divisor drops from 100 to 50, so a frail worker counts towards
    // the period although the manager holds no reference to it.
    fast->setPeriod(50);
    EXPECT_EQ(manager->getPeriod(), 50);

    manager->removeWorker(slow.get());
    EXPECT_THAT(slow->managers, IsEmpty());
    EXPECT_EQ(slow->referenceCount(), 1);
    EXPECT_EQ(manager->getPeriod(), 50);
    manager->removeWorker(fast.get());
    EXPECT_EQ(manager->getPeriod(), 0);
}

TEST(WorkerManagerTest, NestedManagersPassPeriodChangesOutwards) {
    P<Manager> outer = newObject<Manager>();
    P<Manager> inner = newObject<Manager>();
    outer->addWorker(newObject<Worker>("outer", 60).get());
    outer->addWorker(inner.get());
    // The inner manager has no workers yet, so its period is 0 and leaves the outer one at 60.
    EXPECT_EQ(outer->getPeriod(), 60);

    P<Worker> worker = newObject<Worker>("inner", 40);
    inner->addWorker(worker.get());
    EXPECT_EQ(inner->getPeriod(), 40);
    // The inner manager reports its change to the outer one as any worker would: 60 and 40 give
    // 20, and later 60 and 7 give 1.
    EXPECT_EQ(outer->getPeriod(), 20);

    worker->setPeriod(7);
    EXPECT_EQ(outer->getPeriod(), 1);

    inner->removeWorker(worker.get());
    EXPECT_EQ(outer->getPeriod(), 60);
}

std::int64_t fixedClock() {
    return 123456789;
}

TEST(WorkerManagerTest, StepCallsEveryWorkerLastAddedFirstAndNotesItsStart) {
    // The clock is process-wide, so the previous one is kept and put back right after the step.
    const os::ClockFunction previous = os::setClock(&fixedClock);
    std::vector<std::string> journal;
    P<Manager> manager = newObject<Manager>();
    EXPECT_EQ(manager->getLastWorkTime(), 0);
    for (const char* name : {"a", "b", "c"}) {
        manager->addWorker(newObject<Worker>(name, 0, &journal).get());
    }
    manager->work();
    os::setClock(previous);

    EXPECT_THAT(journal, ElementsAre("c", "b", "a"));
    EXPECT_EQ(manager->getLastWorkTime(), 123456789);
}

// Workers that leave during a step, themselves or others, make no other worker be skipped or
// called twice; a worker that has left is not called any more.
TEST(WorkerManagerTest, WorkersLeavingDuringAStepDisturbNoOther) {
    struct Case {
        const char* worker;   // the worker that acts in its step
        const char* removes;  // the worker it removes
        std::vector<std::string> called;
    };
    const Case cases[] = {
        {"d", "d", {"d", "c", "b", "a"}}, {"c", "c", {"d", "c", "b", "a"}},
        {"d", "b", {"d", "c", "a"}},      {"c", "a", {"d", "c", "b"}},
        {"b", "d", {"d", "c", "b", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.worker) + " removes " + c.removes);
        std::vector<std::string> journal;
        P<Manager> manager = newObject<Manager>();
        // Holds a second reference to each worker, so one that is removed while it runs is not
        // destroyed under its own callback.
        std::vector<P<Worker>> workers;
        for (const char* name : {"a", "b", "c", "d"}) {
            workers.push_back(newObject<Worker>(name, 0, &journal));
            manager->addWorker(workers.back().get());
        }
        auto named = [&](const char* name) {
            // The names are single letters in the order of adding, so "c" gives index 2.
            return workers[static_cast<std::size_t>(*name - 'a')];
        };
        P<Worker> removed = named(c.removes);
        named(c.worker)->onWork = [&] { manager->removeWorker(removed.get()); };

        manager->work();
        EXPECT_EQ(journal, c.called);
        EXPECT_THAT(removed->managers, IsEmpty());
    }
}

TEST(WorkerManagerTest, EndingManagerLetsItsWorkersKnow) {
    P<Worker> held = newObject<Worker>("held", 10);
    P<Worker> frail = newObject<Worker>("frail", 20);
    IWorkerManager* address = nullptr;
    {
        P<Manager> manager = newObject<Manager>();
        // Kept for comparison alone; the manager is gone after the block, so this pointer must not
        // be dereferenced.
        address = manager.get();
        manager->addWorker(held.get());
        manager->addFrailWorker(frail.get());
    }
    EXPECT_THAT(held->removedFrom, ElementsAre(address));
    EXPECT_THAT(frail->removedFrom, ElementsAre(address));
    EXPECT_THAT(held->managers, IsEmpty());
    EXPECT_EQ(held->referenceCount(), 1);
}

}  // namespace
}  // namespace tolv
