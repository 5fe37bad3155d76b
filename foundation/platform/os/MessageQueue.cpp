/*
 * Gives hidden windows a message queue per thread, driven by a GLib source. A process-wide
 * registry maps handles to records and threads to queues; the records own the queue, so it lives
 * until the thread's last window goes. Posting finds the queue through the registry, appends and
 * wakes the context; the loop then runs prepare, check and dispatch, which takes one message and
 * hands it to the receiver. The registry and each queue have their own mutex, and the two are
 * never held together.
 */
#include "foundation/platform/os/MessageQueue.h"

#include <glib.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/platform/os/Clock.h"

namespace tolv::os {

namespace {

// Keeps the wait until a timer is due within what prepare can hand to GLib as a gint.
constexpr std::int64_t MaximumTimerInterval = INT32_MAX;

// A timer is identified by window and id together; `due` is a point on the clock that
// milliseconds() reads, not a span.
struct Timer {
    WindowHandle window;
    std::uintptr_t id;
    std::int64_t interval;
    std::int64_t due;
};

// A wanted window or number of 0 matches anything, so (0, 0) takes whatever comes first.
bool matches(WindowHandle window, std::uint32_t number, WindowHandle wantedWindow,
             std::uint32_t wantedNumber) {
    return (wantedWindow == 0 || window == wantedWindow) &&
           (wantedNumber == 0 || number == wantedNumber);
}

// The queue of one thread and the GLib source that serves it on that thread's context. The
// source is ready while a posted message waits or a timer is due, and tells the context how
// long it may sleep until the next timer, so a loop waits without polling.
class ThreadQueue : public std::enable_shared_from_this<ThreadQueue> {
public:
    ThreadQueue() : m_context(g_main_context_ref_thread_default()) {
        // GLib allocates the enlarged block itself; the source then holds a plain pointer back to
        // this queue, not a reference, so the source must not outlive it in the context.
        m_source = g_source_new(&sourceFuncs, sizeof(Source));
        reinterpret_cast<Source*>(m_source)->queue = this;
        g_source_set_name(m_source, "tolv message queue");
        g_source_attach(m_source, m_context);
    }

    ~ThreadQueue() {
        // Destroying detaches the source, so the context no longer calls back into this queue; the
        // unref then drops the reference that g_source_new gave.
        g_source_destroy(m_source);
        g_source_unref(m_source);
        g_main_context_unref(m_context);
    }

    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    void post(const Message& message) {
        {
            std::lock_guard lock(m_mutex);
            m_posted.push_back(message);
        }
        // Ends a sleep the loop may have begun before the message came; without it the message
        // could wait until the next timer or longer.
        g_main_context_wakeup(m_context);
    }

    // Posted messages win over timers, so a due timer waits while a matching posted message is
    // there. A posted message that does not match keeps its place.
    bool take(Message& message, WindowHandle window, std::uint32_t number) {
        std::lock_guard lock(m_mutex);
        auto posted = std::find_if(m_posted.begin(), m_posted.end(), [&](const Message& m) {
            return matches(m.window, m.message, window, number);
        });
        if (posted != m_posted.end()) {
            message = *posted;
            m_posted.erase(posted);
            return true;
        }
        // Timers only yield TimerMessage, so a filter on another number cannot be met by them.
        if (number != 0 && number != TimerMessage) return false;
        const std::int64_t now = milliseconds();
        Timer* next = nullptr;
        for (Timer& timer : m_timers) {
            // Picks the timer longest overdue; on equal due times the one nearer the front of the
            // list wins.
            if (timer.due <= now && matches(timer.window, TimerMessage, window, number) &&
                (!next || timer.due < next->due)) {
                next = &timer;
            }
        }
        if (!next) return false;
        message = Message{next->window, TimerMessage, next->id, 0};
        // Counts from now rather than from the old due time, which drops missed periods: with an
        // interval of 100, a timer due at 1000 but taken at 1350 yields one message and is next
        // due at 1450.
        next->due = now + next->interval;
        return true;
    }

    void setTimer(WindowHandle window, std::uintptr_t id, std::int64_t elapse) {
        // An elapse of 0 or a negative one becomes 10 ms, one above the maximum becomes the
        // maximum.
        const std::int64_t interval =
            std::clamp(elapse, MinimumTimerInterval, MaximumTimerInterval);
        {
            std::lock_guard lock(m_mutex);
            const std::int64_t due = milliseconds() + interval;
            auto found = findTimer(window, id);
            if (found != m_timers.end()) {
                *found = Timer{window, id, interval, due};
            } else {
                m_timers.push_back(Timer{window, id, interval, due});
            }
        }
        // The loop may be asleep with a longer timeout than the new timer allows.
        g_main_context_wakeup(m_context);
    }

