#include "remote_control.h"

#include "discovery_config.h"
#include "event_boundary.h"
#include "mqtt_link.h"
#include "password_file.h"
#include "remote_target.h"
#include "shown_text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int firstPauseSeconds = 1;
constexpr int longestPauseSeconds = 60;
// A connection that lasts this long shows that the broker takes this program; one it closes
// sooner does not bring the pause back to its start.
constexpr int lastingSeconds = 30;
constexpr quint32 millisecondsPerSecond = 1000;

const QByteArray on = "ON";
const QByteArray off = "OFF";
const QByteArray toggle = "TOGGLE";
// Home Assistant says so on its status topic when it (re)starts.
const QByteArray homeAssistantOnline = "online";

// What starts each line this reports: the program and the subject.
const QString reportPrefix = QStringLiteral("velumat: MQTT: ");

// Outside text as it may go into one line on a terminal, quoted.
QString quoted(const QByteArray& text)
{
    //: Quotes around a topic or payload received over MQTT.
    return QCoreApplication::translate("RemoteControl", "»%1«").arg(shownBytes(text));
}

QString quoted(const QString& text)
{
    return quoted(text.toUtf8());
}

// ISO 8601 with the offset from UTC that holds at the moment: "2026-12-18T22:00:00+01:00".
// Nothing where there is no moment, which empties a retained one.
QByteArray momentPayload(const std::optional<QDateTime>& moment)
{
    if (!moment || !moment->isValid())
        return {};
    const int offsetMinutes = moment->offsetFromUtc() / 60;
    const int minutes = std::abs(offsetMinutes);
    return (QLocale::c().toString(*moment, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) +
            (offsetMinutes < 0 ? u'-' : u'+') +
            QStringLiteral("%1:%2")
                .arg(minutes / 60, 2, 10, QChar(u'0'))
                .arg(minutes % 60, 2, 10, QChar(u'0')))
        .toUtf8();
}

} // namespace

