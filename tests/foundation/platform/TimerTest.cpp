#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MainLoopFixture.h"
#include "foundation/core/Exception.h"
#include "foundation/platform/win32/TimerManager.h"
#include "foundation/platform/win32/WindowTimer.h"

namespace tolv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Firing = std::pair<std::string, std::int64_t>;

class TimerManagerTest : public MainLoopFixture {
protected:
    void SetUp() override {
        MainLoopFixture::SetUp();
        manager = newObject<win32::CTimerManager>();
    }

    void TearDown() override {
        manager = nullptr;
        MainLoopFixture::TearDown();
    }

    // A timer whose firings are written to `fired` with its name and the time.
    P<ITimer> makeTimer(const std::string& name) {
        P<ITimer> timer = manager->createTimer();
        appendListener(*timer, [this, name](ITimer*) { fired.emplace_back(name, elapsed()); });
        return timer;
    }

    static void appendListener(ITimer& timer, std::function<void(ITimer*)> call) {
        CallbackList<ITimer*>* anchor = timer.getListeners();
        while (*anchor) anchor = &(*anchor)->next;
        *anchor = std::make_unique<TimerCallbackNode>();
        (*anchor)->method = std::move(call);
    }

    P<win32::CTimerManager> manager;
    std::vector<Firing> fired;
};

TEST_F(TimerManagerTest, NewTimersRepeatEvery100MillisecondsInTheOrderStarted) {
    P<ITimer> first = makeTimer("first");
    P<ITimer> second = makeTimer("second");
    EXPECT_EQ(first->getInterval(), 100);
    first->start();
    second->start();
    EXPECT_TRUE(first->isRunning());

    runEachMillisecond(0, 99);
    EXPECT_THAT(fired, IsEmpty());
    runEachMillisecond(100, 200);
    EXPECT_THAT(fired, ElementsAre(Firing("first", 100), Firing("second", 100),
                                   Firing("first", 200), Firing("second", 200)));
}

// A tick fires every timer due within 5 ms; for a later one the window timer is armed again,
// and never for less than 10 ms.
TEST_F(TimerManagerTest, TickFiresTimersDueWithinTheEarlyWindowAndRearmsForTheRest) {
    struct Case {
        std::int32_t lateBy;  // how much later than the tick the second timer is due
        std::int64_t firesAt;
    };
    const Case cases[] = {{3, 100}, {5, 100}, {6, 110}, {9, 110}, {10, 110}, {12, 112}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lateBy);
        fired.clear();
        const std::int64_t begin = elapsed();
        P<ITimer> ticker = makeTimer("ticker");
        P<ITimer> late = makeTimer("late");
        late->setInterval(100 + c.lateBy);
        ticker->startOnce();
        late->startOnce();

        runEachMillisecond(begin, begin + 150);
        ASSERT_EQ(fired.size(), 2u);
        EXPECT_EQ(fired[0], Firing("ticker", begin + 100));
        EXPECT_EQ(fired[1], Firing("late", begin + c.firesAt));
    }
}

TEST_F(TimerManagerTest, RepeatingTimerDueAgainWithinTheEarlyWindowFiresTwicePerTick) {
    P<ITimer> fast = makeTimer("fast");
    fast->setInterval(1);
    fast->start();

    // The window timer is never armed for less than 10 ms; each tick catches up once.
    runEachMillisecond(0, 20);
    EXPECT_THAT(fired, ElementsAre(Firing("fast", 10), Firing("fast", 10), Firing("fast", 20),
                                   Firing("fast", 20)));
}

TEST_F(TimerManagerTest, RepeatingTimerKeepsItsRhythmWhenTheLoopRunsLate) {
    P<ITimer> timer = makeTimer("timer");
    timer->setInterval(50);
    timer->start();

    runAt(70);  // due at 50: fires late, next due at 100 as before
    runAt(99);
    runAt(100);
    runAt(400);  // fell far behind: fires, then once more at the end of the early window
    runAt(404);
    runAt(405);
    runAt(454);
    runAt(455);
    EXPECT_THAT(fired, ElementsAre(Firing("timer", 70), Firing("timer", 100), Firing("timer", 400),
                                   Firing("timer", 400), Firing("timer", 455)));
}

