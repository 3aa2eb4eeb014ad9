#include "port.h"

#include "convert_error.h"
#include "port_device.h"
#include "port_refused.h"

Port::Port(PortDevice& device, Report report)
    : m_device(device)
    , m_report(std::move(report))
{
}

void Port::setAddress(const OutputAddress& address)
{
    m_address = address;
    // The device may take another way to the new port.
    m_settled = false;
}

void Port::write(quint16 portNumber, quint8 value, Caller caller)
{
    try {
        m_device.write(portNumber, value);
    } catch (const PortRefused& refusal) {
        refused(portNumber, refusal.problem(), caller);
    }
    if (!m_settled)
        settle(portNumber);
}

void Port::refused(quint16 portNumber, const PortProblem& problem, Caller caller)
{
    m_settled = false;
    m_refusals[portNumber] = problem;
    tell(portNumber, problem);
    const bool startOfOutage = !m_inOutage;
    m_inOutage = true;
    throw PortRefused(problem, startOfOutage || caller == Caller::Command);
}

void Port::settle(quint16 portNumber)
{
    m_settled = true;
    m_refusals.erase(portNumber);
    if (m_inOutage) {
        m_inOutage = false;
        m_told.clear();
    }
    if (const std::optional<PortProblem> detour = m_device.detour(portNumber))
        tell(portNumber, *detour);
}

void Port::tell(quint16 portNumber, const PortProblem& problem)
{
    if (m_told.contains(problem))
        return;
    m_told.append(problem);
    if (m_report)
        m_report(portNumber, problem);
}

std::optional<PortProblem> Port::problemWith(const OutputAddress& address) const
{
    quint16 portNumber;
    try {
        portNumber = address.portNumber();
    } catch (const ConvertError&) {
        return std::nullopt;
    }
    const auto refusal = m_refusals.find(portNumber);
    if (refusal != m_refusals.end())
        return refusal->second;
    return m_device.detour(portNumber);
}