    bool killTimer(WindowHandle window, std::uintptr_t id) {
        std::lock_guard lock(m_mutex);
        auto found = findTimer(window, id);
        if (found == m_timers.end()) return false;
        // Timer messages are made only when taken, so nothing produced by this timer is left in
        // the queue.
        m_timers.erase(found);
        return true;
    }

    void forget(WindowHandle window) {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_posted, [&](const Message& m) { return m.window == window; });
        std::erase_if(m_timers, [&](const Timer& t) { return t.window == window; });
    }

private:
    // The GSource must stay the first member: GLib knows only that part, and the casts between the
    // two types rely on both starting at the same address.
    struct Source {
        GSource base;
        ThreadQueue* queue;
    };

    std::vector<Timer>::iterator findTimer(WindowHandle window, std::uintptr_t id) {
        return std::find_if(m_timers.begin(), m_timers.end(),
                            [&](const Timer& t) { return t.window == window && t.id == id; });
    }

    // 0 when something can be taken now, -1 when nothing will be until more comes, otherwise
    // the milliseconds until the next timer is due.
    std::int64_t millisecondsUntilReady() {
        std::lock_guard lock(m_mutex);
        if (!m_posted.empty()) return 0;
        if (m_timers.empty()) return -1;
        const auto earliest =
            std::min_element(m_timers.begin(), m_timers.end(),
                             [](const Timer& a, const Timer& b) { return a.due < b.due; });
        // An overdue timer gives 0; a negative difference would be read by prepare as having
        // nothing to wait for.
        return std::max<std::int64_t>(0, earliest->due - milliseconds());
    }

    static ThreadQueue* queueOf(GSource* source) {
        return reinterpret_cast<Source*>(source)->queue;
    }

    // Runs before the context sleeps. A timeout of -1 sets no limit on the sleep; a wait of 0
    // makes the source ready at once.
    static gboolean prepare(GSource* source, gint* timeout) {
        const std::int64_t wait = queueOf(source)->millisecondsUntilReady();
        *timeout = wait < 0 ? -1 : static_cast<gint>(std::min<std::int64_t>(wait, INT_MAX));
        return wait == 0;
    }

    // Runs after the sleep and looks afresh, since a timer may have come due or another thread may
    // have posted meanwhile.
    static gboolean check(GSource* source) {
        return queueOf(source)->millisecondsUntilReady() == 0;
    }

    // One message per dispatch, so that other sources of the context get their turn between
    // messages.
    static gboolean dispatch(GSource* source, GSourceFunc, gpointer);

    static GSourceFuncs sourceFuncs;

    std::mutex m_mutex;
    std::deque<Message> m_posted;
    std::vector<Timer> m_timers;
    GMainContext* m_context;
    GSource* m_source;
};

GSourceFuncs ThreadQueue::sourceFuncs = {
    &ThreadQueue::prepare, &ThreadQueue::check, &ThreadQueue::dispatch, nullptr, nullptr, nullptr};

// Holds the strong reference that keeps the thread's queue alive. The receiver is not owned and
// must stay valid until the window is destroyed.
struct WindowRecord {
    std::shared_ptr<ThreadQueue> queue;
    MessageReceiver* receiver;
    std::string className;
};

// The mutex guards all the other members. Queues are held weakly here, so this map does not keep a
// queue alive once its windows are gone.
struct Registry {
    std::mutex mutex;
    std::unordered_map<WindowHandle, WindowRecord> windows;
    std::unordered_map<std::thread::id, std::weak_ptr<ThreadQueue>> queues;
    WindowHandle lastHandle = 0;
};

// Never destroyed: windows held by process-wide objects are destroyed during static
// destruction, after a registry with static storage would be gone.
Registry& registry() {
    static Registry* instance = new Registry;
    return *instance;
}

// Answers a shared pointer so that the queue stays alive after the lock is released, even if the
// window is destroyed meanwhile.
std::shared_ptr<ThreadQueue> queueOfWindow(WindowHandle window) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto found = r.windows.find(window);
    return found == r.windows.end() ? nullptr : found->second.queue;
}

