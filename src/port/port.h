#pragma once

#include <QString>

class PortDevice;

// The port address setting and the port routines. PortAddress is kept as text and
// converted anew at every use; there is no numeric copy, and the last byte written is
// nowhere remembered but in the port itself.
class Port {
public:
    explicit Port(PortDevice& device);

    const QString& PortAddress() const { return m_portAddress; }
    void setPortAddress(const QString& text) { m_portAddress = text; }

    // The low 16 bits of the converted PortAddress. Throws ConvertError.
    quint16 portNumber() const;

    void WritePort(quint16 port, quint8 value);
    void ClearPort(quint16 port);

private:
    PortDevice& m_device;
    QString m_portAddress = QStringLiteral("$378");
};
