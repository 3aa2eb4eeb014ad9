/*
 * Works out when a time row switches next and which of its periods holds at a given moment.
 * after() and holding() both give up first on a problem of the rule, then part ways by the kind of
 * row. A dated row has one period, from datedPeriod(); an every-day row is asked for a period day
 * by day. Nothing is kept between calls, so an answer depends on the row, its rule and the moment
 * passed in.
 */
#include "row_timeline.h"

#include <QCoreApplication>

namespace {

// How far ahead an every-day row's next moments are looked for: a year and a little, so that a
// row of one day of the week, or one whose sun moment does not happen for months beyond the
// polar circles, still finds its next one.
constexpr int daysAhead = 400;

} // namespace

RowTimeline::RowTimeline(const TimeRow& row, const TimeRowRule& rule)
    : m_row(row)
    , m_rule(rule)
{
}

// Gives the single period of a dated row, or nothing when an end of it is missing or the two are
// out of order. The reason goes to why, which may be null, as holding() passes it.
std::optional<TimeRowRule::Period> RowTimeline::datedPeriod(QString* why) const
{
    const std::optional<QDate> startDate = m_rule.startDate();
    const std::optional<QDate> endDate = m_rule.endDate();
    const std::optional<QDateTime> start = startDate ? m_rule.startOn(*startDate) : std::nullopt;
    const std::optional<QDateTime> end = endDate ? m_rule.endOn(*endDate) : std::nullopt;
    if (!start || !end) {
        if (why) {
            // When both ends are missing, the start is the one explained. An empty text means the
            // sun is not the cause, so the remark falls back to a time the clock does not show.
            const QString missing = !start ? m_rule.missingSunMoment(true, *startDate)
                                           : m_rule.missingSunMoment(false, *endDate);
            *why = missing.isEmpty()
                       ? QCoreApplication::translate("RowTimeline",
                                                     "Start oder Ende zeigt die Uhr nie; die "
                                                     "Zeile schaltet so nie.")
                       //: %1: a sun moment and its day, "Sonnenuntergang am 21.06.26".
                       : QCoreApplication::translate("RowTimeline", "%1 findet nicht statt.")
                             .arg(missing);
        }
        return std::nullopt;
    }
    // Equal moments are refused too, since such a period would have no length.
    if (*end <= *start) {
        if (why)
            *why = QCoreApplication::translate(
                "RowTimeline", "Das Ende liegt nicht nach dem Start und schaltet nie zurück.");
        return std::nullopt;
    }
    return TimeRowRule::Period{*start, *end};
}

RowTimeline::Next RowTimeline::after(const QDateTime& now) const
{
    Next next;
    if (!m_rule.problem().isEmpty()) {
        next.remark = m_rule.problem();
        return next;
    }
    if (!m_row.everyDay) {
        QString why;
        const std::optional<TimeRowRule::Period> period = datedPeriod(&why);
        if (!period) {
            // A start alone still switches, where it comes.
            const std::optional<QDate> startDate = m_rule.startDate();
            if (const auto start = startDate ? m_rule.startOn(*startDate) : std::nullopt;
                start && *start > now)
                next.start = start;
            next.remark = why;
            return next;
        }
        // Start and end are judged separately. At 21:00 in a period from 20:00 to 22:00 only the
        // end is still to come, so next.start stays empty. A moment equal to now no longer counts
        // as next.
        if (period->start > now)
            next.start = period->start;
        if (period->end > now)
            next.end = period->end;
        else
            next.remark =
                QCoreApplication::translate("RowTimeline", "Der Zeitraum ist vorbei; die Zeile "
                                                           "schaltet erst wieder, wenn er geändert "
                                                           "wird.");
        return next;
    }
    const QDate today = now.date();
    // The search begins yesterday because an overnight period may still be running. At 01:00, with
    // 22:00 to 06:00 on every day, yesterday's period gives the end at 06:00 and today's the start
    // at 22:00.
    for (int offset = -1; offset <= daysAhead && !(next.start && next.end); ++offset) {
        const QDate day = today.addDays(offset);
        if (!m_rule.switchesOn(day.dayOfWeek()))
            continue;
        const std::optional<TimeRowRule::Period> period = m_rule.periodFrom(day);
        if (!period) {
            // Only the first missing sun moment from today on is remarked. The remark stays even
            // if a later day supplies the next switching.
            if (next.remark.isEmpty() && offset >= 0) {
                QString missing = m_rule.missingSunMoment(true, day);
                // A start that does occur leaves the end as the missing half, so the text is asked
                // for again.
                if (m_rule.startOn(day))
                    missing = m_rule.missingSunMoment(false, day);
                if (!missing.isEmpty())
                    next.remark = QCoreApplication::translate("RowTimeline", "%1 findet nicht "
                                                                             "statt.")
                                      .arg(missing);
            }
            continue;
        }
        // Days are visited in ascending order, so the first hit is kept and later days do not
        // overwrite it.
        if (!next.start && period->start > now)
            next.start = period->start;
        if (!next.end && period->end > now)
            next.end = period->end;
    }
    return next;
}

std::optional<TimeRowRule::Period> RowTimeline::holding(const QDateTime& now) const
{
    if (!m_rule.problem().isEmpty())
        return std::nullopt;
    if (!m_row.everyDay) {
        const std::optional<TimeRowRule::Period> period = datedPeriod(nullptr);
        // The start belongs to the period and the end does not: one from 20:00 to 22:00 holds at
        // 20:00:00 but no longer at 22:00:00.
        if (period && period->start <= now && now < period->end)
            return period;
        return std::nullopt;
    }
    // The period of yesterday (overnight) or of today.
    for (const QDate day : {now.date().addDays(-1), now.date()}) {
        // The weekday tested is that of the day the period starts. A Friday row from 22:00 to
        // 06:00 therefore still holds on Saturday at 01:00, through yesterday's pass.
        if (!m_rule.switchesOn(day.dayOfWeek()))
            continue;
        const std::optional<TimeRowRule::Period> period = m_rule.periodFrom(day);
        if (period && period->start <= now && now < period->end)
            return period;
    }
    return std::nullopt;
}
