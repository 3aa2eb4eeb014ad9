/*
 * Keeps one port lock in step with the output address in use and words for people who holds a
 * lock. take() asks PortLockName which resource an address writes and moves the PortLock there;
 * after Held, refusal() builds its text from the holder and from the file name take() stored.
 * heldByOther() and markHeld() only ask about locks and change nothing in this object, so a survey
 * can be marked before or after take(). The words for a holder come from describe().
 */
#include "address_lock.h"

#include "output_address.h"
#include "port_survey.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

QString machineFolderFor(const PortLockName& names)
{
    if (names.simulatedFile().isEmpty())
        return PortLock::defaultMachineFolder();
    // absolutePath() makes a relative file name independent of the working directory at later
    // calls; symbolic links in it are not resolved.
    return QFileInfo(names.simulatedFile()).absolutePath();
}

} // namespace

AddressLock::AddressLock(const QString& simulatedFile, Report report)
    : AddressLock(PortLockName(simulatedFile), std::move(report))
{
}

// names is passed on as a copy, not moved: machineFolderFor() reads it in the same argument list,
// whose order of evaluation is unspecified.
AddressLock::AddressLock(PortLockName names, Report report)
    : AddressLock(names, machineFolderFor(names), QString(), std::move(report))
{
}

AddressLock::AddressLock(PortLockName names, QString machineFolder, QString userFolder,
                         Report report)
    : m_names(std::move(names))
    , m_lock(std::move(machineFolder), std::move(userFolder))
    , m_report(std::move(report))
{
    // Tests the member, because the parameter has been moved from. An empty std::function would
    // throw when take() calls it.
    if (!m_report)
        m_report = [](const QString& line) {
            std::fprintf(stderr, "%s\n", qPrintable(line));
            std::fflush(stderr);
        };
}

PortLock::Outcome AddressLock::take(const OutputAddress& address)
{
    const std::optional<QString> resource = m_names.of(address);
    // Nothing to lock counts as success: the caller sees Taken although no lock is held
    // afterwards.
    if (!resource) {
        m_lock.release();
        return PortLock::Outcome::Taken;
    }
    const PortLock::Outcome outcome = m_lock.take(*resource);
    switch (outcome) {
    case PortLock::Outcome::Taken:
        break;
    case PortLock::Outcome::Held:
        // m_lock stays on its old resource after a refusal, so the file of the refused one is kept
        // here for refusal().
        m_refusedFile = m_lock.fileNameFor(*resource);
        break;
    case PortLock::Outcome::Unavailable:
        // Refusing the port would stop a machine whose lock folders are broken but whose port
        // works; the old address is not written any more, so its lock would only block others.
        m_lock.release();
        // m_told is never reset: later failures stay silent even if a lock could be taken in
        // between.
        if (!m_told) {
            m_told = true;
            m_report(QStringLiteral("velumat: Port %1: Die Sperrdatei %2 kann nicht angelegt "
                                    "werden; ein zweites Velumat auf diesem Port bliebe "
                                    "unbemerkt.")
                         .arg(address.dialogText(), m_lock.fileNameFor(*resource)));
        }
        break;
    }
    return outcome;
}

QString AddressLock::refusal() const
{
    // m_refusedFile is empty before the first refusal and keeps the last refused name after a
    // later success, so this text fits only directly after Held.
    return describe(m_lock.holder(), m_refusedFile);
}

QString AddressLock::heldByOther(const OutputAddress& address) const
{
    const std::optional<QString> resource = m_names.of(address);
    return resource ? heldByOther(*resource) : QString();
}

QString AddressLock::heldByOther(const QString& resource) const
{
    return heldByOther(resource, m_lock.holderOf(resource));
}

QString AddressLock::heldByOther(const QString& resource,
                                 const std::optional<PortLock::Holder>& holder) const
{
    // A lock its ended process left is taken over by the next start that may remove it.
    if (resource == m_lock.resource() || !holder || !holder->running)
        return {};
    // Only a running holder gets here; the sentence about an ended process is left to refusal().
    return describe(*holder, m_lock.fileNameFor(resource));
}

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
                // toUShort() reads decimal and also accepts "0888". Comparing with ofPort(888)
                // drops every entry that is not exactly the name a program would lock.
                if (!isNumber || resource != m_names.ofPort(number))
                    continue;
                const QString by = heldByOther(resource, holder);
                if (!by.isEmpty())
                    held.append({number, by});
            }
            // Pairs compare by port number first, so 888 (shown as 378) comes before 53264 (D010).
            std::sort(held.begin(), held.end());
            for (const auto& [number, by] : held)
                port.remark +=
                    QStringLiteral(" Adresse %1 ist %2.").arg(OutputAddress::hexText(number), by);
        } else if (port.isBoard() || (port.address && !simulated)) {
            // The machine's ports are locked in the machine's folder, which a program on the
            // simulated file does not look into; a board is itself wherever the program runs.
            const QString by = port.isBoard()
                                   ? heldByOther(OutputAddress::fromDialogText(port.addressText()))
                                   : heldByOther(m_names.ofPort(*port.address));
            if (by.isEmpty())
                continue;
            port.heldBy = by;
            QString remark = QStringLiteral("Der Port ist %1; Abhilfe: jenes Velumat beenden "
                                            "oder eine andere Adresse wählen.")
                                 .arg(by);
            // usable still holds the survey's own verdict here, so the reason a port had already
            // failed is kept behind the new sentence. Clearing the flag earlier would also append
            // the remark of a port that had worked.
            if (!port.usable)
                remark += u' ' + port.remark;
            port.remark = remark;
            port.usable = false;
        }
    }
}

QString AddressLock::describe(const PortLock::Holder& holder, const QString& lockFile)
{
    // This test comes first because both other sentences print the pid.
    if (holder.pid <= 0)
        return QStringLiteral("durch die Sperrdatei %1 gesperrt, deren Inhalt nicht lesbar ist")
            .arg(lockFile);
    if (!holder.running)
        return QStringLiteral("durch die Sperrdatei %1 eines beendeten Velumat (Prozess %2) "
                              "gesperrt, die nur ihr Besitzer oder root entfernen kann")
            .arg(lockFile)
            .arg(holder.pid);
    QString process = QStringLiteral("Prozess %1").arg(holder.pid);
    if (!holder.program.isEmpty())
        process += QStringLiteral(", Programm ") + holder.program;
    return QStringLiteral("von Velumat belegt (%1)").arg(process);
}
