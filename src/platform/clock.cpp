#include "clock.h"

namespace {

// Removes the time-zone field ("t", "tt", ...) and the blanks around it from a time format,
// leaving quoted literal text alone.
QString withoutTimeZone(const QString& format)
{
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        out += c;
    }
    return out.simplified();
}

} // namespace

QString longTimeText(const QLocale& locale, const QTime& time)
{
    return locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

QString shortDateText(const QLocale& locale, const QDate& date)
{
    return locale.toString(date, locale.dateFormat(QLocale::ShortFormat));
}
