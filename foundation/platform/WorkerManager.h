// Workers: objects that want to be called regularly to do a slice of work. A worker manager
// calls all of its workers in one step and asks for steps at the greatest common divisor of
// their periods; being a worker itself, it can sit in another manager.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/FrailArray.h"

namespace tolv {

class IWorkerManager;

class IWorker : public virtual IBase {
public:
    // One step.
    virtual void work() = 0;
    // The millisecond clock at the start of the last step; 0 before the first.
    virtual std::int64_t getLastWorkTime() const = 0;
    // Milliseconds between steps; 0 when the worker asks for no particular period.
    virtual std::int32_t getPeriod() const = 0;
    // A manager to tell when the period changes.
    virtual void addManager(IWorkerManager* manager) = 0;
    virtual bool removeManager(IWorkerManager* manager) = 0;
};

class IWorkerManager : public virtual IWorker {
public:
    // The worker is not kept alive: it must be removed before it goes.
    virtual void addFrailWorker(IWorker* worker) = 0;
    virtual void addWorker(IWorker* worker) = 0;
    virtual void removeWorker(IWorker* worker) = 0;
    // A worker's period has changed.
    virtual void updatePeriod(IWorker* worker) = 0;
};

// Takes no lock: its users serialise the calls.
class CWorkerManager : public CObject, public virtual IWorkerManager {
public:
    CWorkerManager() = default;

    void work() override;
    std::int64_t getLastWorkTime() const override { return m_lastWorkTime; }
    std::int32_t getPeriod() const override { return m_period; }
    void addManager(IWorkerManager* manager) override;
    bool removeManager(IWorkerManager* manager) override;

    void addFrailWorker(IWorker* worker) override;
    void addWorker(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void updatePeriod(IWorker* worker) override;

    // The period becomes the greatest common divisor of the workers' periods (1 at the least,
    // 0 when none asks for one); then the managers of this manager are told.
    virtual void recomputePeriod();

protected:
    ~CWorkerManager() override;

    // Calls `call` with each worker, the last added first, held by a reference for the call.
    // Only the workers there when the walk began are called, and only those still there when
    // their turn comes: workers that join or leave meanwhile, themselves or others, make no
    // other worker be skipped or called twice.
    template <class Call>
    void forEachWorker(Call call);

    TFrailArray<IWorker> m_workers;
    std::int32_t m_period = 0;
    std::int64_t m_lastWorkTime = 0;
    TFrailArray<IWorkerManager> m_managers;

private:
    // The worker's entry, held by a reference; null when it has none (any more).
    PFrail<IWorker> findWorker(const IWorker* worker) const;
};

template <class Call>
void CWorkerManager::forEachWorker(Call call) {
    // Identities only: a worker that has left may be gone, so these are compared, never used.
    std::vector<const IWorker*> turns;
    turns.reserve(static_cast<std::size_t>(m_workers.getCount()));
    for (std::int32_t i = 0; i < m_workers.getCount(); ++i) turns.push_back(m_workers.get(i).get());
    for (auto turn = turns.rbegin(); turn != turns.rend(); ++turn) {
        if (PFrail<IWorker> worker = findWorker(*turn)) call(worker.get());
    }
}

// The interval of the timer that drives a worker manager's steps: 100 ms when it asks for no
// period, and never below 20 ms.
std::int32_t workTimerInterval(std::int32_t period);

}  // namespace tolv
