#pragma once

class Clock;
class EventBoundary;
class Modality;
class Prompts;
class SoundOutput;
class TimerEngine;

// The services the windows are built on. Only the program's entry point creates the real
// ones; tests pass virtual time, a fixed clock, scripted prompts and recorders.
struct Services {
    TimerEngine& timers;
    EventBoundary& events;
    const Clock& clock;
    Prompts& prompts;
    Modality& modality;
    SoundOutput& sound;
};
