/*
 * Thins out repeated log lines, with a list keeping their order and a hash keeping each line's
 * count. Both hold the same lines between calls, and the timer is enabled only while there are
 * some.
 */
#include "repeated_lines.h"

#include <QCoreApplication>

namespace {

constexpr quint32 minuteMs = 60 * 1000;

} // namespace

RepeatedLines::RepeatedLines(TimerEngine& timers, EventBoundary& events, Reporter report)
    : m_report(std::move(report))
    , m_minute(
          timers, events, [this] { minutePassed(); }, false, minuteMs)
{
}

void RepeatedLines::tell(const QString& line)
{
    if (const auto known = m_seen.find(line); known != m_seen.end()) {
        ++known->repeats;
        known->lately = true;
        return;
    }
    // The counts first, so that the log keeps the order in which things happened.
    tellCounts();
    m_lines << line;
    // A fresh entry counts as having come lately, so it survives the first tick; without a repeat
    // the second one drops it.
    m_seen.insert(line, {});
    m_minute.setEnabled(true);
    m_report(line);
}

void RepeatedLines::end()
{
    tellCounts();
    m_lines.clear();
    m_seen.clear();
    m_minute.setEnabled(false);
}

void RepeatedLines::tellCounts()
{
    for (const QString& line : std::as_const(m_lines)) {
        Seen& seen = m_seen[line];
        if (seen.repeats == 0)
            continue;
        m_report(QCoreApplication::translate("RepeatedLines", "%1 (%n mal wiederholt)", nullptr,
                                             seen.repeats)
                     .arg(line));
        // Only the count restarts; whether the line came lately is for the minute's tick to clear.
        seen.repeats = 0;
    }
}

void RepeatedLines::minutePassed()
{
    tellCounts();
    QStringList kept;
    for (const QString& line : std::as_const(m_lines)) {
        Seen& seen = m_seen[line];
        if (!seen.lately) {
            // The removal invalidates the reference seen, so it must not be used afterwards.
            m_seen.remove(line);
            continue;
        }
        seen.lately = false;
        kept << line;
    }
    m_lines = kept;
    m_minute.setEnabled(!m_lines.isEmpty());
}
