#pragma once

#include <QString>

// Where on Earth, in decimal degrees: north and east positive.
struct Place {
    double latitude = 0.0;
    double longitude = 0.0;

    bool operator==(const Place&) const = default;

    // Why place names no point on Earth (a latitude outside -90..90, a longitude outside
    // -180..180, not a number), or an empty text when it does.
    static QString error(const Place& place);
};
