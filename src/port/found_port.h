#pragma once

#include <QString>
#include <optional>

// One port found on the machine, or the simulated port: what the program would write to and
// whether that works for this user now.
struct FoundPort {
    // "parport0", or "simuliert" for the file of VELUMAT_PORT_DEVICE.
    QString name;
    // The base address (data register); none for the simulated port, which takes every
    // address.
    std::optional<quint16> address;
    // The device node or file a write would go to ("/dev/parport0", "/dev/port", the file of
    // the simulated port).
    QString device;
    bool usable = false;
    // When usable, an optional remark on the way the write goes; otherwise the reason and the
    // remedy in one German sentence.
    QString remark;

    // The address as the port dialog writes it: hexadecimal, upper case, no "$" ("378",
    // "D010"); empty for the simulated port.
    QString addressText() const
    {
        return address ? QString::number(*address, 16).toUpper() : QString();
    }

    bool isSimulated() const { return !address.has_value(); }
};
