/*
 * Keeps a broker connection going as a state machine, driven by the link's signals, the timers and
 * the node's ownership. apply() checks the settings, reads the password and starts an attempt;
 * onConnected() hands the connection to m_node, which answers through callbacks such as owned() or
 * showHeld(). The link's handlers look at m_state first, so once no connection is wanted a late
 * signal changes nothing.
 */
#include "remote_control.h"

#include "discovery_config.h"
#include "event_boundary.h"
#include "mqtt_link.h"
#include "password_file.h"
#include "remote_target.h"
#include "shown_text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int firstPauseSeconds = 1;
constexpr int longestPauseSeconds = 60;
// A connection that lasts this long shows that the broker takes this program; one it closes
// sooner does not bring the pause back to its start.
constexpr int lastingSeconds = 30;
constexpr quint32 millisecondsPerSecond = 1000;

// Home Assistant says so on its status topic when it (re)starts.
const QByteArray homeAssistantOnline = "online";

} // namespace

// Members are initialised in the order the header declares them: m_report copies the reporter
// before it is moved into m_node, and m_complaints has to use m_report because the parameter may
// be empty by then.
RemoteControl::RemoteControl(MqttLink& link, RemoteTarget& target, TimerEngine& timers,
                             EventBoundary& events, QString version, RemoteInstance self,
                             Reporter report)
    : m_link(link)
    , m_target(target)
    , m_events(events)
    , m_version(std::move(version))
    , m_report(report)
    , m_status(tr("nicht verwendet"))
    , m_pauseSeconds(firstPauseSeconds)
    , m_retry(
          timers, events, [this] { connectNow(); }, false,
          firstPauseSeconds * millisecondsPerSecond)
    , m_lasting(
          timers, events,
          [this] {
              m_lasting.setEnabled(false);
              m_pauseSeconds = firstPauseSeconds;
          },
          false, lastingSeconds * millisecondsPerSecond)
    , m_node(link, *this, timers, events, std::move(self), std::move(report))
    , m_complaints(timers, events, m_report)
{
    connect(&m_node, &NodeOwnership::publishedNodeChanged, this,
            &RemoteControl::publishedNodeChanged);
    connect(&m_link, &MqttLink::connected, this,
            [this] { m_events.run([this] { onConnected(); }); });
    connect(&m_link, &MqttLink::connectionLost, this,
            [this](const QString& reason) { retryLater(tr("getrennt"), reason); });
    connect(&m_link, &MqttLink::tlsFailed, this, [this](const QString& reason) {
        retryLater(tr("TLS-Prüfung fehlgeschlagen (%1)").arg(reason), reason);
    });
    // Leaves State::Refused, for which hasConnection() is false, so a connectionLost that follows
    // returns early in retryLater() and starts no retry.
    connect(&m_link, &MqttLink::authenticationRefused, this, [this](const QString& reason) {
        if (m_state != State::Connecting)
            return;
        setStatus(State::Refused, tr("Anmeldung abgelehnt"), reason);
        tellStatus();
    });
    connect(&m_link, &MqttLink::optionsRefused, this, [this](const QString& reason) {
        if (m_state != State::Connecting)
            return;
        setStatus(State::Unusable, reason);
        tellStatus();
    });
    connect(&m_link, &MqttLink::messageReceived, this,
            [this](const QString& topic, const QByteArray& payload, bool retained) {
                m_events.run([&] { onMessage(topic, payload, retained); });
            });
}

RemoteControl::~RemoteControl()
{
    m_node.abandon();
    m_link.disconnectFromBroker();
}

QString RemoteControl::reportPrefix()
{
    return QStringLiteral("velumat: MQTT: ");
}

void RemoteControl::writeToStandardError(const QString& line)
{
    std::fputs(qPrintable(line + u'\n'), stderr);
}

bool RemoteControl::hasConnection() const
{
    switch (m_state) {
    case State::Connecting:
    case State::Linked:
        return true;
    default:
        return false;
    }
}

