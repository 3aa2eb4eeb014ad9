#pragma once

#include "output_address.h"
#include "port_problem.h"

#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class BoardWriter;
class PortDevice;

// The output address in use and the port routines. The address is kept as the user gave it
// and converted right before every write, so a bad address fails before anything is
// written; there is no numeric copy, and the last byte written is nowhere remembered but in
// the port itself.
//
// A refused write of the refresh cycle is shown once per outage: the first refusal ends its
// tick with the error box, later ones end theirs without one, until a write gets through
// again. A write the user asked for ("Alle an", "Alle aus", "Anschlüsse löschen") always
// shows its refusal, so a command never fails unseen. Each
// distinct cause in an outage, and a detour a write has to take, is told to the report once;
// the last cause per port is kept for "Port Einstellungen".
//
// An address that names a relay board goes to that board's BoardWriter instead, made at the
// first write and kept while the address stays in use: the writer sends only what changed and
// keeps the board right on its own timer. Its refusals follow the same rule: one box per
// outage for the refresh, one for every command.
class Port {
public:
    // Told once per distinct cause: the port number written to and the cause.
    using Report = std::function<void(quint16 portNumber, const PortProblem& problem)>;

    // Makes the writer of a relay board, with its device, timers and clock; faultChanged is
    // to be told whenever the writer's fault() changes.
    using BoardMaker = std::function<std::unique_ptr<BoardWriter>(
        const BoardAddress& board, std::function<void()> faultChanged)>;
    // Told how the relay board in use fares: when it gets a fault, when the fault is over and
    // when the board is no longer in use. board: "Relaiskarte hid:ABCDE", or empty when no
    // board is in use; fault: what is wrong with it now, in the words of its error.
    using BoardWatch =
        std::function<void(const QString& board, const std::optional<QString>& fault)>;

    // Without makeBoard, a write to a relay board's address is refused.
    explicit Port(PortDevice& device, Report report = {}, BoardMaker makeBoard = {});
    // Closes the board in use, if any, leaving its outputs as they are.
    ~Port();
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    const OutputAddress& address() const { return m_address; }
    void setAddress(const OutputAddress& address);

    // One watcher at a time; an empty one ends the watching.
    void watchBoard(BoardWatch watch) { m_watch = std::move(watch); }
    // Told when a write to an I/O port gets through after an outage of refused writes: the
    // port number.
    void watchRecovery(std::function<void(quint16 portNumber)> recovered)
    {
        m_recovered = std::move(recovered);
    }

    // Convert the address, then write. Throw ConvertError or BoardAddressError before
    // anything is written, or PortRefused, or PlatformError from a relay board. The address
    // of a relay board is told apart here, so that the windows calling these need not know
    // of boards.
    enum class Caller {
        // A command, shown every time it is refused.
        Command,
        // The refresh cycle, repeating its write every few milliseconds.
        Refresh,
    };
    void write(quint8 value, Caller caller = Caller::Command)
    {
        if (m_address.isBoard()) [[unlikely]]
            writeBoard(value, caller);
        else
            writeToPort(m_address.portNumber(), value, caller);
    }
    void clear() { write(0, Caller::Command); }

    // Why the last write to this address did not get through, or had to go another way; none
    // when it went as meant, was never tried, the address is no number or names a board.
    std::optional<PortProblem> problemWith(const OutputAddress& address) const;

private:
    void writeToPort(quint16 portNumber, quint8 value, Caller caller);
    // Out of line: the I/O port's write pays only for the test of the address's kind.
    void writeBoard(quint8 value, Caller caller);
    BoardWriter& boardWriter();
    // Out of the way of the write that goes well.
    [[noreturn]] void refused(quint16 portNumber, const PortProblem& problem, Caller caller);
    void settle(quint16 portNumber);
    void tell(quint16 portNumber, const PortProblem& problem);
    void tellBoard() const;

    // What every write reads comes first.
    PortDevice& m_device;
    OutputAddress m_address = OutputAddress::defaultAddress();
    // False from a refusal, and from a change of address, until a write gets through and its
    // way has been looked at: the one test a write that goes well pays for.
    bool m_settled = false;
    bool m_inOutage = false;
    Report m_report;
    std::map<quint16, PortProblem> m_refusals;
    // The causes told since the last outage ended.
    QList<PortProblem> m_told;
    BoardMaker m_makeBoard;
    std::function<void(quint16)> m_recovered;
    // The writer of the relay board in use; none until its first write.
    std::unique_ptr<BoardWriter> m_board;
    BoardWatch m_watch;
};
