// Timers that call their listeners after an interval, once or repeatedly, on the thread whose
// loop runs them. Process-wide, one timer manager makes them (`ITimerManager::global`).
#pragma once

#include <cstdint>

#include "foundation/platform/CallbackNode.h"

namespace tolv {

class ITimer;

// The element of a timer's listener list; each is called with the timer that fired.
using TimerCallbackNode = CallbackNode<ITimer*>;

class ITimer : public virtual IBase {
public:
    virtual void setInterval(std::int32_t milliseconds) = 0;
    virtual std::int32_t getInterval() const = 0;
    // The anchor of the listener list: link new nodes in through it.
    virtual CallbackList<ITimer*>* getListeners() = 0;
    // Fires once, an interval from now, and stops.
    virtual void startOnce() = 0;
    // Fires every interval until stopped.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

class ITimerManager : public virtual IBase {
public:
    virtual P<ITimer> createTimer() = 0;

    static P<ITimerManager> global;
};

}  // namespace tolv
