#include "file_port_device.h"

#include "port_refused.h"
#include "pwrite_byte.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>

namespace {

// One file takes every port, so one pause covers them all.
constexpr quint16 theFile = 0;

} // namespace

FilePortDevice::FilePortDevice(QString path, std::function<qint64()> monotonicMs)
    : m_path(std::move(path))
    , m_pause(std::move(monotonicMs))
{
}

void FilePortDevice::write(quint16 port, quint8 value)
{
    if (!m_fd.valid())
        open();
    if (const int error = pwriteByte(m_fd.get(), value, port))
        refuse(PortProblem{m_path, PortProblem::Step::Write, error});
}

void FilePortDevice::open()
{
    if (const PortProblem* last = m_pause.pausing(theFile))
        throw PortRefused(*last);
    const QByteArray name = QFile::encodeName(m_path);
    m_fd = UniqueFd(::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!m_fd.valid())
        refuse(PortProblem{m_path, PortProblem::Step::Open, errno});
    m_pause.opened(theFile);
}

void FilePortDevice::refuse(const PortProblem& problem)
{
    // Opened afresh later: the file may have been removed or its disk replaced.
    m_fd.reset();
    m_pause.failed(theFile, problem);
    throw PortRefused(problem);
}
