#include "node_ownership.h"

#include "mqtt_connect_options.h"
#include "mqtt_link.h"

namespace {

// How long the broker may take to hand back the probe or the claim; on a LAN it takes
// milliseconds, so silence means that the broker does not deliver them (an access list).
constexpr int answerLimitSeconds = 10;
constexpr quint32 millisecondsPerSecond = 1000;

const QByteArray online = "online";
const QByteArray offline = "offline";
// The payload of the owner's probes, which settle() sends.
const QByteArray settling = "settle";

} // namespace

NodeOwnership::NodeOwnership(MqttLink& link, User& user, TimerEngine& timers, EventBoundary& events,
                             RemoteInstance self, Reporter report)
    : m_link(link)
    , m_user(user)
    , m_self(std::move(self))
    , m_claim(m_self.claim())
    , m_report(std::move(report))
    , m_answerLimit(
          timers, events, [this] { unanswered(); }, false,
          answerLimitSeconds * millisecondsPerSecond)
{
}

void NodeOwnership::useNode(const QString& node)
{
    m_topics = RemoteTopics(node);
    m_lostTo.clear();
    m_goneHolder.clear();
    m_toldHolder.clear();
}

void NodeOwnership::prepare(MqttConnectOptions& options, bool claiming)
{
    // Of this process alone: the broker drops a connection whose id another one takes. The
    // looking connection has an id of its own, so that it never drops the claiming one while
    // that one still says its last words.
    options.clientId =
        QStringLiteral("velumat_%1_%2%3")
            .arg(m_topics.node(), m_self.token, claiming ? QString() : QStringLiteral("_look"));
    options.closingTopic = m_topics.probe(m_self.token) + QStringLiteral("/closing");
    // Only a connection that may claim the node carries the will: the will of a program that
    // does not own it would say "offline" for the one that does.
    if (claiming) {
        options.willTopic = m_topics.status();
        options.willPayload = offline;
    }
    m_claiming = claiming;
    m_stage = Stage::None;
    m_subscriptions.clear();
}

void NodeOwnership::connected()
{
    m_seen = {};
    m_oldSeen = {};
    m_oldConfigs.clear();
    m_stage = Stage::Checking;
    subscribe(m_topics.instance());
    subscribe(m_topics.status());
    if (m_claiming && hasOldNode()) {
        const RemoteTopics old(m_publishedNode);
        subscribe(old.instance());
        subscribe(old.status());
    }
    if (m_claiming)
        for (const QString& topic : m_topics.entityDiscoveryTopics())
            subscribe(topic);
    // The broker hands a client what it keeps for a subscription before anything the client
    // publishes after it: once the probe is back, all of it is here.
    const QString probe = m_topics.probe(m_self.token);
    subscribe(probe);
    m_link.publish(probe, QByteArray(), false);
    m_answerLimit.setEnabled(true);
}

void NodeOwnership::lost()
{
    m_answerLimit.setEnabled(false);
    m_stage = Stage::None;
}

void NodeOwnership::end(bool emptyNode)
{
    m_answerLimit.setEnabled(false);
    if (m_claiming && m_stage != Stage::None)
        quiet();
    if (m_stage == Stage::Owner) {
        if (emptyNode) {
            // The node is given up for another: Home Assistant forgets its switches, and no
            // message of it stays on the broker.
            empty(m_topics);
            if (m_publishedNode == m_topics.node())
                setPublishedNodeTo(QString());
        } else {
            m_user.publishStates();
            m_link.publish(m_topics.status(), offline, true);
            m_link.publish(m_topics.instance(), QByteArray(), true);
        }
    } else if (m_stage == Stage::Claiming) {
        // The claim may have reached the broker already: it is taken back, and the node is
        // left as it was found.
        if (m_seen.status == offline)
            m_link.publish(m_topics.status(), offline, true);
        m_link.publish(m_topics.instance(), QByteArray(), true);
    }
    m_stage = Stage::None;
}

