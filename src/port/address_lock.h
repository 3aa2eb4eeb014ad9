#pragma once

#include "port_lock.h"
#include "port_lock_name.h"

#include <QString>
#include <functional>
#include <optional>

class OutputAddress;
struct PortSurvey;

// The lock that follows the output address in use: taken before the first write to an
// address, moved with it, released when the object is destroyed. What is locked is what the
// address really writes (PortLockName).
//
// The machine's ports are locked in /run/lock, so that programs of all users exclude each
// other. The ports of the simulated file are locked beside that file: whoever can use the
// file sees them, and programs on different files never meet.
class AddressLock {
public:
    // Told once per run: that no lock could be made, so a second program on the port would
    // go unnoticed. Standard error unless given.
    using Report = std::function<void(const QString& line)>;

    // simulatedFile: the file of VELUMAT_PORT_DEVICE, or empty for the machine's ports.
    explicit AddressLock(const QString& simulatedFile, Report report = {});
    // The lock folders given, as PortLock takes them.
    AddressLock(PortLockName names, QString machineFolder, QString userFolder, Report report = {});

    // Takes the lock of what address writes, and releases the lock held before only then.
    // Held: nothing changes, the lock held before stays; refusal() says who holds it.
    // Unavailable: told once; the program goes on without a lock and keeps none of the
    // address before. An address that writes nothing needs no lock: the one held before is
    // released.
    PortLock::Outcome take(const OutputAddress& address);

    // After take() gave Held: who holds the lock, in words that follow "Port 378 ist"
    // ("von Velumat belegt (Prozess 4711, Programm velumat)").
    QString refusal() const;
    // Which running Velumat other than this one holds the lock of address now, in the same
    // words; empty when none.
    QString heldByOther(const OutputAddress& address) const;
    // Marks the ports of a survey that another running Velumat holds: a port of the machine
    // can then not be used; for the simulated file each address held is named in the remark.
    void markHeld(PortSurvey& survey) const;

private:
    AddressLock(PortLockName names, Report report);
    QString heldByOther(const QString& resource) const;
    QString heldByOther(const QString& resource,
                        const std::optional<PortLock::Holder>& holder) const;
    static QString describe(const PortLock::Holder& holder, const QString& lockFile);

    PortLockName m_names;
    PortLock m_lock;
    Report m_report;
    QString m_refusedFile;
    bool m_told = false;
};