RemoteControl::RemoteControl(MqttLink& link, RemoteTarget& target, TimerEngine& timers,
                             EventBoundary& events, QString version, RemoteInstance self,
                             Reporter report)
    : m_link(link)
    , m_target(target)
    , m_events(events)
    , m_version(std::move(version))
    , m_report(report)
    , m_status(tr("nicht verwendet"))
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
    , m_node(link, *this, timers, events, std::move(self), std::move(report))
    , m_complaints(timers, events, m_report)
{
    connect(&m_node, &NodeOwnership::publishedNodeChanged, this,
            &RemoteControl::publishedNodeChanged);
    connect(&m_link, &MqttLink::connected, this,
            [this] { m_events.run([this] { onConnected(); }); });
    connect(&m_link, &MqttLink::connectionLost, this,
            [this](const QString& reason) { retryLater(tr("getrennt"), reason); });
    connect(&m_link, &MqttLink::tlsFailed, this, [this](const QString& reason) {
        retryLater(tr("TLS-Prüfung fehlgeschlagen (%1)").arg(reason), reason);
    });
    connect(&m_link, &MqttLink::authenticationRefused, this, [this](const QString& reason) {
        if (m_state != State::Connecting)
            return;
        setStatus(State::Refused, tr("Anmeldung abgelehnt"), reason);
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
    m_node.abandon();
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
    case State::Linked:
        return true;
    default:
        return false;
    }
}

void RemoteControl::apply(const RemoteSettings& settings)
{
    if (settings == m_settings && (hasConnection() || m_state == State::Waiting))
        return;
    endConnection(settings.node != m_settings.node);
    m_settings = settings;
    m_pauseSeconds = firstPauseSeconds;
    m_failureTold = false;
    m_droppedTold = false;
    if (!settings.enabled) {
        setStatus(State::Off, tr("nicht verwendet"));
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
    m_node.useNode(settings.node);
    connectNow();
}

void RemoteControl::stop()
{
    endConnection(false);
    m_settings = {};
    setStatus(State::Off, tr("nicht verwendet"));
}

void RemoteControl::endConnection(bool emptyNode)
{
    m_retry.setEnabled(false);
    m_lasting.setEnabled(false);
    m_complaints.end();
    m_node.end(emptyNode);
    if (hasConnection())
        m_link.disconnectFromBroker();
}

QString RemoteControl::connectingText() const
{
    return tr("verbinde mit %1:%2 …")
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
    options.user = m_settings.user;
    options.password = m_password;
    options.tls = m_settings.tls;
    options.caFile = m_settings.caFile;
    m_node.prepare(options, claiming);
    m_state = State::Connecting;
    m_lasting.setEnabled(false);
    m_link.connectToBroker(options);
}

void RemoteControl::retryLater(const QString& what, const QString& detail)
{
    if (!hasConnection())
        return;
    m_lasting.setEnabled(false);
    m_complaints.end();
    m_node.lost();
    setStatus(State::Waiting, tr("%1, neuer Versuch in %2 s").arg(what).arg(m_pauseSeconds),
              detail);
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

void RemoteControl::setStatus(State state, const QString& text, const QString& detail, bool held)
{
    m_state = state;
    m_held = held;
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
    m_state = State::Linked;
    m_node.connected();
}

void RemoteControl::onMessage(const QString& topic, const QByteArray& payload, bool retained)
{
    if (isLinked() && m_node.take(topic, payload))
        return;
    if (!isConnected())
        return;
    if (topic == RemoteTopics::homeAssistantStatus()) {
        // What the broker kept is old news: Home Assistant's last "online" was answered at
        // connect.
        if (payload == homeAssistantOnline && !retained && m_settings.discovery)
            publishDiscovery();
        return;
    }
    if (topic == topics().deviceDiscoveryTopic()) {
        if (!m_device.isEmpty() && payload == m_device)
            m_deviceBack = true;
        return;
    }
    // An old command must not switch anything by itself.
    if (retained) {
        complain(topic, tr("vom Broker aufbewahrt (retained); ein aufbewahrter Befehl wird nie "
                           "ausgeführt"));
        return;
    }
    command(topic, payload);
}

void RemoteControl::connectAgain(bool claiming)
{
    attempt(claiming);
}

void RemoteControl::showConnecting()
{
    setStatus(State::Connecting, connectingText());
}

void RemoteControl::showHeld(const QString& text, bool tell)
{
    setStatus(m_state, text, {}, true);
    if (tell)
        tellStatus();
}

void RemoteControl::brokerSilent(const QString& topic)
{
    endConnection(false);
    retryLater(tr("keine Antwort des Brokers"),
               tr("die Nachricht an »%1« kam nicht zurück").arg(topic));
}

void RemoteControl::owned(const QStringList& oldConfigs)
{
    m_oldConfigs = oldConfigs;
    m_device.clear();
    m_settling = 0;
    m_moments.clear();
    m_failureTold = false;
    setStatus(State::Linked, tr("verbunden"));
    m_report(reportPrefix + tr("verbunden mit %1:%2, Knoten »%3«")
                                .arg(shownText(m_settings.host))
                                .arg(m_settings.effectivePort())
                                .arg(m_settings.node));
}

RemoteControl::Standing RemoteControl::standing() const
{
    if (m_held)
        return Standing::Held;
    switch (m_state) {
    case State::Off:
        return Standing::Off;
    case State::Unusable:
        return Standing::Unusable;
    case State::Refused:
        return Standing::Refused;
    case State::Waiting:
        return Standing::Failing;
    case State::Connecting:
        return Standing::Connecting;
    case State::Linked:
        return m_node.owns() ? Standing::Connected : Standing::Connecting;
    }
    return Standing::Off;
}

QString RemoteControl::statusLine() const
{
    if (m_detail.isEmpty() || m_status.contains(m_detail))
        return m_status;
    return QStringLiteral("%1 (%2)").arg(m_status, m_detail);
}

void RemoteControl::tellStatus()
{
    m_report(reportPrefix + statusLine());
}

void RemoteControl::command(const QString& topic, const QByteArray& payload)
{
    if (topic == topics().automatic().commandTopic) {
        modeCommand(topics().automatic(), payload, m_target.automatic(),
                    &RemoteTarget::setAutomatic);
        return;
    }
    if (topic == topics().timeControl().commandTopic) {
        modeCommand(topics().timeControl(), payload, m_target.timeControl(),
                    &RemoteTarget::setTimeControl);
        return;
    }
    if (QString number; topics().isOutputCommand(topic, &number))
        outputCommand(topic, number, payload);
}

void RemoteControl::outputCommand(const QString& topic, const QString& number,
                                  const QByteArray& payload)
{
    int output = 0;
    for (const RemoteSwitch& candidate : topics().switches())
        if (candidate.commandTopic == topic)
            output = candidate.output;
    if (output == 0) {
        complain(topic, tr("einen Anschluss %1 gibt es nicht (1 bis %2)")
                            .arg(quoted(number))
                            .arg(RemoteTopics::outputCount));
        return;
    }
    const bool isOn = m_target.isOutputOn(output);
    if (payload == toggle || (payload == on && !isOn) || (payload == off && isOn))
        m_target.clickOutput(output);
    else if (payload != on && payload != off)
        complain(topic,
                 tr("%1 ist kein Befehl; erlaubt sind ON, OFF und TOGGLE").arg(quoted(payload)));
}

void RemoteControl::modeCommand(const RemoteSwitch& mode, const QByteArray& payload, bool current,
                                void (RemoteTarget::*set)(bool))
{
    if (payload != on && payload != off) {
        complain(mode.commandTopic,
                 tr("%1 ist kein Befehl; erlaubt sind ON und OFF").arg(quoted(payload)));
        return;
    }
    const bool wanted = payload == on;
    if (wanted != current)
        (m_target.*set)(wanted);
}

void RemoteControl::complain(const QString& topic, const QString& what)
{
    m_complaints.tell(QStringLiteral("velumat: ") +
                      tr("MQTT-Befehl an %1 ignoriert: %2").arg(quoted(topic), what));
}

void RemoteControl::outputChanged(int output, bool isOn)
{
    if (output >= 1 && output <= RemoteTopics::outputCount)
        publishState(topics().output(output).stateTopic, isOn);
}

void RemoteControl::automaticChanged(bool isOn)
{
    publishState(topics().automatic().stateTopic, isOn);
}

void RemoteControl::timeControlChanged(bool isOn)
{
    publishState(topics().timeControl().stateTopic, isOn);
}

void RemoteControl::publishState(const QString& topic, bool isOn)
{
    if (isConnected())
        m_link.publish(topic, isOn ? on : off, true);
}

void RemoteControl::publishStates()
{
    for (int n = 1; n <= RemoteTopics::outputCount; ++n)
        publishState(topics().output(n).stateTopic, m_target.isOutputOn(n));
    publishState(topics().automatic().stateTopic, m_target.automatic());
    publishState(topics().timeControl().stateTopic, m_target.timeControl());
    publishMoments(true);
}

void RemoteControl::nextMomentsChanged()
{
    if (!isConnected())
        return;
    publishMoments(false);
    deviceChanged();
}

void RemoteControl::deviceChanged()
{
    if (!isConnected() || !m_settings.discovery)
        return;
    if (const QByteArray message = deviceMessage(); message != m_device)
        publishDevice(message);
}

void RemoteControl::publishMoments(bool all)
{
    if (!isConnected())
        return;
    QHash<QString, QByteArray> wanted;
    for (const RemoteTarget::NextMoments& row : m_target.nextMoments()) {
        if (row.output < 1 || row.output > RemoteTopics::outputCount)
            continue;
        wanted.insert(topics().nextStart(row.output), momentPayload(row.start));
        wanted.insert(topics().nextEnd(row.output), momentPayload(row.end));
    }
    // Every output's topics, so that a row no longer selected, now or in an earlier run, keeps
    // nothing on the broker.
    for (int n = 1; n <= RemoteTopics::outputCount; ++n)
        for (const QString& topic : {topics().nextStart(n), topics().nextEnd(n)}) {
            const QByteArray payload = wanted.value(topic);
            if (!all && m_moments.contains(topic) && m_moments.value(topic) == payload)
                continue;
            m_moments.insert(topic, payload);
            m_link.publish(topic, payload, true);
        }
}

QByteArray RemoteControl::deviceMessage() const
{
    if (!m_settings.discovery)
        return {};
    QList<int> timed;
    for (const RemoteTarget::NextMoments& row : m_target.nextMoments())
        if (row.output >= 1 && row.output <= RemoteTopics::outputCount &&
            !timed.contains(row.output))
            timed << row.output;
    std::sort(timed.begin(), timed.end());
    return DiscoveryConfig::deviceJson(topics(), m_target, timed, m_version);
}

void RemoteControl::publishDiscovery()
{
    // Switches that an earlier version offered on their own move into the device message: Home
    // Assistant keeps their entities while it swaps the one discovery for the other. Without
    // discovery they and the device message are only emptied, which makes Home Assistant
    // remove what a run with discovery had offered.
    const QByteArray message = deviceMessage();
    if (!message.isEmpty())
        for (const QString& topic : std::as_const(m_oldConfigs))
            m_link.publish(topic, DiscoveryConfig::migration(), true);
    publishDevice(message);
    for (const QString& topic : std::as_const(m_oldConfigs))
        m_link.publish(topic, QByteArray(), true);
    m_oldConfigs.clear();
}

void RemoteControl::publishDevice(const QByteArray& message)
{
    m_link.publish(topics().deviceDiscoveryTopic(), message, true);
    m_device = message;
    if (message.isEmpty())
        return;
    m_deviceBack = false;
    ++m_settling;
    m_node.settle();
}

void RemoteControl::settled()
{
    if (m_settling == 0 || --m_settling > 0 || m_device.isEmpty())
        return;
    if (m_deviceBack) {
        m_droppedTold = false;
        return;
    }
    // The switches work on without it; only Home Assistant does not learn of the device.
    if (m_droppedTold)
        return;
    m_droppedTold = true;
    m_report(reportPrefix +
             tr("der Broker hat die Gerätenachricht für Home Assistant nicht angenommen (%1 "
                "Bytes, retained, an »%2«): Home Assistant findet das Gerät so nicht, die "
                "Schalter bleiben über ihre Topics nutzbar; Abhilfe: message_size_limit und "
                "Zugriffsrechte des Brokers prüfen")
                 .arg(m_device.size())
                 .arg(topics().deviceDiscoveryTopic()));
}
