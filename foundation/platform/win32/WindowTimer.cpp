/*
 * Runs one periodic timer on a message window: start() arms it, handleMessage() picks out its
 * messages and tick() calls the listeners. A nonzero m_timerId marks the timer as running. The
 * interval is 0 until setInterval() sets it, so that call comes before start().
 */
#include "foundation/platform/win32/WindowTimer.h"

#include "foundation/core/Exception.h"
#include "foundation/core/StringLocalizer.h"

namespace tolv::win32 {

void throwTimerIntervalError() {
    throw CInvalidArgError(Translate("tolv.win32.CWindowTimer.IntervalGEZero",
                                     "window timer intervals have to be >=0"),
                           String());
}

CWindowTimer::CWindowTimer(os::WindowHandle parent) : CMessageWindow(parent) {}

void CWindowTimer::setInterval(std::int32_t milliseconds) {
    if (milliseconds <= 0) throwTimerIntervalError();
    m_interval = milliseconds;
    if (m_timerId != 0) start();
}

void CWindowTimer::start() {
    if (m_timerId != 0) {
        endTimer(m_timerId);
        m_timerId = 0;
    }
    // A tick left in the queue from before the restart would otherwise pass for an early first
    // tick.
    discardWaitingTicks();
    m_timerId = armTimer(WindowTimerId, m_interval);
}

std::intptr_t CWindowTimer::handleMessage(std::uint32_t message, std::uintptr_t wParam,
                                          std::intptr_t lParam) {
    if (message == os::TimerMessage && m_timerId != 0 && wParam == m_timerId) tick();
    return CMessageWindow::handleMessage(message, wParam, lParam);
}

void CWindowTimer::tick() {
    discardWaitingTicks();
    // Going down from the last index, a listener that removes itself in onTimer() shifts none
    // still to be called.
    for (std::int32_t i = m_timerListeners.getCount() - 1; i >= 0; --i) {
        if (PFrail<ITimerListener> listener = m_timerListeners.get(i)) listener->onTimer(this);
    }
}

void CWindowTimer::discardWaitingTicks() {
    os::Message discarded;
    while (os::takeMessage(discarded, getHandle(), os::TimerMessage)) {
    }
}

}  // namespace tolv::win32
