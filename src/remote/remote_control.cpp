#include "remote_control.h"

#include "discovery_config.h"
#include "event_boundary.h"
#include "mqtt_link.h"
#include "password_file.h"
#include "remote_target.h"
#include "shown_text.h"

#include <cstdio>

namespace {

constexpr int firstPauseSeconds = 1;
constexpr int longestPauseSeconds = 60;
// A connection that lasts this long shows that the broker takes this program; one it closes
// sooner does not bring the pause back to its start.
constexpr int lastingSeconds = 30;
// How long the broker may take to hand back the probe or the claim; on a LAN it takes
// milliseconds, so silence means that the broker does not deliver them (an access list).
constexpr int answerLimitSeconds = 10;
constexpr quint32 millisecondsPerSecond = 1000;

const QByteArray on = "ON";
const QByteArray off = "OFF";
const QByteArray toggle = "TOGGLE";
const QByteArray online = "online";
const QByteArray offline = "offline";

// Outside text as it may go into one line on a terminal, quoted.
QString quoted(const QByteArray& text)
{
    return QStringLiteral("»%1«").arg(shownBytes(text));
}

QString quoted(const QString& text)
{
    return quoted(text.toUtf8());
}

} // namespace

RemoteControl::RemoteControl(MqttLink& link, RemoteTarget& target, TimerEngine& timers,
                             EventBoundary& events, QString version, RemoteInstance self,
                             Reporter report)
    : m_link(link)
    , m_target(target)
    , m_events(events)
    , m_version(std::move(version))
    , m_self(std::move(self))
    , m_claim(m_self.claim())
    , m_report(std::move(report))
    , m_status(QStringLiteral("nicht verwendet"))
    , m_pauseSeconds(firstPauseSeconds)
    , m_retry(
          timers, events, [this] { connectNow(); }, false,
          firstPauseSeconds * millisecondsPerSecond)
    , m_lasting(
          timers, events,
          [this] {
              m_lasting.setEnabled(false);
              m_pauseSeconds = firstPauseSeconds;
          },
          false, lastingSeconds * millisecondsPerSecond)
    , m_answerLimit(
          timers, events,
          [this] {
              if (m_state == State::Watching) {
                  holderGone();
                  return;
              }
              const QString unanswered =
                  m_state == State::Claiming ? m_topics.instance() : m_topics.probe(m_self.token);
              endConnection(false);
              retryLater(QStringLiteral("keine Antwort des Brokers"),
                         QStringLiteral("die Nachricht an »%1« kam nicht zurück").arg(unanswered));
          },
          false, answerLimitSeconds * millisecondsPerSecond)
{
    connect(&m_link, &MqttLink::connected, this,
            [this] { m_events.run([this] { onConnected(); }); });
    connect(&m_link, &MqttLink::connectionLost, this,
            [this](const QString& reason) { retryLater(QStringLiteral("getrennt"), reason); });
    connect(&m_link, &MqttLink::tlsFailed, this, [this](const QString& reason) {
        retryLater(QStringLiteral("TLS-Prüfung fehlgeschlagen (%1)").arg(reason), reason);
    });
    connect(&m_link, &MqttLink::authenticationRefused, this, [this](const QString& reason) {
        if (m_state != State::Connecting)
            return;
        setStatus(State::Refused, QStringLiteral("Anmeldung abgelehnt"), reason);
        tellStatus();
    });
    connect(&m_link, &MqttLink::optionsRefused, this, [this](const QString& reason) {
        if (m_state != State::Connecting)
            return;
        setStatus(State::Unusable, reason);
        tellStatus();
    });
    connect(&m_link, &MqttLink::messageReceived, this,
            [this](const QString& topic, const QByteArray& payload, bool retained) {
                m_events.run([&] { onMessage(topic, payload, retained); });
            });
}

RemoteControl::~RemoteControl()
{
    if (m_state == State::Connected || m_state == State::Claiming) {
        m_link.publish(m_topics.status(), offline, true);
        m_link.publish(m_topics.instance(), QByteArray(), true);
    }
    m_link.disconnectFromBroker();
}

void RemoteControl::writeToStandardError(const QString& line)
{
    std::fputs(qPrintable(line + u'\n'), stderr);
}

bool RemoteControl::hasConnection() const
{
    switch (m_state) {
    case State::Connecting:
    case State::Checking:
    case State::Watching:
    case State::Claiming:
    case State::Connected:
        return true;
    default:
        return false;
    }
}

