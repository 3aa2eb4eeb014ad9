/*
 * Turns the property map read from the bus into a typed ServiceState, and that state into JSON.
 * fromProperties looks up each value by name through valueOf, which copes with both plain variants
 * and values still wrapped as QDBusArgument. Missing entries leave defaults behind, so a partial
 * map still gives a complete state. toJson relies on this: it walks all output numbers without
 * checking the sizes of the lists.
 */
#include "service_state.h"

#include "bus_names.h"

#include <QDBusArgument>
#include <QJsonArray>

namespace {

// A property's value: as Qt D-Bus gives it for the basic types, or taken out of the
// QDBusArgument it gives for arrays and structures.
template <class T> T valueOf(const QVariantMap& properties, const char* name, T fallback = {})
{
    // A name absent from the map gives an invalid QVariant, which passes neither test below and so
    // ends at the fallback.
    const QVariant value = properties.value(QLatin1String(name));
    // Must come before the conversion test: an array or structure is still packed here, and only
    // its stream operators can unpack it.
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return qdbus_cast<T>(value.value<QDBusArgument>());
    if (value.canConvert<T>())
        return value.value<T>();
    return fallback;
}

QJsonValue momentJson(const QString& moment)
{
    return moment.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(moment);
}

} // namespace

ServiceState ServiceState::fromProperties(const QVariantMap& properties)
{
    ServiceState state;
    const QList<bool> on = valueOf<QList<bool>>(properties, BusNames::outputs);
    // Bounded by both sizes: with three values only indexes 0 to 2 are set and the rest stay
    // false, while surplus values are dropped before at() could throw.
    for (qsizetype i = 0; i < qMin<qsizetype>(on.size(), outputCount); ++i)
        state.outputs.at(std::size_t(i)) = on.at(i);
    const QStringList names = valueOf<QStringList>(properties, BusNames::outputNames);
    // Assigning in place instead of taking over the list keeps exactly outputCount names, which
    // later at(n - 1) lookups depend on.
    for (qsizetype i = 0; i < qMin<qsizetype>(names.size(), outputCount); ++i)
        state.outputNames[i] = names.at(i);
    state.timeControl = valueOf<bool>(properties, BusNames::timeControl);
    state.automaticControl = valueOf<bool>(properties, BusNames::automaticControl);
    state.address = valueOf<QString>(properties, BusNames::address);
    state.mqttState = valueOf<QString>(properties, BusNames::mqttState);
    state.mqttStatus = valueOf<QString>(properties, BusNames::mqttStatus);
    state.nextMoments = valueOf<QList<BusNextMoment>>(properties, BusNames::nextMoments);
    return state;
}

QJsonObject ServiceState::toJson() const
{
    QJsonArray outputList;
    // Output numbers count from 1, the lists from 0: output 3 is read at index 2.
    for (int n = 1; n <= outputCount; ++n)
        outputList.append(QJsonObject{{QStringLiteral("output"), n},
                                      {QStringLiteral("on"), outputs.at(std::size_t(n - 1))},
                                      {QStringLiteral("name"), outputNames.at(n - 1)}});
    QJsonArray moments;
    for (const BusNextMoment& next : nextMoments)
        moments.append(QJsonObject{{QStringLiteral("output"), next.output},
                                   {QStringLiteral("start"), momentJson(next.start)},
                                   {QStringLiteral("end"), momentJson(next.end)}});
    return {
        {QStringLiteral("address"), address},
        {QStringLiteral("outputs"), outputList},
        {QStringLiteral("timeControl"), timeControl},
        {QStringLiteral("automaticControl"), automaticControl},
        {QStringLiteral("mqtt"),
         QJsonObject{{QStringLiteral("state"), mqttState}, {QStringLiteral("status"), mqttStatus}}},
        {QStringLiteral("nextMoments"), moments},
    };
}
