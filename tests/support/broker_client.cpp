/*
 * Turns libmosquitto's asynchronous calls into ones a test can wait on. Requests go out from the
 * test's thread; the callbacks run on the library's network thread and record the outcome in
 * atomics and, under the mutex, in the message list. The waiting calls poll that state while the
 * event loop runs. connect() has to succeed first, since it starts the network thread.
 */
#include "broker_client.h"

#include <QTest>
#include <mosquitto.h>

namespace {

constexpr int answerLimitMs = 20000;
constexpr int keepAliveSeconds = 60;

} // namespace

BrokerClient::BrokerClient(QString clientId)
    : m_clientId(std::move(clientId))
{
    mosquitto_lib_init();
    // The object is handed to each callback as obj, so it must outlive the network thread.
    m_client = mosquitto_new(m_clientId.toUtf8().constData(), true, this);
    mosquitto_connect_callback_set(m_client, &BrokerClient::onConnect);
    mosquitto_disconnect_callback_set(m_client, &BrokerClient::onDisconnect);
    mosquitto_subscribe_callback_set(m_client, &BrokerClient::onSubscribe);
    mosquitto_publish_callback_set(m_client, &BrokerClient::onPublish);
    mosquitto_message_callback_set(m_client, &BrokerClient::onMessage);
}

BrokerClient::~BrokerClient()
{
    // Disconnecting first lets the network thread end, which the unforced stop waits for; after
    // that no callback can reach this object.
    if (m_started) {
        mosquitto_disconnect(m_client);
        mosquitto_loop_stop(m_client, false);
    }
    mosquitto_destroy(m_client);
    mosquitto_lib_cleanup();
}

bool BrokerClient::connect(int port, const QString& user, const QString& password,
                           const QString& caFile)
{
    if (!user.isEmpty())
        mosquitto_username_pw_set(m_client, user.toUtf8().constData(),
                                  password.toUtf8().constData());
    if (!caFile.isEmpty())
        mosquitto_tls_set(m_client, caFile.toLocal8Bit().constData(), nullptr, nullptr, nullptr,
                          nullptr);
    if (mosquitto_connect(m_client, "127.0.0.1", port, keepAliveSeconds) != MOSQ_ERR_SUCCESS)
        return false;
    if (mosquitto_loop_start(m_client) != MOSQ_ERR_SUCCESS)
        return false;
    m_started = true;
    // The broker's verdict comes later, through onConnect. A refused login leaves the flag false,
    // so it fails only after the full time limit.
    return QTest::qWaitFor([this] { return m_connected.load(); }, answerLimitMs);
}

bool BrokerClient::subscribe(const QString& filter)
{
    int mid = 0;
    if (mosquitto_subscribe(m_client, &mid, filter.toUtf8().constData(), 1) != MOSQ_ERR_SUCCESS)
        return false;
    // The acknowledgement may arrive before this wait begins, so its id is stored and compared.
    // Ids count upwards, so a later one ends the wait too.
    return QTest::qWaitFor([this, mid] { return m_lastSubscribed >= mid; }, answerLimitMs);
}

bool BrokerClient::publish(const QString& topic, const QByteArray& payload, bool retain)
{
    int mid = 0;
    if (mosquitto_publish(m_client, &mid, topic.toUtf8().constData(), int(payload.size()),
                          payload.constData(), 1, retain) != MOSQ_ERR_SUCCESS)
        return false;
    return QTest::qWaitFor([this, mid] { return m_lastPublished >= mid; }, answerLimitMs);
}

bool BrokerClient::send(const QString& topic, const QByteArray& payload)
{
    return mosquitto_publish(m_client, nullptr, topic.toUtf8().constData(), int(payload.size()),
                             payload.constData(), 0, false) == MOSQ_ERR_SUCCESS;
}

bool BrokerClient::settled()
{
    const QString topic = QStringLiteral("velumat-test/settled/") + m_clientId;
    // The counter makes each round's line unique, ending in 1, then 2, so a late message from an
    // earlier round cannot end this wait.
    const QString line = QStringLiteral("%1 %2").arg(topic).arg(++m_settles);
    if (!subscribe(topic) || !publish(topic, QByteArray::number(m_settles)))
        return false;
    const bool arrived =
        QTest::qWaitFor([this, &line] { return messages().contains(line); }, answerLimitMs);
    // Locked only after the wait: messages() takes the same non-recursive mutex, and onMessage
    // needs it to deliver.
    const std::lock_guard lock(m_mutex);
    m_messages.removeAll(line);
    return arrived;
}

QStringList BrokerClient::messages() const
{
    const std::lock_guard lock(m_mutex);
    return m_messages;
}

QStringList BrokerClient::on(const QString& topic) const
{
    // The space keeps topic "a/b" from also matching lines of "a/bc".
    const QString prefix = topic + u' ';
    QStringList payloads;
    for (const QString& line : messages())
        if (line.startsWith(prefix))
            payloads << line.mid(prefix.size());
    return payloads;
}

void BrokerClient::clear()
{
    const std::lock_guard lock(m_mutex);
    m_messages.clear();
}

void BrokerClient::onConnect(mosquitto*, void* obj, int rc)
{
    static_cast<BrokerClient*>(obj)->m_connected = rc == 0;
}

void BrokerClient::onDisconnect(mosquitto*, void* obj, int)
{
    static_cast<BrokerClient*>(obj)->m_connected = false;
}

void BrokerClient::onSubscribe(mosquitto*, void* obj, int mid, int, const int*)
{
    static_cast<BrokerClient*>(obj)->m_lastSubscribed = mid;
}

void BrokerClient::onPublish(mosquitto*, void* obj, int mid)
{
    static_cast<BrokerClient*>(obj)->m_lastPublished = mid;
}

void BrokerClient::onMessage(mosquitto*, void* obj, const mosquitto_message* message)
{
    auto* self = static_cast<BrokerClient*>(obj);
    QString line =
        QString::fromUtf8(message->topic) + u' ' +
        QString::fromUtf8(static_cast<const char*>(message->payload), message->payloadlen);
    if (message->retain)
        line += QStringLiteral(" retained");
    // The line is built before locking, so the test's thread is held up only for the append.
    const std::lock_guard lock(self->m_mutex);
    self->m_messages << line;
}
