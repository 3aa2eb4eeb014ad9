#include "discovery_config.h"

#include "remote_topics.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray DiscoveryConfig::json(const RemoteTopics& topics, const RemoteSwitch& remoteSwitch,
                                 const QString& version)
{
    const QString node = topics.node();
    const QJsonObject device{
        {QStringLiteral("identifiers"), QJsonArray{QStringLiteral("velumat_%1").arg(node)}},
        {QStringLiteral("name"), QStringLiteral("Velumat %1").arg(node)},
        {QStringLiteral("model"), QStringLiteral("Velumat")},
        {QStringLiteral("sw_version"), version},
    };
    const QJsonObject config{
        {QStringLiteral("name"), remoteSwitch.name},
        {QStringLiteral("unique_id"), topics.objectId(remoteSwitch)},
        {QStringLiteral("command_topic"), remoteSwitch.commandTopic},
        {QStringLiteral("state_topic"), remoteSwitch.stateTopic},
        {QStringLiteral("availability_topic"), topics.status()},
        {QStringLiteral("payload_on"), QStringLiteral("ON")},
        {QStringLiteral("payload_off"), QStringLiteral("OFF")},
        {QStringLiteral("device"), device},
    };
    return QJsonDocument(config).toJson(QJsonDocument::Compact);
}
