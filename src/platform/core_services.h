#pragma once

class Clock;
class EventBoundary;
class TimerEngine;

// The services the engine runs on, with windows or without: timers, the boundary every handler
// runs through, and the clock. The program and the service put the real ones together; tests
// pass virtual time and a fixed clock.
struct CoreServices {
    TimerEngine& timers;
    EventBoundary& events;
    const Clock& clock;
};