bool RemoteControl::isLinked() const
{
    return hasConnection() && m_state != State::Connecting;
}

void RemoteControl::apply(const RemoteSettings& settings)
{
    if (settings == m_settings && (hasConnection() || m_state == State::Waiting))
        return;
    endConnection(settings.node != m_settings.node);
    m_settings = settings;
    m_pauseSeconds = firstPauseSeconds;
    m_failureTold = false;
    m_lostTo.clear();
    m_goneHolder.clear();
    m_toldHolder.clear();
    if (!settings.enabled) {
        setStatus(State::Off, QStringLiteral("nicht verwendet"));
        return;
    }
    if (const QString problem = settings.problem(); !problem.isEmpty()) {
        setStatus(State::Unusable, problem);
        tellStatus();
        return;
    }
    m_password.clear();
    if (!settings.user.isEmpty() && !settings.passwordFile.isEmpty()) {
        const PasswordFile::Contents contents = PasswordFile::read(settings.passwordFile);
        if (!contents.error.isEmpty()) {
            setStatus(State::Unusable, contents.error);
            tellStatus();
            return;
        }
        m_password = contents.password;
    }
    m_topics = RemoteTopics(settings.node);
    connectNow();
}

void RemoteControl::stop()
{
    endConnection(false);
    m_settings = {};
    setStatus(State::Off, QStringLiteral("nicht verwendet"));
}

void RemoteControl::endConnection(bool emptyNode)
{
    m_retry.setEnabled(false);
    m_lasting.setEnabled(false);
    m_answerLimit.setEnabled(false);
    if (m_claiming && isLinked())
        quiet();
    if (m_state == State::Connected) {
        if (emptyNode) {
            // The node is given up for another: Home Assistant forgets its switches, and no
            // message of it stays on the broker.
            empty(m_topics);
            if (m_publishedNode == m_topics.node())
                setPublishedNodeTo(QString());
        } else {
            publishStates();
            m_link.publish(m_topics.status(), offline, true);
            m_link.publish(m_topics.instance(), QByteArray(), true);
        }
    } else if (m_state == State::Claiming) {
        // The claim may have reached the broker already: it is taken back, and the node is
        // left as it was found.
        if (m_seen.status == offline)
            m_link.publish(m_topics.status(), offline, true);
        m_link.publish(m_topics.instance(), QByteArray(), true);
    }
    if (hasConnection())
        m_link.disconnectFromBroker();
}

QString RemoteControl::connectingText() const
{
    return QStringLiteral("verbinde mit %1:%2 …")
        .arg(shownText(m_settings.host))
        .arg(m_settings.effectivePort());
}

void RemoteControl::connectNow()
{
    m_retry.setEnabled(false);
    setStatus(State::Connecting, connectingText());
    attempt(false);
}

void RemoteControl::attempt(bool claiming)
{
    MqttConnectOptions options;
    options.host = m_settings.host;
    options.port = m_settings.effectivePort();
    // Of this process alone: the broker drops a connection whose id another one takes. The
    // looking connection has an id of its own, so that it never drops the claiming one while
    // that one still says its last words.
    options.clientId =
        QStringLiteral("velumat_%1_%2%3")
            .arg(m_settings.node, m_self.token, claiming ? QString() : QStringLiteral("_look"));
    options.user = m_settings.user;
    options.password = m_password;
    options.tls = m_settings.tls;
    options.caFile = m_settings.caFile;
    options.closingTopic = m_topics.probe(m_self.token) + QStringLiteral("/closing");
    // Only a connection that may claim the node carries the will: the will of a program that
    // does not own it would say "offline" for the one that does.
    if (claiming) {
        options.willTopic = m_topics.status();
        options.willPayload = offline;
    }
    m_claiming = claiming;
    m_state = State::Connecting;
    m_lasting.setEnabled(false);
    m_subscriptions.clear();
    m_link.connectToBroker(options);
}

void RemoteControl::retryLater(const QString& what, const QString& detail)
{
    if (!hasConnection())
        return;
    m_lasting.setEnabled(false);
    m_answerLimit.setEnabled(false);
    setStatus(State::Waiting,
              QStringLiteral("%1, neuer Versuch in %2 s").arg(what).arg(m_pauseSeconds), detail);
    m_retry.setInterval(quint32(m_pauseSeconds) * millisecondsPerSecond);
    m_retry.setEnabled(true);
    m_pauseSeconds = qMin(m_pauseSeconds * 2, longestPauseSeconds);
    // The pauses grow to a minute: one line for the whole run of failed attempts keeps a log
    // readable while the broker is away for days.
    if (!m_failureTold) {
        m_failureTold = true;
        tellStatus();
    }
}

