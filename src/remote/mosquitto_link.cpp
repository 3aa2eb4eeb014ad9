#include "mosquitto_link.h"

#include "shown_text.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mosquitto.h>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

// How long the destructor waits for an orderly disconnect still being written before it cuts
// the connection off; on loopback or a LAN this takes milliseconds.
constexpr auto flushLimit = std::chrono::seconds(2);
// The longest the network thread waits in select() before it looks at its stop flag again.
// Publishing wakes it at once, so this bounds only how late a stopped thread notices.
constexpr int loopTimeoutMs = 1000;
// While a disconnect waits for its closing message to come back: how long at most before it
// disconnects all the same, and how often the thread looks at that limit.
constexpr auto closingLimit = std::chrono::milliseconds(1000);
constexpr int closingLoopTimeoutMs = 50;
// Publishing at QoS 0 keeps every message, and the disconnect after them, in one queue in call
// order; with QoS 1 the library may hold messages beyond its in-flight limit back and let the
// disconnect overtake them.
constexpr int qos = 0;
// CONNACK codes of MQTT 3.1.1 for a refused login: bad user name or password, not
// authorised.
constexpr int connackBadCredentials = 4;
constexpr int connackNotAuthorised = 5;

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString libraryText(int rc)
{
    return QString::fromUtf8(mosquitto_strerror(rc));
}

// Whether MQTT can carry the text as a string: the library's own check.
bool isMqttString(const QByteArray& text)
{
    return text.size() <= std::numeric_limits<int>::max() &&
           mosquitto_validate_utf8(text.constData(), int(text.size())) == MOSQ_ERR_SUCCESS;
}

QString refused(const QString& what, const QString& text)
{
    //: %1 names what is refused: "The client id", "The user name", "The last will's topic".
    return QCoreApplication::translate("MosquittoLink", "%1 »%2« ist für MQTT ungültig.")
        .arg(what, shownText(text));
}

} // namespace

// One connection attempt: a client of its own and the thread that runs its loop. Only the
// thread runs the loop; the GUI thread calls publish, subscribe and disconnect, which the
// library allows in threaded mode.
class MosquittoLink::Session {
public:
    using Ending = void (MqttLink::*)(const QString&);
    struct Failure {
        Ending signal;
        QString reason;
    };

    Session(MosquittoLink& link, const MqttConnectOptions& options)
        : m_link(link)
        , m_host(options.host.toStdString())
        , m_hostName(options.host)
        , m_ownCa(!options.caFile.isEmpty())
        , m_port(options.port)
        , m_keepAlive(options.keepAliveSeconds)
        , m_closingTopic(options.closingTopic.toStdString())
    {
        m_setupFailure = setUp(options);
        if (m_setupFailure)
            m_hasEnded = true;
        else
            m_thread = std::thread([this] { run(); });
    }

