#include "time_switch.h"

#include "clock.h"
#include "clock_face.h"
#include "core_services.h"
#include "outputs.h"
#include "platform_error.h"
#include "row_settings.h"
#include "row_timeline.h"
#include "timer.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// The watchers tick in the middle of each shown second: the clock face changes just after the
// whole second, so a late tick of either timer still leaves the face and the watcher on the
// same second, and every second is seen by exactly one tick.
constexpr int watcherPhaseMs = 500;
constexpr quint32 watcherIntervalMs = 1000;
// The longest step back after which a moment already passed is not switched again: it
// covers a small correction and the repeated hour at the end of summer time.
constexpr qint64 longestStepBackSeconds = 2 * 3600;
// How far a watcher's reading moves on from one tick to the next while the clock runs.
constexpr qint64 secondsPerWatcherTick = watcherIntervalMs / 1000;

// A wall-clock moment counted as MomentReader counts the clock face's texts: whole seconds
// from the Julian day's start, with no zone arithmetic.
qint64 wallSeconds(const QDateTime& moment)
{
    return moment.date().toJulianDay() * 86'400 + moment.time().msecsSinceStartOfDay() / 1000;
}

} // namespace

// One watcher's moment, as last read from its texts, and the latest clock reading it has
// compared against since it started, or since the clock last stepped back by more than two
// hours (nothing while the clock face shows no readable moment).
struct TimeSwitch::Watch {
    std::optional<qint64> seen;
    // The moment last read, for the end watcher to count from.
    std::optional<qint64> lastMoment;
    // Whether a sun moment that does not happen has been told; it is told again only after the
    // moment happened once more.
    bool toldMissing = false;
};

struct TimeSwitch::Switch {
    Switch(const CoreServices& services, TimeSwitch& timeSwitch, int output)
        : output(output)
        , startWatcher(
              services.timers, services.events,
              [&timeSwitch, this] { timeSwitch.watchStart(*this); }, false, watcherIntervalMs)
        , endWatcher(
              services.timers, services.events, [&timeSwitch, this] { timeSwitch.watchEnd(*this); },
              false, watcherIntervalMs)
    {
        startWatcher.alignTo(services.clock, watcherPhaseMs);
        endWatcher.alignTo(services.clock, watcherPhaseMs);
    }

    // The row's rule and what it was read under. The watchers ask for it every second, and
    // reading a row's texts costs far more than comparing them, so it is read again only when
    // the row, the regional settings, the place or the time zone has changed.
    struct ReadRule {
        TimeRow row;
        QLocale locale;
        std::optional<Place> place;
        QTimeZone zone;
        TimeRowRule rule;
    };

    const int output;
    TimeRow row;
    mutable std::optional<ReadRule> readRule;
    Timer startWatcher;
    Timer endWatcher;
    Watch start;
    Watch end;
};

TimeSwitch::TimeSwitch(const CoreServices& services, Outputs& outputs, const ClockFace& face)
    : m_clock(services.clock)
    , m_outputs(outputs)
    , m_face(face)
{
    for (int n = 1; n <= outputCount; ++n)
        m_switches[std::size_t(n - 1)] = std::make_unique<Switch>(services, *this, n);
    connect(&face, &ClockFace::dateChanged, this, &TimeSwitch::followDate);
}

TimeSwitch::~TimeSwitch() = default;

TimeSwitch::Switch& TimeSwitch::switchOf(int output)
{
    return *m_switches.at(std::size_t(output - 1));
}

const TimeRow& TimeSwitch::row(int output) const
{
    return m_switches.at(std::size_t(output - 1))->row;
}

Timer& TimeSwitch::startWatcher(int output)
{
    return switchOf(output).startWatcher;
}

Timer& TimeSwitch::endWatcher(int output)
{
    return switchOf(output).endWatcher;
}

void TimeSwitch::change(int output, TimeRow row)
{
    TimeRow& current = switchOf(output).row;
    if (row == current)
        return;
    current = std::move(row);
    emit rowChanged(output);
    checkNextMoments();
}

