#include "remote_control.h"

#include "discovery_config.h"
#include "mqtt_link.h"
#include "remote_target.h"
#include "shown_text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <cstdlib>

// What goes over the node's topics: the commands that come in, and the states, the next moments
// and Home Assistant's device message that go out.

namespace {

const QByteArray on = "ON";
const QByteArray off = "OFF";
const QByteArray toggle = "TOGGLE";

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
    m_report(reportPrefix() +
             tr("der Broker hat die Gerätenachricht für Home Assistant nicht angenommen (%1 "
                "Bytes, retained, an »%2«): Home Assistant findet das Gerät so nicht, die "
                "Schalter bleiben über ihre Topics nutzbar; Abhilfe: message_size_limit und "
                "Zugriffsrechte des Brokers prüfen")
                 .arg(m_device.size())
                 .arg(topics().deviceDiscoveryTopic()));
}
