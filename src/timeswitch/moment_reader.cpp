/*
 * Turns a time and a date text into one count of seconds, cached until either text or the locale
 * changes.
 */
#include "moment_reader.h"

#include "clock.h"

std::optional<qint64> MomentReader::read(const QLocale& locale, const QString& time,
                                         const QString& date)
{
    if (m_read && time == m_time && date == m_date && locale == m_locale)
        return m_moment;
    m_read = true;
    m_locale = locale;
    m_time = time;
    m_date = date;
    m_moment.reset();
    const QTime t = timeFromLongText(locale, time);
    const QDate d = t.isValid() ? dateFromShortText(locale, date) : QDate();
    // Julian day 2 at 01:00:00 gives 2 * 86,400 + 3,600 = 176,400.
    if (d.isValid())
        m_moment = d.toJulianDay() * 86'400 + t.msecsSinceStartOfDay() / 1000;
    return m_moment;
}
