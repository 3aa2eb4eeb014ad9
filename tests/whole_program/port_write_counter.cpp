/*
 * Counts the writes that the wrapped device accepted and, from a port's second write on, the bits
 * that differ from the byte before.
 */
#include "port_write_counter.h"

PortWriteCounter::PortWriteCounter(PortDevice& device)
    : m_device(device)
{
}

void PortWriteCounter::write(quint16 port, quint8 value)
{
    // A refused write throws here and is not counted.
    m_device.write(port, value);
    History& history = m_ports[port];
    ++history.writes;
    // last is -1 until the first write, which has nothing to compare with. Going from 0x05 to 0x84
    // gives 0x81, so bits 0 and 7 are counted.
    if (history.last >= 0) {
        const int changed = history.last ^ value;
        for (int bit = 0; bit < 8; ++bit)
            if (changed & (1 << bit))
                ++history.changes[bit];
    }
    history.last = value;
}

qint64 PortWriteCounter::writes(quint16 port) const
{
    const auto found = m_ports.find(port);
    return found == m_ports.end() ? 0 : found->second.writes;
}

int PortWriteCounter::bitChanges(quint16 port, int bit) const
{
    return bitChanges(port).at(bit);
}

const std::array<int, 8>& PortWriteCounter::bitChanges(quint16 port) const
{
    const auto found = m_ports.find(port);
    return found == m_ports.end() ? m_none.changes : found->second.changes;
}

QList<quint16> PortWriteCounter::ports() const
{
    QList<quint16> numbers;
    for (const auto& [port, history] : m_ports)
        numbers.append(port);
    return numbers;
}