void RemoteControl::setStatus(State state, const QString& text, const QString& detail)
{
    m_state = state;
    m_detail = detail;
    if (text == m_status)
        return;
    m_status = text;
    emit statusChanged(text);
}

void RemoteControl::onConnected()
{
    if (m_state != State::Connecting)
        return;
    m_lasting.setEnabled(true);
    m_seen = {};
    m_oldSeen = {};
    m_state = State::Checking;
    subscribe(m_topics.instance());
    subscribe(m_topics.status());
    if (m_claiming && hasOldNode()) {
        const RemoteTopics old(m_publishedNode);
        subscribe(old.instance());
        subscribe(old.status());
    }
    // The broker hands a client what it keeps for a subscription before anything the client
    // publishes after it: once the probe is back, all of it is here.
    const QString probe = m_topics.probe(m_self.token);
    subscribe(probe);
    m_link.publish(probe, QByteArray(), false);
    m_answerLimit.setEnabled(true);
}

void RemoteControl::onMessage(const QString& topic, const QByteArray& payload, bool retained)
{
    if (isLinked()) {
        if (topic == m_topics.instance() || topic == m_topics.status()) {
            nodeMessage(topic == m_topics.instance(), payload);
            return;
        }
        if (topic == m_topics.probe(m_self.token)) {
            if (m_state == State::Checking)
                checked();
            return;
        }
        if (topic == m_topics.ping(m_self.token)) {
            // A waiting program asks whether this claim is alive.
            if (isConnected())
                m_link.publish(m_topics.instance(), m_claim, true);
            return;
        }
        if (hasOldNode() && m_state == State::Checking) {
            const RemoteTopics old(m_publishedNode);
            if (topic == old.instance())
                m_oldSeen.instance = payload;
            else if (topic == old.status())
                m_oldSeen.status = payload;
        }
    }
    if (!isConnected())
        return;
    if (topic == RemoteTopics::homeAssistantStatus()) {
        // What the broker kept is old news: Home Assistant's last "online" was answered at
        // connect.
        if (payload == online && !retained && m_settings.discovery)
            publishDiscovery();
        return;
    }
    // An old command must not switch anything by itself.
    if (retained) {
        complain(topic, QStringLiteral("vom Broker aufbewahrt (retained); ein aufbewahrter "
                                       "Befehl wird nie ausgeführt"));
        return;
    }
    command(topic, payload);
}

void RemoteControl::nodeMessage(bool isInstance, const QByteArray& payload)
{
    (isInstance ? m_seen.instance : m_seen.status) = payload;
    switch (m_state) {
    case State::Watching:
        if (const QByteArray holder = holderOf(m_seen); holder.isEmpty()) {
            setStatus(State::Connecting, connectingText());
            m_link.disconnectFromBroker();
            attempt(true);
        } else if (holder != m_toldHolder) {
            showHolder(holder);
            askHolder(holder);
        } else if (isInstance && payload == holder) {
            // The holder said its claim again: it is there.
            m_answerLimit.setEnabled(false);
        }
        return;
    case State::Claiming:
        if (!isInstance || payload.isEmpty())
            return;
        if (payload == m_claim)
            won();
        else
            // Another claim the broker took before this program's own: it wins.
            leaveFor(payload);
        return;
    case State::Connected:
        if (isInstance && payload == m_claim)
            return;
        if (!isInstance && payload == online)
            return;
        if (isInstance && !payload.isEmpty() && payload == m_replacedClaim) {
            // The program whose claim this one replaced was there all along.
            leaveFor(payload);
            return;
        }
        // A claim made after this program's own (its maker sees that it lost), a cleared claim
        // or a status that another wrote: the node is this program's, and says so again.
        announce();
        return;
    default:
        return;
    }
}

QByteArray RemoteControl::holderOf(const NodeSeen& seen) const
{
    // "offline" once the holder has ended or the broker sent its will.
    if (seen.status == offline || seen.instance.isEmpty() || seen.instance == m_goneHolder)
        return {};
    if (seen.instance == m_claim)
        return m_lostTo;
    return seen.instance;
}

