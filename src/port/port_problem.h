#pragma once

#include <QString>

// Why a port device could not be used as meant: which device file, at which step, with the
// system's errno. Kept with a refused write and with a write that had to go another way, so
// that standard error and "Port Einstellungen" can name the cause instead of only "Privilegierte
// Anweisung".
struct PortProblem {
    enum class Step {
        Open,  // open() of the device file
        Claim, // PPCLAIM of a ppdev device
        Write, // the write itself (PPWDATA or pwrite)
    };

    // What the errno means for the user.
    enum class Cause {
        Permission, // EACCES, EPERM, EROFS: the user may not write there
        Gone,       // ENODEV, ENXIO, EIO: the device went away (unplugged, driver reloaded)
        Busy,       // EBUSY, EAGAIN on PPCLAIM: another driver holds the port
        Missing,    // ENOENT, ENOTDIR: no such device file
        Other,
    };

    QString device;
    Step step = Step::Write;
    int error = 0;
    // The write went another way and got through (/dev/port in place of the ppdev device);
    // otherwise it was refused.
    bool detour = false;

    Cause cause() const;
    // The system's own short description of the errno ("Permission denied", in the user's
    // language where the system has it).
    QString systemText() const;

    bool operator==(const PortProblem&) const = default;
};