void TimeSwitch::setRow(int output, TimeRow row)
{
    const bool selecting = row.selected && !this->row(output).selected;
    if (row.everyDay && !this->row(output).everyDay) {
        // From now on the dates follow the clock face's date (followDate()).
        row.startDate = m_face.dateText();
        row.endDate = m_face.dateText();
    }
    change(output, std::move(row));
    // Ticked, the row says at once why it cannot switch; it stays ticked and switches nothing.
    if (selecting)
        if (const QString why = problem(output); !why.isEmpty())
            throw PlatformError(
                QCoreApplication::translate("TimeSwitch", "Zeitschaltung, Anschluss %1: %2")
                    .arg(output)
                    .arg(why));
}

void TimeSwitch::setPlace(const std::optional<Place>& place)
{
    m_place = place;
    checkNextMoments();
}

const TimeRowRule& TimeSwitch::ruleOf(int output) const
{
    Switch& row = *m_switches.at(std::size_t(output - 1));
    const QLocale locale = m_clock.locale();
    const QTimeZone zone = m_clock.timeZone();
    std::optional<Switch::ReadRule>& read = row.readRule;
    if (!read || read->row != row.row || read->locale != locale || read->place != m_place ||
        read->zone != zone)
        read = Switch::ReadRule{row.row, locale, m_place, zone,
                                TimeRowRule(row.row, locale, m_place, zone)};
    return read->rule;
}

QString TimeSwitch::problem(int output) const
{
    return ruleOf(output).problem();
}

