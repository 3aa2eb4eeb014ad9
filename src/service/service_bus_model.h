#pragma once

#include "bus_model.h"

class Engine;
class Port;
class RemoteControl;

// The bus's view of a running setup: the engine's outputs and modes, the address of the port
// in use and remote control. Every switching call goes the way the window's click goes
// (Switchboard::toggle, allOn, allOff, setTimeControl, setAutomaticControl) and writes the
// outputs right after, so that a call has reached the port when its answer goes out.
//
// No output has a name and nothing of the time switch's next moments is offered yet: the
// names are empty and the list is.
class ServiceBusModel : public BusModel {
    Q_OBJECT
public:
    ServiceBusModel(Engine& engine, const Port& port, RemoteControl& remote);

    bool isOutputOn(int output) const override;
    QString outputName(int output) const override;
    bool timeControl() const override;
    bool automaticControl() const override;
    QString address() const override;
    QString mqttState() const override;
    QString mqttStatus() const override;
    QList<Next> nextMoments() const override;

    void setOutput(int output, bool on) override;
    void toggleOutput(int output) override;
    void setAll(bool on) override;
    void setTimeControl(bool on) override;
    void setAutomaticControl(bool on) override;

private:
    // Runs a switching call and writes the outputs at once where it changed them.
    void switchAndWrite(const std::function<void()>& call);

    Engine& m_engine;
    const Port& m_port;
    RemoteControl& m_remote;
};
