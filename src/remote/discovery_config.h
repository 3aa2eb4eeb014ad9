#pragma once

#include <QByteArray>
#include <QString>

class RemoteTopics;
struct RemoteSwitch;

// Home Assistant's MQTT discovery message for one switch of a node: its name, ids, topics,
// payloads and the device block that groups the node's switches into one device.
class DiscoveryConfig {
public:
    static QByteArray json(const RemoteTopics& topics, const RemoteSwitch& remoteSwitch,
                           const QString& version);
};
