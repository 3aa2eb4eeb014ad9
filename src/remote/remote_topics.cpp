/*
 * Builds the MQTT topics and Home Assistant ids of one node from its name. The constructor fills
 * the switch table once; the command subscriptions for the modes and the discovery topics per
 * switch are read from it later. The node's own topics share the prefix from base(), while
 * discovery topics begin with homeassistant/ and carry the node inside an id. The name goes in as
 * given, so it must already be a single topic level without wildcards.
 */
#include "remote_topics.h"

#include <QCoreApplication>
#include <QStringList>

// The order of the add() calls is fixed: the header finds output n at index n - 1, "automatic" at
// 8 and "timecontrol" at 9. Names are translated here once, so a language installed later does not
// change them.
RemoteTopics::RemoteTopics(const QString& node)
    : m_node(node)
{
    const auto add = [this](RemoteSwitch::Kind kind, int output, const QString& key,
                            const QString& name, const QString& path) {
        // With node "shed", output 3 gets the state topic velumat/shed/output/3 and the command
        // topic velumat/shed/output/3/set.
        m_switches.push_back(
            {kind, output, key, name, base() + path, base() + path + QStringLiteral("/set")});
    };
    // The names are what Home Assistant shows for the switches; keys and topics stay.
    for (int n = 1; n <= outputCount; ++n)
        add(RemoteSwitch::Kind::Output, n, QStringLiteral("output%1").arg(n),
            QCoreApplication::translate("RemoteTopics", "Anschluss %1").arg(n),
            QStringLiteral("output/%1").arg(n));
    add(RemoteSwitch::Kind::Automatic, 0, QStringLiteral("automatic"),
        QCoreApplication::translate("RemoteTopics", "Automatischesteuerung"),
        QStringLiteral("automatic"));
    add(RemoteSwitch::Kind::TimeControl, 0, QStringLiteral("timecontrol"),
        QCoreApplication::translate("RemoteTopics", "Zeitsteuerung"),
        QStringLiteral("timecontrol"));
}

QString RemoteTopics::base() const
{
    return QStringLiteral("velumat/%1/").arg(m_node);
}

QString RemoteTopics::status() const
{
    return base() + QStringLiteral("status");
}

QString RemoteTopics::instance() const
{
    return base() + QStringLiteral("instance");
}

QString RemoteTopics::probe(const QString& token) const
{
    return base() + QStringLiteral("probe/") + token;
}

QString RemoteTopics::ping(const QString& token) const
{
    return base() + QStringLiteral("ping/") + token;
}

QString RemoteTopics::nextStart(int output) const
{
    return base() + QStringLiteral("output/%1/next_start").arg(output);
}

QString RemoteTopics::nextEnd(int output) const
{
    return base() + QStringLiteral("output/%1/next_end").arg(output);
}

QStringList RemoteTopics::subscriptions() const
{
    // "+" stands for exactly one level, so output/99/set arrives too, but output/3/next_start does
    // not.
    return {base() + QStringLiteral("output/+/set"), automatic().commandTopic,
            timeControl().commandTopic, homeAssistantStatus(), deviceDiscoveryTopic()};
}

bool RemoteTopics::isOutputCommand(const QString& topic, QString* what) const
{
    const QString prefix = base() + QStringLiteral("output/");
    const QString suffix = QStringLiteral("/set");
    // The length check keeps prefix and suffix from sharing a slash: "velumat/N/output/set" has 20
    // characters where both parts need 21. What remains may be empty or contain further slashes,
    // and the caller's text is left alone on false.
    if (!topic.startsWith(prefix) || !topic.endsWith(suffix) ||
        topic.size() < prefix.size() + suffix.size())
        return false;
    *what = topic.mid(prefix.size(), topic.size() - prefix.size() - suffix.size());
    return true;
}

QString RemoteTopics::homeAssistantStatus()
{
    return QStringLiteral("homeassistant/status");
}

QString RemoteTopics::objectId(const RemoteSwitch& remoteSwitch) const
{
    // Both values go in with one arg() call, so a "%2" inside the node would not be replaced in
    // turn.
    return QStringLiteral("velumat_%1_%2").arg(m_node, remoteSwitch.key);
}

QString RemoteTopics::deviceId() const
{
    return QStringLiteral("velumat_%1").arg(m_node);
}

QString RemoteTopics::deviceDiscoveryTopic() const
{
    return QStringLiteral("homeassistant/device/%1/config").arg(deviceId());
}

QString RemoteTopics::entityDiscoveryTopic(const RemoteSwitch& remoteSwitch) const
{
    return QStringLiteral("homeassistant/switch/%1/config").arg(objectId(remoteSwitch));
}

QStringList RemoteTopics::entityDiscoveryTopics() const
{
    QStringList topics;
    for (const RemoteSwitch& remoteSwitch : m_switches)
        topics << entityDiscoveryTopic(remoteSwitch);
    return topics;
}
