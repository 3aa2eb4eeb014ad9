#include "field_text.h"

#include "clock.h"
#include "convert_error.h"
#include "str_to_int.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// The formats of the files most earlier versions wrote.
const QLocale german(QLocale::German, QLocale::Germany);

QTime legacyTime(const QString& text, const QLocale& locale)
{
    const QTime time = timeFromLongText(locale, text);
    return time.isValid() ? time : timeFromLongText(german, text);
}

QDate legacyDate(const QString& text, const QLocale& locale)
{
    const QDate date = dateFromShortText(locale, text);
    return date.isValid() ? date : dateFromShortText(german, text);
}

bool isWholeNumberAboveZero(const QString& text)
{
    try {
        return StrToInt(text) > 0;
    } catch (const ConvertError&) {
        return false;
    }
}

} // namespace

QTime FieldText::isoTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    return form.match(text).hasMatch() ? QTime::fromString(text, QStringLiteral("HH:mm:ss"))
                                       : QTime();
}

QDate FieldText::isoDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d\\d\\d\\d-\\d\\d-\\d\\d$"));
    return form.match(text).hasMatch() ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd"))
                                       : QDate();
}

QString FieldText::stored(FieldKind kind, const QString& shown, const QLocale& locale)
{
    switch (kind) {
    case FieldKind::Time:
        if (const QTime time = timeFromLongText(locale, shown); time.isValid())
            return time.toString(QStringLiteral("HH:mm:ss"));
        break;
    case FieldKind::Date:
        if (const QDate date = dateFromShortText(locale, shown); date.isValid())
            return date.toString(QStringLiteral("yyyy-MM-dd"));
        break;
    default:
        break;
    }
    return shown;
}

QString FieldText::shown(FieldKind kind, const QString& stored, const QLocale& locale, bool legacy)
{
    switch (kind) {
    case FieldKind::Time: {
        const QTime time = legacy ? legacyTime(stored, locale) : isoTime(stored);
        if (time.isValid())
            return longTimeText(locale, time);
        break;
    }
    case FieldKind::Date: {
        const QDate date = legacy ? legacyDate(stored, locale) : isoDate(stored);
        if (date.isValid())
            return shortDateText(locale, date);
        break;
    }
    default:
        break;
    }
    return stored;
}

QString FieldText::problem(FieldKind kind, const QString& stored, bool legacy,
                           const QLocale& locale)
{
    switch (kind) {
    case FieldKind::Flag:
        if (stored == QLatin1String("true") || stored == QLatin1String("false"))
            return {};
        return QCoreApplication::translate("FieldText", "erwartet wird true oder false.");
    case FieldKind::Milliseconds:
        if (isWholeNumberAboveZero(stored))
            return {};
        return QCoreApplication::translate(
            "FieldText", "erwartet wird eine ganze Zahl von Millisekunden über 0.");
    case FieldKind::RunCount:
        // Empty, as the window writes a cleared field, means no limit as well.
        if (legacy || stored.isEmpty() || isWholeNumberAboveZero(stored))
            return {};
        return QCoreApplication::translate(
            "FieldText", "erwartet wird eine ganze Zahl über 0, oder nichts für keine Begrenzung.");
    case FieldKind::Time:
        if ((legacy ? legacyTime(stored, locale) : isoTime(stored)).isValid())
            return {};
        return QCoreApplication::translate("FieldText",
                                           "erwartet wird eine Uhrzeit HH:MM:SS wie 22:00:00.");
    case FieldKind::Date:
        if ((legacy ? legacyDate(stored, locale) : isoDate(stored)).isValid())
            return {};
        return QCoreApplication::translate("FieldText",
                                           "erwartet wird ein Datum JJJJ-MM-TT wie 2026-12-24.");
    }
    return {};
}
