#pragma once

#include "engine.h"
#include "engine_target.h"
#include "exit_choice.h"
#include "output_address.h"
#include "port.h"
#include "port_survey.h"
#include "remote_instance.h"
#include "remote_settings.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class AddressLock;
class MqttLink;
class PortDevice;
class PortDiscovery;
class Questions;
class RemoteControl;
struct CoreServices;

// The running setup, composed in one place for the window program and the service: the port or
// relay board with its lock, the engine, and remote control on the engine. The windows and the
// service reach the setup through this object and the engine's interface.
//
// The lock of an address is taken before anything is written to it, and follows the address: a
// port that another running Velumat drives is never written. The start-up clear brings the
// address into use and writes 0. The orderly end clears the outputs where asked, publishes
// the last states and "offline", and stops every tick, so nothing is written after it.
class Controller : public QObject {
    Q_OBJECT
public:
    // Takes one whole line for the log: standard error in the window program, the journal in
    // the service.
    using Report = std::function<void(const QString& line)>;

    struct Parts {
        const CoreServices& services;
        PortDevice& device;
        // Explains a port's problems, and lists the ports for the port dialog.
        const PortDiscovery& discovery;
        AddressLock& lock;
        // Who answers the engine's questions (the exit confirmation).
        Questions& questions;
        MqttLink& link;
        // This program, as its claim on a remote node names it.
        RemoteInstance self;
        // The program's name in the sentence of a held start address: "Velumat", "velumatd".
        QString programName;
        // Each distinct cause of a port's problem.
        Report portNews;
        // Each cause of a relay board's outage; standard error when none is given.
        Report boardNews;
        // Remote control's news and a bad command's complaint.
        Report remoteNews;
        // What the time switch tells once: a sun moment that does not happen on a day.
        Report timeNews;
        // The steady clock of the relay boards' writers (each keeps its own when none is given).
        std::function<qint64()> monotonicMs;
    };

    explicit Controller(const Parts& parts);
    ~Controller() override;

    Engine& engine() { return m_engine; }
    const Engine& engine() const { return m_engine; }
    Port& port() { return m_port; }
    RemoteControl& remote() { return *m_remote; }

    // The address the run starts on: its lock is taken now, before anything is written. Throws
    // PortHeld, having written nothing, when another Velumat drives it.
    void claimStartAddress(const OutputAddress& address);
    // The start-up clear: the claimed address comes into use and its outputs are cleared.
    void start();

    const OutputAddress& address() const { return m_port.address(); }
    // Brings another address into use, as "Port Einstellungen" confirms it. Throws
    // PlatformError for a text that is no address, and PortHeld when another Velumat drives
    // it; the address in use and its lock then stay.
    void changeAddress(const OutputAddress& address);
    // The machine's ports as found now, those another Velumat holds marked.
    PortSurvey surveyPorts() const;
    // One line on whether address can be written now, and if not, why: what survey found, who
    // else holds it, and what the last write to it met.
    QString addressVerdict(const OutputAddress& address, const PortSurvey& survey) const;

    // Switches on the modes asked for at the start, as the user would: each through the event
    // boundary, automatic control first. The time switch then catches up, unless the settings
    // say it does not.
    void switchOnModes(bool automaticControl, bool timeControl);

    // Remote control from now on with these settings (RemoteControl::apply()).
    void applyRemote(const RemoteSettings& settings);
    const RemoteSettings& remoteSettings() const { return m_remoteSettings; }
    // The node under which this program's retained messages may still lie on the broker.
    QString publishedNode() const;
    void setPublishedNode(const QString& node);
    // For a status line: "verbunden", "getrennt, neuer Versuch in 4 s (Connection refused)".
    QString remoteStatusLine() const;
    QString remoteStatusText() const;
    bool isRemoteInUse() const;
    // Writes a password file readable by its owner only, in a folder made where it is missing;
    // returns why that failed, or nothing.
    static QString createPasswordFile(const QString& fileName, const QString& password);
    // Where a new password file goes when the user names none.
    static QString proposedPasswordFile();

    // The orderly end: the outputs cleared if so chosen (unless the run has ended already),
    // then the last states and "offline" published, then no tick any more.
    void end(ExitChoice choice);

signals:
    // Another address has come into use (the start, "Port Einstellungen").
    void addressChanged();
    void remoteStatusChanged();
    // publishedNode() changed; it is to be remembered at once.
    void publishedNodeChanged();

private:
    const CoreServices& m_services;
    const PortDiscovery& m_discovery;
    AddressLock& m_lock;
    const QString m_programName;
    OutputAddress m_startAddress = OutputAddress::defaultAddress();
    RemoteSettings m_remoteSettings;
    Port m_port;
    Engine m_engine;
    EngineTarget m_remoteTarget{m_engine, [this] { return m_port.address().storedText(); }};
    // Last, so that it goes first: it follows the engine's signals until then.
    std::unique_ptr<RemoteControl> m_remote;
};
