#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class RemoteTarget;
class RemoteTopics;

// Home Assistant's MQTT discovery message for a node, one device "Velumat NODE": the device
// with the address it drives, the program as the message's origin, the node's status as the
// availability of all, and as its components the eight outputs and the two mode switches, and
// for each output with a selected row of the time switch a timestamp sensor of the row's next
// start and one of its next end. Every switch keeps the unique id that earlier versions gave
// it in a discovery message of its own, so that Home Assistant keeps what hangs on it.
class DiscoveryConfig {
public:
    // timedOutputs: the outputs with a selected row of the time switch, in ascending order.
    static QByteArray deviceJson(const RemoteTopics& topics, const RemoteTarget& target,
                                 const QList<int>& timedOutputs, const QString& version);
    // What tells Home Assistant, on the topic of a switch's own discovery message, that the
    // switch moves into the device message.
    static QByteArray migration();
};
