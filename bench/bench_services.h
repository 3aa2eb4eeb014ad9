#pragma once

#include "immediate_modality.h"
#include "mosquitto_link.h"
#include "program_services.h"
#include "qt_password_prompt.h"
#include "quiet_prompts.h"
#include "remote_services.h"
#include "silent_sound.h"

class TimerEngine;

// The services a measured Program runs on: the program's own, with the given timer engine,
// no boxes and no sound, and the real MQTT link, connected only where a measurement switches
// remote control on. Declared before the Program, so it outlives it.
class BenchServices {
public:
    explicit BenchServices(TimerEngine& timers);

    Services& services() { return m_program.services(); }
    const RemoteServices& remote() const { return m_remote; }
    EventBoundary& events() { return m_program.events(); }

    // Shows the error boxes still waiting in the event queue, then prints every message the
    // program reported under the measurement's label. Returns whether there was none.
    bool checkNoErrors(const char* label);

private:
    QuietPrompts m_prompts;
    ImmediateModality m_modality;
    SilentSound m_sound;
    ProgramServices m_program;
    MosquittoLink m_link;
    QtPasswordPrompt m_passwordPrompt;
    RemoteServices m_remote;
};