void RemoteControl::checked()
{
    m_answerLimit.setEnabled(false);
    const QByteArray holder = holderOf(m_seen);
    if (!holder.isEmpty()) {
        if (m_claiming) {
            leaveFor(holder);
            return;
        }
        setStatus(State::Watching, m_status);
        showHolder(holder);
        askHolder(holder);
        return;
    }
    if (!m_claiming) {
        m_link.disconnectFromBroker();
        attempt(true);
        return;
    }
    claim();
}

void RemoteControl::claim()
{
    m_replacedClaim = m_seen.instance == m_claim ? QByteArray() : m_seen.instance;
    // A claim kept beside "offline" stands for a holder that has gone: a program that looked
    // now would take this claim for one and claim the node as well. "online" first says that
    // the claim is alive.
    if (m_seen.status == offline)
        m_link.publish(m_topics.status(), online, true);
    m_link.publish(m_topics.instance(), m_claim, true);
    m_state = State::Claiming;
    m_answerLimit.setEnabled(true);
}

void RemoteControl::won()
{
    m_answerLimit.setEnabled(false);
    m_lostTo.clear();
    m_goneHolder.clear();
    m_toldHolder.clear();
    m_failureTold = false;
    setStatus(State::Connected, QStringLiteral("verbunden"));
    m_report(QStringLiteral("velumat: MQTT: verbunden mit %1:%2, Knoten »%3«")
                 .arg(shownText(m_settings.host))
                 .arg(m_settings.effectivePort())
                 .arg(m_settings.node));
    for (const QString& filter : m_topics.subscriptions())
        subscribe(filter);
    subscribe(m_topics.ping(m_self.token));
    if (hasOldNode() && holderOf(m_oldSeen).isEmpty())
        empty(RemoteTopics(m_publishedNode));
    setPublishedNodeTo(m_settings.node);
    publishDiscovery();
    publishStates();
    m_link.publish(m_topics.status(), online, true);
}

void RemoteControl::leaveFor(const QByteArray& holder)
{
    // Nothing is said under the node, and the will goes unsent with the orderly disconnect.
    m_answerLimit.setEnabled(false);
    m_lostTo = holder;
    if (holder == m_goneHolder)
        m_goneHolder.clear();
    quiet();
    m_link.disconnectFromBroker();
    showHolder(holder);
    attempt(false);
}

void RemoteControl::askHolder(const QByteArray& holder)
{
    // A claim can outlive its program: a broker that keeps retained messages over its own
    // restart (a power cut of the house) keeps the claim and "online", but never sends the
    // will. A holder that does not say its claim again when asked has gone.
    const QString token = RemoteInstance::tokenOf(holder);
    if (token.isEmpty())
        return;
    m_link.publish(m_topics.ping(token), QByteArray(), false);
    m_answerLimit.setEnabled(true);
}

void RemoteControl::holderGone()
{
    m_goneHolder = holderOf(m_seen);
    m_report(QStringLiteral("velumat: MQTT: %1 antwortet nicht; Knoten »%2« wird übernommen")
                 .arg(RemoteInstance::holderText(m_goneHolder), m_settings.node));
    setStatus(State::Connecting, connectingText());
    m_link.disconnectFromBroker();
    attempt(true);
}

void RemoteControl::showHolder(const QByteArray& holder)
{
    setStatus(m_state,
              QStringLiteral("Knoten »%1« wird schon von %2 verwendet; warte, bis er frei wird")
                  .arg(m_settings.node, RemoteInstance::holderText(holder)));
    if (holder != m_toldHolder) {
        m_toldHolder = holder;
        tellStatus();
    }
}

void RemoteControl::subscribe(const QString& filter)
{
    m_subscriptions << filter;
    m_link.subscribe(filter);
}

void RemoteControl::quiet()
{
    // A connection closed while messages for it are on their way is reset by the system, and
    // the broker, unable to deliver them, would send the will.
    for (const QString& filter : std::as_const(m_subscriptions))
        m_link.unsubscribe(filter);
    m_subscriptions.clear();
}

bool RemoteControl::hasOldNode() const
{
    return !m_publishedNode.isEmpty() && m_publishedNode != m_settings.node;
}

void RemoteControl::setPublishedNodeTo(const QString& node)
{
    if (node == m_publishedNode)
        return;
    m_publishedNode = node;
    emit publishedNodeChanged();
}

QString RemoteControl::statusLine() const
{
    if (m_detail.isEmpty() || m_status.contains(m_detail))
        return m_status;
    return QStringLiteral("%1 (%2)").arg(m_status, m_detail);
}

