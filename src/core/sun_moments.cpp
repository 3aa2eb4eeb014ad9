#include "sun_moments.h"

#include <QTime>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double radiansPerDegree = std::numbers::pi / 180.0;
// The epoch of the formulas, 2000-01-01 12:00, in seconds since 1970 and as a Julian day.
constexpr qint64 epochSeconds = 946'728'000;
constexpr qint64 epochJulianDay = 2'451'545;
constexpr double secondsPerDay = 86'400.0;

double sinDeg(double degrees)
{
    return std::sin(degrees * radiansPerDegree);
}

double cosDeg(double degrees)
{
    return std::cos(degrees * radiansPerDegree);
}

double asinDeg(double x)
{
    return std::asin(x) / radiansPerDegree;
}

// The same angle in [-180, 180).
double centred(double degrees)
{
    return degrees - 360.0 * std::floor((degrees + 180.0) / 360.0);
}

struct SunPosition {
    double declination;
    // Positive west of the meridian, that is after the transit.
    double hourAngle;
};

// The sun's apparent place (aberration and nutation included) seen from longitude, days after
// the epoch. Time runs in UT: terrestrial time, a minute ahead, would move the sun by less than
// 0.001°.
SunPosition sunAt(double days, double longitude)
{
    const double t = days / 36'525.0;
    const double meanLongitude = 280.46646 + t * (36'000.76983 + t * 0.0003032);
    const double meanAnomaly = 357.52911 + t * (35'999.05029 - t * 0.0001537);
    const double equationOfCentre =
        (1.914602 - t * (0.004817 + t * 0.000014)) * sinDeg(meanAnomaly) +
        (0.019993 - t * 0.000101) * sinDeg(2.0 * meanAnomaly) +
        0.000289 * sinDeg(3.0 * meanAnomaly);
    const double moonNode = 125.04 - 1'934.136 * t;
    const double nutationInLongitude = -0.00478 * sinDeg(moonNode);
    const double aberration = -0.00569;
    const double longitudeOfSun =
        meanLongitude + equationOfCentre + aberration + nutationInLongitude;
    const double obliquity =
        23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0 +
        0.00256 * cosDeg(moonNode);
    const double declination = asinDeg(sinDeg(obliquity) * sinDeg(longitudeOfSun));
    const double rightAscension =
        std::atan2(cosDeg(obliquity) * sinDeg(longitudeOfSun), cosDeg(longitudeOfSun)) /
        radiansPerDegree;
    const double siderealTime = 280.46061837 + 360.98564736629 * days +
                                t * t * (0.000387933 - t / 38'710'000.0) +
                                nutationInLongitude * cosDeg(obliquity);
    return {declination, centred(siderealTime + longitude - rightAscension)};
}

double altitudeAt(double days, const Place& place)
{
    const SunPosition sun = sunAt(days, place.longitude);
    return asinDeg(sinDeg(place.latitude) * sinDeg(sun.declination) +
                   cosDeg(place.latitude) * cosDeg(sun.declination) * cosDeg(sun.hourAngle));
}

// The moment near days when the sun's hour angle is what target gives for the sun's
// declination at that moment, the hour angle counted within half a turn of around. Newton's
// steps: the hour angle grows by 360° a solar day, and the declination changes so slowly that a
// few steps reach a hundredth of a second.
template <typename Target>
double momentOfHourAngle(double days, double longitude, double around, Target target)
{
    for (int step = 0; step < 8; ++step) {
        const SunPosition sun = sunAt(days, longitude);
        const double hourAngle = around + centred(sun.hourAngle - around);
        const double correction = (target(sun.declination) - hourAngle) / 360.0;
        days += correction;
        if (std::abs(correction) < 1e-7)
            break;
    }
    return days;
}

// The meridian whose mean solar time dates the solar days: the place's own, moved by whole
// turns to within half a day of the zone's standard time.
double datingLongitude(QDate day, double longitude, const QTimeZone& zone)
{
    const int standardOffset = zone.standardTimeOffset(QDateTime(day, QTime(12, 0), zone));
    // Half a day off its zone, a place counts east of the date line.
    return longitude + 360.0 * std::floor((standardOffset / 240.0 - longitude) / 360.0 + 0.5);
}

bool rises(SunEvent event)
{
    return event == SunEvent::Sunrise || event == SunEvent::Dawn;
}

// The altitude of the sun's centre at the event as seen from the earth's centre, in degrees:
// from the place, the sun stands lower by its parallax, 8.8″.
double altitudeOf(SunEvent event)
{
    const double seen =
        event == SunEvent::Sunrise || event == SunEvent::Sunset ? -50.0 / 60.0 : -6.0;
    return seen + 8.794 / 3600.0 * cosDeg(seen);
}

} // namespace

std::optional<QDateTime> SunMoments::on(SunEvent event, QDate day, const Place& place,
                                        const QTimeZone& zone)
{
    if (!day.isValid() || !zone.isValid() || !Place::error(place).isEmpty())
        return std::nullopt;
    const double meanNoon = static_cast<double>(day.toJulianDay() - epochJulianDay) -
                            datingLongitude(day, place.longitude, zone) / 360.0;
    const double transit =
        momentOfHourAngle(meanNoon, place.longitude, 0.0, [](double) { return 0.0; });
    const double side = rises(event) ? -1.0 : 1.0;
    const double lowest = momentOfHourAngle(transit + side * 0.5, place.longitude, side * 180.0,
                                            [side](double) { return side * 180.0; });
    const double altitude = altitudeOf(event);
    if (altitudeAt(transit, place) < altitude || altitudeAt(lowest, place) >= altitude)
        return std::nullopt;

    // The event's hour angle lies between the transit's, 0°, and the lowest point's, ±180°.
    const double moment =
        momentOfHourAngle(transit, place.longitude, side * 90.0, [&](double declination) {
            const double cosHourAngle =
                (sinDeg(altitude) - sinDeg(place.latitude) * sinDeg(declination)) /
                (cosDeg(place.latitude) * cosDeg(declination));
            return side * std::acos(std::clamp(cosHourAngle, -1.0, 1.0)) / radiansPerDegree;
        });
    if (!std::isfinite(moment))
        return std::nullopt;
    // The sun passes the altitude between its lowest point and the transit; where it grazes the
    // altitude near the lowest point, the steps may end a little beyond.
    const double inHalfDay =
        std::clamp(moment, std::min(lowest, transit), std::max(lowest, transit));
    return QDateTime::fromSecsSinceEpoch(epochSeconds + std::llround(inHalfDay * secondsPerDay),
                                         zone);
}
