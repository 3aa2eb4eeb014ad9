/*
 * Converts a field's text between its form in the settings file and its form in the window, and
 * tells why a text from the file cannot be used. The field's kind picks the branch in stored(),
 * shown() and problem(). The first two hand back unchanged what they cannot convert, while
 * problem() answers it with the end of a German sentence. Legacy texts are read by a locale's
 * formats, new ones by the strict isoTime() and isoDate().
 */
#include "field_text.h"

#include "clock.h"
#include "convert_error.h"
#include "str_to_int.h"
#include "sun_time.h"
#include "weekdays.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// The formats of the files most earlier versions wrote.
const QLocale german(QLocale::German, QLocale::Germany);

// The given locale goes first, so a text that both formats accept is read its way. If both fail,
// the result is an invalid time, which callers test with isValid().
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
    // StrToInt() throws on a text that is no number. That counts as a plain no here, just like "0"
    // or "-5".
    try {
        return StrToInt(text) > 0;
    } catch (const ConvertError&) {
        return false;
    }
}

} // namespace

QTime FieldText::isoTime(const QString& text)
{
    // The pattern settles the number of digits and fromString() the ranges: "7:00:00" fails the
    // first, and "25:00:00" passes it but gives an invalid time.
    static const QRegularExpression form(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    return form.match(text).hasMatch() ? QTime::fromString(text, QStringLiteral("HH:mm:ss"))
                                       : QTime();
}

QDate FieldText::isoDate(const QString& text)
{
    // As with times, the form alone is not enough: "2026-02-30" matches the pattern, yet
    // fromString() finds no such day.
    static const QRegularExpression form(QStringLiteral("^\\d\\d\\d\\d-\\d\\d-\\d\\d$"));
    return form.match(text).hasMatch() ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd"))
                                       : QDate();
}

QString FieldText::stored(FieldKind kind, const QString& shown, const QLocale& locale)
{
    switch (kind) {
    case FieldKind::Time:
    case FieldKind::Limit:
        // A sun moment such as "sunset-00:30" or an empty limit is no clock time, so it leaves the
        // switch and is returned as typed.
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
    case FieldKind::Time:
    case FieldKind::Limit: {
        // Only a legacy text gets the locale's formats. A text in the new form that is not
        // HH:MM:SS is shown unchanged, so the user sees what the file holds.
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
        // The match is exact, so "True" or "1" is refused. restoreRow() accepts the same two words
        // and would leave the flag as it was for any other.
        if (stored == QLatin1String("true") || stored == QLatin1String("false"))
            return {};
        return QCoreApplication::translate("FieldText", "erwartet wird true oder false.");
    case FieldKind::Milliseconds:
        if (isWholeNumberAboveZero(stored))
            return {};
        return QCoreApplication::translate(
            "FieldText", "erwartet wird eine ganze Zahl von Millisekunden über 0.");
    case FieldKind::RunCount:
        // A whole number above 0 limits the cycle and an empty field means no limit. The window
        // and the cycle read any other text as no limit too, which an earlier version's file
        // relies on (it holds the control's own text, "Edit3", for an untouched field); in the
        // new form such a text is a slip that would lift the limit unseen.
        if (legacy || stored.isEmpty() || isWholeNumberAboveZero(stored))
            return {};
        return QCoreApplication::translate(
            "FieldText", "erwartet wird eine ganze Zahl von Durchläufen über 0, leer für "
                         "unbegrenzt.");
    case FieldKind::Time:
        // Clock times are tried before sun moments, and sun moments only in the new form.
        if ((legacy ? legacyTime(stored, locale) : isoTime(stored)).isValid())
            return {};
        if (!legacy && SunTime::looksLikeSunTime(stored)) {
            const auto sun = SunTime::parse(stored);
            // The parser yields either a sun moment or its own reason for failing. That reason is
            // passed on, being more precise than the general sentence below.
            return std::holds_alternative<SunTime>(sun) ? QString() : std::get<QString>(sun);
        }
        return QCoreApplication::translate("FieldText",
                                           "erwartet wird eine Uhrzeit HH:MM:SS wie 22:00:00 oder "
                                           "sunrise, sunset, dawn, dusk mit Abstand wie "
                                           "sunset-00:30.");
    case FieldKind::Limit:
        // Only HH:MM:SS or an empty text passes, whatever the legacy flag says. A sun moment is
        // refused here, unlike in a Time field.
        if (stored.isEmpty() || isoTime(stored).isValid())
            return {};
        return QCoreApplication::translate(
            "FieldText", "erwartet wird eine Uhrzeit HH:MM:SS wie 21:00:00, oder nichts.");
    case FieldKind::Action:
        if (stored == QLatin1String("on") || stored == QLatin1String("off") ||
            stored == QLatin1String("toggle"))
            return {};
        return QCoreApplication::translate(
            "FieldText", "erwartet wird on (Start schaltet an, Ende aus), off (umgekehrt) oder "
                         "toggle (beide schalten um).");
    case FieldKind::Weekdays: {
        const auto days = Weekdays::parse(stored);
        return std::holds_alternative<Weekdays>(days) ? QString() : std::get<QString>(days);
    }
    case FieldKind::Date:
        if ((legacy ? legacyDate(stored, locale) : isoDate(stored)).isValid())
            return {};
        return QCoreApplication::translate("FieldText",
                                           "erwartet wird ein Datum JJJJ-MM-TT wie 2026-12-24.");
    }
    // Each kind returns inside the switch, so only a value outside the enumeration gets here. A
    // new kind without a case would pass as having no problem.
    return {};
}
