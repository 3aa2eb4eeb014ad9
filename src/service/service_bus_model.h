#pragma once

#include "bus_model.h"

class Controller;
class Engine;

// The bus's view of the running setup, through its controller: the engine's outputs with their
// names and the modes, the address in use and remote control. Every switching call goes the way
// the window's click goes (Switchboard::toggle, allOn, allOff, setTimeControl,
// setAutomaticControl) and writes the outputs right after, so that a call has reached the port
// when its answer goes out.
class ServiceBusModel : public BusModel {
    Q_OBJECT
public:
    explicit ServiceBusModel(Controller& controller);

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

    Controller& m_controller;
    Engine& m_engine;
};
