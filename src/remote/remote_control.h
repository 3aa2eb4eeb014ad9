#pragma once

#include "node_ownership.h"
#include "remote_instance.h"
#include "remote_settings.h"
#include "remote_topics.h"
#include "repeated_lines.h"
#include "timer.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class EventBoundary;
class MqttLink;
class RemoteTarget;
class TimerEngine;

// Remote control over MQTT: publishes the state of every output and of both mode switches and
// the next moments of the time switch's selected rows, carries out the commands that arrive,
// and offers all of it to Home Assistant as one device. It runs on the GUI thread only and
// knows the broker only through the link, so that it can be tested on virtual time against a
// fake link.
//
// Home Assistant learns of the device from one retained message, which names the device and
// its switches and sensors; the broker hands it back, so that a broker that dropped it (too
// large for it, or forbidden by its access list) is told in one line. Discovery messages that
// an earlier version kept for each switch on its own are moved into it once, as Home Assistant
// asks: each is told to migrate, the device message follows, then each is emptied.
//
// The program tells it about every change, whatever caused it (outputChanged and the two
// mode methods), and it acts on the program only through the target. A lost or failed
// connection is tried again after a pause that starts at 1 s and doubles up to 60 s; only a
// connection that lasted brings the pause back to 1 s, so that a broker that closes every
// connection at once is not asked every second. Every connect subscribes and publishes
// everything anew, since a restarted broker has forgotten its retained messages. A refused
// login is not tried again until the settings are applied anew: the same name and password
// would only be refused again.
//
// Which program may publish under a node is settled on every connection by NodeOwnership before
// anything is published: remote control makes the connections it asks for, and publishes and
// obeys commands only while this program owns the node.
//
// Besides a bad command, standard error gets one line for each change of the connection that a
// user running the program unattended wants to find in its log: connected, lost or failing
// (once, not for every new attempt), login refused, settings unusable, node held by another.
// A bad command that a client repeats is told once and then counted (RepeatedLines).
class RemoteControl : public QObject, private NodeOwnership::User {
    Q_OBJECT
public:
    // Writes one line for standard error (a bad command, news of the connection); the program
    // passes writeToStandardError.
    using Reporter = std::function<void(const QString& line)>;

    // version: the program's version, for Home Assistant's device message; self: this program,
    // as its claims name it. link and target must outlive this object.
    RemoteControl(MqttLink& link, RemoteTarget& target, TimerEngine& timers, EventBoundary& events,
                  QString version, RemoteInstance self, Reporter report);
    // Says "offline" and gives the node up if it owns it; stop() should have done more before.
    ~RemoteControl() override;

    // Uses these settings from now on: ends the current connection in order and connects
    // anew, or only ends it when remote control is off. Settings equal to the current ones
    // leave a working or retrying connection alone. The password is read from its file here;
    // a problem with the settings or the file shows in the status, and nothing connects. A
    // node given up for another is emptied: nothing it had kept on the broker stays there.
    void apply(const RemoteSettings& settings);
    // The orderly end, once the program has done its last switching: the last state of
    // every output and mode switch goes out, then "offline", then the claim is cleared and
    // the connection ends.
    void stop();

    // The node under which this program's retained messages may still lie on the broker,
    // remembered from an earlier run. Once the program owns another node, that one is emptied
    // unless another program holds it.
    QString publishedNode() const { return m_node.publishedNode(); }
    void setPublishedNode(const QString& node) { m_node.setPublishedNode(node); }

    // Calls of the program when something changed; published at once while connected.
    void outputChanged(int output, bool on);
    void automaticChanged(bool on);
    void timeControlChanged(bool on);
    // The time switch's next moments changed (a row selected or cleared, a moment edited or
    // passed): each selected row's next start and end go out, a row no longer selected has them
    // emptied, and the device message goes out again where the set of its sensors changed.
    void nextMomentsChanged();
    // An output's name or the address changed: the device message goes out again where it
    // changed.
    void deviceChanged();

