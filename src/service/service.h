#pragma once

#include "engine.h"
#include "engine_target.h"
#include "port.h"
#include "questions.h"
#include "remote_instance.h"
#include "service_config.h"
#include "service_options.h"

#include <QObject>
#include <functional>
#include <memory>

class AddressLock;
class Journal;
class MqttLink;
class PortDevice;
class PortDiscovery;
class RemoteControl;
class SystemdNotifier;
struct CoreServices;

// velumatd's run: the engine on the port or board of the configuration, with remote control,
// and no window. Everything the window program would show in a box goes to the journal; there
// is nobody to answer a question and no cue is played.
//
// start() does what the program does at its start (the port locked, the start-up clear, the
// rows taken, remote control, the modes); reload() takes a configuration read anew without
// switching anything at that moment; stop() is the orderly end.
class Service : public QObject {
    Q_OBJECT
public:
    struct Parts {
        const CoreServices& services;
        PortDevice& device;
        const PortDiscovery& discovery;
        AddressLock& lock;
        MqttLink& link;
        Journal& journal;
        SystemdNotifier& notifier;
        // This process, as its claim on a remote node names it.
        RemoteInstance self;
        // The steady clock of the relay boards' writers (each keeps its own when none is given).
        std::function<qint64()> monotonicMs;
    };

    Service(const Parts& parts, ServiceConfig config, ServiceOptions options);
    ~Service() override;

    // Throws PortHeld, having written nothing, when another Velumat drives the address.
    void start();
    // A configuration read anew (SIGHUP): rows, modes, the stop setting and remote control
    // take effect; the address stays until the next start.
    void reload(ServiceConfig config);
    // The end: the outputs cleared or kept as the configuration says, the last states and
    // "offline" published, no tick after this.
    void stop();

    Engine& engine() { return m_engine; }
    const Port& port() const { return m_port; }
    RemoteControl& remote() { return *m_remote; }

private:
    // The engine never asks: nothing the service runs leads to a question.
    class NoQuestions : public Questions {
    public:
        Answer confirm(const QString&, const QString&) override { return Answer::Yes; }
    };

    void startModes();
    // One warning for each selected time-switch row the clock never matches.
    void warnOfMomentsNeverShown();
    RemoteSettings remoteSettings() const;
    // The node under which this service's messages may still lie on the broker: kept in the
    // state folder systemd gives it, else as the configuration names it.
    QString publishedNode() const;
    void rememberPublishedNode();
    void showStatus();
    QString outputsText() const;

    const CoreServices& m_services;
    const PortDiscovery& m_discovery;
    AddressLock& m_lock;
    Journal& m_journal;
    SystemdNotifier& m_notifier;
    ServiceConfig m_config;
    ServiceOptions m_options;
    NoQuestions m_questions;
    Port m_port;
    Engine m_engine;
    EngineTarget m_remoteTarget{m_engine};
    // Last, so that it goes first.
    std::unique_ptr<RemoteControl> m_remote;
};
