#include "board_terminal.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char frameStart = char(0xA0);
constexpr int frameSize = 4;

} // namespace

BoardTerminal::BoardTerminal()
{
    int master = -1;
    int slave = -1;
    // Raw from the start: the terminal passes every byte as the program writes it, also
    // before the program has set it up as the board's serial line.
    termios raw{};
    ::cfmakeraw(&raw);
    if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0) {
        m_error = QStringLiteral("no pseudo-terminal: %1")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_master = UniqueFd(master);
    m_slave = UniqueFd(slave);
    m_path = QString::fromLocal8Bit(::ttyname(slave));
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK | O_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    m_notifier = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { readAvailable(); });
}

BoardTerminal::~BoardTerminal() = default;

void BoardTerminal::readAvailable()
{
    char buffer[512];
    ssize_t got;
    while ((got = ::read(m_master.get(), buffer, sizeof buffer)) > 0)
        m_pending.append(buffer, got);
    if (got < 0 && errno != EAGAIN && errno != EINTR)
        m_notifier->setEnabled(false);
    const WallClock::time_point readAt = WallClock::now();
    for (;;) {
        // A frame starts with A0; anything else before it is skipped.
        const qsizetype start = m_pending.indexOf(frameStart);
        if (start < 0) {
            m_pending.clear();
            return;
        }
        m_pending.remove(0, start);
        if (m_pending.size() < frameSize)
            return;
        const auto bytes = reinterpret_cast<const unsigned char*>(m_pending.constData());
        ++m_frames;
        if (onFrame)
            onFrame(bytes[1], bytes[2] != 0, readAt);
        m_pending.remove(0, frameSize);
    }
}
