#pragma once

#include "bus_next_moment.h"
#include "output_count.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>

// The running service as its properties on the bus show it (bus_names.h).
struct ServiceState {
    std::array<bool, outputCount> outputs{};
    // One for each output, empty where it has none.
    QStringList outputNames = QStringList(outputCount);
    bool timeControl = false;
    bool automaticControl = false;
    QString address;
    QString mqttState;
    QString mqttStatus;
    QList<BusNextMoment> nextMoments;

    // From the properties by their names, as GetAll or PropertiesChanged carry them; what is
    // missing or of another type keeps its default.
    static ServiceState fromProperties(const QVariantMap& properties);

    // For scripts: the names are the machine's, the MQTT status line the service's language;
    // a moment that is not due is null.
    QJsonObject toJson() const;

    bool operator==(const ServiceState&) const = default;
};
