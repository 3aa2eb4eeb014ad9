#pragma once

#include "timer_engine.h"

#include <functional>
#include <map>
#include <queue>
#include <tuple>
#include <vector>

// Virtual time for tests: nothing fires until the test advances the time; then every due
// tick fires in time order (ties in the order they were armed) and its handler runs
// synchronously. Posted events (the error box) are delivered after each tick, as the event
// loop would. A timer never fires again while its own handler runs; a nested advance from
// inside a handler (a modal loop) fires the other timers meanwhile.
class VirtualTimerEngine : public TimerEngine {
public:
    void start(Timer& timer, quint32 firstDelayMs, quint32 periodMs) override;
    void stop(Timer& timer) override;
    void remove(Timer& timer) noexcept override { m_entries.erase(&timer); }
    std::size_t timerCount() const override { return m_entries.size(); }
    void shutdown() override
    {
        m_shutDown = true;
        m_entries.clear();
        m_queue = {};
    }

    qint64 now() const { return m_now; }
    void advance(qint64 ms) { advanceTo(m_now + ms); }
    void advanceTo(qint64 time);
    // The thread is busy for ms: time passes and nothing fires. Each timer then makes up its
    // missed periods with one tick and goes on at its old phase, as a timerfd does.
    void stall(qint64 ms) { m_now += ms; }
    // Fires the next due tick, if one comes no later than limit; returns whether one did.
    bool fireNext(qint64 limit);

    bool isShutDown() const { return m_shutDown; }
    bool isScheduled(const Timer& timer) const;
    // The virtual time of timer's next tick, or -1.
    qint64 nextTick(const Timer& timer) const;

    // Makes every tick late by the returned number of milliseconds, as a busy loop would;
    // the nominal schedule (and so the next period) is unchanged.
    void setLateness(std::function<qint64()> lateness) { m_lateness = std::move(lateness); }

    // Runs right after every tick's handler, before posted events (an error box) are
    // delivered, e.g. to check invariants.
    void setAfterTick(std::function<void(Timer&)> afterTick) { m_afterTick = std::move(afterTick); }

private:
    struct Entry {
        qint64 due;     // nominal time of the next tick
        qint64 deliver; // when it is delivered: due plus lateness
        quint64 order;
        quint32 period;
        bool firing = false;
    };

    // deliver, order, timer: the earliest first. A rescheduled or stopped timer leaves its
    // old key behind; a key whose order no longer matches its entry is skipped.
    using Key = std::tuple<qint64, quint64, Timer*>;

    void schedule(Timer* timer, Entry& entry, qint64 due);
    void dropStaleKeys();

    std::map<Timer*, Entry> m_entries;
    std::priority_queue<Key, std::vector<Key>, std::greater<Key>> m_queue;
    qint64 m_now = 0;
    quint64 m_order = 0;
    bool m_shutDown = false;
    std::function<qint64()> m_lateness;
    std::function<void(Timer&)> m_afterTick;
};
