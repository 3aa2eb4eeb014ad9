/*
 * Keeps two programs from writing to the same port or relay board by locking the address in use.
 * The address is first turned into a resource name, for a board after finding it on the machine,
 * and PortLock locks that name. When a take ends in Held, the refusal texts draw on the lock's
 * holder and on the file and board remembered from that take, so they belong right after it.
 * markHeld() uses resource names too, to mark the entries of a survey that others hold.
 */
#include "address_lock.h"

#include "board_address_error.h"
#include "board_device.h"
#include "board_fault.h"
#include "board_held.h"
#include "make_board_device.h"
#include "output_address.h"
#include "port_held.h"
#include "port_survey.h"
#include "shown_text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

// With a simulated file the lock lies in that file's own folder, so programs sharing the file meet
// there, apart from those on real ports.
QString machineFolderFor(const PortLockName& names)
{
    if (names.simulatedFile().isEmpty())
        return PortLock::defaultMachineFolder();
    return QFileInfo(names.simulatedFile()).absolutePath();
}

// The machine's board the address names, looked for as the program's writer looks for it.
std::optional<QString> findOnTheMachine(const BoardAddress& board)
{
    try {
        return makeBoardDevice(board)->find();
    } catch (const BoardFault&) {
        // A fault during the search counts like a board that is not there: take() then goes on
        // without a lock.
        return std::nullopt;
    }
}

// The board found, in words: "HID-Relaiskarte ABCDE", "GPIO-Baustein gpiochip0".
QString boardWords(BoardAddress::Kind kind, const QString& found)
{
    switch (kind) {
    case BoardAddress::Kind::Hid:
        return QCoreApplication::translate("AddressLock", "HID-Relaiskarte %1").arg(found);
    case BoardAddress::Kind::Ftdi:
        return QCoreApplication::translate("AddressLock", "FT245-Karte %1").arg(found);
    case BoardAddress::Kind::Lcus:
        return QCoreApplication::translate("AddressLock", "LCUS-Relaiskarte an %1").arg(found);
    case BoardAddress::Kind::Gpio:
        break;
    }
    return QCoreApplication::translate("AddressLock", "GPIO-Baustein %1").arg(found);
}

} // namespace

AddressLock::AddressLock(const QString& simulatedFile, Report report, BoardFinder findBoard)
    : AddressLock(PortLockName(simulatedFile), std::move(report), std::move(findBoard))
{
}

// names is copied, not moved, because machineFolderFor(names) reads it in the same call and the
// order in which arguments are evaluated is not fixed.
AddressLock::AddressLock(PortLockName names, Report report, BoardFinder findBoard)
    : AddressLock(names, machineFolderFor(names), QString(), std::move(report),
                  std::move(findBoard))
{
}

AddressLock::AddressLock(PortLockName names, QString machineFolder, QString userFolder,
                         Report report, BoardFinder findBoard)
    : m_names(std::move(names))
    , m_lock(std::move(machineFolder), std::move(userFolder))
    , m_report(std::move(report))
    , m_findBoard(std::move(findBoard))
{
    // Empty functions are replaced here, in the constructor the other two delegate to, so later
    // calls need no check.
    if (!m_report)
        m_report = [](const QString& line) {
            std::fprintf(stderr, "%s\n", qPrintable(line));
            std::fflush(stderr);
        };
    if (!m_findBoard)
        m_findBoard = findOnTheMachine;
}

// Gives the name to lock and, for a board, its words in board. An empty result means there is
// nothing to lock: the address has no resource, the board text does not parse, or the board is not
// found.
std::optional<QString> AddressLock::resourceOf(const OutputAddress& address, QString& board) const
{
    board.clear();
    if (!address.isBoard())
        return m_names.of(address);
    BoardAddress named;
    try {
        named = address.board();
    } catch (const BoardAddressError&) {
        return std::nullopt;
    }
    const std::optional<QString> found = m_findBoard(named);
    if (!found)
        return std::nullopt;
    // Words and resource come from what was found, not from what was typed, so a bare "hid:" and
    // the full ID of the same board lead to one lock.
    board = boardWords(named.kind, *found);
    return PortLockName::ofBoard(named.kind, *found);
}

