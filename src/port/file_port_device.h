#pragma once

#include "port_device.h"
#include "unique_fd.h"

#include <QString>

// A simulated port: every write puts one byte into a file at the offset of the port number,
// as /dev/port does. The file is created when missing and kept open.
class FilePortDevice : public PortDevice {
public:
    explicit FilePortDevice(QString path);

    void write(quint16 port, quint8 value) override;

private:
    QString m_path;
    UniqueFd m_fd;
};
