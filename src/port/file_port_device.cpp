#include "file_port_device.h"

#include "port_refused.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>

FilePortDevice::FilePortDevice(QString path)
    : m_path(std::move(path))
{
}

void FilePortDevice::write(quint16 port, quint8 value)
{
    if (!m_fd.valid()) {
        const QByteArray name = QFile::encodeName(m_path);
        m_fd = UniqueFd(::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        if (!m_fd.valid())
            throw PortRefused();
    }
    ssize_t written;
    do {
        written = ::pwrite(m_fd.get(), &value, 1, off_t(port));
    } while (written < 0 && errno == EINTR);
    if (written != 1) {
        // Reopen at the next write: the file may have been removed or its disk replaced.
        m_fd.reset();
        throw PortRefused();
    }
}
