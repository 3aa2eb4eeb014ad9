#pragma once

#include <QtGlobal>

class Timer;

// Delivers the ticks of Timers. The program uses Linux timerfds (Qt's precise timers where none
// can be made); tests use a virtual engine that fires due ticks in time order when told to
// advance.
class TimerEngine {
public:
    virtual ~TimerEngine() = default;

    // (Re)starts the ticks of timer: the first after firstDelayMs, then every periodMs,
    // each period counted from the due time of the previous tick.
    virtual void start(Timer& timer, quint32 firstDelayMs, quint32 periodMs) = 0;
    virtual void stop(Timer& timer) = 0;

    // Ends all ticks for good: once the main window has closed no handler may run again.
    virtual void shutdown() = 0;
};
