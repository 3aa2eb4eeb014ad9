#pragma once

#include <QtGlobal>

// Where the output byte goes: writes exactly one byte to an I/O port at once. A refused
// write throws PortRefused.
class PortDevice {
public:
    virtual ~PortDevice() = default;
    virtual void write(quint16 port, quint8 value) = 0;
};
