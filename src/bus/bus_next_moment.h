#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

class QDBusArgument;

// One entry of NextMoments, (iss) on the bus: an output and its next start and end as ISO 8601
// local date-times with their offset ("2026-12-24T22:00:00+01:00"), empty where none is due.
struct BusNextMoment {
    int output = 0;
    QString start;
    QString end;

    bool operator==(const BusNextMoment&) const = default;

    // Makes the type and its list known to Qt D-Bus; before the first message that carries one.
    static void registerType();
};

QDBusArgument& operator<<(QDBusArgument& argument, const BusNextMoment& moment);
const QDBusArgument& operator>>(const QDBusArgument& argument, BusNextMoment& moment);

Q_DECLARE_METATYPE(BusNextMoment)
