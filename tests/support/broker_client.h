#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>

struct mosquitto;
struct mosquitto_message;

// A plain MQTT client for tests, on libmosquitto's own network thread and independent of the
// program's link: it watches what the program publishes and sends commands as Home Assistant
// or mosquitto_pub would. Each call waits for the broker's answer with a time limit while the
// test's event loop runs, so queued calls of the code under test are delivered meanwhile.
// What arrives is kept as lines "topic payload" with " retained" appended for messages the
// broker had kept. The library reconnects it after a broker restart, but without its
// subscriptions: a test makes a new client then.
class BrokerClient {
public:
    explicit BrokerClient(QString clientId = QStringLiteral("velumat-test-client"));
    ~BrokerClient();

    BrokerClient(const BrokerClient&) = delete;
    BrokerClient& operator=(const BrokerClient&) = delete;

    bool connect(int port, const QString& user = {}, const QString& password = {},
                 const QString& caFile = {});
    bool subscribe(const QString& filter);
    // Connects anonymously to the broker at port and subscribes to filter.
    bool watch(int port, const QString& filter) { return connect(port) && subscribe(filter); }
    // QoS 1: returns once the broker has the message.
    bool publish(const QString& topic, const QByteArray& payload, bool retain = false);
    // QoS 0, not retained, and returns at once without running the event loop: for timing a
    // message's way through the program, which runs on the same thread.
    bool send(const QString& topic, const QByteArray& payload);
    bool isConnected() const { return m_connected; }
    // Returns once everything the broker had for this client before the call has arrived: the
    // client sends itself a message and waits for it, as the broker hands a client its messages
    // in order. The message itself is not kept.
    bool settled();

    QStringList messages() const;
    // The messages on one topic, as "payload" or "payload retained".
    QStringList on(const QString& topic) const;
    void clear();

private:
    static void onConnect(mosquitto*, void* obj, int rc);
    static void onDisconnect(mosquitto*, void* obj, int rc);
    static void onSubscribe(mosquitto*, void* obj, int mid, int, const int*);
    static void onPublish(mosquitto*, void* obj, int mid);
    static void onMessage(mosquitto*, void* obj, const mosquitto_message* message);

    mosquitto* m_client = nullptr;
    bool m_started = false;
    std::atomic<bool> m_connected{false};
    std::atomic<int> m_lastSubscribed{0};
    std::atomic<int> m_lastPublished{0};
    mutable std::mutex m_mutex;
    QStringList m_messages;
    QString m_clientId;
    int m_settles = 0;
};
