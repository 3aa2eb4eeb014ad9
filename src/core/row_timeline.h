#pragma once

#include "time_row.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

// When a time row switches, read from its texts as the clock face shows them under a locale:
// its next start and its next end after a moment, as the time switch switches them once the time
// control is on, or why it switches no more. Times are wall-clock times of the day, as the clock
// face shows them.
class RowTimeline {
public:
    RowTimeline(const TimeRow& row, const QLocale& locale);

    struct Next {
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        // Why the row switches no more, or why one of its moments never comes; empty when both
        // come.
        QString remark;
    };
    // The row's next moments after now, as the time control switched on at now finds them.
    Next after(const QDateTime& now) const;

private:
    std::optional<QTime> m_start;
    std::optional<QTime> m_end;
    std::optional<QDate> m_startDate;
    std::optional<QDate> m_endDate;
    bool m_everyDay;
    QString m_problem;
};
