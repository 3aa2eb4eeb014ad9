#pragma once

#include "service_client.h"
#include "service_state.h"

#include <QDBusServiceWatcher>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <optional>

class QDBusMessage;

// "velumatctl watch": the service's state in one line, then a line for every change it
// announces, each with the time it came, until the service leaves the bus (ended() with
// status 1) or the program is ended.
class ServiceWatch : public QObject {
    Q_OBJECT
public:
    // print takes one whole line for standard output.
    ServiceWatch(ServiceClient& client, std::function<void(const QString& line)> print);

    // Starts listening, then reads the state and prints it: no change that comes after the
    // state was read is missed. The failure of the bus or the service, or nothing.
    std::optional<ServiceClient::Failure> start();

signals:
    void ended(const ServiceClient::Failure& failure);

private slots:
    // Qt D-Bus delivers a signal of the bus only to a slot named by its text.
    void propertiesChanged(const QDBusMessage& message);

private:
    void print(const QString& text);

    ServiceClient& m_client;
    std::function<void(const QString&)> m_print;
    QDBusServiceWatcher m_leaving;
    QVariantMap m_properties;
    ServiceState m_state;
};
