#pragma once

#include "unique_fd.h"

#include <QObject>
#include <array>
#include <csignal>
#include <memory>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (shutdown, Ctrl+C, logout) as a Qt signal emitted from the event
// loop: the signal handler does nothing but write the signal's number into a pipe that a
// socket notifier watches, so the program ends in order on its one thread.
//
// Once endRequested() has been emitted the three signals take their default action again: a
// second one ends the program at once, even while its orderly end hangs. A handler is also
// one-shot on its own, for a second signal that comes before the loop has read the first.
// A signal that was ignored when the program started (as nohup leaves SIGHUP) stays ignored.
//
// A service takes SIGHUP to read its configuration anew instead (HangUp::Reloads): it then
// emits reloadRequested() as often as it comes, until the end is requested.
//
// The handler reaches the pipe through one process-wide descriptor, so only one may exist at
// a time; a second one stays inactive. Without a pipe (no descriptors left) it stays inactive
// too and the signals keep their default action.
class EndSignals : public QObject {
    Q_OBJECT
public:
    enum class HangUp { Ends, Reloads };

    explicit EndSignals(HangUp hangUp = HangUp::Ends);
    ~EndSignals() override;

    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Whether the signals reach endRequested().
    bool active() const { return m_notifier != nullptr; }

signals:
    // The first of the signals has come; signalNumber is SIGTERM, SIGINT or SIGHUP.
    void endRequested(int signalNumber);
    // SIGHUP has come, with HangUp::Reloads; several before the loop reads them count once.
    void reloadRequested();

private:
    void readPipe();
    void restoreDispositions();

    UniqueFd m_readEnd;
    UniqueFd m_writeEnd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // What each signal did before, to be put back; whether a handler was installed for it.
    std::array<struct sigaction, 3> m_previous{};
    std::array<bool, 3> m_handled{};
    HangUp m_hangUp;
    bool m_requested = false;
};
