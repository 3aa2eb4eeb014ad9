/*
 * Checks a place and words the first fault found, with both number checks ahead of both ranges.
 */
#include "place.h"

#include <QCoreApplication>
#include <cmath>

QString Place::error(const Place& place)
{
    // Comparisons with NaN are false, so NaN would slip through the range checks below. Infinity
    // needs no such check, and exactly 90 or -180 is accepted.
    if (std::isnan(place.latitude))
        return QCoreApplication::translate("Place", "Die geografische Breite ist keine Zahl.");
    if (std::isnan(place.longitude))
        return QCoreApplication::translate("Place", "Die geografische Länge ist keine Zahl.");
    if (place.latitude < -90.0 || place.latitude > 90.0)
        return QCoreApplication::translate(
                   "Place", "Die geografische Breite %1 liegt nicht zwischen -90 und 90 Grad.")
            .arg(place.latitude);
    if (place.longitude < -180.0 || place.longitude > 180.0)
        return QCoreApplication::translate(
                   "Place", "Die geografische Länge %1 liegt nicht zwischen -180 und 180 Grad.")
            .arg(place.longitude);
    return {};
}
