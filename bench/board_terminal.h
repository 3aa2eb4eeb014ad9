#pragma once

#include "unique_fd.h"
#include "wall_clock.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;

// An LCUS relay board as a measured program sees it: the program drives "lcus:" + path(), a
// pseudo-terminal, and the benchmark holds the terminal's other end. Whatever the program
// writes is read as soon as the event loop runs, so its writes never find the terminal full;
// each whole frame (A0 relay state sum) is handed to onFrame with the moment it was read.
class BoardTerminal {
public:
    // Opens the terminal; error() says why when it cannot.
    BoardTerminal();
    ~BoardTerminal();

    BoardTerminal(const BoardTerminal&) = delete;
    BoardTerminal& operator=(const BoardTerminal&) = delete;

    // Empty when the terminal is open.
    const QString& error() const { return m_error; }
    // The terminal's device, /dev/pts/N.
    const QString& path() const { return m_path; }
    // The frames read so far.
    int frames() const { return m_frames; }

    // Told of each frame: the relay (1 to 8), on or off, and when its bytes were read.
    std::function<void(int relay, bool on, WallClock::time_point readAt)> onFrame;

private:
    void readAvailable();

    UniqueFd m_master;
    // Held open, so that the terminal stays while the program closes and opens its end.
    UniqueFd m_slave;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QString m_error;
    QString m_path;
    QByteArray m_pending;
    int m_frames = 0;
};