TEST_F(TimerManagerTest, OneShotTimersFireOnceAndStop) {
    P<ITimer> once = makeTimer("once");
    once->setInterval(50);
    once->startOnce();
    // A running repeating timer turns into a one-shot one: it stops after its next firing.
    P<ITimer> turned = makeTimer("turned");
    turned->setInterval(30);
    turned->start();

    runAt(30);
    turned->startOnce();
    EXPECT_TRUE(turned->isRunning());
    runEachMillisecond(31, 300);

    EXPECT_THAT(fired, ElementsAre(Firing("turned", 30), Firing("once", 50), Firing("turned", 60)));
    EXPECT_FALSE(once->isRunning());
    EXPECT_FALSE(turned->isRunning());
}

TEST_F(TimerManagerTest, StoppedTimerStaysQuietAndTheNextTickArmsNothing) {
    P<ITimer> timer = makeTimer("timer");
    timer->setInterval(50);
    timer->start();
    runAt(10);
    timer->stop();
    EXPECT_FALSE(timer->isRunning());

    // The window timer was left armed: its tick comes, finds nothing due and arms nothing.
    runAt(49);
    EXPECT_FALSE(g_main_context_pending(context));
    runAt(50);
    runAt(100000);
    EXPECT_FALSE(g_main_context_pending(context));
    EXPECT_THAT(fired, IsEmpty());

    timer->start();
    runEachMillisecond(100001, 100050);
    EXPECT_THAT(fired, ElementsAre(Firing("timer", 100050)));
}

TEST_F(TimerManagerTest, SetIntervalOnARunningTimerCountsFromNow) {
    P<ITimer> timer = makeTimer("timer");
    timer->start();
    runAt(50);
    timer->setInterval(30);
    EXPECT_EQ(timer->getInterval(), 30);
    runEachMillisecond(51, 110);
    EXPECT_THAT(fired, ElementsAre(Firing("timer", 80), Firing("timer", 110)));
}

// A repeating timer with such an interval would be due again at once for ever.
TEST_F(TimerManagerTest, RepeatingTimersRefuseIntervalsOfZeroOrLess) {
    for (std::int32_t interval : {0, -5}) {
        SCOPED_TRACE(interval);
        P<ITimer> timer = makeTimer("timer");
        timer->setInterval(interval);  // accepted while the timer does not repeat
        EXPECT_EQ(timer->getInterval(), interval);
        try {
            timer->start();
            ADD_FAILURE() << "start accepted the interval";
        } catch (const CInvalidArgError& error) {
            EXPECT_THAT(toStdString(error.getMessage()),
                        HasSubstr("window timer intervals have to be >=0"));
        }
        EXPECT_FALSE(timer->isRunning());

        timer->setInterval(20);
        timer->start();
        EXPECT_THROW(timer->setInterval(interval), CInvalidArgError);
        EXPECT_EQ(timer->getInterval(), 20);
        timer->stop();
    }

    // A one-shot timer may have one: it fires at the next tick.
    P<ITimer> once = makeTimer("once");
    once->setInterval(0);
    once->startOnce();
    runEachMillisecond(0, 10);
    EXPECT_THAT(fired, ElementsAre(Firing("once", 10)));
}

TEST_F(TimerManagerTest, ListenersRunInListOrderAndHeldObjectsAreReleasedWithTheTimer) {
    struct Target : CObject {
        std::vector<int>* order = nullptr;
        void first(ITimer*) { order->push_back(1); }
        void second(ITimer*) { order->push_back(2); }
    };
    std::vector<int> order;
    P<Target> target = newObject<Target>();
    target->order = &order;
    {
        P<ITimer> timer = manager->createTimer();
        std::unique_ptr<TimerCallbackNode> second =
            TimerCallbackNode::make(target.get(), &Target::second, target.get(), true);
        std::unique_ptr<TimerCallbackNode> first =
            TimerCallbackNode::make(target.get(), &Target::first);
        first->next = std::move(second);
        *timer->getListeners() = std::move(first);
        EXPECT_EQ(target->referenceCount(), 2);

        timer->startOnce();
        runAt(100);
    }
    EXPECT_THAT(order, ElementsAre(1, 2));
    EXPECT_EQ(target->referenceCount(), 1);
}

