#pragma once

#include "error_box.h"
#include "event_boundary.h"
#include "qt_modality.h"
#include "qt_prompts.h"
#include "qt_sound_output.h"
#include "services.h"
#include "system_clock.h"
#include "timerfd_engine.h"

#include <optional>

// The services the program runs on, put together once for the program's entry point, the
// whole-program run and the benchmark: timers from timerfds, the system clock, Qt's message
// boxes and file dialogs, modal showing in a nested event loop and cues through Qt
// Multimedia, with the error box under the application's title and the event boundary that
// reports to it. A caller may bring its own timer engine, prompts, modality or sound instead
// of the real one; what it brings must outlive this object.
//
// Made after the application object and before the Program, so that it outlives every window
// and timer built on it.
class ProgramServices {
public:
    struct Replacements {
        TimerEngine* timers = nullptr;
        Prompts* prompts = nullptr;
        Modality* modality = nullptr;
        SoundOutput* sound = nullptr;
    };

    // CUE_LANGUAGE: the folder of the spoken cues' language beside the German ones, empty for
    // German (Language::cueFolder()).
    explicit ProgramServices(const QString& cueLanguage = {});
    explicit ProgramServices(const Replacements& replacements, const QString& cueLanguage = {});

    Services& services() { return m_services; }
    EventBoundary& events() { return m_events; }

private:
    // The real parts, made only where no replacement is given. Qt's default glib event
    // dispatcher stays under the timerfd engine: a native GTK file dialog runs glib's own
    // loop, and only with that dispatcher do the ticks go on while it is open.
    std::optional<TimerfdEngine> m_ownTimers;
    std::optional<QtPrompts> m_ownPrompts;
    std::optional<QtModality> m_ownModality;
    std::optional<QtSoundOutput> m_ownSound;

    SystemClock m_clock;
    Prompts& m_prompts;
    ErrorBox m_errors;
    EventBoundary m_events;
    Services m_services;
};
