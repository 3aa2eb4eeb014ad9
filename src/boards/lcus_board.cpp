/*
 * Switches the relays of a board on a serial port by writing four-byte frames to its tty. find()
 * resolves the path to the real device node and stores it in m_found; open() uses that up, sets
 * the port to raw 9600 baud and sends the whole state. write() joins the frames for the chosen
 * relays and hands them over in one call. Failures after the port is open go through fail(), which
 * drops pending output and closes it.
 */
#include "lcus_board.h"

#include "board_fault.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char frameStart = char(0xA0);

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

LcusBoard::LcusBoard(QString path)
    : m_path(std::move(path))
{
}

LcusBoard::~LcusBoard() = default;

// The last byte is the sum of the first three, cut to 8 bits: relay 1 on gives A0 01 01 A2, relay
// 1 off gives A0 01 00 A1.
QByteArray LcusBoard::frame(int relay, bool on)
{
    QByteArray bytes;
    bytes.append(frameStart);
    bytes.append(char(relay));
    bytes.append(char(on ? 1 : 0));
    bytes.append(char((0xA0 + relay + (on ? 1 : 0)) & 0xFF));
    return bytes;
}

QString LcusBoard::find()
{
    close();
    // One board by two paths (/dev/ttyUSB0 and its /dev/serial/by-id link) is one tty.
    m_found = QFileInfo(m_path).canonicalFilePath();
    if (m_found.isEmpty())
        throw BoardFault(
            QCoreApplication::translate("LcusBoard", "%1 lässt sich nicht öffnen (abgezogen?)")
                .arg(m_path),
            errnoText(ENOENT));
    return m_found;
}

void LcusBoard::open(quint8 lines)
{
    if (m_found.isEmpty())
        find();
    // Taking m_found leaves it empty, so a later open() resolves the path again; after replugging,
    // a link may lead to another node.
    const QByteArray name = QFile::encodeName(std::exchange(m_found, QString()));
    // O_NONBLOCK keeps open() from waiting for a carrier and write() from blocking on a full
    // buffer; O_NOCTTY keeps the tty from becoming the controlling terminal.
    m_fd = UniqueFd(::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!m_fd.valid()) {
        const int error = errno;
        if (error == EACCES)
            throw BoardFault(
                QCoreApplication::translate("LcusBoard", "keine Berechtigung für %1").arg(m_path),
                errnoText(error));
        throw BoardFault(
            QCoreApplication::translate("LcusBoard", "%1 lässt sich nicht öffnen (abgezogen?)")
                .arg(m_path),
            errnoText(error));
    }
    termios settings{};
    if (::tcgetattr(m_fd.get(), &settings) != 0)
        fail(QCoreApplication::translate("LcusBoard", "%1 ist keine serielle Schnittstelle")
                 .arg(m_path),
             errno);
    ::cfmakeraw(&settings);
    // CSIZE is a field of several bits and must be cleared before CS8 goes in. Without CRTSCTS the
    // output does not wait for CTS, and CLOCAL ignores the modem lines.
    settings.c_cflag &= ~tcflag_t(CSTOPB | PARENB | CRTSCTS | CSIZE);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    ::cfsetispeed(&settings, B9600);
    ::cfsetospeed(&settings, B9600);
    if (::tcsetattr(m_fd.get(), TCSANOW, &settings) != 0)
        fail(
            QCoreApplication::translate("LcusBoard", "%1 lässt sich nicht auf 9600 Baud einstellen")
                .arg(m_path),
            errno);
    write(lines, 0xFF);
}

void LcusBoard::write(quint8 lines, quint8 which)
{
    QByteArray frames;
    for (int relay = 0; relay < relayCount(); ++relay)
        if (which & (1u << relay))
            frames += frame(relay + 1, lines & (1u << relay));
    if (frames.isEmpty())
        return;
    ssize_t written;
    do {
        written = ::write(m_fd.get(), frames.constData(), std::size_t(frames.size()));
    } while (written < 0 && errno == EINTR);
    if (written == frames.size())
        return;
    // A short write means that the tty took no more, like EAGAIN, but it sets no errno, so EAGAIN
    // is passed in its place.
    if (written >= 0 || errno == EAGAIN)
        fail(QCoreApplication::translate("LcusBoard",
                                         "%1 nimmt nichts mehr an (Schnittstelle hängt?)")
                 .arg(m_path),
             written >= 0 ? EAGAIN : errno);
    fail(QCoreApplication::translate("LcusBoard", "%1 ist nicht mehr da (abgezogen?)").arg(m_path),
         errno);
}

void LcusBoard::fail(const QString& reason, int error)
{
    // Whatever still waits in the tty is stale now; closing a port with output pending would
    // wait for it to drain.
    ::tcflush(m_fd.get(), TCOFLUSH);
    close();
    throw BoardFault(reason, errnoText(error));
}

void LcusBoard::close()
{
    m_found.clear();
    m_fd.reset();
}

QString LcusBoard::description() const
{
    return QCoreApplication::translate("LcusBoard", "LCUS-Relaiskarte an %1").arg(m_path);
}
