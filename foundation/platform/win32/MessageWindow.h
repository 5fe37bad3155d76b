// A hidden window that exists only to receive messages on the thread that made it.
#pragma once

#include <cstdint>

#include "foundation/core/FrailArray.h"
#include "foundation/platform/os/MessageQueue.h"

namespace tolv::win32 {

// The id of the one timer that each of the library's windows runs.
inline constexpr std::uintptr_t WindowTimerId = 17;

// Hands every message to its listeners. Owners hold it by value or through a P; it is used and
// destroyed on the thread that made it.
class CMessageWindow : public CObject, private os::MessageReceiver {
public:
    class IMessageListener : public virtual IBase {
    public:
        virtual void onMessage(std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam) = 0;
    };

    static constexpr const char* WindowClassName = "tolv.win32.CMessageWindow.WindowClass";

    // Raises CError "Error creating window." when no window can be made (a parent that is no
    // window).
    explicit CMessageWindow(os::WindowHandle parent = 0);
    ~CMessageWindow() override;
    CMessageWindow(const CMessageWindow&) = delete;
    CMessageWindow& operator=(const CMessageWindow&) = delete;

    // Every listener gets the message, the last added first; none can keep it from the others.
    virtual std::intptr_t handleMessage(std::uint32_t message, std::uintptr_t wParam,
                                        std::intptr_t lParam);

    // 0 once destroyed.
    os::WindowHandle getHandle() const { return m_hwnd; }

    // Starts or restarts the window's timer with the id, due every `elapse` milliseconds, and
    // answers the id; 0 (with a warning) in the one case it cannot start, a destroyed window.
    std::uintptr_t armTimer(std::uintptr_t id, std::int64_t elapse);
    // Ends the window's timer with the id; a timer that is not running is ended already.
    void endTimer(std::uintptr_t id);
    // Listeners add themselves with `addFrail` and take themselves out with `remove`.
    TFrailArray<IMessageListener>& getListeners() { return m_listeners; }

private:
    std::intptr_t receiveMessage(const os::Message& message) override;

    os::WindowHandle m_hwnd = 0;
    TFrailArray<IMessageListener> m_listeners;
};

}  // namespace tolv::win32