QDateTime TimeSwitch::now() const
{
    const QDateTime now = m_clock.now();
    return QDateTime(now.date(),
                     QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

QList<TimeSwitch::Next> TimeSwitch::nextMoments() const
{
    QList<Next> moments;
    const QDateTime present = now();
    const QTimeZone zone = m_clock.timeZone();
    const auto inZone = [&zone](const std::optional<QDateTime>& moment) {
        return moment ? std::optional(QDateTime(moment->date(), moment->time(), zone))
                      : std::nullopt;
    };
    for (int n = 1; n <= outputCount; ++n) {
        const TimeRow& row = this->row(n);
        if (!row.selected)
            continue;
        const TimeRowRule& rule = ruleOf(n);
        const RowTimeline::Next next = RowTimeline(row, rule).after(present);
        moments.append({n, inZone(next.start), inZone(next.end), next.remark});
    }
    return moments;
}

void TimeSwitch::checkNextMoments()
{
    QList<Next> moments = nextMoments();
    const auto same = [](const Next& a, const Next& b) {
        return a.output == b.output && a.start == b.start && a.end == b.end && a.remark == b.remark;
    };
    if (std::equal(moments.cbegin(), moments.cend(), m_lastNext.cbegin(), m_lastNext.cend(), same))
        return;
    m_lastNext = std::move(moments);
    emit nextMomentsChanged();
}

void TimeSwitch::setSelected(int output, bool selected)
{
    TimeRow row = this->row(output);
    row.selected = selected;
    setRow(output, std::move(row));
}

void TimeSwitch::setEveryDay(int output, bool everyDay)
{
    TimeRow row = this->row(output);
    row.everyDay = everyDay;
    setRow(output, std::move(row));
}

void TimeSwitch::setStartTime(int output, const QString& text)
{
    TimeRow row = this->row(output);
    row.startTime = text;
    setRow(output, std::move(row));
}

void TimeSwitch::setStartDate(int output, const QString& text)
{
    TimeRow row = this->row(output);
    row.startDate = text;
    setRow(output, std::move(row));
}

void TimeSwitch::setEndTime(int output, const QString& text)
{
    TimeRow row = this->row(output);
    row.endTime = text;
    setRow(output, std::move(row));
}

void TimeSwitch::setEndDate(int output, const QString& text)
{
    TimeRow row = this->row(output);
    row.endDate = text;
    setRow(output, std::move(row));
}

QStringList TimeSwitch::scheduleTexts() const
{
    QStringList texts;
    for (int n = 1; n <= outputCount; ++n) {
        const TimeRow& row = this->row(n);
        for (int line = 0; line < linesPerOutput; ++line)
            texts << row.*scheduleField(line);
    }
    return texts;
}

void TimeSwitch::setScheduleTexts(const QStringList& texts)
{
    for (int n = 1; n <= outputCount; ++n) {
        TimeRow row = this->row(n);
        for (int line = 0; line < linesPerOutput; ++line)
            row.*scheduleField(line) = texts.value(linesPerOutput * (n - 1) + line);
        change(n, std::move(row));
    }
}

QString TimeRow::*TimeSwitch::scheduleField(int line)
{
    for (const RowField<TimeRow>& field : TimeRow::fields())
        if (field.scheduleLine == line)
            return std::get<QString TimeRow::*>(field.member);
    Q_UNREACHABLE();
}

void TimeSwitch::start()
{
    // A watcher armed now starts a fresh period: it was stopped when the time control went
    // off. It counts from the present reading, so a moment already passed is not switched.
    for (const auto& row : m_switches) {
        if (row->row.selected && !row->startWatcher.enabled()) {
            row->start.seen = clockReading();
            row->startWatcher.setEnabled(true);
        }
    }
}

void TimeSwitch::stop()
{
    // An armed end watcher keeps running and still switches its output back.
    for (const auto& row : m_switches)
        row->startWatcher.setEnabled(false);
}

void TimeSwitch::followDate(const QString& date)
{
    for (int n = 1; n <= outputCount; ++n) {
        TimeRow row = this->row(n);
        if (row.everyDay) {
            row.startDate = date;
            row.endDate = date;
            change(n, std::move(row));
        }
    }
    checkNextMoments();
}

std::optional<qint64> TimeSwitch::clockReading()
{
    return m_faceReader.read(m_clock.locale(), m_face.timeText(), m_face.dateText());
}

std::optional<qint64> TimeSwitch::momentOf(Switch& row, bool start)
{
    const TimeRowRule& rule = ruleOf(row.output);
    const std::optional<QDate> day = start ? rule.startDate() : rule.endDate();
    if (!day)
        return std::nullopt;
    const std::optional<QDateTime> moment = start ? rule.startOn(*day) : rule.endOn(*day);
    Watch& watch = start ? row.start : row.end;
    if (!moment) {
        // The sun's moment does not happen that day: said once, and nothing switches for it.
        if (const QString missing = rule.missingSunMoment(start, *day);
            !missing.isEmpty() && !watch.toldMissing) {
            watch.toldMissing = true;
            emit notice(QCoreApplication::translate("TimeSwitch",
                                                    "Zeitschaltung, Anschluss %1: %2 findet "
                                                    "nicht statt; die Zeile schaltet dafür nichts.")
                            .arg(row.output)
                            .arg(missing));
        }
        return std::nullopt;
    }
    watch.toldMissing = false;
    return wallSeconds(*moment);
}

bool TimeSwitch::arrived(Watch& watch, const std::optional<qint64>& moment, const QString& time,
                         const QString& date, bool* steppedBack)
{
    const QLocale locale = m_clock.locale();
    const std::optional<qint64> now =
        m_faceReader.read(locale, m_face.timeText(), m_face.dateText());
    std::optional<qint64> since = watch.seen;
    // A clock far behind the latest reading was set right after running ahead: the watcher
    // starts afresh from the present reading, or it would stay blind until the clock came
    // round to that wrong moment. The step is measured from where the clock would read now
    // had it not been set: a tick after the latest reading.
    if (now && since && *since + secondsPerWatcherTick - *now > longestStepBackSeconds) {
        since = now;
        if (steppedBack)
            *steppedBack = true;
    }
    // Otherwise never back: after a smaller step back nothing matches again until the clock
    // has passed the latest reading, so no moment is switched twice.
    watch.seen = (now && (!since || *now > *since)) ? now : since;
    watch.lastMoment = moment;
    if (moment && now && since)
        return *since < *moment && *moment <= *now;
    // A sun moment that does not happen matches nothing; any other text only by itself.
    if (SunTime::looksLikeSunTime(time))
        return false;
    return time == m_face.timeText() && date == m_face.dateText();
}

void TimeSwitch::switchAt(Switch& row, bool start)
{
    const TimeRowRule::Action action = ruleOf(row.output).action();
    if (action == TimeRowRule::Action::Toggle) {
        m_outputs.toggle(row.output);
        return;
    }
    // on: the start switches on, the end off; off: the reverse. An output already in that
    // state is left as it is, so a switch by hand between start and end does not invert the
    // rest of the day.
    const bool on = (action == TimeRowRule::Action::On) == start;
    if (m_outputs.isOn(row.output) != on)
        m_outputs.toggle(row.output);
}

void TimeSwitch::watchStart(Switch& row)
{
    // A row that cannot switch (its box said why when it was ticked) switches nothing.
    if (!problem(row.output).isEmpty())
        return;
    bool steppedBack = false;
    if (!arrived(row.start, momentOf(row, true), row.row.startTime, row.row.startDate,
                 &steppedBack)) {
        if (steppedBack && m_catchUp)
            catchUp(row);
        return;
    }
    checkNextMoments();
    // An every-day row switches on the days of the week it names, and its period with them.
    if (const TimeRowRule& rule = ruleOf(row.output);
        row.row.everyDay && rule.startDate() && !rule.switchesOn(rule.startDate()->dayOfWeek()))
        return;
    // The start watcher keeps running: a later start moment (the next day's, or one typed
    // meanwhile) switches again.
    switchAt(row, true);
    if (!row.endWatcher.enabled()) {
        // The end watcher counts from the start moment, not from now: an end moment that a
        // clock step jumped over together with the start still switches back at its first
        // tick, and an end moment not after the start never matches.
        const std::optional<qint64> start = row.start.lastMoment;
        row.end.seen = start ? start : clockReading();
        row.endWatcher.setEnabled(true);
    }
}

void TimeSwitch::watchEnd(Switch& row)
{
    if (!arrived(row.end, momentOf(row, false), row.row.endTime, row.row.endDate))
        return;
    // An every-day row goes on watching its start for the next day.
    if (!row.row.everyDay)
        row.startWatcher.setEnabled(false);
    switchAt(row, false);
    row.endWatcher.setEnabled(false);
    checkNextMoments();
}

void TimeSwitch::catchUp(const QList<int>& outputs)
{
    for (int n = 1; n <= outputCount; ++n)
        if (outputs.isEmpty() || outputs.contains(n))
            catchUp(switchOf(n));
}

void TimeSwitch::catchUp(Switch& row)
{
    if (!row.row.selected || !row.startWatcher.enabled())
        return;
    const TimeRowRule& rule = ruleOf(row.output);
    const QDateTime present = now();
    if (!RowTimeline(row.row, rule).holding(present))
        return;
    // The state the row gives the output within its period: on, off, or toggled once from the
    // state it has (cleared at the start of a run).
    switchAt(row, true);
    // Its start is past; its end is still to come, and is watched from now on.
    const qint64 seconds = wallSeconds(present);
    row.start.seen = seconds;
    row.end.seen = seconds;
    row.endWatcher.setEnabled(true);
}

void TimeSwitch::restoreSettings(const Settings& remembered)
{
    const QLocale locale = m_clock.locale();
    for (int n = 1; n <= outputCount; ++n) {
        TimeRow row = this->row(n);
        restoreRow(row, remembered, n, locale);
        change(n, std::move(row));
    }
    // A ticked every-day row takes today's date, as if ticked now.
    followDate(m_face.todayText());
}

void TimeSwitch::saveSettings(Settings& settings) const
{
    for (int n = 1; n <= outputCount; ++n)
        saveRowSettings(n, settings);
}

void TimeSwitch::saveRowSettings(int output, Settings& settings) const
{
    saveRow(row(output), settings, output, m_clock.locale());
}
