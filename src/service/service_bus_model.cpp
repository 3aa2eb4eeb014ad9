#include "service_bus_model.h"

#include "bus_names.h"
#include "engine.h"
#include "port.h"
#include "remote_control.h"

ServiceBusModel::ServiceBusModel(Engine& engine, const Port& port, RemoteControl& remote)
    : m_engine(engine)
    , m_port(port)
    , m_remote(remote)
{
    connect(&m_engine.outputs, &Outputs::changed, this, &BusModel::outputsChanged);
    connect(&m_engine.switchboard, &Switchboard::timeControlChanged, this, &BusModel::modesChanged);
    connect(&m_engine.switchboard, &Switchboard::automaticControlChanged, this,
            &BusModel::modesChanged);
    connect(&m_remote, &RemoteControl::statusChanged, this, &BusModel::mqttChanged);
}

bool ServiceBusModel::isOutputOn(int output) const
{
    return m_engine.outputs.isOn(output);
}

QString ServiceBusModel::outputName(int) const
{
    return {};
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
    return m_port.address().storedText();
}

QString ServiceBusModel::mqttState() const
{
    switch (m_remote.standing()) {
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
    return m_remote.statusLine();
}

QList<BusModel::Next> ServiceBusModel::nextMoments() const
{
    return {};
}

void ServiceBusModel::setOutput(int output, bool on)
{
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
    const quint8 before = m_engine.outputs.byte();
    call();
    // A mode that switches nothing at once writes nothing, and so cannot fail on the port.
    if (m_engine.outputs.byte() != before)
        m_engine.switchboard.writeOutputs();
}
