/*
 * Reads one time row's texts once, in the constructor, into typed values, and afterwards answers
 * questions about single days from those values alone. Start and end both pass through
 * readMoment(); what it or the constructor finds wrong goes to noteProblem(), and the value
 * concerned keeps its default or stays empty, so the queries can still be called. startOn(),
 * endOn() and periodFrom() all rest on momentOn(), which takes the clock time or the sun's moment
 * and then applies the limits. There are no setters: a changed row, locale, place or zone needs a
 * new rule.
 */
#include "time_row_rule.h"

#include "clock.h"
#include "shown_text.h"

#include <QCoreApplication>

namespace {

std::optional<QTime> clockTime(const QLocale& locale, const QString& text)
{
    const QTime time = timeFromLongText(locale, text);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

QString eventName(SunEvent event)
{
    switch (event) {
    case SunEvent::Sunrise:
        return QCoreApplication::translate("TimeRowRule", "Sonnenaufgang");
    case SunEvent::Sunset:
        return QCoreApplication::translate("TimeRowRule", "Sonnenuntergang");
    case SunEvent::Dawn:
        return QCoreApplication::translate("TimeRowRule", "Morgendämmerung");
    case SunEvent::Dusk:
        return QCoreApplication::translate("TimeRowRule", "Abenddämmerung");
    }
    return {};
}

} // namespace

TimeRowRule::TimeRowRule(const TimeRow& row, const QLocale& locale,
                         const std::optional<Place>& place, const QTimeZone& zone)
    : m_locale(locale)
    , m_place(place)
    , m_zone(zone)
{
    // An unknown action leaves m_action at On, so a caller has to look at problem() before acting
    // on action().
    if (row.action == TimeRow::switchOff())
        m_action = Action::Off;
    else if (row.action == TimeRow::toggle())
        m_action = Action::Toggle;
    else if (row.action != TimeRow::switchOn())
        //: %1: what the file or the window gives as the row's action.
        noteProblem(QCoreApplication::translate(
                        "TimeRowRule", "»%1« ist keine Schaltart; erlaubt sind on, off und "
                                       "toggle.")
                        .arg(shownText(row.action)));
    const auto days = Weekdays::parse(row.days);
    if (const QString* problem = std::get_if<QString>(&days))
        noteProblem(*problem);
    else
        m_days = std::get<Weekdays>(days);
    // Only the first problem is kept, so the order here decides which one is told: action, days,
    // start, end, then the missing place.
    m_start = readMoment(row.startTime, row.startNotBefore, row.startNotAfter,
                         QCoreApplication::translate("TimeRowRule", "Start"));
    m_end = readMoment(row.endTime, row.endNotBefore, row.endNotAfter,
                       QCoreApplication::translate("TimeRowRule", "Ende"));
    m_startSun = m_start.sun;
    m_endSun = m_end.sun;
    if ((m_startSun || m_endSun) && !m_place)
        noteProblem(QCoreApplication::translate(
            "TimeRowRule", "Für Sonnenzeiten fehlt der Ort: [Location] Latitude und Longitude."));
    // An unreadable date is no problem either: the field stays empty, and startDate() or endDate()
    // gives none.
    if (const QDate date = dateFromShortText(locale, row.startDate); date.isValid())
        m_startDate = date;
    if (const QDate date = dateFromShortText(locale, row.endDate); date.isValid())
        m_endDate = date;
}

TimeRowRule::Moment TimeRowRule::readMoment(const QString& text, const QString& notBefore,
                                            const QString& notAfter, const QString& whichLimits)
{
    Moment moment;
    moment.clock = clockTime(m_locale, text);
    // The clock reading goes first. A text that is neither a clock time nor like a sun time leaves
    // both empty without a problem, and momentOn() then gives none.
    if (!moment.clock && SunTime::looksLikeSunTime(text)) {
        const auto sun = SunTime::parse(text);
        if (const QString* problem = std::get_if<QString>(&sun))
            noteProblem(*problem);
        else
            moment.sun = std::get<SunTime>(sun);
    }
    for (const auto& [limitText, limit] :
         {std::pair{notBefore, &moment.notBefore}, std::pair{notAfter, &moment.notAfter}}) {
        if (limitText.isEmpty())
            continue;
        *limit = clockTime(m_locale, limitText);
        if (!*limit)
            //: %1: "Start" or "Ende"; %2: a limit as typed; %3: a time as the clock shows it.
            noteProblem(QCoreApplication::translate(
                            "TimeRowRule", "Die Grenze »%2« für %1 ist keine Uhrzeit wie »%3«.")
                            .arg(whichLimits, shownText(limitText),
                                 longTimeText(m_locale, QTime(21, 0, 0))));
    }
    // Equal limits pass and pin the moment to that time. Limits from 22:00 to 06:00 are refused,
    // as both belong to the same day.
    if (moment.notBefore && moment.notAfter && *moment.notBefore > *moment.notAfter)
        noteProblem(QCoreApplication::translate(
                        "TimeRowRule", "Die Grenzen für %1 lassen sich nicht einhalten: »nicht "
                                       "vor« %2 liegt nach »nicht nach« %3.")
                        .arg(whichLimits, longTimeText(m_locale, *moment.notBefore),
                             longTimeText(m_locale, *moment.notAfter)));
    return moment;
}

void TimeRowRule::noteProblem(const QString& problem)
{
    if (m_problem.isEmpty())
        m_problem = problem;
}

std::optional<QDateTime> TimeRowRule::momentOn(const Moment& moment, QDate day) const
{
    std::optional<QDateTime> at;
    if (moment.clock) {
        at = QDateTime(day, *moment.clock);
    } else if (moment.sun && m_place) {
        // The sun's own date is kept, since an offset may carry it past midnight. Fractions of a
        // second are dropped, so 21:14:37.482 counts as 21:14:37.
        if (const std::optional<QDateTime> sun = moment.sun->on(day, *m_place, m_zone))
            // The wall-clock time the clock face shows at that instant.
            at = QDateTime(sun->date(),
                           QTime(sun->time().hour(), sun->time().minute(), sun->time().second()));
    }
    if (!at)
        return std::nullopt;
    // With "not after" 21:00, a sunset at 21:26:40 becomes 21:00:00 on day, and so does one
    // carried into the next day.
    if (moment.notBefore && *at < QDateTime(day, *moment.notBefore))
        at = QDateTime(day, *moment.notBefore);
    if (moment.notAfter && *at > QDateTime(day, *moment.notAfter))
        at = QDateTime(day, *moment.notAfter);
    return at;
}

std::optional<QDateTime> TimeRowRule::startOn(QDate day) const
{
    return momentOn(m_start, day);
}

std::optional<QDateTime> TimeRowRule::endOn(QDate day) const
{
    return momentOn(m_end, day);
}

std::optional<TimeRowRule::Period> TimeRowRule::periodFrom(QDate day) const
{
    const std::optional<QDateTime> start = startOn(day);
    if (!start)
        return std::nullopt;
    std::optional<QDateTime> end = endOn(day);
    // 22:00 to 06:00 ends the next morning; 07:00 to 07:00 lasts until 07:00 the next day.
    if (end && *end <= *start)
        end = endOn(day.addDays(1));
    // Even the next day's end can be missing or too early: a sun start carried to 00:20 of the
    // next day is not followed by an end at 00:10.
    if (!end || *end <= *start)
        return std::nullopt;
    return Period{*start, *end};
}

QString TimeRowRule::missingSunMoment(bool start, QDate day) const
{
    // Tells only which sun event the text names, not whether it happens on day; the caller finds
    // that out first through startOn() or endOn().
    const std::optional<SunTime>& sun = start ? m_startSun : m_endSun;
    if (!sun)
        return {};
    //: %1: a sun event ("Sonnenuntergang"); %2: a date as the clock shows it.
    return QCoreApplication::translate("TimeRowRule", "%1 am %2")
        .arg(eventName(sun->event()), shortDateText(m_locale, day));
}
