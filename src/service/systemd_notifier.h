#pragma once

#include "timer.h"

#include <QString>
#include <memory>

class EventBoundary;
class TimerEngine;

// Tells systemd how the service is doing, when it was started with Type=notify: ready once the
// start-up clear is done and the engine runs, a status line kept current, reloading and
// stopping. When the unit sets a watchdog, the event loop answers it at half its period, so
// a loop that hangs is noticed and the service restarted. Without systemd all of it does
// nothing.
class SystemdNotifier {
public:
    SystemdNotifier(TimerEngine& timers, EventBoundary& events);
    ~SystemdNotifier();

    SystemdNotifier(const SystemdNotifier&) = delete;
    SystemdNotifier& operator=(const SystemdNotifier&) = delete;

    void ready();
    // A new status line; the same line again is not sent.
    void status(const QString& text);
    void reloading();
    void stopping();

private:
    void send(const QString& state);

    QString m_status;
    std::unique_ptr<Timer> m_watchdog;
};
