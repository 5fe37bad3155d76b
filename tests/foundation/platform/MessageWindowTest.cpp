/*
 * Exercises CMessageWindow and the os message calls beneath it: posting, taking and dispatching by
 * hand, timers, destruction and posting across threads. A posted message waits until the fixture's
 * GLib context runs or a test takes it, and then goes through the window to its listeners, which
 * here write a journal or stop the loop. The windows are made after the fixture has pushed its
 * context, because that context serves them. Time stands still except where runAt moves it; the
 * thread test alone runs a real loop with a real timeout.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "MainLoopFixture.h"
#include "foundation/core/Exception.h"
#include "foundation/platform/win32/MessageWindow.h"
#include "tests/support/TestLimit.h"

namespace tolv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One delivery as a listener saw it. The defaulted comparison lets a whole journal be matched at
// once, so order, count and contents are checked together.
struct Received {
    std::string listener;
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    bool operator==(const Received&) const = default;
};

// Several recorders write to one journal, which shows the order among them. The journal is a bare
// pointer and must outlive the recorder, so the tests declare it first.
class Recorder : public CObject, public win32::CMessageWindow::IMessageListener {
public:
    Recorder(std::string name, std::vector<Received>* journal)
        : m_name(std::move(name)), m_journal(journal) {}
    void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        m_journal->push_back(Received{m_name, message, wParam, lParam});
    }

private:
    std::string m_name;
    std::vector<Received>* m_journal;
};

using MessageWindowTest = MainLoopFixture;

TEST_F(MessageWindowTest, EveryListenerGetsEveryPostedMessageLastAddedFirst) {
    std::vector<Received> journal;
    P<Recorder> a = newObject<Recorder>("a", &journal);
    P<Recorder> b = newObject<Recorder>("b", &journal);
    P<Recorder> c = newObject<Recorder>("c", &journal);
    win32::CMessageWindow window;
    window.getListeners().addFrail(a.get());
    window.getListeners().addFrail(b.get());
    window.getListeners().addFrail(c.get());
    // b leaves before anything is posted, so it must be missing from the journal altogether.
    ASSERT_TRUE(window.getListeners().remove(b.get()));

    ASSERT_TRUE(os::postMessage(window.getHandle(), 1357, 0, 0).ok());
    ASSERT_TRUE(os::postMessage(window.getHandle(), 2024, 7, -3).ok());
    EXPECT_THAT(journal, IsEmpty());  // nothing is delivered outside the loop
    runPending();

    // Messages keep the order of posting, and within each message the newer listener c comes
    // before a.
    EXPECT_THAT(journal, ElementsAre(Received{"c", 1357, 0, 0}, Received{"a", 1357, 0, 0},
                                     Received{"c", 2024, 7, -3}, Received{"a", 2024, 7, -3}));
    window.getListeners().remove(a.get());
    window.getListeners().remove(c.get());
}

TEST_F(MessageWindowTest, MessagesAreTakenByWindowAndNumberAndDispatchedByHand) {
    std::vector<Received> journal;
    P<Recorder> first = newObject<Recorder>("first", &journal);
    P<Recorder> second = newObject<Recorder>("second", &journal);
    win32::CMessageWindow one;
    win32::CMessageWindow two;
    one.getListeners().addFrail(first.get());
    two.getListeners().addFrail(second.get());
    // wParam numbers the four messages in the order of posting, so each take below can tell which
    // one it got.
    ASSERT_TRUE(os::postMessage(one.getHandle(), 10, 1, 0).ok());
    ASSERT_TRUE(os::postMessage(two.getHandle(), 10, 2, 0).ok());
    ASSERT_TRUE(os::postMessage(one.getHandle(), 11, 3, 0).ok());
    ASSERT_TRUE(os::postMessage(two.getHandle(), 11, 4, 0).ok());

    os::Message message;
    // Window and number together pick the fourth message although older ones wait. With the window
    // alone its oldest comes out, message 1. A window of 0 stands for any window, so number 11
    // then finds message 3.
    ASSERT_TRUE(os::takeMessage(message, two.getHandle(), 11));
    EXPECT_EQ(message.wParam, 4u);
    ASSERT_TRUE(os::takeMessage(message, one.getHandle()));
    EXPECT_EQ(message.wParam, 1u);
    ASSERT_TRUE(os::takeMessage(message, 0, 11));
    EXPECT_EQ(message.wParam, 3u);
    // Message 2 still waits, but it belongs to the other window.
    EXPECT_FALSE(os::takeMessage(message, one.getHandle()));
    ASSERT_TRUE(os::takeMessage(message));
    // Taking removes a message from the queue without delivering it. Only this one is dispatched,
    // so the journal holds message 2 and nothing of the other three.
    EXPECT_EQ(os::dispatchMessage(message), 0);
    EXPECT_FALSE(os::takeMessage(message));
    EXPECT_THAT(journal, ElementsAre(Received{"second", 10, 2, 0}));

    // A due timer is taken after the posted messages, once however late it is taken.
    const os::Result<std::uintptr_t> armed = os::setTimer(one.getHandle(), 5, 20);
    ASSERT_TRUE(armed.ok());
    ASSERT_EQ(armed.value(), 5u);
    ASSERT_TRUE(os::postMessage(one.getHandle(), 12, 0, 0).ok());
    runAt(0);  // hands the posted message to the loop; the timer is not due yet
    journal.clear();
    ASSERT_TRUE(os::postMessage(one.getHandle(), 13, 0, 0).ok());
    // At 100 ms five periods of 20 ms have passed, yet a single timer message arrives. Its wParam
    // carries the timer's id, 5.
    runAt(100);
    EXPECT_THAT(journal, ElementsAre(Received{"first", 13, 0, 0},
                                     Received{"first", os::TimerMessage, 5, 0}));
    EXPECT_TRUE(os::killTimer(one.getHandle(), 5).ok());
    // The first call disarmed the timer, so the same id is now unknown and the call fails.
    EXPECT_FALSE(os::killTimer(one.getHandle(), 5).ok());
    one.getListeners().remove(first.get());
    two.getListeners().remove(second.get());
}

TEST_F(MessageWindowTest, DestroyedWindowDropsItsMessagesAndTimers) {
    std::vector<Received> journal;
    P<Recorder> recorder = newObject<Recorder>("kept", &journal);
    win32::CMessageWindow kept;
    kept.getListeners().addFrail(recorder.get());
    os::WindowHandle gone = 0;
    {
        // The window lives on the heap inside a block so that it ends at the closing brace, with a
        // message and a timer still outstanding.
        P<win32::CMessageWindow> window = newObject<win32::CMessageWindow>();
        window->getListeners().addFrail(recorder.get());
        gone = window->getHandle();
        ASSERT_TRUE(os::postMessage(gone, 1, 0, 0).ok());
        ASSERT_TRUE(os::setTimer(gone, 17, 10).ok());
    }
    ASSERT_TRUE(os::postMessage(kept.getHandle(), 2, 0, 0).ok());
    // A handle whose window is gone must be refused with a code, for messages and timers alike,
    // and nothing may be queued for it.
    EXPECT_EQ(os::postMessage(gone, 3, 0, 0).code(), os::ErrorInvalidWindowHandle);
    EXPECT_EQ(os::setTimer(gone, 17, 10).code(), os::ErrorInvalidWindowHandle);
    runAt(0);
    // 50 ms is well past the timer's 10 ms, so a timer that outlived its window would show in the
    // journal.
    runAt(50);
    EXPECT_THAT(journal, ElementsAre(Received{"kept", 2, 0, 0}));
    kept.getListeners().remove(recorder.get());
}

TEST_F(MessageWindowTest, CreationFailsWithAParentThatIsNoWindow) {
    win32::CMessageWindow parent;
    win32::CMessageWindow child(parent.getHandle());
    EXPECT_NE(child.getHandle(), 0u);

    os::WindowHandle stale = 0;
    { stale = win32::CMessageWindow().getHandle(); }
    // stale came from a temporary window that ended with its own statement, so it names no window
    // when orphan is constructed.
    try {
        win32::CMessageWindow orphan(stale);
        ADD_FAILURE() << "a window was made";
    } catch (const CError& error) {
        EXPECT_EQ(toStdString(error.getMessage()), "Error creating window.");
        EXPECT_EQ(toStdString(error.getTitle()), "Error");
    }
}

// A listener that owns the window may end it while the window hands out that message.
TEST_F(MessageWindowTest, ListenerMayEndItsWindowInsideTheMessage) {
    struct Owner : CObject, win32::CMessageWindow::IMessageListener {
        P<win32::CMessageWindow> window = newObject<win32::CMessageWindow>();
        int messages = 0;
        void onMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override {
            ++messages;
            // This gives up the owner's reference while the window is still inside its delivery,
            // so the delivery must not depend on that reference to keep the window alive.
            window = nullptr;
        }
    };
    P<Owner> owner = newObject<Owner>();
    owner->window->getListeners().addFrail(owner.get());
    ASSERT_TRUE(os::postMessage(owner->window->getHandle(), 1, 0, 0).ok());
    ASSERT_TRUE(os::postMessage(owner->window->getHandle(), 2, 0, 0).ok());
    runPending();
    // The second message was already queued and goes with the window, and no source is left ready
    // in the context.
    EXPECT_EQ(owner->messages, 1);
    EXPECT_FALSE(g_main_context_pending(context));
}

// A message posted from another thread wakes the window's thread, which sleeps in its loop
// with nothing else to wait for, and is handled on that thread.
TEST_F(MessageWindowTest, PostingFromAnotherThreadWakesTheLoop) {
    // The handler is expected to run on the thread that runs the loop, so the test reads these
    // fields after the loop without a lock.
    struct Quitter : CObject, win32::CMessageWindow::IMessageListener {
        GMainLoop* loop = nullptr;
        std::thread::id handledOn;
        std::uint32_t message = 0;
        void onMessage(std::uint32_t number, std::uintptr_t, std::intptr_t) override {
            handledOn = std::this_thread::get_id();
            message = number;
            g_main_loop_quit(loop);
        }
    };
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    P<Quitter> quitter = newObject<Quitter>();
    quitter->loop = loop;
    win32::CMessageWindow window;
    window.getListeners().addFrail(quitter.get());

    // A guard against a lost wake-up: it ends the loop with the test failed instead of hanging.
    bool guardFired = false;
    // GLib times this source by its own monotonic clock, so it runs in real time although the
    // fixture's clock stands still.
    GSource* guard = g_timeout_source_new(
        static_cast<guint>(jek::testing::GuardMilliseconds(jek::testing::Guard::Condition)));
    // The pair lives on the heap and is freed by the last argument, the destroy notify. GLib calls
    // that when the source lets go of its callback, whether the guard fired or was destroyed
    // first.
    g_source_set_callback(
        guard,
        [](gpointer data) -> gboolean {
            auto* state = static_cast<std::pair<bool*, GMainLoop*>*>(data);
            *state->first = true;
            g_main_loop_quit(state->second);
            return G_SOURCE_REMOVE;
        },
        new std::pair<bool*, GMainLoop*>(&guardFired, loop),
        [](gpointer data) { delete static_cast<std::pair<bool*, GMainLoop*>*>(data); });
    g_source_attach(guard, context);

    // The handle is read before the thread starts, so the poster works with copied values and does
    // not touch the window object.
    const os::WindowHandle handle = window.getHandle();
    // The poster waits for the loop to run, because a message posted earlier would already be
    // there when the loop starts and would prove no wake-up.
    std::thread poster([loop, handle] {
        while (!g_main_loop_is_running(loop)) std::this_thread::yield();
        EXPECT_TRUE(os::postMessage(handle, 1357, 0, 0).ok());
    });
    g_main_loop_run(loop);
    // The poster reads loop, so it must have ended before the loop is released below.
    poster.join();

    EXPECT_FALSE(guardFired);
    EXPECT_EQ(quitter->message, 1357u);
    EXPECT_EQ(quitter->handledOn, std::this_thread::get_id());
    // Destroying detaches the guard from the context; the unref then gives back the reference that
    // g_timeout_source_new returned.
    g_source_destroy(guard);
    g_source_unref(guard);
    g_main_loop_unref(loop);
    window.getListeners().remove(quitter.get());
}

}  // namespace
}  // namespace tolv
