#pragma once

#include "remote_settings.h"
#include "remote_topics.h"
#include "timer.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class EventBoundary;
class MqttLink;
class RemoteTarget;
class TimerEngine;

// Remote control over MQTT: publishes the state of every output and of both mode switches,
// carries out the commands that arrive, and offers the switches to Home Assistant. It runs on
// the GUI thread only and knows the broker only through the link, so that it can be tested
// on virtual time against a fake link.
//
// The program tells it about every change, whatever caused it (outputChanged and the two
// mode methods), and it acts on the program only through the target. A lost or failed
// connection is tried again after a pause that starts at 1 s and doubles up to 60 s; every
// connect subscribes and publishes everything anew, since a restarted broker has forgotten
// its retained messages. A refused login is not tried again until the settings are applied
// anew: the same name and password would only be refused again.
//
// Besides a bad command, standard error gets one line for each change of the connection that a
// user running the program unattended wants to find in its log: connected, lost or failing
// (once, not for every new attempt), login refused, settings unusable.
class RemoteControl : public QObject {
    Q_OBJECT
public:
    // Writes one line for standard error (a bad command, news of the connection); the program
    // passes writeToStandardError.
    using Reporter = std::function<void(const QString& line)>;

    // version: the program's version, for Home Assistant's device block. link and target
    // must outlive this object.
    RemoteControl(MqttLink& link, RemoteTarget& target, TimerEngine& timers, EventBoundary& events,
                  QString version, Reporter report);
    // Says "offline" if still connected; stop() should have done more before.
    ~RemoteControl() override;

    // Uses these settings from now on: ends the current connection in order and connects
    // anew, or only ends it when remote control is off. Settings equal to the current ones
    // leave a working or retrying connection alone. The password is read from its file here;
    // a problem with the settings or the file shows in the status, and nothing connects.
    void apply(const RemoteSettings& settings);
    // The orderly end, once the program has done its last switching: the last state of
    // every output and mode switch goes out, then "offline", then the disconnect.
    void stop();

    // Calls of the program when something changed; published at once while connected.
    void outputChanged(int output, bool on);
    void automaticChanged(bool on);
    void timeControlChanged(bool on);

    // For the window's status line and the status bar: "verbunden", "getrennt, neuer
    // Versuch in N s", "Anmeldung abgelehnt", ...
    QString statusText() const { return m_status; }
    // Why the last attempt failed, in the library's or system's words; empty when connected.
    QString statusDetail() const { return m_detail; }
    // The status with the reason of the last failure when the status does not say it already:
    // "getrennt, neuer Versuch in 4 s (Connection refused)".
    QString statusLine() const;
    bool isConnected() const { return m_state == State::Connected; }
    // Whether remote control is switched on, connected or not.
    bool isInUse() const { return m_state != State::Off; }

    static void writeToStandardError(const QString& line);

signals:
    void statusChanged(const QString& text);

private:
    enum class State { Off, Connecting, Connected, Waiting, Refused, Unusable };

    void connectNow();
    void endConnection();
    void setStatus(State state, const QString& text, const QString& detail = {});
    void retryLater(const QString& what, const QString& detail);

    void onConnected();
    void onMessage(const QString& topic, const QByteArray& payload, bool retained);
    void command(const QString& topic, const QByteArray& payload);
    void outputCommand(const QString& topic, const QString& number, const QByteArray& payload);
    void modeCommand(const RemoteSwitch& mode, const QByteArray& payload, bool current,
                     void (RemoteTarget::*set)(bool));
    void complain(const QString& topic, const QString& what);
    void tellStatus();

    void publishState(const QString& topic, bool on);
    void publishStates();
    void publishDiscovery();

    MqttLink& m_link;
    RemoteTarget& m_target;
    EventBoundary& m_events;
    const QString m_version;
    Reporter m_report;
    RemoteSettings m_settings;
    RemoteTopics m_topics{QString()};
    QByteArray m_password;
    State m_state = State::Off;
    QString m_status;
    QString m_detail;
    int m_pauseSeconds;
    // Whether the failing of the current run of attempts has been told on standard error.
    bool m_failureTold = false;
    Timer m_retry;
};
