/*
 * Turns weekdays into a set of seven bits and back into text. Reading splits the text at commas
 * and each part at its hyphen, looks up the names and walks from the first day to the last,
 * setting bits; the first wrong part ends it with a message instead of a set. Writing groups the
 * bits into ranges and single days with runsOf(), then written() joins them using the names and
 * separators its caller passes in, so the file form and the display form group the days alike.
 * Days are numbered 1 to 7 from Monday, and 0 stands for no day.
 */
#include "weekdays.h"

#include "shown_text.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <array>

namespace {

constexpr quint8 everyDay = 0x7f;

// The position is the day's number minus one; dayOf() and text() both rely on this order.
constexpr std::array<QStringView, 7> dayNames = {u"Mon", u"Tue", u"Wed", u"Thu",
                                                 u"Fri", u"Sat", u"Sun"};

// day must be 1 to 7, since 0 would shift by a negative count.
quint8 bit(int day)
{
    return static_cast<quint8>(1u << (day - 1));
}

// The day a name stands for, 1 to 7, or 0.
int dayOf(const QString& name)
{
    const auto found = std::find_if(dayNames.begin(), dayNames.end(), [&](QStringView day) {
        return name.compare(day, Qt::CaseInsensitive) == 0;
    });
    return found == dayNames.end() ? 0 : static_cast<int>(found - dayNames.begin()) + 1;
}

// Sunday wraps to Monday: 7 % 7 + 1 is 1.
int nextDay(int day)
{
    return day % 7 + 1;
}

// A range of days in a row, or a single day.
struct Run {
    int first;
    int last;
};

// The days as text and displayText write them: three or more days in a row as a range, the
// others one by one, in the order of the week.
QList<Run> runsOf(quint8 days)
{
    if (days == everyDay)
        return {{1, 7}};
    // Days in a row are collected from a day after a missing one, so that a range over the
    // week's end stays whole.
    int start = 1;
    // Ends on the first missing day, which exists because the full set has already returned. For
    // Fri-Mon that is 2, so the loop below visits 3, 4, 5, 6, 7, 1, 2 and collects one run from 5
    // to 1.
    while (start <= 7 && (days & bit(start)) != 0)
        ++start;
    QList<Run> runs;
    for (int step = 1, day = nextDay(start); step <= 7; ++step, day = nextDay(day)) {
        if ((days & bit(day)) == 0)
            continue;
        if (!runs.isEmpty() && nextDay(runs.last().last) == day)
            runs.last().last = day;
        else
            runs.append({day, day});
    }
    QList<Run> written;
    for (const Run& run : runs) {
        // Adding 7 keeps the length right over the week's end: from 5 to 1 it is (1 - 5 + 7) % 7 +
        // 1 = 4.
        const int length = (run.last - run.first + 7) % 7 + 1;
        if (length >= 3) {
            written.append(run);
            continue;
        }
        // A run of two days becomes two single entries, so Saturday and Sunday are written
        // "Sat,Sun".
        written.append({run.first, run.first});
        if (run.last != run.first)
            written.append({run.last, run.last});
    }
    // Collecting may have started in the middle of the week: Monday and Wednesday are found as 3,
    // then 1, and are put back in order here.
    std::sort(written.begin(), written.end(),
              [](const Run& a, const Run& b) { return a.first < b.first; });
    return written;
}

template <typename Name> QString written(quint8 days, Name name, QChar dash, QStringView separator)
{
    QStringList items;
    for (const Run& run : runsOf(days))
        items << (run.first == run.last ? name(run.first)
                                        : name(run.first) + dash + name(run.last));
    return items.join(separator);
}

QString notADay(const QString& name)
{
    return QCoreApplication::translate("Weekdays", "„%1“ ist kein Wochentag; erlaubt sind Mon, "
                                                   "Tue, Wed, Thu, Fri, Sat und Sun.")
        .arg(shownText(name));
}

} // namespace

std::variant<Weekdays, QString> Weekdays::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QCoreApplication::translate("Weekdays",
                                           "Es sind keine Wochentage angegeben; erlaubt sind Mon, "
                                           "Tue, Wed, Thu, Fri, Sat und Sun, mit Komma getrennt "
                                           "oder als Bereich wie Mon-Fri.");
    quint8 days = 0;
    for (const QString& item : trimmed.split(u',')) {
        const QString part = item.trimmed();
        if (part.isEmpty())
            return QCoreApplication::translate(
                       "Weekdays", "In „%1“ fehlt vor oder nach einem Komma ein Wochentag.")
                .arg(shownText(trimmed));
        const QStringList ends = part.split(u'-');
        // A part without a hyphen splits into one piece, which then serves as both first and last
        // day.
        if (ends.size() > 2 || std::any_of(ends.begin(), ends.end(), [](const QString& end) {
                return end.trimmed().isEmpty();
            }))
            return QCoreApplication::translate("Weekdays",
                                               "„%1“ ist kein Bereich; ein Bereich sind zwei "
                                               "Wochentage mit einem Bindestrich, z. B. Mon-Fri.")
                .arg(shownText(part));
        const int first = dayOf(ends.first().trimmed());
        if (first == 0)
            return notADay(ends.first().trimmed());
        const int last = dayOf(ends.last().trimmed());
        if (last == 0)
            return notADay(ends.last().trimmed());
        // The end is tested after the bit is set, so a single day sets one bit and Fri-Mon sets 5,
        // 6, 7 and 1. Both ends are known to be 1 to 7 here, so the walk reaches last within seven
        // steps. A day named twice just sets its bit again.
        for (int day = first;; day = nextDay(day)) {
            days |= bit(day);
            if (day == last)
                break;
        }
    }
    return Weekdays(days);
}

bool Weekdays::includesDay(int dayOfWeek) const
{
    // The range is checked before the shift in bit(); the 0 that QDate gives for an invalid date
    // is thus on no row's days.
    return dayOfWeek >= 1 && dayOfWeek <= 7 && (m_days & bit(dayOfWeek)) != 0;
}

bool Weekdays::isEveryDay() const
{
    return m_days == everyDay;
}

QString Weekdays::text() const
{
    return written(
        m_days, [](int day) { return dayNames[day - 1].toString(); }, u'-', u",");
}

QString Weekdays::displayText(const QLocale& locale) const
{
    return written(
        m_days, [&](int day) { return locale.standaloneDayName(day, QLocale::ShortFormat); }, u'–',
        u", ");
}