void NodeOwnership::abandon()
{
    if (m_stage == Stage::Owner || m_stage == Stage::Claiming) {
        m_link.publish(m_topics.status(), offline, true);
        m_link.publish(m_topics.instance(), QByteArray(), true);
    }
}

void NodeOwnership::settle()
{
    if (owns())
        m_link.publish(m_topics.probe(m_self.token), settling, false);
}

void NodeOwnership::unanswered()
{
    if (m_stage == Stage::Watching) {
        holderGone();
        return;
    }
    m_user.brokerSilent(m_stage == Stage::Claiming ? m_topics.instance()
                                                   : m_topics.probe(m_self.token));
}

bool NodeOwnership::take(const QString& topic, const QByteArray& payload)
{
    if (topic == m_topics.instance() || topic == m_topics.status()) {
        nodeMessage(topic == m_topics.instance(), payload);
        return true;
    }
    if (topic == m_topics.probe(m_self.token)) {
        if (m_stage == Stage::Checking)
            checked();
        else if (m_stage == Stage::Owner && payload == settling)
            m_user.settled();
        return true;
    }
    if (m_topics.entityDiscoveryTopics().contains(topic)) {
        // Once owned, these are the owner's own messages coming back.
        if (m_stage == Stage::Checking && !payload.isEmpty() && !m_oldConfigs.contains(topic))
            m_oldConfigs << topic;
        return true;
    }
    if (topic == m_topics.ping(m_self.token)) {
        // A waiting program asks whether this claim is alive.
        if (owns())
            m_link.publish(m_topics.instance(), m_claim, true);
        return true;
    }
    if (hasOldNode() && m_stage == Stage::Checking) {
        const RemoteTopics old(m_publishedNode);
        if (topic == old.instance())
            m_oldSeen.instance = payload;
        else if (topic == old.status())
            m_oldSeen.status = payload;
    }
    return false;
}

