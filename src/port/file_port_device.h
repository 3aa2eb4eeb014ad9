#pragma once

#include "port_device.h"
#include "reopen_pause.h"
#include "unique_fd.h"

#include <QString>
#include <functional>

// A simulated port: every write puts one byte into a file at the offset of the port number,
// as /dev/port does. The file is created when missing and kept open. A write that fails
// closes it; it is opened again at most once a second, as a real device is.
class FilePortDevice : public PortDevice {
public:
    // monotonicMs: a steady clock in milliseconds for the pause before a new opening.
    explicit FilePortDevice(QString path, std::function<qint64()> monotonicMs = {});

    void write(quint16 port, quint8 value) override;

private:
    // Apart from write(), which runs on every tick, so that it stays small.
    void open();
    [[noreturn]] void refuse(const PortProblem& problem);

    QString m_path;
    UniqueFd m_fd;
    ReopenPause m_pause;
};
