// A message window with one periodic timer and listeners of its own.
#pragma once

#include "foundation/platform/win32/MessageWindow.h"

namespace tolv::win32 {

class CWindowTimer : public CMessageWindow {
public:
    class ITimerListener : public virtual IBase {
    public:
        virtual void onTimer(CWindowTimer* timer) = 0;
    };

    explicit CWindowTimer(os::WindowHandle parent = 0);

    // Raises CInvalidArgError for 0 or less. A running timer starts over, so that its next tick
    // comes a full new interval later.
    void setInterval(std::int32_t milliseconds);
    // (Re)starts the timer: ticks come every interval until the window is destroyed.
    void start();

    // Listeners add themselves with `addFrail` and take themselves out with `remove`.
    TFrailArray<ITimerListener>& getTimerListeners() { return m_timerListeners; }

    std::intptr_t handleMessage(std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam) override;

private:
    void tick();
    // Ticks that piled up while the thread was busy are dropped, so they count as one.
    void discardWaitingTicks();

    std::int32_t m_interval = 0;
    std::uintptr_t m_timerId = 0;
    TFrailArray<ITimerListener> m_timerListeners;
};

// Raises the CInvalidArgError of a timer interval of 0 or less.
[[noreturn]] void throwTimerIntervalError();

}  // namespace tolv::win32
