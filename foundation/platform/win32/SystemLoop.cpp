// The message loop, the action queue and the worker step.
#include <glib.h>

#include <thread>

#include "foundation/platform/os/MessageQueue.h"
#include "foundation/platform/win32/System.h"

namespace tolv::win32 {

void CSystem::runMessageLoop() {
    CMutexLock lock(m_mutex.get());
    while (!m_quitting) {
        const bool withIdleHandlers = m_idleHandlers != nullptr;
        CMutexUnlock unlock(m_mutex.get());
        // One source at a time, as the toolkit's loop does; each message window's queue is one
        // of the context's sources.
        if (withIdleHandlers && !g_main_context_iteration(m_context, FALSE)) {
            {
                CMutexLock idle(m_mutex.get());
                callCallbackList(m_idleHandlers);
            }
            g_main_context_iteration(m_context, TRUE);
        } else if (!withIdleHandlers) {
            g_main_context_iteration(m_context, TRUE);
        }
    }
}

void CSystem::postAction(IAction* action) {
    if (!action) throw CInvalidArgError("action", "tolv::win32::CSystem::postAction");
    CMutexLock lock(m_mutex.get());
    m_actions->add(P<IBase>(action));
}

void CSystem::sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void CSystem::quit() {
    CMutexLock lock(m_mutex.get());
    m_quitting = true;
    // Wakes a loop that waits for its next message. The window lives as long as this object, so
    // the message always finds it.
    if (!os::postMessage(m_window.getHandle(), QuitMessage, 0, 0).ok())
        g_warning("the quit message found no window");
}

bool CSystem::isQuitting() {
    CMutexLock lock(m_mutex.get());
    return m_quitting;
}

void CSystem::setExitCode(std::int32_t code) {
    CMutexLock lock(m_mutex.get());
    m_exitCode = code;
}

std::int32_t CSystem::getExitCode() {
    CMutexLock lock(m_mutex.get());
    return m_exitCode;
}

void CSystem::work() {
    CMutexLock lock(m_mutex.get());
    m_lastWorkTime = getMilliseconds();
    // Workers and actions run without the lock, so that they may call back in; the loop's own
    // source delivers the thread's messages, so the step does not take them off the queue.
    forEachWorker([this](IWorker* worker) {
        CMutexUnlock unlock(m_mutex.get());
        worker->work();
    });
    m_lastWorkTime = getMilliseconds();
    int handled = 0;
    P<IAction> last;
    // Actions posted meanwhile, by the actions themselves too, run in this step in their order.
    while (!m_actions->isEmpty()) {
        last = P<IAction>(dynamic_cast<IAction*>(m_actions->get(0)));
        m_actions->removeAt(0);
        {
            CMutexUnlock unlock(m_mutex.get());
            if (last) last->run();
        }
        ++handled;
    }
    if (handled > 0) callCallbackList(m_idleHandlers);
}

std::int64_t CSystem::getLastWorkTime() const {
    CMutexLock lock(m_mutex.get());
    return m_lastWorkTime;
}

std::int32_t CSystem::getPeriod() const {
    CMutexLock lock(m_mutex.get());
    return m_period;
}

void CSystem::addManager(IWorkerManager* manager) {
    CMutexLock lock(m_mutex.get());
    CWorkerManager::addManager(manager);
}

bool CSystem::removeManager(IWorkerManager* manager) {
    CMutexLock lock(m_mutex.get());
    return CWorkerManager::removeManager(manager);
}

void CSystem::addFrailWorker(IWorker* worker) {
    CMutexLock lock(m_mutex.get());
    CWorkerManager::addFrailWorker(worker);
}

void CSystem::addWorker(IWorker* worker) {
    CMutexLock lock(m_mutex.get());
    CWorkerManager::addWorker(worker);
}

void CSystem::removeWorker(IWorker* worker) {
    CMutexLock lock(m_mutex.get());
    CWorkerManager::removeWorker(worker);
}

void CSystem::updatePeriod(IWorker*) {
    CMutexLock lock(m_mutex.get());
    recomputePeriod();
}

void CSystem::recomputePeriod() {
    CWorkerManager::recomputePeriod();
    // Workers that join or leave change the period as much as a worker's own change does, and
    // the timer follows every change. A timer set to its own interval again would start over and
    // could be kept from ever ticking, so only a new interval is set.
    const std::int32_t interval = workTimerInterval(m_period);
    if (m_workTimer && interval != m_timerInterval) {
        m_timerInterval = interval;
        m_workTimer->setInterval(interval);
    }
}

void CSystem::onTimer(CWindowTimer*) {
    work();
}

}  // namespace tolv::win32
