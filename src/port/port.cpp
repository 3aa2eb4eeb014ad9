/*
 * Sends each output byte to the I/O port device or to a relay board's writer, and keeps a lasting
 * failure from being shown and reported at every tick. The port path runs through writeToPort(),
 * which leaves through refused() by exception or, while m_settled is false, passes through
 * settle(); the two share m_inOutage, m_told and m_refusals. The board path makes its writer at
 * the first write and keeps it until setAddress() names something else.
 */
#include "port.h"

#include "board_address_error.h"
#include "board_writer.h"
#include "convert_error.h"
#include "port_device.h"
#include "port_refused.h"

#include <QCoreApplication>

Port::Port(PortDevice& device, Report report, BoardMaker makeBoard)
    : m_device(device)
    , m_report(std::move(report))
    , m_makeBoard(std::move(makeBoard))
{
}

// Defaulted here, where BoardWriter is a complete type, because destroying the unique_ptr needs
// one.
Port::~Port() = default;

namespace {

bool namesBoard(const OutputAddress& address, const BoardAddress& board)
{
    if (!address.isBoard())
        return false;
    try {
        return address.board() == board;
    } catch (const BoardAddressError&) {
        return false;
    }
}

} // namespace

void Port::setAddress(const OutputAddress& address)
{
    // Another text for the same board keeps its writer; another board or a port closes it.
    if (m_board && !namesBoard(address, m_board->address())) {
        // The writer goes first, so that tellBoard() finds no board and sends the watcher an empty
        // name.
        m_board.reset();
        tellBoard();
    }
    m_address = address;
    // The device may take another way to the new port.
    m_settled = false;
}

void Port::writeToPort(quint16 portNumber, quint8 value, Caller caller)
{
    try {
        m_device.write(portNumber, value);
    } catch (const PortRefused& refusal) {
        // Never returns: it throws, so settle() below runs only after a write that got through.
        refused(portNumber, refusal.problem(), caller);
    }
    if (!m_settled)
        settle(portNumber);
}

void Port::writeBoard(quint8 value, Caller caller)
{
    BoardWriter& writer = boardWriter();
    // Raises the first error of an outage and a read-back that does not match.
    writer.write(value);
    // write() raises only the first error of an outage, so a command has to ask for one that is
    // still going on.
    if (caller == Caller::Command)
        if (const std::optional<QString> outage = writer.outage())
            throw PlatformError(*outage);
}

BoardWriter& Port::boardWriter()
{
    if (!m_board) {
        // Converted before the maker is tested, so a malformed board address is reported as such
        // even without a maker.
        const BoardAddress board = m_address.board();
        if (!m_makeBoard)
            throw PlatformError(
                QCoreApplication::translate("Port", "Relaiskarte %1: hier nicht verfügbar")
                    .arg(m_address.dialogText()));
        m_board = m_makeBoard(board, [this] { tellBoard(); });
    }
    return *m_board;
}

void Port::tellBoard() const
{
    if (!m_watch)
        return;
    if (m_board)
        m_watch(m_board->name(), m_board->fault());
    else
        m_watch(QString(), std::nullopt);
}

void Port::refused(quint16 portNumber, const PortProblem& problem, Caller caller)
{
    m_settled = false;
    m_refusals[portNumber] = problem;
    tell(portNumber, problem);
    // Read before the flag is set: of three refused refresh writes in a row only the first is
    // shown, while a command's refusal is shown each time.
    const bool startOfOutage = !m_inOutage;
    m_inOutage = true;
    throw PortRefused(problem, startOfOutage || caller == Caller::Command);
}

void Port::settle(quint16 portNumber)
{
    m_settled = true;
    m_refusals.erase(portNumber);
    if (m_inOutage) {
        m_inOutage = false;
        // Emptied so that the next outage reports its causes again; the detour below comes after
        // this and is told anew too.
        m_told.clear();
        if (m_recovered)
            m_recovered(portNumber);
    }
    if (const std::optional<PortProblem> detour = m_device.detour(portNumber))
        tell(portNumber, *detour);
}

void Port::tell(quint16 portNumber, const PortProblem& problem)
{
    if (m_told.contains(problem))
        return;
    m_told.append(problem);
    if (m_report)
        m_report(portNumber, problem);
}

std::optional<PortProblem> Port::problemWith(const OutputAddress& address) const
{
    if (address.isBoard())
        return std::nullopt;
    quint16 portNumber;
    try {
        portNumber = address.portNumber();
    } catch (const ConvertError&) {
        return std::nullopt;
    }
    // A kept refusal takes precedence over a detour, which is not remembered but asked of the
    // device now.
    const auto refusal = m_refusals.find(portNumber);
    if (refusal != m_refusals.end())
        return refusal->second;
    return m_device.detour(portNumber);
}