// The receiver may have destroyed its own window before it threw, so a missing record still gets a
// name for the report.
std::string classOfWindow(WindowHandle window) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto found = r.windows.find(window);
    return found == r.windows.end() ? std::string("destroyed") : found->second.className;
}

// The loop cannot pass an exception on: it would unwind through the C frames of GLib and of
// the toolkit. It is reported, and the loop goes on with the next message.
void deliverFromLoop(const Message& message) {
    try {
        dispatchMessage(message);
    } catch (const std::exception& error) {
        g_warning("message %u to a window of class %s failed: %s", message.message,
                  classOfWindow(message.window).c_str(), error.what());
    } catch (...) {
        g_warning("message %u to a window of class %s failed with an unknown exception",
                  message.message, classOfWindow(message.window).c_str());
    }
}

gboolean ThreadQueue::dispatch(GSource* source, GSourceFunc, gpointer) {
    // The last window of the thread may go while its message is handled; the queue stays
    // until this dispatch is over.
    const std::shared_ptr<ThreadQueue> self = queueOf(source)->shared_from_this();
    Message message;
    // Taking can come back empty, as a handler run since the check may already have emptied the
    // queue. Continuing keeps the source attached for later messages.
    if (self->take(message, 0, 0)) deliverFromLoop(message);
    return G_SOURCE_CONTINUE;
}

}  // namespace

Result<WindowHandle> createWindow(const char* className, WindowHandle parent,
                                  MessageReceiver* receiver) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (parent != 0 && !r.windows.contains(parent)) return failure(ErrorInvalidWindowHandle);
    // Drops the entries of queues that have died, so the map does not grow with each thread that
    // once had windows.
    std::erase_if(r.queues, [](const auto& entry) { return entry.second.expired(); });
    // Creates an empty entry for a thread seen for the first time; locking it gives null, which
    // leads to a new queue below.
    std::weak_ptr<ThreadQueue>& slot = r.queues[std::this_thread::get_id()];
    std::shared_ptr<ThreadQueue> queue = slot.lock();
    if (!queue) {
        queue = std::make_shared<ThreadQueue>();
        slot = queue;
    }
    const WindowHandle handle = ++r.lastHandle;
    r.windows.emplace(handle, WindowRecord{std::move(queue), receiver, className ? className : ""});
    return handle;
}

void destroyWindow(WindowHandle window) {
    std::shared_ptr<ThreadQueue> queue;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto found = r.windows.find(window);
        if (found == r.windows.end()) return;
        // Moved out of the record so that erasing it cannot run the queue's destructor under the
        // registry lock.
        queue = std::move(found->second.queue);
        r.windows.erase(found);
    }
    // With the thread's last window the queue and its source go too, outside the lock.
    queue->forget(window);
}

Result<void> postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam) {
    const std::shared_ptr<ThreadQueue> queue = queueOfWindow(window);
    if (!queue) return failure(ErrorInvalidWindowHandle);
    queue->post(Message{window, message, wParam, lParam});
    return {};
}

Result<std::uintptr_t> setTimer(WindowHandle window, std::uintptr_t id, std::int64_t elapse) {
    const std::shared_ptr<ThreadQueue> queue = queueOfWindow(window);
    if (!queue) return failure(ErrorInvalidWindowHandle);
    queue->setTimer(window, id, elapse);
    return id;
}

Result<void> killTimer(WindowHandle window, std::uintptr_t id) {
    const std::shared_ptr<ThreadQueue> queue = queueOfWindow(window);
    if (!queue) return failure(ErrorInvalidWindowHandle);
    if (!queue->killTimer(window, id)) return failure(ErrorInvalidParameter);
    return {};
}

// Looks up the queue by the calling thread, so a thread without windows gets false.
bool takeMessage(Message& message, WindowHandle window, std::uint32_t number) {
    std::shared_ptr<ThreadQueue> queue;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto found = r.queues.find(std::this_thread::get_id());
        if (found != r.queues.end()) queue = found->second.lock();
    }
    return queue && queue->take(message, window, number);
}

std::intptr_t dispatchMessage(const Message& message) {
    // The lock covers only the lookup: a receiver may create, destroy or post to windows, and each
    // of those locks the same mutex, which is not recursive. A message whose window went after it
    // was queued finds no receiver and gives 0.
    MessageReceiver* receiver = nullptr;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto found = r.windows.find(message.window);
        if (found != r.windows.end()) receiver = found->second.receiver;
    }
    return receiver ? receiver->receiveMessage(message) : 0;
}

}  // namespace tolv::os
