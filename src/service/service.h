#pragma once

#include "controller.h"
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

    // What the time switch does next, to follow a line of the journal: "; als Nächstes:
    // Anschluss 3 Start 2026-12-18T22:00:00, Ende 2026-12-19T06:00:00"; empty with no row.
    QString nextMomentsText() const;
    // The line of the orderly end: how it left the outputs.
    QString stoppedText() const;

    Engine& engine() { return m_controller.engine(); }
    Controller& controller() { return m_controller; }

private:
    // The engine never asks: nothing the service runs leads to a question.
    class NoQuestions : public Questions {
    public:
        Answer confirm(const QString&, const QString&) override { return Answer::Yes; }
    };

    RemoteSettings remoteSettings() const;
    // The node under which this service's messages may still lie on the broker: kept in the
    // state folder systemd gives it, else as the configuration names it.
    QString publishedNode() const;
    void rememberPublishedNode();
    void showStatus();
    QString outputsText() const;

    const CoreServices& m_services;
    Journal& m_journal;
    SystemdNotifier& m_notifier;
    ServiceConfig m_config;
    ServiceOptions m_options;
    NoQuestions m_questions;
    Controller m_controller;
};
