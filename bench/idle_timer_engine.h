#pragma once

#include "timer_engine.h"

// Never delivers a tick: the tick-cost loop calls the handler itself, and no timer may run
// in between.
class IdleTimerEngine : public TimerEngine {
public:
    void start(Timer&, quint32, quint32) override {}
    void stop(Timer&) override {}
    void remove(Timer&) noexcept override {}
    std::size_t timerCount() const override { return 0; }
    void shutdown() override {}
};
