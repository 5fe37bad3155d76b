#include "foundation/platform/win32/MessageWindow.h"

#include <glib.h>

#include "foundation/core/Exception.h"
#include "foundation/core/StringLocalizer.h"

namespace tolv::win32 {

CMessageWindow::CMessageWindow(os::WindowHandle parent) {
    const os::Result<os::WindowHandle> window = os::createWindow(WindowClassName, parent, this);
    if (!window.ok()) {
        throw CError(Translate("tolv.gui.win32.CreateWindowError", "Error creating window."));
    }
    m_hwnd = window.value();
}

CMessageWindow::~CMessageWindow() {
    if (m_hwnd) os::destroyWindow(m_hwnd);
    m_hwnd = 0;
}

std::uintptr_t CMessageWindow::armTimer(std::uintptr_t id, std::int64_t elapse) {
    const os::Result<std::uintptr_t> armed = os::setTimer(m_hwnd, id, elapse);
    if (!armed.ok()) {
        g_warning("a timer of a destroyed window of class %s was not started", WindowClassName);
        return 0;
    }
    return armed.value();
}

void CMessageWindow::endTimer(std::uintptr_t id) {
    // Only a timer that is not running cannot be ended, and then nothing is left to do.
    [[maybe_unused]] const os::Result<void> ended = os::killTimer(m_hwnd, id);
}

std::intptr_t CMessageWindow::handleMessage(std::uint32_t message, std::uintptr_t wParam,
                                            std::intptr_t lParam) {
    // Nothing of this object is touched after the last listener: a listener that owns the
    // window may end it on its way out.
    for (std::int32_t i = m_listeners.getCount() - 1; i >= 0; --i) {
        if (PFrail<IMessageListener> listener = m_listeners.get(i)) {
            listener->onMessage(message, wParam, lParam);
        }
    }
    // A hidden window has no default handling of its own.
    return 0;
}

std::intptr_t CMessageWindow::receiveMessage(const os::Message& message) {
    return handleMessage(message.message, message.wParam, message.lParam);
}

}  // namespace tolv::win32
