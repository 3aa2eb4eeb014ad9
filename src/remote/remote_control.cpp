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
                             EventBoundary& events, QString version, Reporter report)
    : m_link(link)
    , m_target(target)
    , m_events(events)
    , m_version(std::move(version))
    , m_report(std::move(report))
    , m_status(QStringLiteral("nicht verwendet"))
    , m_pauseSeconds(firstPauseSeconds)
    , m_retry(
          timers, events, [this] { connectNow(); }, false,
          firstPauseSeconds * millisecondsPerSecond)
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
    connect(&m_link, &MqttLink::messageReceived, this,
            [this](const QString& topic, const QByteArray& payload, bool retained) {
                m_events.run([&] { onMessage(topic, payload, retained); });
            });
}

RemoteControl::~RemoteControl()
{
    if (isConnected())
        m_link.publish(m_topics.status(), offline, true);
    m_link.disconnectFromBroker();
}

void RemoteControl::writeToStandardError(const QString& line)
{
    std::fputs(qPrintable(line + u'\n'), stderr);
}

void RemoteControl::apply(const RemoteSettings& settings)
{
    const bool working =
        m_state == State::Connecting || m_state == State::Connected || m_state == State::Waiting;
    if (settings == m_settings && working)
        return;
    endConnection();
    m_settings = settings;
    m_pauseSeconds = firstPauseSeconds;
    m_failureTold = false;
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
    endConnection();
    m_settings = {};
    setStatus(State::Off, QStringLiteral("nicht verwendet"));
}

void RemoteControl::endConnection()
{
    m_retry.setEnabled(false);
    if (isConnected()) {
        publishStates();
        m_link.publish(m_topics.status(), offline, true);
    }
    if (m_state == State::Connecting || m_state == State::Connected)
        m_link.disconnectFromBroker();
}

void RemoteControl::connectNow()
{
    m_retry.setEnabled(false);
    MqttConnectOptions options;
    options.host = m_settings.host;
    options.port = m_settings.effectivePort();
    options.clientId = QStringLiteral("velumat_%1").arg(m_settings.node);
    options.user = m_settings.user;
    options.password = m_password;
    options.tls = m_settings.tls;
    options.caFile = m_settings.caFile;
    options.willTopic = m_topics.status();
    options.willPayload = offline;
    setStatus(State::Connecting,
              QStringLiteral("verbinde mit %1:%2 …").arg(options.host).arg(options.port));
    m_link.connectToBroker(options);
}

void RemoteControl::retryLater(const QString& what, const QString& detail)
{
    if (m_state != State::Connecting && m_state != State::Connected)
        return;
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
    m_pauseSeconds = firstPauseSeconds;
    m_failureTold = false;
    setStatus(State::Connected, QStringLiteral("verbunden"));
    m_report(QStringLiteral("velumat: MQTT: verbunden mit %1:%2, Knoten »%3«")
                 .arg(m_settings.host)
                 .arg(m_settings.effectivePort())
                 .arg(m_settings.node));
    for (const QString& filter : m_topics.subscriptions())
        m_link.subscribe(filter);
    publishDiscovery();
    publishStates();
    m_link.publish(m_topics.status(), online, true);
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

void RemoteControl::onMessage(const QString& topic, const QByteArray& payload, bool retained)
{
    if (!isConnected())
        return;
    // What the broker kept is old news: Home Assistant's last "online" was answered at
    // connect, and an old command must not switch anything by itself.
    if (retained)
        return;
    if (topic == RemoteTopics::homeAssistantStatus()) {
        if (payload == online && m_settings.discovery)
            publishDiscovery();
        return;
    }
    command(topic, payload);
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
