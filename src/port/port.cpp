#include "port.h"

#include "port_device.h"
#include "str_to_int.h"

Port::Port(PortDevice& device)
    : m_device(device)
{
}

quint16 Port::portNumber() const
{
    return quint16(quint32(StrToInt(m_portAddress)) & 0xFFFFu);
}

void Port::WritePort(quint16 port, quint8 value)
{
    m_device.write(port, value);
}

void Port::ClearPort(quint16 port)
{
    m_device.write(port, 0);
}