PortLock::Outcome AddressLock::take(const OutputAddress& address)
{
    QString board;
    const std::optional<QString> resource = resourceOf(address, board);
    if (!resource) {
        // The former address's lock is given up as well, and Taken tells the caller to go on
        // although no lock is held.
        m_lock.release();
        return PortLock::Outcome::Taken;
    }
    const QString what = address.isBoard()
                             ? QCoreApplication::translate("AddressLock", "Relaiskarte %1")
                             : QCoreApplication::translate("AddressLock", "Port %1");
    //: Completes "a second Velumat %1 would go unnoticed".
    const QString where = address.isBoard()
                              ? QCoreApplication::translate("AddressLock", "auf dieser Karte")
                              : QCoreApplication::translate("AddressLock", "auf diesem Port");
    const PortLock::Outcome outcome =
        take(*resource, what.arg(shownText(address.dialogText())), where);
    // Remembered for refusal(address); any other outcome of this take clears it, so that no
    // earlier board is named.
    m_refusedBoard = outcome == PortLock::Outcome::Held ? board : QString();
    return outcome;
}

// Locks a board by the identity a search found and throws BoardHeld on a conflict. Unavailable
// returns normally like Taken, so a broken lock folder does not stop the switching.
void AddressLock::claimBoard(BoardAddress::Kind kind, const QString& found)
{
    const QString board = boardWords(kind, found);
    //: Completes "a second Velumat %1 would go unnoticed".
    const QString where = QCoreApplication::translate("AddressLock", "auf dieser Karte");
    if (take(PortLockName::ofBoard(kind, found), board, where) == PortLock::Outcome::Held)
        throw BoardHeld(
            QCoreApplication::translate("AddressLock", "%1 ist %2").arg(board, refusal()));
}

PortLock::Outcome AddressLock::take(const QString& resource, const QString& what,
                                    const QString& where)
{
    const PortLock::Outcome outcome = m_lock.take(resource);
    switch (outcome) {
    case PortLock::Outcome::Taken:
        // In the user's own folder the lock keeps out only this user's programs: said once.
        if (const QString folder = m_lock.folder();
            folder != m_lock.machineFolder() && !m_toldFallback) {
            m_toldFallback = true;
            m_report(QCoreApplication::translate("AddressLock",
                                                 "velumat: %1: Die Sperre liegt in %2, da %3 nicht "
                                                 "beschreibbar ist; sie hält nur Programme dieses "
                                                 "Benutzers fern.")
                         .arg(what, folder, m_lock.machineFolder()));
        }
        break;
    case PortLock::Outcome::Held:
        // Kept because refusal() needs the file name later and is not given the resource.
        m_refusedFile = m_lock.fileNameFor(resource);
        break;
    case PortLock::Outcome::Unavailable:
        // Refusing the port would stop a machine whose lock folders are broken but whose port
        // works; the old address is not written any more, so its lock would only block others.
        m_lock.release();
        if (!m_told) {
            // One report for the life of the object, even if later addresses fail too.
            m_told = true;
            m_report(QCoreApplication::translate(
                         "AddressLock", "velumat: %1: Die Sperrdatei %2 kann nicht angelegt "
                                        "werden; ein zweites Velumat %3 bliebe unbemerkt.")
                         .arg(what, m_lock.fileNameFor(resource), where));
        }
        break;
    }
    return outcome;
}

// Only Held ends the start; with Unavailable the program runs on without a lock, and take() has
// reported that.
void AddressLock::takeAtStart(const OutputAddress& address, const QString& program)
{
    if (take(address) != PortLock::Outcome::Held)
        return;
    //: %1: what is held and by whom; %2: the program that ends (Velumat or velumatd).
    throw PortHeld((address.isBoard()
                        ? QCoreApplication::translate(
                              "AddressLock", "%1. %2 wird beendet, ohne auf die Karte zu schreiben")
                        : QCoreApplication::translate(
                              "AddressLock", "%1. %2 wird beendet, ohne auf den Port zu schreiben"))
                       .arg(refusal(address), program));
}

// Meant for the address whose take() just returned Held: the board's words and the holder come
// from that take, not from the argument.
QString AddressLock::refusal(const OutputAddress& address) const
{
    if (!address.isBoard())
        return QCoreApplication::translate("AddressLock", "Port %1 ist %2")
            .arg(shownText(address.dialogText()), refusal());
    return QCoreApplication::translate("AddressLock", "Relaiskarte %1 (%2) ist %3")
        .arg(shownText(address.dialogText()), m_refusedBoard, refusal());
}

QString AddressLock::refusal() const
{
    return describe(m_lock.holder(), m_refusedFile);
}

// Asks m_names directly and, unlike resourceOf(), does not look for the board on the machine.
QString AddressLock::heldByOther(const OutputAddress& address) const
{
    const std::optional<QString> resource = m_names.of(address);
    return resource ? heldByOther(*resource) : QString();
}

