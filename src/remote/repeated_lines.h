#pragma once

#include "timer.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class EventBoundary;
class TimerEngine;

// Lines for a log that a sender outside may repeat without end (a client that sends the same
// bad command every second). Each line is told the first time it comes; the same line again is
// only counted, and the count is told in one line "LINE (N mal wiederholt)": before the next
// new line, at end(), and otherwise once a minute. A new line is never held back. A line that
// did not come for a whole minute is forgotten, so that it is told whole when it comes back.
class RepeatedLines {
public:
    using Reporter = std::function<void(const QString& line)>;

    RepeatedLines(TimerEngine& timers, EventBoundary& events, Reporter report);

    void tell(const QString& line);
    // Tells the counts and forgets every line: what follows starts anew (a new connection).
    void end();

private:
    struct Seen {
        // Since its count was last told.
        int repeats = 0;
        // Whether it came since the last minute's tick.
        bool lately = true;
    };

    void tellCounts();
    void minutePassed();

    Reporter m_report;
    // The lines remembered, in the order they first came.
    QStringList m_lines;
    QHash<QString, Seen> m_seen;
    Timer m_minute;
};
