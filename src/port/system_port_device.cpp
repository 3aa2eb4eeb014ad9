#include "system_port_device.h"

#include "kernel_parports.h"
#include "port_refused.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

namespace {

constexpr qint64 retryAfterMs = 1000;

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
    , m_monotonicMs(std::move(monotonicMs))
{
    m_sinceStart.start();
    if (!m_monotonicMs)
        m_monotonicMs = [this] { return m_sinceStart.elapsed(); };
}

QString SystemPortDevice::ppdevFor(quint16 port) const
{
    for (const KernelParport& parport : kernelParports(m_parportRoot))
        if (parport.base == port)
            return m_devRoot + u'/' + parport.name;
    return {};
}

SystemPortDevice::Channel SystemPortDevice::open(quint16 port)
{
    Channel channel;
    const QString ppdev = ppdevFor(port);
    if (!ppdev.isEmpty()) {
        channel.fd = openPath(ppdev, O_RDWR);
        if (channel.fd.valid() && ::ioctl(channel.fd.get(), PPCLAIM) == 0) {
            channel.ppdev = true;
            return channel;
        }
        channel.fd.reset();
    }
    channel.fd = openPath(m_devRoot + QStringLiteral("/port"), O_WRONLY);
    return channel;
}

void SystemPortDevice::write(quint16 port, quint8 value)
{
    auto it = m_channels.find(port);
    if (it == m_channels.end()) {
        const auto failed = m_lastFailure.find(port);
        if (failed != m_lastFailure.end() && m_monotonicMs() - failed->second < retryAfterMs)
            throw PortRefused();
        Channel channel = open(port);
        if (!channel.fd.valid()) {
            m_lastFailure[port] = m_monotonicMs();
            throw PortRefused();
        }
        m_lastFailure.erase(port);
        it = m_channels.emplace(port, std::move(channel)).first;
    }

    const Channel& channel = it->second;
    bool ok;
    if (channel.ppdev) {
        unsigned char data = value;
        ok = ::ioctl(channel.fd.get(), PPWDATA, &data) == 0;
    } else {
        ssize_t written;
        do {
            written = ::pwrite(channel.fd.get(), &value, 1, off_t(port));
        } while (written < 0 && errno == EINTR);
        ok = written == 1;
    }
    if (!ok) {
        m_channels.erase(it);
        m_lastFailure[port] = m_monotonicMs();
        throw PortRefused();
    }
}
