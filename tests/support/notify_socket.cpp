/*
 * Collects a service's status datagrams on a Unix socket bound in a folder of its own and splits
 * them into lines. The constructor binds the socket and has a notifier call read() from the event
 * loop. lines() reads directly as well, so messages already queued show up without an event loop
 * pass.
 */
#include "notify_socket.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

NotifySocket::NotifySocket()
    : m_path(m_dir.filePath(QStringLiteral("notify")))
{
    const QByteArray path = m_path.toLocal8Bit();
    sockaddr_un address{};
    // A path as long as sun_path is refused too, so the zeroed address keeps a null byte after the
    // copied path.
    if (!m_dir.isValid() || path.size() >= qsizetype(sizeof(address.sun_path)))
        return;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &NotifySocket::read);
}

NotifySocket::~NotifySocket()
{
    // The notifier goes before the descriptor it watches is closed.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool NotifySocket::holdUp()
{
    if (m_fd < 0)
        return false;
    // Only the notifier is off: lines() would still read and make room in the queue before
    // release().
    m_notifier->setEnabled(false);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const QByteArray path = m_path.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    static const char filling[] = "TEST_FILLING=1";
    int sent = 0;
    while (::sendto(fd, filling, sizeof(filling) - 1, 0,
                    reinterpret_cast<const sockaddr*>(&address), sizeof(address)) > 0)
        ++sent;
    // errno is checked before close(), which could overwrite it. EAGAIN means the loop ended on a
    // full queue and not on another failure.
    const bool full = errno == EAGAIN && sent > 0;
    ::close(fd);
    return full;
}

void NotifySocket::release()
{
    read();
    m_notifier->setEnabled(true);
}

void NotifySocket::read()
{
    char buffer[4096];
    for (;;) {
        // The socket is nonblocking, so an empty queue gives -1 and ends the loop.
        const ssize_t got = ::recv(m_fd, buffer, sizeof(buffer), 0);
        if (got <= 0)
            return;
        const QString message = QString::fromUtf8(buffer, got);
        for (const QString& line : message.split(u'\n', Qt::SkipEmptyParts))
            m_lines << line;
    }
}

const QStringList& NotifySocket::lines()
{
    if (m_fd >= 0)
        read();
    return m_lines;
}
