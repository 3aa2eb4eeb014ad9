#pragma once

#include <QByteArray>
#include <QString>

// What one connection attempt to a broker needs. An empty user sends no credentials; tls
// checks the broker's certificate against caFile (the system's trusted authorities when
// caFile is empty) and its name against host. The will is published by the broker, retained,
// when the connection ends without an orderly disconnect.
//
// closingTopic, where given, is a topic of this client's alone that the link subscribes to:
// an orderly disconnect first sends a message there and closes once it has come back. The
// broker has then handed over everything it had for the client; a connection closed while the
// broker still sends to it is reset by the system, and the broker would send the will.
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
    QString closingTopic;
    // Seconds of silence after which the broker drops the connection and sends the will.
    int keepAliveSeconds = 60;
};
