#pragma once

#include "timer_engine.h"

#include <QTimer>
#include <memory>
#include <unordered_map>

// Ticks from Qt's precise timers on the program's one thread. A periodic precise timer
// counts each period from the due time of the previous tick, so the refresh cycle does not
// drift.
class QtTimerEngine : public TimerEngine {
public:
    void start(Timer& timer, quint32 firstDelayMs, quint32 periodMs) override;
    void stop(Timer& timer) override;
    void remove(Timer& timer) noexcept override;
    std::size_t timerCount() const override { return m_slots.size(); }
    void shutdown() override;

private:
    struct Slot {
        std::unique_ptr<QTimer> qtimer;
        int period = 0;
        bool firstShot = false;
        bool firing = false;
    };

    static int capped(quint32 ms);
    void fire(Timer& timer);

    std::unordered_map<Timer*, Slot> m_slots;
    bool m_shutDown = false;
};