// The timers hold the manager; when the last of them goes inside its own firing, the manager
// ends inside its own tick.
TEST_F(TimerManagerTest, ManagerMayEndInsideItsOwnTick) {
    P<ITimer> timer = makeTimer("last");
    appendListener(*timer, [&timer](ITimer* self) {
        self->stop();
        timer = nullptr;
    });
    timer->start();
    manager = nullptr;

    runAt(100);
    EXPECT_THAT(fired, ElementsAre(Firing("last", 100)));
    EXPECT_FALSE(g_main_context_pending(context));
}

TEST_F(TimerManagerTest, ReleasedTimerLeavesTheSchedule) {
    P<ITimer> kept = makeTimer("kept");
    P<ITimer> dropped = makeTimer("dropped");
    dropped->setInterval(10);
    dropped->start();
    kept->start();
    dropped = nullptr;
    runEachMillisecond(0, 100);
    EXPECT_THAT(fired, ElementsAre(Firing("kept", 100)));
}

class WindowTimerTest : public MainLoopFixture {
protected:
    struct Listener : CObject, win32::CWindowTimer::ITimerListener {
        std::vector<std::int64_t>* ticks = nullptr;
        void onTimer(win32::CWindowTimer*) override { ticks->push_back(elapsed()); }
    };

    void SetUp() override {
        MainLoopFixture::SetUp();
        timer = newObject<win32::CWindowTimer>();
        listener = newObject<Listener>();
        listener->ticks = &ticks;
        timer->getTimerListeners().addFrail(listener.get());
    }

    void TearDown() override {
        timer = nullptr;
        MainLoopFixture::TearDown();
    }

    P<win32::CWindowTimer> timer;
    P<Listener> listener;
    std::vector<std::int64_t> ticks;
};

TEST_F(WindowTimerTest, TicksEveryInterval) {
    timer->setInterval(20);
    timer->start();
    runEachMillisecond(0, 60);
    EXPECT_THAT(ticks, ElementsAre(20, 40, 60));
}

// A shorter interval could make a timer due at every look at the queue.
TEST_F(WindowTimerTest, IntervalsBelowTenMillisecondsTickEveryTen) {
    timer->setInterval(1);
    timer->start();
    runEachMillisecond(0, 30);
    EXPECT_THAT(ticks, ElementsAre(10, 20, 30));
}

TEST_F(WindowTimerTest, TicksThatPiledUpWhileTheLoopWasBusyComeAsOne) {
    timer->setInterval(20);
    timer->start();
    runAt(200);
    EXPECT_THAT(ticks, ElementsAre(200));

    // Timer messages already waiting in the queue are merged the same way.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(
            os::postMessage(timer->getHandle(), os::TimerMessage, win32::WindowTimerId, 0).ok());
    }
    runAt(201);
    EXPECT_THAT(ticks, ElementsAre(200, 201));
}

TEST_F(WindowTimerTest, TimerMessageOfAnotherIdIsNoTickButReachesTheMessageListeners) {
    struct MessageListener : CObject, win32::CMessageWindow::IMessageListener {
        std::vector<std::uintptr_t> ids;
        void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) override {
            if (message == os::TimerMessage) ids.push_back(wParam);
        }
    };
    P<MessageListener> messages = newObject<MessageListener>();
    timer->getListeners().addFrail(messages.get());
    timer->setInterval(20);
    timer->start();

    ASSERT_TRUE(
        os::postMessage(timer->getHandle(), os::TimerMessage, win32::WindowTimerId + 1, 0).ok());
    runAt(0);
    runAt(20);
    EXPECT_THAT(ticks, ElementsAre(20));
    EXPECT_THAT(messages->ids, ElementsAre(win32::WindowTimerId + 1, win32::WindowTimerId));
    timer->getListeners().remove(messages.get());
}

TEST_F(WindowTimerTest, SetIntervalOnARunningTimerRestartsIt) {
    timer->setInterval(100);
    timer->start();
    runAt(60);
    timer->setInterval(100);
    runEachMillisecond(61, 160);
    EXPECT_THAT(ticks, ElementsAre(160));
}

TEST_F(WindowTimerTest, IntervalsOfZeroOrLessAreRefused) {
    for (std::int32_t interval : {0, -5}) {
        SCOPED_TRACE(interval);
        try {
            timer->setInterval(interval);
            ADD_FAILURE() << "setInterval accepted the interval";
        } catch (const CInvalidArgError& error) {
            EXPECT_THAT(toStdString(error.getMessage()),
                        HasSubstr(": window timer intervals have to be >=0"));
        }
    }
}

}  // namespace
}  // namespace tolv
