#pragma once

#include "clock_face.h"
#include "cue_requests.h"
#include "cycle_engine.h"
#include "outputs.h"
#include "remembers_settings.h"
#include "schedule.h"
#include "switchboard.h"
#include "time_switch.h"

class Port;
class Questions;
struct CoreServices;

// The program's engine, without any window: the outputs, the clock face, automatic control,
// the time switch with its schedule, and the switchboard over them. The window program shows
// it and passes the user's actions into it; a program without windows runs it as it is.
//
// Errors of its handlers go through the services' event boundary, questions to the one given,
// and cues leave it as requests (cues), which nothing need play.
class Engine : public RemembersSettings {
public:
    Engine(const CoreServices& services, Port& port, Questions& questions);

    CueRequests cues;
    Outputs outputs{cues};
    ClockFace clockFace;
    CycleEngine cycles;
    TimeSwitch timeSwitch;
    Schedule schedule{timeSwitch};
    Switchboard switchboard;

    // What the engine remembers: the refresh interval, the place of the sun's moments, the
    // outputs' names, the cycles' and the time switch's rows.
    void restoreSettings(const Settings& remembered) override;
    void saveSettings(Settings& settings) const override;
    // The place the settings name, where both its keys read as a point on Earth.
    static std::optional<Place> placeOf(const Settings& settings);
};
