#include "row_timeline.h"

#include "clock.h"
#include "shown_text.h"

#include <QCoreApplication>

namespace {

std::optional<QTime> timeOf(const QLocale& locale, const QString& text)
{
    const QTime time = timeFromLongText(locale, text);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

std::optional<QDate> dateOf(const QLocale& locale, const QString& text)
{
    const QDate date = dateFromShortText(locale, text);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

QString notAMoment(const QString& text)
{
    return QCoreApplication::translate("RowTimeline",
                                       "»%1« zeigt die Uhr nie; die Zeile schaltet so nie.")
        .arg(shownText(text));
}

} // namespace

RowTimeline::RowTimeline(const TimeRow& row, const QLocale& locale)
    : m_start(timeOf(locale, row.startTime))
    , m_end(timeOf(locale, row.endTime))
    , m_everyDay(row.everyDay)
{
    if (!m_start)
        m_problem = notAMoment(row.startTime);
    else if (!m_end)
        m_problem = notAMoment(row.endTime);
    if (m_everyDay)
        return;
    m_startDate = dateOf(locale, row.startDate);
    m_endDate = dateOf(locale, row.endDate);
    if (m_problem.isEmpty() && !m_startDate)
        m_problem = notAMoment(row.startDate);
    else if (m_problem.isEmpty() && !m_endDate)
        m_problem = notAMoment(row.endDate);
}

RowTimeline::Next RowTimeline::after(const QDateTime& now) const
{
    Next next;
    if (!m_problem.isEmpty()) {
        next.remark = m_problem;
        return next;
    }
    if (m_everyDay) {
        // Each day's start, and its end on the same day or, for an end not after the start, on
        // the next.
        const QDate today = now.date();
        for (const QDate day : {today.addDays(-1), today, today.addDays(1)}) {
            const QDateTime start(day, *m_start);
            const QDateTime end(*m_end > *m_start ? day : day.addDays(1), *m_end);
            if (!next.start && start > now)
                next.start = start;
            if (!next.end && end > now)
                next.end = end;
        }
        return next;
    }
    const QDateTime start(*m_startDate, *m_start);
    const QDateTime end(*m_endDate, *m_end);
    if (start <= now) {
        next.remark = QCoreApplication::translate("RowTimeline",
                                                  "Der Start %1 ist vorbei; die Zeile schaltet "
                                                  "erst wieder, wenn er geändert wird.")
                          .arg(start.toString(Qt::ISODate));
        return next;
    }
    next.start = start;
    if (end > start)
        next.end = end;
    else
        next.remark = QCoreApplication::translate(
            "RowTimeline", "Das Ende liegt nicht nach dem Start und schaltet nie zurück.");
    return next;
}
