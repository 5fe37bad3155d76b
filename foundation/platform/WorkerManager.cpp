/*
 * Steps a group of workers and keeps the group's period. Workers and managers refer to each other:
 * adding a worker also registers this manager with it, and a change of period travels upwards
 * through updatePeriod(). Each change to the worker list is followed by recomputePeriod().
 */
#include "foundation/platform/WorkerManager.h"

#include "foundation/platform/os/Clock.h"

namespace tolv {

namespace {

// Euclid's algorithm; in 64 bits, where the remainder of the most negative period by -1
// cannot overflow.
std::int64_t greatestCommonDivisor(std::int64_t a, std::int64_t b) {
    // For 30 and 50 the pairs run (50, 30), (30, 20), (20, 10), (10, 0), which gives 10.
    while (b != 0) {
        const std::int64_t rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

}  // namespace

CWorkerManager::~CWorkerManager() {
    // Workers that outlive this manager must not go on notifying it.
    for (std::int32_t i = m_workers.getCount() - 1; i >= 0; --i) {
        if (PFrail<IWorker> worker = m_workers.get(i)) worker->removeManager(this);
    }
    m_period = 0;
}

void CWorkerManager::work() {
    // Taken before the workers run, so it marks the start of the step.
    m_lastWorkTime = os::milliseconds();
    forEachWorker([](IWorker* worker) { worker->work(); });
}

void CWorkerManager::addManager(IWorkerManager* manager) {
    m_managers.addFrail(manager);
}

bool CWorkerManager::removeManager(IWorkerManager* manager) {
    return m_managers.remove(manager);
}

void CWorkerManager::addFrailWorker(IWorker* worker) {
    m_workers.addFrail(worker);
    recomputePeriod();
    worker->addManager(this);
}

void CWorkerManager::addWorker(IWorker* worker) {
    m_workers.add(worker);
    recomputePeriod();
    worker->addManager(this);
}

void CWorkerManager::removeWorker(IWorker* worker) {
    // Told first, since dropping the list's entry may release the last reference to the worker.
    worker->removeManager(this);
    m_workers.remove(worker);
    recomputePeriod();
}

void CWorkerManager::updatePeriod(IWorker*) {
    recomputePeriod();
}

void CWorkerManager::recomputePeriod() {
    // Zero means no period found yet: periods 0, 40 and 60 skip the first, take 40 and end at 20.
    std::int64_t period = 0;
    for (std::int32_t i = 0; i < m_workers.getCount(); ++i) {
        PFrail<IWorker> worker = m_workers.get(i);
        const std::int32_t p = worker ? worker->getPeriod() : 0;
        if (p == 0) continue;
        period = period == 0 ? p : greatestCommonDivisor(p, period);
        if (period < 2) {
            // No divisor can be smaller.
            period = 1;
            break;
        }
    }
    m_period = static_cast<std::int32_t>(period);
    // The managers are told even when the period is unchanged, and each may recompute in turn, so
    // managers must not form a cycle. Walking backwards keeps the remaining indices valid if a
    // manager removes itself.
    for (std::int32_t i = m_managers.getCount() - 1; i >= 0; --i) {
        if (PFrail<IWorkerManager> manager = m_managers.get(i)) manager->updatePeriod(this);
    }
}

PFrail<IWorker> CWorkerManager::findWorker(const IWorker* worker) const {
    for (std::int32_t i = 0; i < m_workers.getCount(); ++i) {
        PFrail<IWorker> entry = m_workers.get(i);
        if (entry.get() == worker) return entry;
    }
    return PFrail<IWorker>();
}

std::int32_t workTimerInterval(std::int32_t period) {
    // A period of 5 gives 20, and 50 stays 50.
    if (period == 0) return 100;
    return period < 20 ? 20 : period;
}

}  // namespace tolv
