#include "clock.h"

#include <optional>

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

QString longTimeFormat(const QLocale& locale)
{
    return withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
}

// Reads the day, month and year of a date format built from the numeric fields d, dd, M, MM,
// yy and yyyy and literal text, with two-digit years in this century. Qt's own reader takes
// "yy" as 19yy, where 29 February 2000 reads as the invalid 29 February 1900. Anything the
// text does not fit, or a format with other fields (names of days or months), gives nullopt;
// the caller checks the result by writing it back.
std::optional<QDate> numericDate(const QString& format, const QString& text)
{
    int day = 0;
    int month = 0;
    int year = 0;
    qsizetype at = 0;
    const auto digits = [&](qsizetype least, qsizetype most, int& value) {
        qsizetype count = 0;
        value = 0;
        while (count < most && at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
            value = value * 10 + (text[at].unicode() - u'0');
            ++at;
            ++count;
        }
        return count >= least;
    };
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            // Two quotes stand for one literal quote, inside quoted text or outside.
            if (i + 1 < format.size() && format[i + 1] == u'\'') {
                if (at >= text.size() || text[at] != u'\'')
                    return std::nullopt;
                ++at;
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        qsizetype run = 1;
        while (!quoted && i + run < format.size() && format[i + run] == c)
            ++run;
        i += run;
        if (!quoted && (c == u'd' || c == u'M') && run <= 2) {
            if (!digits(run, 2, c == u'd' ? day : month))
                return std::nullopt;
        } else if (!quoted && c == u'y' && (run == 2 || run == 4)) {
            if (!digits(run, run, year))
                return std::nullopt;
            if (run == 2)
                year += 2000;
        } else if (!quoted && c.isLetter()) {
            return std::nullopt;
        } else {
            for (qsizetype k = 0; k < run; ++k, ++at)
                if (at >= text.size() || text[at] != c)
                    return std::nullopt;
        }
    }
    if (at != text.size())
        return std::nullopt;
    return QDate(year, month, day);
}

} // namespace

QString longTimeText(const QLocale& locale, const QTime& time)
{
    return locale.toString(time, longTimeFormat(locale));
}

QString shortDateText(const QLocale& locale, const QDate& date)
{
    return locale.toString(date, locale.dateFormat(QLocale::ShortFormat));
}

QStringList longTimeShapes(const QLocale& locale)
{
    QStringList texts;
    for (int hour = 0; hour < 24; ++hour)
        texts << longTimeText(locale, QTime(hour, 59, 59));
    return texts;
}

QStringList shortDateShapes(const QLocale& locale)
{
    // The 22nd to the 28th are seven days of the week in every month.
    QStringList texts;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 22; day <= 28; ++day)
            texts << shortDateText(locale, QDate(2000, month, day));
    }
    return texts;
}

QTime timeFromLongText(const QLocale& locale, const QString& text)
{
    const QTime time = locale.toTime(text, longTimeFormat(locale));
    if (!time.isValid() || longTimeText(locale, time) != text)
        return {};
    return time;
}

QDate dateFromShortText(const QLocale& locale, const QString& text)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QDate date;
    if (const std::optional<QDate> numeric = numericDate(format, text)) {
        date = *numeric;
    } else {
        // Names of days or months: Qt's reader, moved into this century for two-digit years.
        date = locale.toDate(text, format);
        if (date.isValid() && format.contains(QLatin1String("yy")) &&
            !format.contains(QLatin1String("yyyy")))
            date = date.addYears(100);
    }
    if (!date.isValid() || shortDateText(locale, date) != text)
        return {};
    return date;
}
