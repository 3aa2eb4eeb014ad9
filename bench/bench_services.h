#pragma once

#include "error_box.h"
#include "event_boundary.h"
#include "immediate_modality.h"
#include "mosquitto_link.h"
#include "qt_password_prompt.h"
#include "quiet_prompts.h"
#include "remote_services.h"
#include "services.h"
#include "silent_sound.h"
#include "system_clock.h"

class TimerEngine;

// The services a measured Program runs on: the given timer engine, the system clock, no
// boxes, no sound, and the real MQTT link, connected only where a measurement switches remote
// control on. Declared before the Program, so it outlives it.
class BenchServices {
public:
    explicit BenchServices(TimerEngine& timers);

    Services& services() { return m_services; }
    const RemoteServices& remote() const { return m_remote; }
    EventBoundary& events() { return m_events; }

    // Shows the error boxes still waiting in the event queue, then prints every message the
    // program reported under the measurement's label. Returns whether there was none.
    bool checkNoErrors(const char* label);

private:
    SystemClock m_clock;
    QuietPrompts m_prompts;
    ImmediateModality m_modality;
    SilentSound m_sound;
    ErrorBox m_errors;
    EventBoundary m_events;
    Services m_services;
    MosquittoLink m_link;
    QtPasswordPrompt m_passwordPrompt;
    RemoteServices m_remote;
};
