#pragma once

#include "place.h"
#include "sun_time.h"
#include "time_row.h"
#include "weekdays.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>

// What a time row's texts mean, read under the clock's locale at a place: what the start and the
// end do to the output, the days of the week an every-day row switches on, and the moments of its
// start and end on a day. A start or end is a clock time written as the clock shows it, or the
// sun's moment ("sunset-00:30") at the place; either is kept inside the row's limits on its day.
// Moments are wall-clock times in the local zone, as the clock face shows them.
class TimeRowRule {
public:
    enum class Action { On, Off, Toggle };

    // place: none where the settings name none.
    TimeRowRule(const TimeRow& row, const QLocale& locale, const std::optional<Place>& place,
                const QTimeZone& zone);

    // Why the row cannot switch: an action or days that are none, a sun moment without a place or
    // with an offset that is none, a limit that is no time or that cannot be met. Empty when it
    // can. A clock text the clock never shows is no problem here: it matches by its text alone,
    // as ever.
    const QString& problem() const { return m_problem; }

    Action action() const { return m_action; }
    // Whether an every-day row switches on a day (1 is Monday); a dated row switches on its date.
    bool switchesOn(int dayOfWeek) const { return m_days.includesDay(dayOfWeek); }
    // Whether the start or end follows the sun.
    bool startFollowsSun() const { return m_startSun.has_value(); }
    bool endFollowsSun() const { return m_endSun.has_value(); }

    // The start's or end's moment on day: its clock time on that day, or the sun's moment of that
    // day with the offset, kept inside the limits. None where the text is no moment the clock
    // shows, and where the sun's moment does not happen that day (polar day or night).
    std::optional<QDateTime> startOn(QDate day) const;
    std::optional<QDateTime> endOn(QDate day) const;
    // The dates the row's date texts name, as the clock shows them; none for a text it never shows.
    std::optional<QDate> startDate() const { return m_startDate; }
    std::optional<QDate> endDate() const { return m_endDate; }

    // The period that starts on day: its start, and its end on the same day, or on the next day
    // where the end's moment on the same day is not after the start (an overnight row). None where
    // either moment does not happen.
    struct Period {
        QDateTime start;
        QDateTime end;
    };
    std::optional<Period> periodFrom(QDate day) const;

    // A day's moment of a sun time, in words for the journal: "Sonnenuntergang am 21.06.26".
    QString missingSunMoment(bool start, QDate day) const;

private:
    struct Moment {
        std::optional<QTime> clock;
        std::optional<SunTime> sun;
        std::optional<QTime> notBefore;
        std::optional<QTime> notAfter;
    };
    Moment readMoment(const QString& text, const QString& notBefore, const QString& notAfter,
                      const QString& whichLimits);
    std::optional<QDateTime> momentOn(const Moment& moment, QDate day) const;
    void noteProblem(const QString& problem);

    QLocale m_locale;
    std::optional<Place> m_place;
    QTimeZone m_zone;
    Action m_action = Action::On;
    Weekdays m_days;
    Moment m_start;
    Moment m_end;
    std::optional<SunTime> m_startSun;
    std::optional<SunTime> m_endSun;
    std::optional<QDate> m_startDate;
    std::optional<QDate> m_endDate;
    QString m_problem;
};