void NodeOwnership::nodeMessage(bool isInstance, const QByteArray& payload)
{
    (isInstance ? m_seen.instance : m_seen.status) = payload;
    switch (m_stage) {
    case Stage::Watching:
        if (const QByteArray holder = holderOf(m_seen); holder.isEmpty()) {
            takeOver();
        } else if (holder != m_toldHolder) {
            showHolder(holder);
            askHolder(holder);
        } else if (isInstance && payload == holder) {
            // The holder said its claim again: it is there.
            m_answerLimit.setEnabled(false);
        }
        return;
    case Stage::Claiming:
        if (!isInstance || payload.isEmpty())
            return;
        if (payload == m_claim)
            won();
        else
            // Another claim the broker took before this program's own: it wins.
            leaveFor(payload);
        return;
    case Stage::Owner:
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

QByteArray NodeOwnership::holderOf(const NodeSeen& seen) const
{
    // "offline" once the holder has ended or the broker sent its will.
    if (seen.status == offline || seen.instance.isEmpty() || seen.instance == m_goneHolder)
        return {};
    if (seen.instance == m_claim)
        return m_lostTo;
    return seen.instance;
}

void NodeOwnership::checked()
{
    m_answerLimit.setEnabled(false);
    const QByteArray holder = holderOf(m_seen);
    if (!holder.isEmpty()) {
        if (m_claiming) {
            leaveFor(holder);
            return;
        }
        m_stage = Stage::Watching;
        showHolder(holder);
        askHolder(holder);
        return;
    }
    if (!m_claiming) {
        m_link.disconnectFromBroker();
        m_user.connectAgain(true);
        return;
    }
    claim();
}

void NodeOwnership::claim()
{
    m_replacedClaim = m_seen.instance == m_claim ? QByteArray() : m_seen.instance;
    // A claim kept beside "offline" stands for a holder that has gone: a program that looked
    // now would take this claim for one and claim the node as well. "online" first says that
    // the claim is alive.
    if (m_seen.status == offline)
        m_link.publish(m_topics.status(), online, true);
    m_link.publish(m_topics.instance(), m_claim, true);
    m_stage = Stage::Claiming;
    m_answerLimit.setEnabled(true);
}

void NodeOwnership::won()
{
    m_answerLimit.setEnabled(false);
    m_lostTo.clear();
    m_goneHolder.clear();
    m_toldHolder.clear();
    m_stage = Stage::Owner;
    m_user.owned(m_oldConfigs);
    for (const QString& filter : m_topics.subscriptions())
        subscribe(filter);
    subscribe(m_topics.ping(m_self.token));
    if (hasOldNode() && holderOf(m_oldSeen).isEmpty())
        empty(RemoteTopics(m_publishedNode));
    setPublishedNodeTo(m_topics.node());
    sayEverything();
}

void NodeOwnership::sayEverything()
{
    m_user.publishDiscovery();
    m_user.publishStates();
    m_link.publish(m_topics.status(), online, true);
}

void NodeOwnership::announce()
{
    m_link.publish(m_topics.instance(), m_claim, true);
    sayEverything();
}

void NodeOwnership::leaveFor(const QByteArray& holder)
{
    // Nothing is said under the node, and the will goes unsent with the orderly disconnect.
    m_answerLimit.setEnabled(false);
    m_lostTo = holder;
    if (holder == m_goneHolder)
        m_goneHolder.clear();
    quiet();
    m_link.disconnectFromBroker();
    showHolder(holder);
    m_user.connectAgain(false);
}

void NodeOwnership::askHolder(const QByteArray& holder)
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

void NodeOwnership::holderGone()
{
    m_goneHolder = holderOf(m_seen);
    m_report(QStringLiteral("velumat: MQTT: ") +
             tr("%1 antwortet nicht; Knoten »%2« wird übernommen")
                 .arg(RemoteInstance::holderText(m_goneHolder), m_topics.node()));
    takeOver();
}

void NodeOwnership::takeOver()
{
    m_user.showConnecting();
    m_link.disconnectFromBroker();
    m_user.connectAgain(true);
}

void NodeOwnership::showHolder(const QByteArray& holder)
{
    const bool tell = holder != m_toldHolder;
    m_toldHolder = holder;
    m_user.showHeld(tr("Knoten »%1« wird schon von %2 verwendet; warte, bis er frei wird")
                        .arg(m_topics.node(), RemoteInstance::holderText(holder)),
                    tell);
}

void NodeOwnership::subscribe(const QString& filter)
{
    m_subscriptions << filter;
    m_link.subscribe(filter);
}

void NodeOwnership::quiet()
{
    // A connection closed while messages for it are on their way is reset by the system, and
    // the broker, unable to deliver them, would send the will.
    for (const QString& filter : std::as_const(m_subscriptions))
        m_link.unsubscribe(filter);
    m_subscriptions.clear();
}

bool NodeOwnership::hasOldNode() const
{
    return !m_publishedNode.isEmpty() && m_publishedNode != m_topics.node();
}

void NodeOwnership::setPublishedNodeTo(const QString& node)
{
    if (node == m_publishedNode)
        return;
    m_publishedNode = node;
    emit publishedNodeChanged();
}

void NodeOwnership::empty(const RemoteTopics& topics)
{
    // The switches' own discovery messages too: the node may have been published by an earlier
    // version.
    m_link.publish(topics.deviceDiscoveryTopic(), QByteArray(), true);
    for (const QString& topic : topics.entityDiscoveryTopics())
        m_link.publish(topic, QByteArray(), true);
    for (const RemoteSwitch& remoteSwitch : topics.switches())
        m_link.publish(remoteSwitch.stateTopic, QByteArray(), true);
    for (int output = 1; output <= RemoteTopics::outputCount; ++output) {
        m_link.publish(topics.nextStart(output), QByteArray(), true);
        m_link.publish(topics.nextEnd(output), QByteArray(), true);
    }
    m_link.publish(topics.status(), QByteArray(), true);
    m_link.publish(topics.instance(), QByteArray(), true);
}
