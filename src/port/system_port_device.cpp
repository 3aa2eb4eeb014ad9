/*
 * Writes bytes to a parallel port over descriptors kept open in one map, keyed by port number.
 * write() takes the port's channel from the map or has openChannel() make one, which asks the
 * retry pause first and then open(). A failed write goes through refuse(), which drops the
 * channel, so the next write starts again at openChannel(). Failures to open and to write both
 * start the pause and reach the caller as PortRefused.
 */
#include "system_port_device.h"

#include "kernel_parports.h"
#include "port_refused.h"
#include "pwrite_byte.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

namespace {

UniqueFd openPath(const QString& path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    return UniqueFd(::open(name.constData(), flags | O_CLOEXEC));
}

} // namespace

SystemPortDevice::SystemPortDevice(QString parportRoot, QString devRoot,
                                   std::function<qint64()> monotonicMs)
    : m_parportRoot(std::move(parportRoot))
    , m_devRoot(std::move(devRoot))
    , m_pause(std::move(monotonicMs))
{
}

QString SystemPortDevice::ppdevFor(quint16 port) const
{
    for (const KernelParport& parport : kernelParports(m_parportRoot))
        if (parport.base == port)
            return m_devRoot + u'/' + parport.name;
    return {};
}

SystemPortDevice::Channel SystemPortDevice::open(quint16 port) const
{
    // Outlives the ppdev attempt, since its cause is needed below whether /dev/port opens or not.
    std::optional<PortProblem> ppdevProblem;
    const QString ppdev = ppdevFor(port);
    if (!ppdev.isEmpty()) {
        Channel channel;
        channel.path = ppdev;
        channel.fd = openPath(ppdev, O_RDWR);
        if (!channel.fd.valid()) {
            ppdevProblem = PortProblem{ppdev, PortProblem::Step::Open, errno};
        } else if (::ioctl(channel.fd.get(), PPCLAIM) != 0) {
            ppdevProblem = PortProblem{ppdev, PortProblem::Step::Claim, errno};
        } else {
            channel.ppdev = true;
            return channel;
        }
    }
    Channel channel;
    channel.path = m_devRoot + QStringLiteral("/port");
    channel.fd = openPath(channel.path, O_WRONLY);
    if (!channel.fd.valid()) {
        const PortProblem devPortProblem{channel.path, PortProblem::Step::Open, errno};
        // The ppdev cause wins if there is one; the /dev/port cause is used only when no parallel
        // port has this base address.
        throw PortRefused(ppdevProblem.value_or(devPortProblem));
    }
    if (ppdevProblem) {
        ppdevProblem->detour = true;
        channel.detour = ppdevProblem;
    }
    return channel;
}

void SystemPortDevice::write(quint16 port, quint8 value)
{
    auto it = m_channels.find(port);
    if (it == m_channels.end())
        it = openChannel(port);
    const Channel& channel = it->second;
    int error;
    if (channel.ppdev) {
        unsigned char data = value;
        error = ::ioctl(channel.fd.get(), PPWDATA, &data) == 0 ? 0 : errno;
    } else {
        error = pwriteByte(channel.fd.get(), value, port);
    }
    // refuse() erases the entry that channel refers to, so nothing may use channel after it.
    if (error != 0)
        refuse(it, error);
}

std::map<quint16, SystemPortDevice::Channel>::iterator SystemPortDevice::openChannel(quint16 port)
{
    // During the pause the last problem is thrown again without touching a device.
    if (const PortProblem* last = m_pause.pausing(port))
        throw PortRefused(*last);
    try {
        // open() runs before emplace() is entered, so a port that fails to open leaves no entry
        // behind.
        const auto it = m_channels.emplace(port, open(port)).first;
        m_pause.opened(port);
        return it;
    } catch (const PortRefused& refused) {
        m_pause.failed(port, refused.problem());
        throw;
    }
}

void SystemPortDevice::refuse(std::map<quint16, Channel>::iterator channel, int error)
{
    // Port and path are copied out first, because erase() destroys the entry that holds them.
    const quint16 port = channel->first;
    const PortProblem problem{channel->second.path, PortProblem::Step::Write, error};
    m_channels.erase(channel);
    m_pause.failed(port, problem);
    throw PortRefused(problem);
}

std::optional<PortProblem> SystemPortDevice::detour(quint16 port) const
{
    const auto it = m_channels.find(port);
    return it == m_channels.end() ? std::nullopt : it->second.detour;
}