    // For the window's status line and the status bar: "verbunden", "getrennt, neuer
    // Versuch in N s", "Anmeldung abgelehnt", ...
    QString statusText() const { return m_status; }
    // Why the last attempt failed, in the library's or system's words; empty when connected.
    QString statusDetail() const { return m_detail; }
    // The status with the reason of the last failure when the status does not say it already:
    // "getrennt, neuer Versuch in 4 s (Connection refused)".
    QString statusLine() const;
    // Connected and owner of the node.
    bool isConnected() const { return m_state == State::Linked && m_node.owns(); }
    // Whether remote control is switched on, connected or not.
    bool isInUse() const { return m_state != State::Off; }

    // Where remote control stands, for a program to read: off; its settings or password
    // file unusable; the login refused (not tried again until the settings change); failed or
    // lost and waiting to try again; connecting (also while the node is being claimed);
    // connected and owner of the node; connected or reconnecting while another program holds
    // the node.
    enum class Standing { Off, Unusable, Refused, Failing, Connecting, Connected, Held };
    Standing standing() const;

    static void writeToStandardError(const QString& line);

signals:
    void statusChanged(const QString& text);
    // publishedNode() changed; the program remembers it at once.
    void publishedNodeChanged();

private:
    // What starts each line this reports: the program and the subject.
    static QString reportPrefix();

    enum class State {
        Off,
        Unusable,
        Refused,
        Waiting,
        // A connection is being made; looking, or claiming when it carries the will.
        Connecting,
        // Connected to the broker; whether the node is this program's is m_node's to say.
        Linked,
    };

    // A connection is being made or is up.
    bool hasConnection() const;
    // Connected to the broker, owner of the node or not.
    bool isLinked() const { return m_state == State::Linked; }
    const RemoteTopics& topics() const { return m_node.topics(); }
    void connectNow();
    void attempt(bool claiming);
    void endConnection(bool emptyNode);
    // held: the text says another program holds the node.
    void setStatus(State state, const QString& text, const QString& detail = {}, bool held = false);
    void retryLater(const QString& what, const QString& detail);
    QString connectingText() const;

    void onConnected();
    void onMessage(const QString& topic, const QByteArray& payload, bool retained);

    // What the node's ownership asks of remote control.
    void connectAgain(bool claiming) override;
    void showConnecting() override;
    void showHeld(const QString& text, bool tell) override;
    void brokerSilent(const QString& topic) override;
    void owned(const QStringList& oldConfigs) override;
    void publishDiscovery() override;
    void publishStates() override;
    void settled() override;

    void command(const QString& topic, const QByteArray& payload);
    void outputCommand(const QString& topic, const QString& number, const QByteArray& payload);
    void modeCommand(const RemoteSwitch& mode, const QByteArray& payload, bool current,
                     void (RemoteTarget::*set)(bool));
    void complain(const QString& topic, const QString& what);
    void tellStatus();

    void publishState(const QString& topic, bool on);
    // The device message as it would be now, or empty without discovery.
    QByteArray deviceMessage() const;
    void publishDevice(const QByteArray& message);
    // all: also those unchanged since they were last published on this connection.
    void publishMoments(bool all);

    MqttLink& m_link;
    RemoteTarget& m_target;
    EventBoundary& m_events;
    const QString m_version;
    Reporter m_report;
    RemoteSettings m_settings;
    QByteArray m_password;
    State m_state = State::Off;
    // The status says another program holds the node.
    bool m_held = false;
    QString m_status;
    QString m_detail;
    int m_pauseSeconds;
    // Whether the failing of the current run of attempts has been told on standard error.
    bool m_failureTold = false;
    Timer m_retry;
    // Runs while a connection is up; a connection that lasts until it fires resets the pause.
    Timer m_lasting;
    // Settles on every connection whether the node is this program's to publish under.
    NodeOwnership m_node;
    RepeatedLines m_complaints;
    // Old discovery messages of the switches still to be moved into the device message.
    QStringList m_oldConfigs;
    // What this connection last published as the device message, and whether it came back
    // before the answers to the probes sent after it (m_settling of them still awaited).
    QByteArray m_device;
    bool m_deviceBack = false;
    int m_settling = 0;
    // Whether it has been told that the broker drops the device message.
    bool m_droppedTold = false;
    // The next-moment payloads published on this connection, by topic.
    QHash<QString, QByteArray> m_moments;
};
