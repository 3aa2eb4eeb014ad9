#pragma once

#include "board_address.h"
#include "port_lock.h"
#include "port_lock_name.h"

#include <QString>
#include <functional>
#include <optional>

class OutputAddress;
struct PortSurvey;

// The lock that follows the output address in use: taken before the first write to an
// address, moved with it, released when the object is destroyed. What is locked is what the
// address really writes (PortLockName): for a relay board the board itself, found by what
// picks it out, so that "hid:" and "hid:ABCDE" are one board while it is the only one.
//
// The machine's ports are locked in /run/lock, so that programs of all users exclude each
// other. The ports of the simulated file are locked beside that file: whoever can use the
// file sees them, and programs on different files never meet.
class AddressLock {
public:
    // Told once per run: that no lock could be made, so a second program on the port would
    // go unnoticed, and that the lock lies in the user's own folder, where it keeps out only
    // this user's programs. Standard error unless given.
    using Report = std::function<void(const QString& line)>;
    // What picks out the board an address names, found now without anything sent to it (as
    // BoardDevice::find() names it); none when no one board answers to it now.
    using BoardFinder = std::function<std::optional<QString>(const BoardAddress& board)>;

    // simulatedFile: the file of VELUMAT_PORT_DEVICE, or empty for the machine's ports.
    // findBoard: the machine's boards unless given.
    explicit AddressLock(const QString& simulatedFile, Report report = {},
                         BoardFinder findBoard = {});
    // The lock folders given, as PortLock takes them.
    AddressLock(PortLockName names, QString machineFolder, QString userFolder, Report report = {},
                BoardFinder findBoard = {});

    // Takes the lock of what address writes, and releases the lock held before only then.
    // Held: nothing changes, the lock held before stays; refusal() says who holds it.
    // Unavailable: told once; the program goes on without a lock and keeps none of the
    // address before. An address that writes nothing needs no lock: the one held before is
    // released; so does a relay board that is not found now, whose lock claimBoard() takes
    // once it is found.
    PortLock::Outcome take(const OutputAddress& address);
    // Takes the lock of the board found for a relay board's address (the kind, and what picks
    // out the board, as BoardDevice::find() names it), before anything is sent to it; the
    // lock held before is released only then. Throws BoardHeld, in words that follow
    // "Relaiskarte hid: nicht erreichbar: ", when another running Velumat holds it; nothing
    // changes then.
    void claimBoard(BoardAddress::Kind kind, const QString& found);
    // take() for the address a program starts on, before anything is written to it. Throws
    // PortHeld when another running Velumat holds it, in words that name PROGRAM: "Port 378 ist
    // von Velumat belegt (…). velumatd wird beendet, ohne auf den Port zu schreiben".
    void takeAtStart(const OutputAddress& address, const QString& program);

    // After take() gave Held for address: what is held and who holds it, as a sentence without
    // its full stop: "Port 378 ist von Velumat belegt (Prozess 4711, Programm velumat)", for a
    // relay board "Relaiskarte hid: (HID-Relaiskarte ABCDE) ist von Velumat belegt (…)".
    QString refusal(const OutputAddress& address) const;
    // Which running Velumat other than this one holds the lock of address now, in the same
    // words; empty when none.
    QString heldByOther(const OutputAddress& address) const;
    // Marks the ports of a survey that another running Velumat holds: a port of the machine
    // can then not be used; for the simulated file each address held is named in the remark.
    void markHeld(PortSurvey& survey) const;

private:
    AddressLock(PortLockName names, Report report, BoardFinder findBoard);
    // The lock name of what address writes, and for a relay board the board found; none for
    // an address that writes nothing now.
    std::optional<QString> resourceOf(const OutputAddress& address, QString& board) const;
    PortLock::Outcome take(const QString& resource, const QString& what, const QString& where);
    QString heldByOther(const QString& resource) const;
    QString heldByOther(const QString& resource,
                        const std::optional<PortLock::Holder>& holder) const;
    // Who holds the lock take() was refused, in words that follow "Port 378 ist".
    QString refusal() const;
    static QString describe(const PortLock::Holder& holder, const QString& lockFile);

    PortLockName m_names;
    PortLock m_lock;
    Report m_report;
    BoardFinder m_findBoard;
    QString m_refusedFile;
    // After a refusal for a relay board: the board found, in words ("HID-Relaiskarte ABCDE").
    QString m_refusedBoard;
    bool m_told = false;
    bool m_toldFallback = false;
};
