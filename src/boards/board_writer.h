#pragma once

#include "board_address.h"
#include "timer.h"

#include <QElapsedTimer>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class BoardDevice;
class BoardFault;
class EventBoundary;
class TimerEngine;

// How the outputs reach a relay board. The program hands over the wanted outputs on every
// refresh tick and on every direct write; the writer sends only what changed, at most one
// update per minimumGapMs (a board, its USB link or its serial line cannot take a hundred
// updates a second, and a relay cannot follow them), and the whole wanted state again every
// resendMs, so that a board that lost power or was replugged is right again within a second.
// A timer of its own sends what waits, so a change is not lost when no tick follows.
//
// A board that is not there or fails raises one error per outage ("Relaiskarte hid:ABCDE
// nicht erreichbar: ..."), to the caller of write() or, when the writer's own timer finds it,
// through the event boundary; the cause goes to the diagnostics once. The board is looked for
// again at most once per reopenMs and gets the wanted state as soon as it is back. A board
// that reads back other outputs than were written raises one error naming both bytes.
// Inverted boards get every output inverted here, on the way to the device.
//
// Each time the board is found, it is claimed before anything is sent to it: a board that
// another program drives is not written, and counts as not reachable until it is free; that
// is told at once, even within an outage, since it names who has the board.
class BoardWriter {
public:
    static constexpr qint64 minimumGapMs = 50;
    static constexpr qint64 resendMs = 1000;
    static constexpr qint64 reopenMs = 1000;

    // What the writer needs from the program and tells it; each may be left out.
    struct Links {
        // A steady clock in milliseconds (a QElapsedTimer unless given).
        std::function<qint64()> monotonicMs;
        // Takes the causes of faults, one line each (standard error unless given).
        std::function<void(const QString&)> diagnostics;
        // Takes the board found, as BoardDevice::find() names it, for this program; throws
        // BoardHeld saying who has it when another program drives it.
        std::function<void(const QString& found)> claim;
        // Told whenever fault() changes.
        std::function<void()> faultChanged;
    };

    BoardWriter(BoardAddress address, std::unique_ptr<BoardDevice> device, TimerEngine& timers,
                EventBoundary& events, Links links = {});
    // Sends a change still waiting for its gap, then closes the board: the last outputs the
    // program wanted stay on it.
    ~BoardWriter();

    BoardWriter(const BoardWriter&) = delete;
    BoardWriter& operator=(const BoardWriter&) = delete;

    // The wanted outputs, bit n for output n + 1. Throws PlatformError as described above.
    void write(quint8 outputs);

    // While the board is not reachable: the error that began the outage, so that a command
    // the user gives meanwhile can say it again. None while it is there or not yet tried.
    const std::optional<QString>& outage() const { return m_outage; }
    // What is wrong with the board now, in the words of its error: the outage, else outputs
    // read back other than written; none while it takes and shows what it is sent.
    const std::optional<QString>& fault() const { return m_outage ? m_outage : m_mismatch; }
    // "Relaiskarte hid:ABCDE".
    QString name() const;

    const BoardAddress& address() const { return m_address; }
    const BoardDevice& device() const { return *m_device; }

private:
    void serve();
    void step(qint64 now);
    void send(quint8 which, qint64 now);
    void check(qint64 now);
    // toldAnew: a cause told even within an outage, once while it stays the same.
    void lost(const BoardFault& fault, qint64 now, bool toldAnew = false);
    void arm(qint64 due);
    qint64 nextDue() const;
    quint8 mask() const;
    quint8 lines() const;

    BoardAddress m_address;
    std::unique_ptr<BoardDevice> m_device;
    QElapsedTimer m_sinceStart;
    Links m_links;
    Timer m_timer;

    std::optional<quint8> m_wanted;
    // The lines as last sent, and when.
    quint8 m_sent = 0;
    qint64 m_sentAt = 0;
    qint64 m_wholeSentAt = 0;
    // The last failed attempt of the current outage.
    std::optional<qint64> m_failedAt;
    std::optional<QString> m_outage;
    // While the board reads back other outputs than were written: the error that said so.
    std::optional<QString> m_mismatch;
    qint64 m_armedFor = std::numeric_limits<qint64>::max();
};
