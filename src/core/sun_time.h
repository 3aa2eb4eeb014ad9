#pragma once

#include "place.h"
#include "sun_event.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>
#include <variant>

// A start or end given by the sun instead of the clock, as a user writes it: sunrise, sunset,
// dawn or dusk, optionally moved by an offset of hours and minutes, "sunset-00:30".
class SunTime {
public:
    // offsetSeconds: whole minutes, less than a day either way, as parse gives them.
    explicit SunTime(SunEvent event, int offsetSeconds = 0);

    // Reads text in any case, blanks around it and around the offset's sign ignored: the sun
    // time, or why text is none, naming the part that is wrong.
    static std::variant<SunTime, QString> parse(const QString& text);
    // Whether text begins with one of the four event words, so that it is meant as a sun time
    // even where parse refuses it, and not as a clock time.
    static bool looksLikeSunTime(const QString& text);

    // The form in files: the event word in lower case, the offset only when it is not zero.
    QString text() const;
    SunEvent event() const { return m_event; }
    int offsetSeconds() const { return m_offsetSeconds; }
    // The event on day at place, in zone, moved by the offset; none where the event does not
    // happen that day (see SunMoments::on, also for the date the moment falls on).
    std::optional<QDateTime> on(QDate day, const Place& place, const QTimeZone& zone) const;

    bool operator==(const SunTime&) const = default;

private:
    SunEvent m_event;
    int m_offsetSeconds;
};
