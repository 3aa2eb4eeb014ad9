/*
 * Marshals a next moment for D-Bus, through stream operators that registration hands to Qt.
 */
#include "bus_next_moment.h"

#include <QDBusArgument>
#include <QDBusMetaType>

void BusNextMoment::registerType()
{
    qDBusRegisterMetaType<BusNextMoment>();
    qDBusRegisterMetaType<QList<BusNextMoment>>();
}

QDBusArgument& operator<<(QDBusArgument& argument, const BusNextMoment& moment)
{
    argument.beginStructure();
    // This order makes the signature iss, and operator>> must read in the same order.
    argument << moment.output << moment.start << moment.end;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusNextMoment& moment)
{
    argument.beginStructure();
    argument >> moment.output >> moment.start >> moment.end;
    argument.endStructure();
    return argument;
}