QString AddressLock::heldByOther(const QString& resource) const
{
    return heldByOther(resource, m_lock.holderOf(resource));
}

// An empty text means that no other running program is known to hold the resource. This object's
// own lock is left out by name, or the port in use would show as taken.
QString AddressLock::heldByOther(const QString& resource,
                                 const std::optional<PortLock::Holder>& holder) const
{
    // A lock its ended process left is taken over by the next start that may remove it.
    if (resource == m_lock.resource() || !holder || !holder->running)
        return {};
    return describe(*holder, m_lock.fileNameFor(resource));
}

// Changes the survey in place. The simulated port stays usable and gets one sentence for each held
// address, since a lock there covers one address of many; a real port or a board held by another
// becomes unusable.
void AddressLock::markHeld(PortSurvey& survey) const
{
    const bool simulated = !m_names.simulatedFile().isEmpty();
    for (FoundPort& port : survey.ports) {
        if (port.isSimulated() && simulated) {
            const QString prefix = m_names.simulatedPrefix();
            QList<std::pair<quint16, QString>> held;
            for (const auto& [resource, holder] : m_lock.holdersUnder(prefix)) {
                bool isNumber = false;
                const quint16 number = resource.mid(prefix.size()).toUShort(&isNumber);
                // The number has to give the same resource name again, so names that merely parse
                // as a number are passed over; values above 65535 already fail in toUShort().
                if (!isNumber || resource != m_names.ofPort(number))
                    continue;
                const QString by = heldByOther(resource, holder);
                if (!by.isEmpty())
                    held.append({number, by});
            }
            // Pairs compare by number first, so the remark lists the addresses in ascending order.
            std::sort(held.begin(), held.end());
            for (const auto& [number, by] : held)
                port.remark += QCoreApplication::translate("AddressLock", " Adresse %1 ist %2.")
                                   .arg(OutputAddress::hexText(number), by);
        } else if (port.isBoard() || (port.address && !simulated)) {
            // The machine's ports are locked in the machine's folder, which a program on the
            // simulated file does not look into; a board is itself wherever the program runs.
            QString by;
            if (port.board.startsWith(BoardAddress::kindName(BoardAddress::Kind::Gpio)))
                // A chip is listed without the lines that would make it an address.
                by = heldByOther(PortLockName::ofBoard(BoardAddress::Kind::Gpio, port.name));
            else if (port.isBoard())
                by = heldByOther(OutputAddress::fromDialogText(port.addressText()));
            else
                by = heldByOther(m_names.ofPort(*port.address));
            if (by.isEmpty())
                continue;
            port.heldBy = by;
            QString remark = QCoreApplication::translate(
                                 "AddressLock", "Der Port ist %1; Abhilfe: jenes Velumat beenden "
                                                "oder eine andere Adresse wählen.")
                                 .arg(by);
            // Tested before usable is overwritten below: a port that was unusable anyway keeps its
            // own reason behind the new one, while the remark of a usable port is replaced.
            if (!port.usable)
                remark += u' ' + port.remark;
            port.remark = remark;
            port.usable = false;
        }
    }
}

// The texts complete "... ist" in the callers' sentences, hence the lower-case start and no full
// stop. The checks go from least to most known: no readable process, an ended one, a running one.
QString AddressLock::describe(const PortLock::Holder& holder, const QString& lockFile)
{
    if (holder.pid <= 0)
        return QCoreApplication::translate(
                   "AddressLock", "durch die Sperrdatei %1 gesperrt, deren Inhalt nicht lesbar ist")
            .arg(lockFile);
    if (!holder.running)
        return QCoreApplication::translate(
                   "AddressLock", "durch die Sperrdatei %1 eines beendeten Velumat (Prozess %2) "
                                  "gesperrt, die nur ihr Besitzer oder root entfernen kann")
            .arg(lockFile)
            .arg(holder.pid);
    // Process 4711 without a program name gives "von Velumat belegt (Prozess 4711)"; with one, the
    // name follows after a comma.
    const QString process =
        holder.program.isEmpty()
            ? QCoreApplication::translate("AddressLock", "Prozess %1").arg(holder.pid)
            : QCoreApplication::translate("AddressLock", "Prozess %1, Programm %2")
                  .arg(QString::number(holder.pid), holder.program);
    return QCoreApplication::translate("AddressLock", "von Velumat belegt (%1)").arg(process);
}
