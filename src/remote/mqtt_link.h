#pragma once

#include "mqtt_connect_options.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// The connection to an MQTT broker. Every signal is emitted on the GUI thread from the event
// loop. After connectToBroker() exactly one of connected(), authenticationRefused(),
// tlsFailed(), optionsRefused() and connectionLost() follows; after connected(), connectionLost()
// ends the connection unless disconnectFromBroker() is called first, which reports nothing more.
// The link never reconnects by itself: its owner decides when to try again.
class MqttLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Ends any earlier connection without an orderly disconnect and starts a new attempt.
    virtual void connectToBroker(const MqttConnectOptions& options) = 0;
    // Both only while connected; otherwise they are dropped. Messages go out in call order.
    virtual void subscribe(const QString& filter) = 0;
    virtual void unsubscribe(const QString& filter) = 0;
    virtual void publish(const QString& topic, const QByteArray& payload, bool retain) = 0;
    // An orderly end: what was published before goes out first, and the broker forgets the
    // will. Without a connection it ends the attempt.
    virtual void disconnectFromBroker() = 0;

signals:
    void connected();
    void connectionLost(const QString& reason);
    // The broker refused the user name or password.
    void authenticationRefused(const QString& reason);
    // The broker's certificate did not pass the check, or TLS could not be set up.
    void tlsFailed(const QString& reason);
    // The options cannot be sent to any broker (a client id, user name or will topic that MQTT
    // does not allow): the same options would fail the same way again.
    void optionsRefused(const QString& reason);
    void messageReceived(const QString& topic, const QByteArray& payload, bool retained);
};