void RemoteControl::apply(const RemoteSettings& settings)
{
    // Equal settings still go through after a refused login or an unusable password file, so
    // applying them again is the way to retry either.
    if (settings == m_settings && (hasConnection() || m_state == State::Waiting))
        return;
    // Has to run while m_settings still holds the old values, as the node given up is the old one.
    endConnection(settings.node != m_settings.node);
    m_settings = settings;
    m_pauseSeconds = firstPauseSeconds;
    m_failureTold = false;
    m_droppedTold = false;
    if (!settings.enabled) {
        setStatus(State::Off, tr("nicht verwendet"));
        return;
    }
    if (const QString problem = settings.problem(); !problem.isEmpty()) {
        setStatus(State::Unusable, problem);
        tellStatus();
        return;
    }
    // Retries reuse this copy, so a changed password file counts only at the next apply().
    // Clearing it first keeps an earlier password from going along with a user that has no file.
    m_password.clear();
    if (!settings.user.isEmpty() && !settings.passwordFile.isEmpty()) {
        const PasswordFile::Contents contents = PasswordFile::read(settings.passwordFile);
        if (!contents.error.isEmpty()) {
            setStatus(State::Unusable, contents.error);
            tellStatus();
            return;
        }
        m_password = contents.password;
    }
    m_node.useNode(settings.node);
    connectNow();
}

void RemoteControl::stop()
{
    endConnection(false);
    m_settings = {};
    setStatus(State::Off, tr("nicht verwendet"));
}

// Does not set m_state itself; callers do so afterwards. brokerSilent() relies on this, since
// retryLater() does nothing without a connection. The node ends before the link does, while it can
// still publish.
void RemoteControl::endConnection(bool emptyNode)
{
    m_retry.setEnabled(false);
    m_lasting.setEnabled(false);
    m_complaints.end();
    m_node.end(emptyNode);
    if (hasConnection())
        m_link.disconnectFromBroker();
}

QString RemoteControl::connectingText() const
{
    return tr("verbinde mit %1:%2 …")
        .arg(shownText(m_settings.host))
        .arg(m_settings.effectivePort());
}

void RemoteControl::connectNow()
{
    m_retry.setEnabled(false);
    setStatus(State::Connecting, connectingText());
    attempt(false);
}

// Sets m_state directly and not through setStatus(), so a connection made at the node's request
// keeps the text and the held mark. The state changes before connectToBroker(), so that a signal
// sent during that call passes the handlers' checks.
void RemoteControl::attempt(bool claiming)
{
    MqttConnectOptions options;
    options.host = m_settings.host;
    options.port = m_settings.effectivePort();
    options.user = m_settings.user;
    options.password = m_password;
    options.tls = m_settings.tls;
    options.caFile = m_settings.caFile;
    m_node.prepare(options, claiming);
    m_state = State::Connecting;
    m_lasting.setEnabled(false);
    m_link.connectToBroker(options);
}

// Only the first sign of failure counts: after it the state is Waiting, so a second signal for the
// same attempt does not double the pause again.
void RemoteControl::retryLater(const QString& what, const QString& detail)
{
    if (!hasConnection())
        return;
    m_lasting.setEnabled(false);
    m_complaints.end();
    m_node.lost();
    setStatus(State::Waiting, tr("%1, neuer Versuch in %2 s").arg(what).arg(m_pauseSeconds),
              detail);
    m_retry.setInterval(quint32(m_pauseSeconds) * millisecondsPerSecond);
    m_retry.setEnabled(true);
    // Sets the pause after the one just announced. Failures in a row wait 1, 2, 4, 8, 16, 32 and
    // then 60 s, as 64 is cut to the longest.
    m_pauseSeconds = qMin(m_pauseSeconds * 2, longestPauseSeconds);
    // The pauses grow to a minute: one line for the whole run of failed attempts keeps a log
    // readable while the broker is away for days.
    if (!m_failureTold) {
        m_failureTold = true;
        tellStatus();
    }
}