    ~Session()
    {
        stop();
        if (m_thread.joinable())
            m_thread.join();
        if (m_client)
            mosquitto_destroy(m_client);
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    mosquitto* client() const { return m_client; }
    const std::optional<Failure>& setupFailure() const { return m_setupFailure; }

    // Ends the loop without an orderly disconnect; the thread notices within loopTimeoutMs.
    void stop() { m_stop = true; }

    // The orderly disconnect of a connected session: with a closing topic, once the closing
    // message has come back (or closingLimit has passed); the thread sends it.
    void disconnect()
    {
        if (m_closingTopic.empty()) {
            mosquitto_disconnect(m_client);
            return;
        }
        m_closingDeadline = (std::chrono::steady_clock::now() + closingLimit).time_since_epoch();
        m_closing = true;
        mosquitto_publish(m_client, nullptr, m_closingTopic.c_str(), 0, nullptr, qos, false);
    }

    // Waits until the thread has left its loop by itself, or until the deadline.
    void awaitEnd(std::chrono::steady_clock::time_point deadline)
    {
        std::unique_lock lock(m_endMutex);
        m_ended.wait_until(lock, deadline, [this] { return m_hasEnded; });
    }

private:
    std::optional<Failure> setUp(const MqttConnectOptions& options)
    {
        const QByteArray id = options.clientId.toUtf8();
        // Checked before the library sees it: libmosquitto 2.0 refuses such an id only after it
        // has zeroed its descriptors, and then closes descriptor 0 (twice) while cleaning up.
        if (!id.isEmpty() && !isMqttString(id))
            return Failure{
                &MqttLink::optionsRefused,
                refused(QCoreApplication::translate("MosquittoLink", "Die Client-Kennung"),
                        options.clientId)};
        m_client = mosquitto_new(id.isEmpty() ? nullptr : id.constData(), true, this);
        if (!m_client)
            return Failure{&MqttLink::connectionLost, errnoText(errno)};
        mosquitto_threaded_set(m_client, true);
        mosquitto_connect_callback_set(m_client, &Session::onConnect);
        mosquitto_message_callback_set(m_client, &Session::onMessage);
        mosquitto_log_callback_set(m_client, &Session::onLog);
        if (!options.user.isEmpty()) {
            const QByteArray user = options.user.toUtf8();
            const int rc = mosquitto_username_pw_set(
                m_client, user.constData(),
                options.password.isEmpty() ? nullptr : options.password.constData());
            if (rc == MOSQ_ERR_MALFORMED_UTF8)
                return Failure{
                    &MqttLink::optionsRefused,
                    refused(QCoreApplication::translate("MosquittoLink", "Der Benutzername"),
                            options.user)};
            if (rc != MOSQ_ERR_SUCCESS)
                return Failure{&MqttLink::connectionLost, libraryText(rc)};
        }
        if (!options.willTopic.isEmpty()) {
            const QByteArray topic = options.willTopic.toUtf8();
            const int rc =
                mosquitto_will_set(m_client, topic.constData(), int(options.willPayload.size()),
                                   options.willPayload.constData(), qos, true);
            if (rc == MOSQ_ERR_MALFORMED_UTF8 || rc == MOSQ_ERR_INVAL)
                return Failure{&MqttLink::optionsRefused,
                               refused(QCoreApplication::translate("MosquittoLink",
                                                                   "Das Topic des letzten Willens"),
                                       options.willTopic)};
            if (rc != MOSQ_ERR_SUCCESS)
                return Failure{&MqttLink::connectionLost, libraryText(rc)};
        }
        if (options.tls)
            return setUpTls(options.caFile);
        return std::nullopt;
    }

    // The broker's certificate must chain to the CA file (or to the system's authorities) and
    // name the host; there is no fall-back to plain text.
    std::optional<Failure> setUpTls(const QString& caFile)
    {
        int rc = MOSQ_ERR_SUCCESS;
        if (caFile.isEmpty()) {
            rc = mosquitto_int_option(m_client, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        } else {
            const QByteArray path = caFile.toLocal8Bit();
            rc = mosquitto_tls_set(m_client, path.constData(), nullptr, nullptr, nullptr, nullptr);
            if (rc == MOSQ_ERR_INVAL)
                return Failure{&MqttLink::tlsFailed,
                               QCoreApplication::translate(
                                   "MosquittoLink", "die CA-Datei »%1« lässt sich nicht lesen")
                                   .arg(caFile)};
        }
        if (rc == MOSQ_ERR_SUCCESS)
            rc = mosquitto_tls_opts_set(m_client, 1 /* SSL_VERIFY_PEER */, nullptr, nullptr);
        if (rc == MOSQ_ERR_SUCCESS)
            rc = mosquitto_tls_insecure_set(m_client, false);
        if (rc != MOSQ_ERR_SUCCESS)
            return Failure{&MqttLink::tlsFailed, libraryText(rc)};
        return std::nullopt;
    }

    // The network thread.
    void run()
    {
        int rc = mosquitto_connect_async(m_client, m_host.c_str(), m_port, m_keepAlive);
        int error = errno;
        while (rc == MOSQ_ERR_SUCCESS && !m_stop) {
            rc = mosquitto_loop(m_client, m_closing ? closingLoopTimeoutMs : loopTimeoutMs, 1);
            error = errno;
            if (m_closing && !m_disconnectSent &&
                std::chrono::steady_clock::now().time_since_epoch() > m_closingDeadline.load())
                sendDisconnect();
        }
        if (!m_stop)
            post([this, failure = failureOf(rc, error)](MosquittoLink& link) {
                link.endedIn(this, failure.signal, failure.reason);
            });
        {
            const std::lock_guard lock(m_endMutex);
            m_hasEnded = true;
        }
        m_ended.notify_all();
        // The last thing the thread hands over: after it the session may be freed.
        post([this](MosquittoLink& link) { link.finished(this); });
    }

    Failure failureOf(int rc, int error) const
    {
        switch (rc) {
        case MOSQ_ERR_TLS:
        case MOSQ_ERR_TLS_HANDSHAKE:
            return {&MqttLink::tlsFailed, tlsReason(rc)};
        case MOSQ_ERR_ERRNO:
            return {&MqttLink::connectionLost, errnoText(error)};
        default:
            return {&MqttLink::connectionLost, libraryText(rc)};
        }
    }

    // What the library logged about the failed handshake, in words: OpenSSL's own line says
    // only "certificate verify failed", whatever the cause.
    QString tlsReason(int rc) const
    {
        const std::lock_guard lock(m_logMutex);
        const auto logged = [this](const char* text) {
            return !m_errors.filter(QLatin1String(text)).isEmpty();
        };
        if (logged("host name verification failed"))
            return QCoreApplication::translate("MosquittoLink",
                                               "das Zertifikat des Brokers gilt nicht für »%1«")
                .arg(shownText(m_hostName));
        if (logged("certificate verify failed"))
            return m_ownCa ? QCoreApplication::translate("MosquittoLink",
                                                         "das Zertifikat des Brokers lässt sich "
                                                         "mit der CA-Datei nicht bestätigen")
                           : QCoreApplication::translate("MosquittoLink",
                                                         "das Zertifikat des Brokers lässt sich "
                                                         "mit den Stammzertifikaten des Systems "
                                                         "nicht bestätigen");
        return m_errors.isEmpty() ? libraryText(rc) : m_errors.constLast();
    }

    template <class F> void post(F f)
    {
        MosquittoLink* link = &m_link;
        QMetaObject::invokeMethod(
            link, [link, f = std::move(f)] { f(*link); }, Qt::QueuedConnection);
    }

    static Session& self(void* obj) { return *static_cast<Session*>(obj); }

    // On the thread only.
    void sendDisconnect()
    {
        m_disconnectSent = true;
        mosquitto_disconnect(m_client);
    }

    static void onConnect(mosquitto* client, void* obj, int rc)
    {
        Session& session = self(obj);
        if (rc == 0) {
            if (!session.m_closingTopic.empty())
                mosquitto_subscribe(client, nullptr, session.m_closingTopic.c_str(), qos);
            session.post([s = &session](MosquittoLink& link) { link.connectedIn(s); });
            return;
        }
        const QString reason = QString::fromUtf8(mosquitto_connack_string(rc));
        const Ending signal = rc == connackBadCredentials || rc == connackNotAuthorised
                                  ? &MqttLink::authenticationRefused
                                  : &MqttLink::connectionLost;
        session.post([s = &session, signal, reason](MosquittoLink& link) {
            link.endedIn(s, signal, reason);
        });
    }

    static void onMessage(mosquitto*, void* obj, const mosquitto_message* message)
    {
        Session& session = self(obj);
        if (!session.m_closingTopic.empty() && session.m_closingTopic == message->topic) {
            if (session.m_closing && !session.m_disconnectSent)
                session.sendDisconnect();
            return;
        }
        QString topic = QString::fromUtf8(message->topic);
        QByteArray payload(static_cast<const char*>(message->payload), message->payloadlen);
        session.post([s = &session, topic = std::move(topic), payload = std::move(payload),
                      retained = message->retain](MosquittoLink& link) {
            link.messageIn(s, topic, payload, retained);
        });
    }

    // Keeps the library's error lines: they tell what was wrong with a certificate. May run on
    // either thread.
    static void onLog(mosquitto*, void* obj, int level, const char* text)
    {
        if (!(level & MOSQ_LOG_ERR))
            return;
        Session& session = self(obj);
        const std::lock_guard lock(session.m_logMutex);
        session.m_errors << QString::fromUtf8(text);
    }

    MosquittoLink& m_link;
    mosquitto* m_client = nullptr;
    const std::string m_host;
    const QString m_hostName;
    const bool m_ownCa;
    const int m_port;
    const int m_keepAlive;
    const std::string m_closingTopic;
    std::optional<Failure> m_setupFailure;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_closing{false};
    std::atomic<std::chrono::steady_clock::duration> m_closingDeadline{};
    bool m_disconnectSent = false;
    mutable std::mutex m_logMutex;
    QStringList m_errors;
    std::mutex m_endMutex;
    std::condition_variable m_ended;
    bool m_hasEnded = false;
    std::thread m_thread;
};

MosquittoLink::MosquittoLink(QObject* parent)
    : MqttLink(parent)
{
    // Counted by the library, so several links (and test clients) may each hold it.
    mosquitto_lib_init();
}

MosquittoLink::~MosquittoLink()
{
    if (m_session)
        m_session->stop();
    const auto deadline = std::chrono::steady_clock::now() + flushLimit;
    for (const auto& session : m_retired)
        session->awaitEnd(deadline);
    m_retired.clear();
    m_session.reset();
    mosquitto_lib_cleanup();
}

void MosquittoLink::connectToBroker(const MqttConnectOptions& options)
{
    if (m_session)
        m_session->stop();
    retire();
    m_session = std::make_unique<Session>(*this, options);
    if (const auto& failure = m_session->setupFailure()) {
        // Reported from the event loop like every other outcome, never from inside this call;
        // the session lives until then, so that no later one can take its address.
        Session* session = m_session.get();
        QMetaObject::invokeMethod(
            this,
            [this, session, failure = *failure] {
                endedIn(session, failure.signal, failure.reason);
                finished(session);
            },
            Qt::QueuedConnection);
    }
}

void MosquittoLink::subscribe(const QString& filter)
{
    if (!m_connected)
        return;
    mosquitto_subscribe(m_session->client(), nullptr, filter.toUtf8().constData(), qos);
}

void MosquittoLink::unsubscribe(const QString& filter)
{
    if (!m_connected)
        return;
    mosquitto_unsubscribe(m_session->client(), nullptr, filter.toUtf8().constData());
}

void MosquittoLink::publish(const QString& topic, const QByteArray& payload, bool retain)
{
    if (!m_connected)
        return;
    mosquitto_publish(m_session->client(), nullptr, topic.toUtf8().constData(), int(payload.size()),
                      payload.constData(), qos, retain);
}

void MosquittoLink::disconnectFromBroker()
{
    if (!m_session)
        return;
    if (m_connected)
        // The thread writes what is queued, then the disconnect, and ends by itself.
        m_session->disconnect();
    else
        m_session->stop();
    retire();
}

void MosquittoLink::retire()
{
    m_connected = false;
    if (m_session)
        m_retired.push_back(std::move(m_session));
}

void MosquittoLink::connectedIn(Session* session)
{
    if (session != m_session.get())
        return;
    m_connected = true;
    emit connected();
}

void MosquittoLink::endedIn(Session* session, void (MqttLink::*signal)(const QString&),
                            const QString& reason)
{
    if (session != m_session.get())
        return;
    session->stop();
    retire();
    emit(this->*signal)(reason);
}

void MosquittoLink::messageIn(Session* session, const QString& topic, const QByteArray& payload,
                              bool retained)
{
    if (session != m_session.get() || !m_connected)
        return;
    emit messageReceived(topic, payload, retained);
}

void MosquittoLink::finished(Session* session)
{
    // Called with the last thing a session hands over; it was retired before, since its end
    // was reported first.
    std::erase_if(m_retired, [session](const auto& s) { return s.get() == session; });
}
