#pragma once

#include <QtGlobal>
#include <functional>

class Clock;
class EventBoundary;
class TimerEngine;

// A window timer: an enabled flag and an unsigned 32-bit interval in milliseconds.
// Assigning either the value it already has changes nothing and keeps the running period;
// a different value restarts the period from that moment. An interval of 0 never fires,
// even while enabled. The handler runs through the event boundary, so a failing handler is
// reported and the timer keeps running.
class Timer {
public:
    Timer(TimerEngine& engine, EventBoundary& events, std::function<void()> onTimer,
          bool enabled = true, quint32 interval = 1000);
    ~Timer();

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    quint32 interval() const { return m_interval; }
    void setInterval(quint32 interval);

    // Whether ticks are due: enabled with a non-zero interval.
    bool running() const { return m_enabled && m_interval != 0; }

    // Keeps the ticks at a fixed phase of the clock's seconds: every tick, and the first one
    // after (re)starting, is aimed at the moment phaseMs past a whole second of the clock that
    // lies nearest to one interval ahead. Timing jitter then never makes two ticks share one
    // displayed second or skip one.
    void alignTo(const Clock& clock, int phaseMs);

    // Called by the engine when a tick is due.
    void fire();

private:
    void restart();
    quint32 firstDelay() const;

    TimerEngine& m_engine;
    EventBoundary& m_events;
    std::function<void()> m_onTimer;
    bool m_enabled;
    quint32 m_interval;
    const Clock* m_alignClock = nullptr;
    int m_alignPhase = 0;
};
