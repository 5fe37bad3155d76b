/*
 * Runs many timers on a single window timer. The manager keeps a schedule sorted by due time and
 * arms the window timer for its front entry; the timer message leads to tick, which calls the
 * listeners of what is due and arms again. Timers enter and leave the schedule through start, stop
 * and setInterval, and their running flag has to agree with it.
 */
#include "foundation/platform/win32/TimerManager.h"

#include <algorithm>
#include <climits>

#include "foundation/platform/os/Clock.h"
#include "foundation/platform/win32/WindowTimer.h"

namespace tolv::win32 {

CTimer::CTimer(CTimerManager* manager) : m_manager(manager) {}

CTimer::~CTimer() {
    // The schedule does not keep a timer alive, so its entry must go before the pointer dangles.
    if (m_running) m_manager->remove(this);
    m_listeners.reset();
}

void CTimer::setInterval(std::int32_t milliseconds) {
    // Checked before the assignment, so a refused value leaves the old interval in place. A
    // stopped timer may hold 0 or less, which start then rejects.
    if (milliseconds <= 0 && m_running && !m_once) throwTimerIntervalError();
    m_interval = milliseconds;
    if (m_running) m_manager->reschedule(this);
}

void CTimer::startOnce() {
    m_once = true;
    // A timer that is already running keeps its due time; only its mode changes.
    if (!m_running) {
        m_running = true;
        m_manager->add(this);
    }
}

void CTimer::start() {
    if (m_interval <= 0) throwTimerIntervalError();
    m_once = false;
    if (!m_running) {
        m_running = true;
        m_manager->add(this);
    }
}

void CTimer::stop() {
    // The window timer stays armed: the next tick finds nothing due and simply re-arms.
    if (m_running) m_manager->remove(this);
    m_running = false;
}

CTimerManager::CTimerManager() {
    m_window.getListeners().addFrail(this);
}

P<ITimer> CTimerManager::createTimer() {
    return newObject<CTimer>(this);
}

void CTimerManager::onMessage(std::uint32_t message, std::uintptr_t, std::intptr_t) {
    // Drops a message that arrives when no window timer is armed.
    if (message == os::TimerMessage && m_timerId != 0) tick();
}

void CTimerManager::add(CTimer* timer) {
    if (insert(ScheduleEntry{os::milliseconds() + timer->m_interval, timer})) rearm();
}

void CTimerManager::reschedule(CTimer* timer) {
    const Schedule::iterator entry = find(timer);
    if (entry == m_schedule.end()) {
        add(timer);
        return;
    }
    // Either case changes the front. With timers due at 100 and 200, moving the first to 300 calls
    // for arming at 200.
    const bool wasFirst = entry == m_schedule.begin();
    m_schedule.erase(entry);
    const bool isFirst = insert(ScheduleEntry{os::milliseconds() + timer->m_interval, timer});
    if (wasFirst || isFirst) rearm();
}

void CTimerManager::remove(CTimer* timer) {
    const Schedule::iterator entry = find(timer);
    if (entry != m_schedule.end()) m_schedule.erase(entry);
}

bool CTimerManager::insert(const ScheduleEntry& entry) {
    // Goes behind entries with an equal due time, so these fire in the order they were inserted.
    const auto later = std::find_if(m_schedule.begin(), m_schedule.end(),
                                    [&](const ScheduleEntry& e) { return e.due > entry.due; });
    const Schedule::iterator inserted = m_schedule.insert(later, entry);
    return inserted == m_schedule.begin();
}

CTimerManager::Schedule::iterator CTimerManager::find(CTimer* timer) {
    return std::find_if(m_schedule.begin(), m_schedule.end(),
                        [&](const ScheduleEntry& e) { return e.timer == timer; });
}

void CTimerManager::rearm() {
    if (m_timerId != 0) {
        m_window.endTimer(m_timerId);
        m_timerId = 0;
    }
    if (m_schedule.empty()) return;
    const std::int64_t elapse = m_schedule.front().due - os::milliseconds();
    // An overdue front gives a negative delay, raised to the minimum. A delay cut to INT32_MAX
    // brings a tick that finds nothing due and arms for the rest.
    m_timerId = m_window.armTimer(WindowTimerId,
                                  std::clamp<std::int64_t>(elapse, MinimumArmDelay, INT32_MAX));
}

void CTimerManager::tick() {
    // Read once, so that slow listeners do not stretch what counts as due in this tick.
    const std::int64_t now = os::milliseconds();
    // Keeps the timer being handled alive until the next one is taken or the tick ends.
    P<CTimer> held;
    while (!m_schedule.empty() && m_schedule.front().due - now <= EarlyWindow) {
        const ScheduleEntry entry = m_schedule.front();
        m_schedule.pop_front();
        CTimer* timer = entry.timer;
        held = timer;
        if (timer->m_once) {
            // Cleared before the listeners run, so that one of them can start the timer again.
            timer->m_running = false;
        } else {
            // Counted from the old due time, so that a repeating timer keeps its rhythm; one
            // that has fallen behind is due at the end of the early window, and so fires once
            // more in this tick.
            std::int64_t due = entry.due + timer->m_interval;
            if (due - now <= EarlyWindow) due = now + EarlyWindow;
            // Back in the schedule before the listeners run, so a stop or setInterval from one of
            // them finds the entry.
            insert(ScheduleEntry{due, timer});
        }
        callCallbackList(timer->m_listeners, static_cast<ITimer*>(timer));
    }
    rearm();
}

}  // namespace tolv::win32
