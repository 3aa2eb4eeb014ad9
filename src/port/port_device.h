#pragma once

#include "port_problem.h"

#include <QtGlobal>
#include <optional>

// Where the output byte goes: writes exactly one byte to an I/O port at once. A refused
// write throws PortRefused with its cause.
class PortDevice {
public:
    virtual ~PortDevice() = default;
    virtual void write(quint16 port, quint8 value) = 0;

    // Why writes to this port go another way than the one meant for it (a ppdev device that
    // could not be claimed, so /dev/port took its place); none while they go the meant way.
    // Asked only now and then, never per write.
    virtual std::optional<PortProblem> detour(quint16 port) const
    {
        Q_UNUSED(port);
        return std::nullopt;
    }
};
