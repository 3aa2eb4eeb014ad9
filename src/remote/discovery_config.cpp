/*
 * Builds the JSON texts that announce the program to Home Assistant over MQTT. deviceJson() walks
 * the switches once and gathers them, together with the sensors of timed outputs, in one
 * components object, which it then wraps with the device, the origin and the availability topic.
 * Topics and ids come from RemoteTopics, output names and the address from RemoteTarget; nothing
 * is kept between calls.
 */
#include "discovery_config.h"

#include "remote_target.h"
#include "remote_topics.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>

namespace {

QJsonObject switchComponent(const RemoteTopics& topics, const RemoteSwitch& remoteSwitch,
                            const QString& name)
{
    return {
        {QStringLiteral("p"), QStringLiteral("switch")},
        {QStringLiteral("name"), name},
        {QStringLiteral("uniq_id"), topics.objectId(remoteSwitch)},
        {QStringLiteral("cmd_t"), remoteSwitch.commandTopic},
        {QStringLiteral("stat_t"), remoteSwitch.stateTopic},
        {QStringLiteral("pl_on"), QStringLiteral("ON")},
        {QStringLiteral("pl_off"), QStringLiteral("OFF")},
    };
}

// A timestamp sensor of one of the time switch's moments; suffix: "_next_start", "_next_end".
QJsonObject momentSensor(const RemoteTopics& topics, const RemoteSwitch& remoteSwitch,
                         const QString& suffix, const QString& name, const QString& stateTopic)
{
    // The suffix keeps the unique ids of an output's two sensors apart from each other and from
    // that of its switch, which uses the bare object id.
    return {
        {QStringLiteral("p"), QStringLiteral("sensor")},
        {QStringLiteral("dev_cla"), QStringLiteral("timestamp")},
        {QStringLiteral("name"), name},
        {QStringLiteral("uniq_id"), topics.objectId(remoteSwitch) + suffix},
        {QStringLiteral("stat_t"), stateTopic},
    };
}

} // namespace

QByteArray DiscoveryConfig::deviceJson(const RemoteTopics& topics, const RemoteTarget& target,
                                       const QList<int>& timedOutputs, const QString& version)
{
    const QString node = topics.node();
    QJsonObject device{
        {QStringLiteral("ids"), QJsonArray{topics.deviceId()}},
        {QStringLiteral("name"), QStringLiteral("Velumat %1").arg(node)},
        {QStringLiteral("mf"), QStringLiteral("Velumat")},
        {QStringLiteral("mdl"), QStringLiteral("Velumat")},
        {QStringLiteral("sw"), version},
    };
    // Home Assistant shows the hardware version on the device's page: there it tells which of
    // several Velumat devices drives which port or board.
    if (const QString address = target.addressText(); !address.isEmpty())
        device.insert(QStringLiteral("hw"), address);
    const QJsonObject origin{
        {QStringLiteral("name"), QStringLiteral("Velumat")},
        {QStringLiteral("sw"), version},
    };

    QJsonObject components;
    for (const RemoteSwitch& remoteSwitch : topics.switches()) {
        const bool isOutput = remoteSwitch.kind == RemoteSwitch::Kind::Output;
        // Mode switches have no output to ask for a name, so they start empty and take the
        // switch's own name, as does an output whose name is empty.
        QString name = isOutput ? target.outputName(remoteSwitch.output) : QString();
        if (name.isEmpty())
            name = remoteSwitch.name;
        // insert() replaces an entry with the same key, so the switches' keys must differ, also
        // from another key with a suffix added.
        components.insert(remoteSwitch.key, switchComponent(topics, remoteSwitch, name));
        // The kind is tested first, so the output number of a mode switch is never looked up among
        // the timed outputs.
        if (!isOutput || !timedOutputs.contains(remoteSwitch.output))
            continue;
        // Each row holds suffix, label and state topic. For an output named "Lampe" the first row
        // gives a sensor labelled "Lampe nächster Start" under the switch's key plus
        // "_next_start"; with the second row and the switch itself, a timed output adds three
        // components.
        const std::array<std::array<QString, 3>, 2> moments{{
            {QStringLiteral("_next_start"),
             QCoreApplication::translate("DiscoveryConfig", "%1 nächster Start"),
             topics.nextStart(remoteSwitch.output)},
            {QStringLiteral("_next_end"),
             QCoreApplication::translate("DiscoveryConfig", "%1 nächstes Ende"),
             topics.nextEnd(remoteSwitch.output)},
        }};
        for (const auto& [suffix, label, stateTopic] : moments)
            components.insert(remoteSwitch.key + suffix, momentSensor(topics, remoteSwitch, suffix,
                                                                      label.arg(name), stateTopic));
    }

    const QJsonObject message{
        {QStringLiteral("dev"), device},
        {QStringLiteral("o"), origin},
        {QStringLiteral("avty_t"), topics.status()},
        {QStringLiteral("cmps"), components},
    };
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

QByteArray DiscoveryConfig::migration()
{
    // Gives {"migrate_discovery":true}.
    return QJsonDocument(QJsonObject{{QStringLiteral("migrate_discovery"), true}})
        .toJson(QJsonDocument::Compact);
}
