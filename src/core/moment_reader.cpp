#include "moment_reader.h"

#include "clock.h"

std::optional<qint64> MomentReader::read(const QLocale& locale, const QString& time,
                                         const QString& date)
{
    // The clock label changes every second, the date label once a day: each text is read
    // again only when it changed.
    const bool fresh = !m_read || locale != m_locale;
    if (fresh) {
        m_read = true;
        m_locale = locale;
    }
    if (fresh || time != m_time) {
        m_time = time;
        const QTime t = timeFromLongText(locale, time);
        m_seconds =
            t.isValid() ? std::optional<qint64>(t.msecsSinceStartOfDay() / 1000) : std::nullopt;
    }
    if (fresh || date != m_date) {
        m_date = date;
        const QDate d = dateFromShortText(locale, date);
        m_day = d.isValid() ? std::optional<qint64>(d.toJulianDay()) : std::nullopt;
    }
    m_moment =
        m_seconds && m_day ? std::optional<qint64>(*m_day * 86'400 + *m_seconds) : std::nullopt;
    return m_moment;
}
