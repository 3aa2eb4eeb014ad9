#pragma once

#include "port_device.h"

#include <QList>
#include <array>
#include <map>

// Passes every write on to the real device and keeps count of what got there: the writes per
// port number and, per port and bit, how often the byte written changed that bit.
class PortWriteCounter : public PortDevice {
public:
    explicit PortWriteCounter(PortDevice& device);

    void write(quint16 port, quint8 value) override;

    qint64 writes(quint16 port) const;
    int bitChanges(quint16 port, int bit) const;
    const std::array<int, 8>& bitChanges(quint16 port) const;
    // The port numbers written so far, in ascending order.
    QList<quint16> ports() const;

private:
    struct History {
        qint64 writes = 0;
        int last = -1;
        std::array<int, 8> changes{};
    };

    PortDevice& m_device;
    std::map<quint16, History> m_ports;
    History m_none;
};
