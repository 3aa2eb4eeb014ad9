#pragma once

#include "board_discovery.h"
#include "device_access.h"
#include "port_problem.h"
#include "port_survey.h"
#include "port_user.h"

#include <QString>
#include <optional>

// Finds the machine's parallel ports, and the relay boards BoardDiscovery finds, and tells for
// each whether this user can write to it now, and if not, why and what helps. Everything comes from
// the kernel's files, read anew at every survey(); the roots are parameters so tests can lay out a
// fake tree. The verdicts follow the way SystemPortDevice writes: the ppdev device of the port,
// else /dev/port, else refused; with a simulated port (VELUMAT_PORT_DEVICE) every write goes to its
// file instead.
class PortDiscovery {
public:
    struct Roots {
        // parportN/base-addr for each port the low-level driver (parport_pc) found.
        QString parport = QStringLiteral("/proc/sys/dev/parport");
        // parportN for each port ppdev serves.
        QString ppdevClass = QStringLiteral("/sys/class/ppdev");
        // The loaded modules (parport_pc, ppdev).
        QString modules = QStringLiteral("/sys/module");
        // The device nodes parportN and port.
        QString dev = QStringLiteral("/dev");
    };

    // simulatedPath: the file of VELUMAT_PORT_DEVICE, or empty. The machine's own files, its
    // relay boards and the user of this process.
    explicit PortDiscovery(QString simulatedPath);
    // Lists relay boards only when given boards.
    PortDiscovery(QString simulatedPath, Roots roots, PortUser user,
                  std::optional<BoardDiscovery> boards = std::nullopt);

    PortSurvey survey() const;

    // The cause of a write's problem and what helps, in one German sentence, in the words of
    // the port list where they fit.
    QString explain(const PortProblem& problem) const;
    // The line under the address in "Port Einstellungen": that the last write was refused, or
    // went another way, and why.
    QString problemSentence(const PortProblem& problem) const;
    // The line for standard error: the port, the sentence, the device and the system's text
    // of the errno.
    QString problemLine(quint16 portNumber, const PortProblem& problem) const;

private:
    FoundPort simulatedPort() const;
    FoundPort parallelPort(const QString& name, quint16 address, bool devPortWritable) const;
    bool ppdevLoadedFor(const QString& node) const;
    QString noParallelPortReason() const;
    static QString missingNodeReason(const QString& node, bool ppdevLoaded);
    QString simulatedFileReason() const;
    QString permissionReason(const QString& node) const;

    QString m_simulatedPath;
    Roots m_roots;
    DeviceAccess m_access;
    std::optional<BoardDiscovery> m_boards;
};
