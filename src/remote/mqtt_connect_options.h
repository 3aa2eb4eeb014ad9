#pragma once

#include <QByteArray>
#include <QString>

// What one connection attempt to a broker needs. An empty user sends no credentials; tls
// checks the broker's certificate against caFile (the system's trusted authorities when
// caFile is empty) and its name against host. The will is published by the broker, retained,
// when the connection ends without an orderly disconnect.
struct MqttConnectOptions {
    QString host;
    int port = 1883;
    QString clientId;
    QString user;
    QByteArray password;
    bool tls = false;
    QString caFile;
    QString willTopic;
    QByteArray willPayload;
    // Seconds of silence after which the broker drops the connection and sends the will.
    int keepAliveSeconds = 60;
};
