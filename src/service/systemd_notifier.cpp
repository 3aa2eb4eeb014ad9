/*
 * Passes each state change to systemd as one sd_notify message through send(); the constructor
 * adds a timer for the watchdog's message if a watchdog period is set.
 */
#include "systemd_notifier.h"

#include <systemd/sd-daemon.h>

SystemdNotifier::SystemdNotifier(TimerEngine& timers, EventBoundary& events)
{
    uint64_t periodUs = 0;
    if (sd_watchdog_enabled(0, &periodUs) > 0 && periodUs > 0) {
        // Half the period, and at least every millisecond: a watchdog of a few microseconds
        // would otherwise never be answered in time.
        const quint64 halfMs = qMax<quint64>(periodUs / 2000, 1);
        // A period of 30,000,000 µs gives 15,000 ms; 1,500 µs divides to 0 and is raised to 1.
        m_watchdog = std::make_unique<Timer>(
            timers, events, [this] { send(QStringLiteral("WATCHDOG=1")); }, true,
            quint32(qMin<quint64>(halfMs, std::numeric_limits<quint32>::max())));
    }
}

SystemdNotifier::~SystemdNotifier() = default;

void SystemdNotifier::send(const QString& state)
{
    // The 0 leaves the notification socket's variable in the environment, so later calls still
    // find it.
    sd_notify(0, state.toUtf8().constData());
}

void SystemdNotifier::ready()
{
    send(QStringLiteral("READY=1"));
}

void SystemdNotifier::status(const QString& text)
{
    if (text == m_status)
        return;
    m_status = text;
    // A newline would start another assignment in the message. m_status keeps the text unaltered
    // for the next comparison.
    QString line = text;
    line.replace(u'\n', u' ');
    send(QStringLiteral("STATUS=") + line);
}

void SystemdNotifier::reloading()
{
    send(QStringLiteral("RELOADING=1"));
}

void SystemdNotifier::stopping()
{
    send(QStringLiteral("STOPPING=1"));
}
