#pragma once

#include "unique_fd.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// An LCUS relay board at the far end of a real pseudo-terminal: the program opens path(), a
// link to the terminal's device, and the board reads the frames from the other side and
// switches its relays by them. Unplugging closes the terminal (the program's writes fail,
// as on a vanished ttyUSB) and removes the link; plugging in opens a new one behind the same
// path, all relays off.
class PtyBoard {
public:
    PtyBoard() { plugIn(); }
    ~PtyBoard() { unplug(); }

    QString path() const { return m_dir.filePath(QStringLiteral("ttyLCUS")); }
    bool plugged() const { return m_master.valid(); }

    void plugIn()
    {
        int master = -1;
        int slave = -1;
        QVERIFY(::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0);
        m_master = UniqueFd(master);
        m_slave = UniqueFd(slave);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        ::fcntl(slave, F_SETFL, ::fcntl(slave, F_GETFL) | O_NONBLOCK);
        QVERIFY(QFile::link(QString::fromLocal8Bit(::ttyname(slave)), path()));
        m_relays = 0;
        m_pending.clear();
    }

    void unplug()
    {
        QFile::remove(path());
        m_master.reset();
        m_slave.reset();
    }

    // The frames that arrived since the last call, as "A0 01 01 A2".
    QStringList frames()
    {
        drain();
        return std::exchange(m_frames, {});
    }
    quint8 relays()
    {
        drain();
        return m_relays;
    }
    void setRelays(quint8 relays)
    {
        drain();
        m_relays = relays;
    }

    // Stops the terminal's output, as a port whose far end has said XOFF: nothing written
    // goes out any more.
    void jam() { QCOMPARE(::tcflow(m_slave.get(), TCOOFF), 0); }

private:
    static constexpr char marker = char(0x55);
    static constexpr char frameStart = char(0xA0);

    // Everything written so far reaches the other side in order: a marker is written behind
    // it and read up to, at a frame boundary where the board would expect A0.
    void drain()
    {
        if (!plugged())
            return;
        QCOMPARE(::write(m_slave.get(), &marker, 1), ssize_t(1));
        QElapsedTimer limit;
        limit.start();
        for (;;) {
            while (!m_pending.isEmpty()) {
                if (m_pending.front() == marker) {
                    m_pending.remove(0, 1);
                    return;
                }
                if (m_pending.front() != frameStart) {
                    m_frames.append(
                        QStringLiteral("stray %1")
                            .arg(QString::fromLatin1(m_pending.left(1).toHex()).toUpper()));
                    m_pending.remove(0, 1);
                    continue;
                }
                if (m_pending.size() < 4)
                    break;
                take(m_pending.left(4));
                m_pending.remove(0, 4);
            }
            pollfd readable{m_master.get(), POLLIN, 0};
            const int left = int(5000 - limit.elapsed());
            QVERIFY2(left > 0 && ::poll(&readable, 1, left) == 1, "the marker did not arrive");
            char buffer[256];
            const ssize_t got = ::read(m_master.get(), buffer, sizeof buffer);
            QVERIFY(got > 0 || errno == EAGAIN);
            if (got > 0)
                m_pending.append(buffer, got);
        }
    }

    void take(const QByteArray& frame)
    {
        QString line = QString::fromLatin1(frame.toHex(' ')).toUpper();
        const auto bytes = reinterpret_cast<const unsigned char*>(frame.constData());
        const int relay = bytes[1];
        if (((bytes[0] + bytes[1] + bytes[2]) & 0xFF) != bytes[3] || relay < 1 || relay > 8 ||
            bytes[2] > 1)
            line += QStringLiteral(" (bad frame)");
        else if (bytes[2])
            m_relays |= quint8(1u << (relay - 1));
        else
            m_relays &= quint8(~(1u << (relay - 1)));
        m_frames.append(line);
    }

    QTemporaryDir m_dir;
    UniqueFd m_master;
    UniqueFd m_slave;
    QByteArray m_pending;
    QStringList m_frames;
    quint8 m_relays = 0;
};
