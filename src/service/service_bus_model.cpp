/*
 * Translates between the controller with its engine and the BusModel interface. Reads are passed
 * on without keeping a copy, so they show the state at the moment of the call. The various change
 * signals are folded into the five of BusModel, which carry no values: a receiver has to read
 * again. Switching calls go to the switchboard, all but setAll() through switchAndWrite(), and
 * what they throw reaches the caller.
 */
#include "service_bus_model.h"

#include "bus_names.h"
#include "controller.h"
#include "remote_control.h"

// Both members are references, so the controller has to outlive this object.
ServiceBusModel::ServiceBusModel(Controller& controller)
    : m_controller(controller)
    , m_engine(controller.engine())
{
    connect(&m_engine.outputs, &Outputs::changed, this, &BusModel::outputsChanged);
    // A renamed output is reported as outputsChanged too, so a receiver must reread names as well
    // as states.
    connect(&m_engine.outputs, &Outputs::nameChanged, this, &BusModel::outputsChanged);
    connect(&m_controller, &Controller::addressChanged, this, &BusModel::addressChanged);
    connect(&m_engine.switchboard, &Switchboard::timeControlChanged, this, &BusModel::modesChanged);
    connect(&m_engine.switchboard, &Switchboard::automaticControlChanged, this,
            &BusModel::modesChanged);
    connect(&m_controller, &Controller::remoteStatusChanged, this, &BusModel::mqttChanged);
    connect(&m_engine.timeSwitch, &TimeSwitch::nextMomentsChanged, this,
            &BusModel::nextMomentsChanged);
}

bool ServiceBusModel::isOutputOn(int output) const
{
    return m_engine.outputs.isOn(output);
}

QString ServiceBusModel::outputName(int output) const
{
    return m_engine.outputs.name(output);
}

bool ServiceBusModel::timeControl() const
{
    return m_engine.switchboard.timeControl();
}

bool ServiceBusModel::automaticControl() const
{
    return m_engine.switchboard.automaticControl();
}

QString ServiceBusModel::address() const
{
    return m_controller.address().storedText();
}

QString ServiceBusModel::mqttState() const
{
    // Without a default label the compiler can warn when a Standing has no case; the return after
    // the switch covers a value outside the enumeration.
    switch (m_controller.remote().standing()) {
    case RemoteControl::Standing::Off:
        return QLatin1String(BusNames::mqttOff);
    case RemoteControl::Standing::Unusable:
        return QLatin1String(BusNames::mqttUnusable);
    case RemoteControl::Standing::Refused:
        return QLatin1String(BusNames::mqttRefused);
    case RemoteControl::Standing::Failing:
        return QLatin1String(BusNames::mqttFailing);
    case RemoteControl::Standing::Connecting:
        return QLatin1String(BusNames::mqttConnecting);
    case RemoteControl::Standing::Connected:
        return QLatin1String(BusNames::mqttConnected);
    case RemoteControl::Standing::Held:
        return QLatin1String(BusNames::mqttHeld);
    }
    return QLatin1String(BusNames::mqttOff);
}

QString ServiceBusModel::mqttStatus() const
{
    return m_controller.remoteStatusLine();
}

QList<BusModel::Next> ServiceBusModel::nextMoments() const
{
    QList<Next> moments;
    // Copied field by field into the interface's own type, so users of BusModel need not know
    // TimeSwitch.
    for (const TimeSwitch::Next& next : m_engine.timeSwitch.nextMoments())
        moments.append({next.output, next.start, next.end});
    return moments;
}

void ServiceBusModel::setOutput(int output, bool on)
{
    // The switchboard is asked to toggle, so the comparison turns that into a set: "on" for an
    // output that is already on does nothing and writes nothing, and repeating a call is harmless.
    if (isOutputOn(output) != on)
        toggleOutput(output);
}

void ServiceBusModel::toggleOutput(int output)
{
    switchAndWrite([&] { m_engine.switchboard.toggle(output); });
}

void ServiceBusModel::setAll(bool on)
{
    // Both write the port themselves.
    if (on)
        m_engine.switchboard.allOn();
    else
        m_engine.switchboard.allOff();
}

void ServiceBusModel::setTimeControl(bool on)
{
    switchAndWrite([&] { m_engine.switchboard.setTimeControl(on); });
}

void ServiceBusModel::setAutomaticControl(bool on)
{
    switchAndWrite([&] { m_engine.switchboard.setAutomaticControl(on); });
}

void ServiceBusModel::switchAndWrite(const std::function<void()>& call)
{
    // The byte has to be taken before the call, as it is the measure of whether anything was
    // switched. Turning a mode on may change outputs at once or leave them for later; comparing
    // the byte covers both without knowing the mode. An exception from the call skips the write.
    const quint8 before = m_engine.outputs.byte();
    call();
    // A mode that switches nothing at once writes nothing, and so cannot fail on the port.
    if (m_engine.outputs.byte() != before)
        m_engine.switchboard.writeOutputs();
}
