#pragma once

#include "remote_switch.h"

#include <QString>
#include <vector>

// The topics of one node, all below velumat/NODE/: its status (online/offline, also the
// will), the claim of the program that owns it, a state and a command topic per switch, the
// next moments of the time switch's rows, and the Home Assistant discovery topics.
class RemoteTopics {
public:
    static constexpr int outputCount = 8;

    explicit RemoteTopics(const QString& node);

    const QString& node() const { return m_node; }
    QString status() const;
    // The owner's claim (RemoteInstance), retained; empty while nobody owns the node.
    QString instance() const;
    // A topic of one program's own, to which it sends itself a message that comes back once
    // the broker has handed it everything kept before.
    QString probe(const QString& token) const;
    // Where a waiting program asks the holder with this token to say its claim again.
    QString ping(const QString& token) const;
    // The eight outputs, then "Automatischesteuerung" and "Zeitsteuerung".
    const std::vector<RemoteSwitch>& switches() const { return m_switches; }
    const RemoteSwitch& output(int output) const { return m_switches.at(std::size_t(output - 1)); }
    const RemoteSwitch& automatic() const { return m_switches.at(outputCount); }
    const RemoteSwitch& timeControl() const { return m_switches.at(outputCount + 1); }

    // Where output's time switch row says when it switches the output on and off next.
    QString nextStart(int output) const;
    QString nextEnd(int output) const;

    // The filters the node subscribes to: every output's command topic (with a wildcard, so
    // that a command for an output that does not exist is seen and reported), the mode
    // switches' command topics, Home Assistant's status and the node's device message, which
    // shows whether the broker took it.
    QStringList subscriptions() const;
    // Whether topic has the form of an output command, "velumat/NODE/output/WHAT/set"; what
    // is set to the text in place of the number.
    bool isOutputCommand(const QString& topic, QString* what) const;

    // Home Assistant says "online" here when it (re)starts.
    static QString homeAssistantStatus();
    // "velumat_NODE": the device's identifier in Home Assistant.
    QString deviceId() const;
    // Where the node's device message lies: the device with all its switches and sensors.
    QString deviceDiscoveryTopic() const;
    // Where versions before the device message offered each switch on its own.
    QString entityDiscoveryTopic(const RemoteSwitch& remoteSwitch) const;
    QStringList entityDiscoveryTopics() const;
    // "velumat_NODE_KEY": Home Assistant's unique id of the switch.
    QString objectId(const RemoteSwitch& remoteSwitch) const;

private:
    QString base() const;

    QString m_node;
    std::vector<RemoteSwitch> m_switches;
};
