// The timer manager: any number of timers multiplexed onto one window timer, which is armed for
// the earliest of them.
#pragma once

#include <list>

#include "foundation/platform/TimerManager.h"
#include "foundation/platform/win32/MessageWindow.h"

namespace tolv::win32 {

class CTimerManager;

class CTimer : public CObject, public ITimer {
public:
    explicit CTimer(CTimerManager* manager);

    // Raises CInvalidArgError for 0 or less while the timer runs repeatedly.
    void setInterval(std::int32_t milliseconds) override;
    std::int32_t getInterval() const override { return m_interval; }
    CallbackList<ITimer*>* getListeners() override { return &m_listeners; }
    void startOnce() override;
    // Raises CInvalidArgError when the interval is 0 or less: such a timer would be due again
    // at once for ever.
    void start() override;
    void stop() override;
    bool isRunning() const override { return m_running; }

protected:
    ~CTimer() override;

private:
    friend class CTimerManager;

    // The manager lives as long as its timers.
    P<CTimerManager> m_manager;
    std::int32_t m_interval = 100;
    bool m_once = false;
    bool m_running = false;
    CallbackList<ITimer*> m_listeners;
};

class CTimerManager : public CObject,
                      public ITimerManager,
                      public CMessageWindow::IMessageListener {
public:
    // Timers due within this many milliseconds of a tick fire in that tick.
    static constexpr std::int64_t EarlyWindow = 5;
    // The shortest delay the window timer is armed for.
    static constexpr std::int64_t MinimumArmDelay = 10;

    CTimerManager();

    P<ITimer> createTimer() override;
    void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

protected:
    ~CTimerManager() override = default;

private:
    friend class CTimer;

    // One per running timer; the timer's pointer holds no reference (a timer leaves the
    // schedule before it goes).
    struct ScheduleEntry {
        std::int64_t due;
        CTimer* timer;
    };
    using Schedule = std::list<ScheduleEntry>;

    void add(CTimer* timer);
    void reschedule(CTimer* timer);
    void remove(CTimer* timer);
    // Puts the entry after every entry due at the same time or earlier; true when it is first.
    bool insert(const ScheduleEntry& entry);
    Schedule::iterator find(CTimer* timer);
    void rearm();
    void tick();

    Schedule m_schedule;
    std::uintptr_t m_timerId = 0;
    CMessageWindow m_window;
};

}  // namespace tolv::win32
