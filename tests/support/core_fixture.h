#pragma once

// The engine's tests run on Qt Core alone, which shows that the engine needs no more: a test
// that a library drags Qt Gui or Widgets into stops here.
#if defined(QT_GUI_LIB) || defined(QT_WIDGETS_LIB)
#error "an engine test links Qt Gui or Qt Widgets"
#endif

#include "core_services.h"
#include "engine.h"
#include "event_boundary.h"
#include "event_log.h"
#include "logged_errors.h"
#include "port.h"
#include "recording_port_device.h"
#include "scripted_questions.h"
#include "virtual_clock.h"
#include "virtual_timer_engine.h"

#include <functional>
#include <memory>

// The engine on fake services, with no window: virtual time and clock (German locale,
// starting 2026-12-15 13:05:09.000 unless told otherwise), a recording port, the engine's cue
// requests, scripted questions and the errors of its handlers, all in one log:
// "t=0 port 888 = 0", "t=10 cue Sounds\A1Start.wav", "t=10 error 'x' ist kein gültiger
// Integerwert". The run starts on the default address, which is cleared, as the window
// program starts.
class CoreFixture {
public:
    static QDateTime defaultStart() { return QDateTime(QDate(2026, 12, 15), QTime(13, 5, 9)); }

    // With startNow false, the test prepares the fakes and calls start() itself.
    explicit CoreFixture(bool startNow = true, QDateTime start = defaultStart());
    ~CoreFixture();

    void start();

    // Lets virtual time pass; every due tick runs.
    void advance(qint64 ms) { engine.advance(ms); }
    // Runs what a user's action or a remote command runs, through the event boundary: a
    // failure ends it at the failing step and is logged.
    void act(const std::function<void()>& action) { events.run(action); }

    Engine& core() { return *m_core; }

    VirtualTimerEngine engine;
    EventLog log;
    VirtualClock clock;
    RecordingPortDevice port;
    Port portWriter{port};
    ScriptedQuestions questions;
    LoggedErrors errors;
    EventBoundary events;
    CoreServices services;

private:
    std::unique_ptr<Engine> m_core;
};
