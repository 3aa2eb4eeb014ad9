#pragma once

#include "immediate_modality.h"
#include "program_services.h"
#include "quiet_prompts.h"
#include "silent_sound.h"

class TimerEngine;

// The services a measured Program runs on: the program's own, with the given timer engine,
// no boxes and no sound. Declared before the Program, so it outlives it.
class BenchServices {
public:
    explicit BenchServices(TimerEngine& timers);

    Services& services() { return m_program.services(); }
    EventBoundary& events() { return m_program.events(); }

    // Shows the error boxes still waiting in the event queue, then prints every message the
    // program reported under the measurement's label. Returns whether there was none.
    bool checkNoErrors(const char* label);

private:
    QuietPrompts m_prompts;
    ImmediateModality m_modality;
    SilentSound m_sound;
    ProgramServices m_program;
};