// Unless passed, detail and held go back to empty and false, so an ordinary status clears the held
// mark. The signal follows the text alone: a new state or detail under the same text is not
// announced.
void RemoteControl::setStatus(State state, const QString& text, const QString& detail, bool held)
{
    m_state = state;
    m_held = held;
    m_detail = detail;
    if (text == m_status)
        return;
    m_status = text;
    emit statusChanged(text);
}

void RemoteControl::onConnected()
{
    if (m_state != State::Connecting)
        return;
    m_lasting.setEnabled(true);
    m_state = State::Linked;
    m_node.connected();
}

void RemoteControl::onMessage(const QString& topic, const QByteArray& payload, bool retained)
{
    // The node gets messages as soon as the link is up, before ownership is settled; the rest of
    // this method waits until the node is owned.
    if (isLinked() && m_node.take(topic, payload))
        return;
    if (!isConnected())
        return;
    if (topic == RemoteTopics::homeAssistantStatus()) {
        // What the broker kept is old news: Home Assistant's last "online" was answered at
        // connect.
        if (payload == homeAssistantOnline && !retained && m_settings.discovery)
            publishDiscovery();
        return;
    }
    // Only a copy equal to the message last published counts as come back; an older or empty one
    // leaves the flag alone. settled() reads it later.
    if (topic == topics().deviceDiscoveryTopic()) {
        if (!m_device.isEmpty() && payload == m_device)
            m_deviceBack = true;
        return;
    }
    // An old command must not switch anything by itself.
    if (retained) {
        complain(topic, tr("vom Broker aufbewahrt (retained); ein aufbewahrter Befehl wird nie "
                           "ausgeführt"));
        return;
    }
    command(topic, payload);
}

void RemoteControl::connectAgain(bool claiming)
{
    attempt(claiming);
}

void RemoteControl::showConnecting()
{
    setStatus(State::Connecting, connectingText());
}

void RemoteControl::showHeld(const QString& text, bool tell)
{
    setStatus(m_state, text, {}, true);
    if (tell)
        tellStatus();
}

void RemoteControl::brokerSilent(const QString& topic)
{
    endConnection(false);
    retryLater(tr("keine Antwort des Brokers"),
               tr("die Nachricht an »%1« kam nicht zurück").arg(topic));
}

// Notes about what the previous connection published are dropped, so publishing starts from
// nothing. The next failure is told again, but m_droppedTold stays, so that a dropped device
// message is not reported at every reconnect.
void RemoteControl::owned(const QStringList& oldConfigs)
{
    m_oldConfigs = oldConfigs;
    m_device.clear();
    m_settling = 0;
    m_moments.clear();
    m_failureTold = false;
    setStatus(State::Linked, tr("verbunden"));
    m_report(reportPrefix() + tr("verbunden mit %1:%2, Knoten »%3«")
                                  .arg(shownText(m_settings.host))
                                  .arg(m_settings.effectivePort())
                                  .arg(m_settings.node));
}

RemoteControl::Standing RemoteControl::standing() const
{
    // Comes before the state, which can be Connecting or Linked while another program holds the
    // node.
    if (m_held)
        return Standing::Held;
    switch (m_state) {
    case State::Off:
        return Standing::Off;
    case State::Unusable:
        return Standing::Unusable;
    case State::Refused:
        return Standing::Refused;
    case State::Waiting:
        return Standing::Failing;
    case State::Connecting:
        return Standing::Connecting;
    case State::Linked:
        return m_node.owns() ? Standing::Connected : Standing::Connecting;
    }
    return Standing::Off;
}

QString RemoteControl::statusLine() const
{
    if (m_detail.isEmpty() || m_status.contains(m_detail))
        return m_status;
    return QStringLiteral("%1 (%2)").arg(m_status, m_detail);
}

void RemoteControl::tellStatus()
{
    m_report(reportPrefix() + statusLine());
}
