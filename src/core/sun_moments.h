#pragma once

#include "place.h"
#include "sun_event.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <optional>

// When the sun's centre, seen from the place, passes the altitude of an event: sunrise and
// sunset at -0°50′ (the upper edge on the horizon, with standard refraction), dawn and dusk at
// -6° (civil twilight). The sun's place follows the formulas of NOAA's solar calculator (from
// Meeus, "Astronomical Algorithms", to about 0.01°), evaluated at the moment of the event itself
// rather than once a day, so that the moments agree with a full ephemeris within half a minute
// up to 65° of latitude. Only where the sun barely reaches the altitude near its lowest or
// highest point, and a few arcseconds move the moment by a minute, may they differ by more.
//
// The events of a date belong to one solar day: the one whose transit (the sun's highest point)
// falls on that date by mean solar time at the place's longitude. Sunrise and dawn are the
// crossings upwards between the transit and the lowest point before it, sunset and dusk the
// crossings downwards between the transit and the lowest point after it. Consecutive dates so
// take consecutive solar days, whatever the zone: no event is counted twice or lost. Where the
// zone's clock runs far from the sun's, an event may fall on the date before or after: at
// 65° north in Europe/Helsinki, the sunset of 21 June is shortly after midnight on 22 June.
// For a place across the date line from its zone (Kiribati at -157° in UTC+14), the longitude
// counts by whole turns from the zone's standard time, so that the dates are the zone's.
class SunMoments {
public:
    // The moment of event on day in zone, rounded to whole seconds; none when the sun does not
    // pass the event's altitude on that solar day (polar day or polar night), for an invalid
    // date or zone, or for a place that Place::error refuses.
    static std::optional<QDateTime> on(SunEvent event, QDate day, const Place& place,
                                       const QTimeZone& zone);
};
