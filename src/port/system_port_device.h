#pragma once

#include "port_device.h"
#include "reopen_pause.h"
#include "unique_fd.h"

#include <QString>
#include <functional>
#include <map>

// The machine's own port. For each port number, in this order: the ppdev device of the
// parallel port whose base address is that number (opened and claimed once, then one
// PPWDATA per write; a user in group "lp" needs no root), else /dev/port (one pwrite at
// offset = port number; needs root), else the write is refused. Devices stay open for the
// run; a device that fails is closed and looked for again, at most once a second, so a port
// that comes back is used again without a restart.
//
// A refusal carries the cause: that of the ppdev device where the port has one (/dev/port is
// for root only, so its refusal would hide what went wrong), else that of /dev/port. A ppdev
// device that cannot be used while /dev/port can is kept as the write's detour().
class SystemPortDevice : public PortDevice {
public:
    // parportRoot: where the kernel lists the parallel ports and their base addresses;
    // devRoot: where the device files are; monotonicMs: a steady clock in milliseconds
    // for the retry pause (a QElapsedTimer unless given).
    explicit SystemPortDevice(QString parportRoot = QStringLiteral("/proc/sys/dev/parport"),
                              QString devRoot = QStringLiteral("/dev"),
                              std::function<qint64()> monotonicMs = {});

    void write(quint16 port, quint8 value) override;
    std::optional<PortProblem> detour(quint16 port) const override;

    // The ppdev device ("/dev/parport0") whose port has the given base address, or an empty
    // text.
    QString ppdevFor(quint16 port) const;

private:
    struct Channel {
        UniqueFd fd;
        QString path;
        bool ppdev = false;
        std::optional<PortProblem> detour;
    };

    Channel open(quint16 port) const;
    // Apart from write(), which runs on every tick, so that it stays small.
    std::map<quint16, Channel>::iterator openChannel(quint16 port);
    [[noreturn]] void refuse(std::map<quint16, Channel>::iterator channel, int error);

    QString m_parportRoot;
    QString m_devRoot;
    ReopenPause m_pause;
    std::map<quint16, Channel> m_channels;
};
