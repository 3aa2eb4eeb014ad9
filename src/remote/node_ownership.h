#pragma once

#include "remote_instance.h"
#include "remote_topics.h"
#include "timer.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class EventBoundary;
class MqttLink;
class TimerEngine;
struct MqttConnectOptions;

// Makes sure that a node belongs to one program at a time, on the connections that remote
// control makes. Two programs publishing under one node (two cloned machines, a window and the
// service) would undo each other's switches in Home Assistant, and the will of one would say
// "offline" for the other; so this program publishes under a node only once it owns it.
//
// Each program connects with a client id of its own (so that the broker never drops one for
// the other) and owns the node while its claim is the one kept on the node's instance topic.
// Every attempt first looks without a will: it learns what the broker keeps for the node (a
// probe message to itself comes back after all of it). A node that another program holds (its
// claim is kept and the status is not "offline") is left alone: nothing is published under it,
// the status names the other program, and the program watches until the holder's status turns
// "offline" or its claim is cleared; a holder that does not say its claim again when asked is
// gone (a broker that kept the claim over its own restart never sends a will for it). A free
// node is claimed on a second connection that carries the will, as the will of a program that
// does not own the node would say "offline" for the one that does. Of two claims made at the
// same time the one the broker took first wins, as every client sees the claims in the broker's
// order; the loser leaves without a word under the node.
//
// The owner answers whatever another writes under its node by saying everything again, gives
// the node back to a program whose claim it replaced should that one turn out to be there, and
// empties the node it published under before (a renamed node) unless another program holds it.
// What the node says besides its claim and status (states, discovery) comes from its User,
// remote control, which also makes every connection this protocol asks for. The connection
// that claims the node also learns which discovery messages of the node's switches an earlier
// version left on the broker, one per switch, so that remote control can move them into its
// device message.
class NodeOwnership : public QObject {
    Q_OBJECT
public:
    // What the protocol needs of the side that uses the node, remote control: it makes the
    // connections, shows the status and says what the node says besides claim and status.
    class User {
    public:
        // A new connection in place of the one just ended: with the will where it is to claim
        // the node, without where it only looks.
        virtual void connectAgain(bool claiming) = 0;
        // The node is free or its holder gone: the status says that it connects again.
        virtual void showConnecting() = 0;
        // Another program holds the node; text is the status to show. tell: this holder has not
        // been named yet, so that standard error hears of it too.
        virtual void showHeld(const QString& text, bool tell) = 0;
        // The broker did not hand back what this program sent itself on topic (an access list
        // that forbids it): the connection is to end and be tried again later.
        virtual void brokerSilent(const QString& topic) = 0;
        // The node is this program's now; what it says follows at once. oldConfigs: the topics
        // of the switches' own discovery messages that the broker keeps for the node.
        virtual void owned(const QStringList& oldConfigs) = 0;
        // What the owner says under its node besides its claim and status.
        virtual void publishDiscovery() = 0;
        virtual void publishStates() = 0;
        // Everything published before the last settle() has come back from the broker.
        virtual void settled() = 0;

    protected:
        ~User() = default;
    };

    using Reporter = std::function<void(const QString& line)>;

    // self: this program, as its claims name it. link and user must outlive this object.
    NodeOwnership(MqttLink& link, User& user, TimerEngine& timers, EventBoundary& events,
                  RemoteInstance self, Reporter report);

    // Uses this node from the next connection on. What was learnt of other programs' claims is
    // forgotten: the settings were applied anew.
    void useNode(const QString& node);
    const RemoteTopics& topics() const { return m_topics; }

    // The node under which this program's retained messages may still lie on the broker,
    // remembered from an earlier run. Once the program owns another node, that one is emptied
    // unless another program holds it.
    QString publishedNode() const { return m_publishedNode; }
    void setPublishedNode(const QString& node) { m_publishedNode = node; }

    // Fills in what a new attempt says of this program: its client id, the topic the link
    // closes on and, where it is to claim the node, the will.
    void prepare(MqttConnectOptions& options, bool claiming);
    // The attempt connected: looks at what the broker keeps for the node.
    void connected();
    // A message on the connection; true where it was the protocol's own (the node's instance
    // and status, the probe, a question to this program, a switch's own discovery message),
    // which is then done with.
    bool take(const QString& topic, const QByteArray& payload);
    // The connection was lost: nothing more is awaited on it.
    void lost();
    // The orderly end of the connection before it is closed: an owner says its last states
    // and "offline" and clears its claim, or with emptyNode leaves nothing on the node at all
    // (Home Assistant then forgets its switches); a claim on its way is taken back.
    void end(bool emptyNode);
    // An end without end(): "offline" and the claim cleared where this program owns or claims
    // the node, and nothing more.
    void abandon();
    // For the owner: asks the broker to hand back everything published so far; the User is told
    // settled() once it has. A subscription of the owner's shows so whether the broker took a
    // message (one too large for it, or one that its access list forbids, it drops silently).
    void settle();

    // Connected and owner of the node.
    bool owns() const { return m_stage == Stage::Owner; }

signals:
    // publishedNode() changed; the program remembers it at once.
    void publishedNodeChanged();

private:
    enum class Stage {
        // No connection, or one that is still being made.
        None,
        // Waiting for the probe to learn what the broker keeps for the node.
        Checking,
        // Connected without a will while another program holds the node.
        Watching,
        // The claim is sent; waiting for it to come back.
        Claiming,
        // Owner of the node.
        Owner,
    };

    // What the broker keeps for a node: the claim on its instance topic and its status.
    struct NodeSeen {
        QByteArray instance;
        QByteArray status;
    };

    void unanswered();
    void nodeMessage(bool isInstance, const QByteArray& payload);
    void checked();
    void claim();
    void won();
    void sayEverything();
    void announce();
    void leaveFor(const QByteArray& holder);
    void showHolder(const QByteArray& holder);
    void askHolder(const QByteArray& holder);
    void holderGone();
    void takeOver();
    QByteArray holderOf(const NodeSeen& seen) const;
    void subscribe(const QString& filter);
    // Ends every subscription before the last messages of a connection that carries the will.
    void quiet();
    bool hasOldNode() const;
    void setPublishedNodeTo(const QString& node);
    void empty(const RemoteTopics& topics);

    MqttLink& m_link;
    User& m_user;
    const RemoteInstance m_self;
    const QByteArray m_claim;
    Reporter m_report;
    RemoteTopics m_topics{QString()};
    Stage m_stage = Stage::None;
    // Runs while an answer of the broker to the probe or the claim, or of the holder to the
    // question whether it is there, is awaited.
    Timer m_answerLimit;
    // Whether the current connection carries the will and so may claim the node.
    bool m_claiming = false;
    QStringList m_subscriptions;
    NodeSeen m_seen;
    NodeSeen m_oldSeen;
    // The switches' own discovery messages that the broker keeps for the node, by topic.
    QStringList m_oldConfigs;
    // A claim of another program that this program's claim replaced: its owner was gone. Should
    // it claim again, it was there first, and this program gives the node back.
    QByteArray m_replacedClaim;
    // The claim that won over this program's own; a claim of this program's still kept on the
    // broker then stands for it.
    QByteArray m_lostTo;
    // The holder last named on standard error.
    QByteArray m_toldHolder;
    // A claim whose program did not answer when asked: left over, not held.
    QByteArray m_goneHolder;
    QString m_publishedNode;
};
