#pragma once

#include "event_log.h"
#include "mqtt_link.h"

#include <utility>

// The link for virtual-time tests: logs what the code under test asks of it and lets the test
// play the broker. Log lines: "connect 127.0.0.1:1883 id=velumat_n user=u password=yes
// tls=none will=velumat/n/status offline" ("will=none" without one), "subscribe FILTER",
// "unsubscribe FILTER",
// "publish TOPIC PAYLOAD" with " retained" appended, "disconnect". A publish or subscribe
// without a connection is logged with "dropped " in front, as the real link drops it. The
// password itself is never logged.
class FakeMqttLink : public MqttLink {
public:
    explicit FakeMqttLink(EventLog& log)
        : m_log(log)
    {
    }

    void connectToBroker(const MqttConnectOptions& options) override
    {
        lastOptions = options;
        m_connected = false;
        m_attempting = true;
        m_log.add(
            QStringLiteral("connect %1:%2 id=%3 user=%4 password=%5 tls=%6 will=%7 %8")
                .arg(options.host)
                .arg(options.port)
                .arg(options.clientId, options.user,
                     options.password.isEmpty() ? QStringLiteral("no") : QStringLiteral("yes"),
                     options.tls
                         ? (options.caFile.isEmpty() ? QStringLiteral("system") : options.caFile)
                         : QStringLiteral("none"),
                     options.willTopic.isEmpty() ? QStringLiteral("none") : options.willTopic,
                     QString::fromUtf8(options.willPayload))
                .trimmed());
    }

    void subscribe(const QString& filter) override
    {
        m_log.add(dropped() + QStringLiteral("subscribe ") + filter);
    }

    void unsubscribe(const QString& filter) override
    {
        m_log.add(dropped() + QStringLiteral("unsubscribe ") + filter);
    }

    void publish(const QString& topic, const QByteArray& payload, bool retain) override
    {
        if (m_connected)
            m_lastPublished = {topic, payload};
        m_log.add(dropped() + QStringLiteral("publish %1 %2%3")
                                  .arg(topic, QString::fromUtf8(payload),
                                       retain ? QStringLiteral(" retained") : QString()));
    }

    void disconnectFromBroker() override
    {
        if (m_connected || m_attempting)
            m_log.add(QStringLiteral("disconnect"));
        m_connected = false;
        m_attempting = false;
    }

    bool isConnected() const { return m_connected; }
    bool isAttempting() const { return m_attempting; }

    // The broker's side of the current attempt.
    void accept()
    {
        m_attempting = false;
        m_connected = true;
        emit connected();
    }
    void refuseLogin()
    {
        m_attempting = false;
        emit authenticationRefused(QStringLiteral("Connection Refused: not authorised."));
    }
    void failTls(const QString& reason)
    {
        m_attempting = false;
        emit tlsFailed(reason);
    }
    void refuseOptions(const QString& reason)
    {
        m_attempting = false;
        emit optionsRefused(reason);
    }
    void fail(const QString& reason = QStringLiteral("Connection refused"))
    {
        m_attempting = false;
        m_connected = false;
        emit connectionLost(reason);
    }
    // A message from the broker, as a subscription delivers it.
    void deliver(const QString& topic, const QByteArray& payload, bool retained = false)
    {
        emit messageReceived(topic, payload, retained);
    }

    // The client's last message handed back to it, as the broker does on a topic the client
    // subscribed to.
    void echoLast() { deliver(m_lastPublished.first, m_lastPublished.second); }
    // The broker's side of a program taking a node nobody holds: it accepts the first
    // connection and hands its probe back, as it keeps nothing for the node; then likewise for
    // the connection that claims the node, and hands the claim back.
    void takeFreeNode()
    {
        accept();
        echoLast();
        accept();
        echoLast();
        echoLast();
    }

    MqttConnectOptions lastOptions;

private:
    QString dropped() const { return m_connected ? QString() : QStringLiteral("dropped "); }

    EventLog& m_log;
    bool m_connected = false;
    bool m_attempting = false;
    std::pair<QString, QByteArray> m_lastPublished;
};
