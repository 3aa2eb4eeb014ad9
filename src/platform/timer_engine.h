#pragma once

#include <QtGlobal>
#include <cstddef>

class Timer;

// Delivers the ticks of Timers. The program uses Linux timerfds (Qt's precise timers where none
// can be made); tests use a virtual engine that fires due ticks in time order when told to
// advance.
class TimerEngine {
public:
    virtual ~TimerEngine() = default;

    // (Re)starts the ticks of timer: the first after firstDelayMs, then every periodMs,
    // each period counted from the due time of the previous tick.
    // Both throw NoTimers when the system refuses.
    virtual void start(Timer& timer, quint32 firstDelayMs, quint32 periodMs) = 0;
    virtual void stop(Timer& timer) = 0;
    // Forgets timer and frees what was held for it (a file descriptor, a Qt timer). Called by
    // a timer's destructor, never from its own handler; never throws.
    virtual void remove(Timer& timer) noexcept = 0;
    // How many timers the engine holds something for, so that tests see none is kept.
    virtual std::size_t timerCount() const = 0;

    // Ends all ticks for good: once the main window has closed no handler may run again.
    virtual void shutdown() = 0;
};
