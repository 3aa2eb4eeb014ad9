#pragma once

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

// The current local date and time and the regional settings that format them.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual QLocale locale() const = 0;
    // The same moment as now(), as milliseconds since 1970 UTC: cheap enough for every tick.
    virtual qint64 nowMSecsSinceEpoch() const { return now().toMSecsSinceEpoch(); }
    // The zone of the local time, with its daylight-saving rules: where the sun's moments,
    // which are instants, are read as local times.
    virtual QTimeZone timeZone() const { return QTimeZone::systemTimeZone(); }
};

// The regional long time format (hours, minutes, seconds) without any time zone part.
QString longTimeText(const QLocale& locale, const QTime& time);
// The regional short date format.
QString shortDateText(const QLocale& locale, const QDate& date);

// Texts of every shape that longTimeText() and shortDateText() give under the locale, so
// that whatever holds the widest of them, with every digit as wide as the widest digit,
// holds any time or date: each hour of the day (its digits and its AM/PM text) with two-digit
// minutes and seconds; each month with each day of the week (their names) on two-digit days.
QStringList longTimeShapes(const QLocale& locale);
QStringList shortDateShapes(const QLocale& locale);

// The inverses: the time or date that a text stands for when it is written exactly as
// longTimeText() or shortDateText() write it (leading zeros and separators included), else
// an invalid value. Two-digit years mean this century: "15.12.26" is 2026-12-15.
QTime timeFromLongText(const QLocale& locale, const QString& text);
QDate dateFromShortText(const QLocale& locale, const QString& text);
