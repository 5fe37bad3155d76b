#include "foundation/platform/win32/MessageWindow.h"

#include "foundation/core/Exception.h"
#include "foundation/core/StringLocalizer.h"

namespace tolv::win32 {

CMessageWindow::CMessageWindow(os::WindowHandle parent) {
    m_hwnd = os::createWindow(WindowClassName, parent, this);
    if (!m_hwnd) {
        throw CError(Translate("tolv.gui.win32.CreateWindowError", "Error creating window."));
    }
}

CMessageWindow::~CMessageWindow() {
    if (m_hwnd) os::destroyWindow(m_hwnd);
    m_hwnd = 0;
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
