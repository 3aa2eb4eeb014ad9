#pragma once

#include "time_row.h"
#include "time_row_rule.h"

#include <QDateTime>
#include <QString>
#include <optional>

// When a time row switches from a moment on, as its rule reads it: the periods of an every-day
// row on the days of the week it names (one beginning each day, overnight where the end is not
// after the start), or the one period of a dated row. Moments are wall-clock times.
class RowTimeline {
public:
    RowTimeline(const TimeRow& row, const TimeRowRule& rule);

    struct Next {
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        // Why the row switches no more, or a moment that does not happen on a day; empty when
        // both come as they should.
        QString remark;
    };
    // The row's next start and end after now. The end is the end of the period that holds now,
    // or else of the next one.
    Next after(const QDateTime& now) const;
    // The period that holds now (its start not after now, its end after it), if one does.
    std::optional<TimeRowRule::Period> holding(const QDateTime& now) const;

private:
    // The period of a dated row, or why it has none.
    std::optional<TimeRowRule::Period> datedPeriod(QString* why) const;

    const TimeRow& m_row;
    const TimeRowRule& m_rule;
};