void RemoteControl::tellStatus()
{
    m_report(QStringLiteral("velumat: MQTT: ") + statusLine());
}

void RemoteControl::command(const QString& topic, const QByteArray& payload)
{
    if (topic == m_topics.automatic().commandTopic) {
        modeCommand(m_topics.automatic(), payload, m_target.automatic(),
                    &RemoteTarget::setAutomatic);
        return;
    }
    if (topic == m_topics.timeControl().commandTopic) {
        modeCommand(m_topics.timeControl(), payload, m_target.timeControl(),
                    &RemoteTarget::setTimeControl);
        return;
    }
    if (QString number; m_topics.isOutputCommand(topic, &number))
        outputCommand(topic, number, payload);
}

void RemoteControl::outputCommand(const QString& topic, const QString& number,
                                  const QByteArray& payload)
{
    int output = 0;
    for (const RemoteSwitch& candidate : m_topics.switches())
        if (candidate.commandTopic == topic)
            output = candidate.output;
    if (output == 0) {
        complain(topic, QStringLiteral("einen Anschluss %1 gibt es nicht (1 bis %2)")
                            .arg(quoted(number))
                            .arg(RemoteTopics::outputCount));
        return;
    }
    const bool isOn = m_target.isOutputOn(output);
    if (payload == toggle || (payload == on && !isOn) || (payload == off && isOn))
        m_target.clickOutput(output);
    else if (payload != on && payload != off)
        complain(topic, QStringLiteral("%1 ist kein Befehl; erlaubt sind ON, OFF und TOGGLE")
                            .arg(quoted(payload)));
}

void RemoteControl::modeCommand(const RemoteSwitch& mode, const QByteArray& payload, bool current,
                                void (RemoteTarget::*set)(bool))
{
    if (payload != on && payload != off) {
        complain(
            mode.commandTopic,
            QStringLiteral("%1 ist kein Befehl; erlaubt sind ON und OFF").arg(quoted(payload)));
        return;
    }
    const bool wanted = payload == on;
    if (wanted != current)
        (m_target.*set)(wanted);
}

void RemoteControl::complain(const QString& topic, const QString& what)
{
    m_report(QStringLiteral("velumat: MQTT-Befehl an %1 ignoriert: %2").arg(quoted(topic), what));
}

void RemoteControl::outputChanged(int output, bool isOn)
{
    if (output >= 1 && output <= RemoteTopics::outputCount)
        publishState(m_topics.output(output).stateTopic, isOn);
}

void RemoteControl::automaticChanged(bool isOn)
{
    publishState(m_topics.automatic().stateTopic, isOn);
}

void RemoteControl::timeControlChanged(bool isOn)
{
    publishState(m_topics.timeControl().stateTopic, isOn);
}

void RemoteControl::publishState(const QString& topic, bool isOn)
{
    if (isConnected())
        m_link.publish(topic, isOn ? on : off, true);
}

void RemoteControl::publishStates()
{
    for (int n = 1; n <= RemoteTopics::outputCount; ++n)
        publishState(m_topics.output(n).stateTopic, m_target.isOutputOn(n));
    publishState(m_topics.automatic().stateTopic, m_target.automatic());
    publishState(m_topics.timeControl().stateTopic, m_target.timeControl());
}

void RemoteControl::announce()
{
    m_link.publish(m_topics.instance(), m_claim, true);
    publishDiscovery();
    publishStates();
    m_link.publish(m_topics.status(), online, true);
}

void RemoteControl::empty(const RemoteTopics& topics)
{
    for (const RemoteSwitch& remoteSwitch : topics.switches())
        m_link.publish(topics.discoveryTopic(remoteSwitch), QByteArray(), true);
    for (const RemoteSwitch& remoteSwitch : topics.switches())
        m_link.publish(remoteSwitch.stateTopic, QByteArray(), true);
    m_link.publish(topics.status(), QByteArray(), true);
    m_link.publish(topics.instance(), QByteArray(), true);
}

void RemoteControl::publishDiscovery()
{
    // Without discovery the configs are emptied, which makes Home Assistant remove the
    // switches a run with discovery had offered.
    for (const RemoteSwitch& remoteSwitch : m_topics.switches())
        m_link.publish(m_topics.discoveryTopic(remoteSwitch),
                       m_settings.discovery
                           ? DiscoveryConfig::json(m_topics, remoteSwitch, m_version)
                           : QByteArray(),
                       true);
}
