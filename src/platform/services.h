#pragma once

class Clock;
class EventBoundary;
class Modality;
class Prompts;
class SoundOutput;
class TimerEngine;

// The services the windows are built on. ProgramServices (src/app) puts the real ones
// together; tests pass virtual time, a fixed clock, scripted prompts and recorders.
struct Services {
    TimerEngine& timers;
    EventBoundary& events;
    const Clock& clock;
    Prompts& prompts;
    Modality& modality;
    SoundOutput& sound;
};
