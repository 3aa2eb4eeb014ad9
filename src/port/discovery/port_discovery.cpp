/*
 * Builds the list of ports a user can choose from and turns failed writes into German sentences,
 * mostly with a remedy. survey() puts the simulated port first, then the kernel's parallel ports,
 * then the boards; parallelPort() prefers a port's ppdev node, falls back to /dev/port and
 * otherwise picks a reason. explain() starts from the other end, a PortProblem, but draws on the
 * same reason methods, so the list and the error message give the same advice. problemSentence()
 * wraps explain(), and problemLine() adds the port number and the system's text.
 */
#include "port_discovery.h"

#include "kernel_parports.h"
#include "output_address.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

PortDiscovery::PortDiscovery(QString simulatedPath)
    : PortDiscovery(std::move(simulatedPath), Roots{}, PortUser::current(), BoardDiscovery())
{
}

// user decides only about the ports examined here; a BoardDiscovery brings its own user. With
// std::nullopt for boards, survey() lists no relay boards.
PortDiscovery::PortDiscovery(QString simulatedPath, Roots roots, PortUser user,
                             std::optional<BoardDiscovery> boards)
    : m_simulatedPath(std::move(simulatedPath))
    , m_roots(std::move(roots))
    , m_access(std::move(user))
    , m_boards(std::move(boards))
{
}

PortSurvey PortDiscovery::survey() const
{
    PortSurvey survey;
    survey.simulatedPath = m_simulatedPath;
    survey.devPort = m_roots.dev + QStringLiteral("/port");
    // Tested once before the loop, as each parallel port may fall back to this file. Write access
    // is enough here, while the ppdev node is asked for read and write.
    survey.devPortWritable = m_access.permits(survey.devPort, DeviceAccess::writeBit);

    if (!m_simulatedPath.isEmpty())
        survey.ports.append(simulatedPort());
    for (const KernelParport& parport : kernelParports(m_roots.parport))
        survey.ports.append(parallelPort(parport.name, parport.base, survey.devPortWritable));
    // The simulated port has no address and so does not count: with a simulated file and no
    // parallel port, the reason is still filled in.
    if (std::none_of(survey.ports.cbegin(), survey.ports.cend(),
                     [](const FoundPort& port) { return port.address.has_value(); }))
        survey.noParallelPort = noParallelPortReason();
    // The simulated port takes only I/O port addresses: the boards are written all the same.
    if (m_boards)
        survey.ports.append(m_boards->survey());
    return survey;
}

FoundPort PortDiscovery::simulatedPort() const
{
    FoundPort port;
    port.name = QCoreApplication::translate("PortDiscovery", "simuliert");
    port.device = m_simulatedPath;
    // A missing file is created at the first write, so its folder must let us in.
    port.usable = m_access.exists(m_simulatedPath)
                      ? m_access.permits(m_simulatedPath, DeviceAccess::writeBit)
                      : m_access.permits(QFileInfo(m_simulatedPath).absolutePath(),
                                         DeviceAccess::writeBit | DeviceAccess::searchBit);
    // The remark of a usable port tells where writes go; otherwise it holds the reason, the same
    // text explain() gives when the file cannot be opened.
    if (port.usable)
        port.remark = QCoreApplication::translate(
            "PortDiscovery", "VELUMAT_PORT_DEVICE: jede Portadresse wird in diese "
                             "Datei geschrieben, kein anderer Port; Relaiskarten werden "
                             "trotzdem geschaltet.");
    else
        port.remark = simulatedFileReason();
    return port;
}

// Takes the first way that works. If ppdev is loaded and the user may read and write
// /dev/parport0, device stays that node. A user who can write only /dev/port gets that file as
// device instead. If neither works, usable stays false and device still names the node the remedy
// is about.
FoundPort PortDiscovery::parallelPort(const QString& name, quint16 address,
                                      bool devPortWritable) const
{
    FoundPort port;
    port.name = name;
    port.address = address;
    port.device = m_roots.dev + u'/' + name;
    // The address is already set, so survey() counts this port as found. It stays unusable without
    // a look at ppdev or rights, because writes to its address go to the file.
    if (!m_simulatedPath.isEmpty()) {
        port.remark = QCoreApplication::translate(
                          "PortDiscovery", "Nicht verwendet, denn VELUMAT_PORT_DEVICE leitet alle "
                                           "Schreibzugriffe in die Datei %1 um.")
                          .arg(m_simulatedPath);
        return port;
    }

    const bool ppdevLoaded = ppdevLoadedFor(port.device);
    // Both conditions are needed: a node that exists while ppdev is not loaded is not used,
    // whatever its rights.
    if (ppdevLoaded &&
        m_access.permits(port.device, DeviceAccess::readBit | DeviceAccess::writeBit)) {
        port.usable = true;
        return port;
    }
    // Reached only when the port's own node cannot be used. The remark names that node, although
    // device now points to /dev/port.
    if (devPortWritable) {
        port.usable = true;
        port.device = m_roots.dev + QStringLiteral("/port");
        port.remark = QCoreApplication::translate(
                          "PortDiscovery", "Das geht nur als root; ohne root geht es über %1 "
                                           "(Modul ppdev, Gruppe lp).")
                          .arg(m_roots.dev + u'/' + name);
        return port;
    }
    // The module is checked before the rights: as long as ppdev is not loaded or the node is
    // missing, advice about groups would not help.
    if (!ppdevLoaded || !m_access.exists(port.device))
        port.remark = missingNodeReason(port.device, ppdevLoaded);
    else
        port.remark = permissionReason(port.device);
    return port;
}

bool PortDiscovery::ppdevLoadedFor(const QString& node) const
{
    // Either sign is enough. For /dev/parport0 the first looks for an entry parport0 in the class
    // folder; the second finds the module even when this port has no entry, which is the case
    // where missingNodeReason() advises reloading it.
    return QFileInfo::exists(m_roots.ppdevClass + u'/' + QFileInfo(node).fileName()) ||
           QFileInfo::exists(m_roots.modules + QStringLiteral("/ppdev"));
}

QString PortDiscovery::missingNodeReason(const QString& node, bool ppdevLoaded)
{
    // Loading the module comes first, so the node is not named yet. Once ppdev is loaded and the
    // node is still missing, the advice is to unload and load it again.
    if (!ppdevLoaded)
        return QCoreApplication::translate(
            "PortDiscovery", "Das Modul ppdev ist nicht geladen; Abhilfe: „sudo modprobe ppdev“ "
                             "(und /dev/port ist nur für root).");
    return QCoreApplication::translate(
               "PortDiscovery",
               "Die Gerätedatei %1 fehlt, obwohl ppdev geladen ist; Abhilfe: „sudo "
               "modprobe -r ppdev && sudo modprobe ppdev“.")
        .arg(node);
}

QString PortDiscovery::simulatedFileReason() const
{
    return QCoreApplication::translate(
               "PortDiscovery",
               "Die Datei %1 aus VELUMAT_PORT_DEVICE ist nicht beschreibbar; Abhilfe: "
               "VELUMAT_PORT_DEVICE auf eine beschreibbare Datei setzen.")
        .arg(m_simulatedPath);
}

// Chooses by device first, because the same cause needs different advice for the simulated file,
// /dev/port and a port's own node. A cause that its branch does not handle falls through to the
// general sentence at the end, which quotes the system's text.
QString PortDiscovery::explain(const PortProblem& problem) const
{
    const QString& path = problem.device;
    const QString devPort = m_roots.dev + QStringLiteral("/port");
    const PortProblem::Cause cause = problem.cause();
    const bool cannotOpen =
        cause == PortProblem::Cause::Permission || cause == PortProblem::Cause::Missing;
    // Without the test for empty, a problem with an empty device would be taken for the simulated
    // file when none is set.
    if (!m_simulatedPath.isEmpty() && path == m_simulatedPath) {
        // Refused and missing get the same advice: for both, the remedy is to name a file that can
        // be written.
        if (cannotOpen)
            return simulatedFileReason();
    } else if (path == devPort) {
        // /dev/port is taken only for an address that no parallel port has.
        if (cause == PortProblem::Cause::Permission)
            return QCoreApplication::translate("PortDiscovery",
                                               "%1; Abhilfe: die Adresse eines gefundenen Ports "
                                               "eintragen („velumat --list-ports“).")
                .arg(PortSurvey::noPortAtAddress(devPort));
        if (cause == PortProblem::Cause::Missing) {
            // Looks at the ports anew instead of relying on an earlier survey. Only when there is
            // none at all is the advice about parport_pc; otherwise the address is what does not
            // fit.
            if (kernelParports(m_roots.parport).isEmpty())
                return noParallelPortReason();
            return QCoreApplication::translate(
                       "PortDiscovery",
                       "Kein Parallelport hat diese Adresse, und %1 gibt es nicht; "
                       "Abhilfe: die Adresse eines gefundenen Ports eintragen "
                       "(„velumat --list-ports“).")
                .arg(devPort);
        }
    } else {
        // Any path left over is treated as the node of a parallel port, so the remedies speak of
        // ppdev, lp and parport_pc.
        switch (cause) {
        case PortProblem::Cause::Permission:
            return permissionReason(path);
        case PortProblem::Cause::Missing:
            // The module's state is read now, not when the write failed, so the advice fits the
            // machine as it is when the sentence is made.
            return missingNodeReason(path, ppdevLoadedFor(path));
        case PortProblem::Cause::Busy:
            return QCoreApplication::translate(
                       "PortDiscovery", "Der Port %1 ist von einem anderen Treiber belegt (etwa lp "
                                        "für Drucker); Abhilfe: „sudo modprobe -r lp“ oder das "
                                        "Programm beenden, das den Port belegt.")
                .arg(path);
        case PortProblem::Cause::Gone:
            return QCoreApplication::translate(
                       "PortDiscovery",
                       "Das Gerät %1 ist nicht mehr da (Adapter abgezogen oder "
                       "Treiber neu geladen); Abhilfe: den Adapter wieder anstecken "
                       "bzw. „sudo modprobe parport_pc ppdev“. Velumat versucht es "
                       "jede Sekunde wieder.")
                .arg(path);
        case PortProblem::Cause::Other:
            break;
        }
    }
    return QCoreApplication::translate(
               "PortDiscovery", "Schreiben auf %1 scheitert: %2. Velumat versucht es jede Sekunde "
                                "wieder.")
        .arg(path, problem.systemText());
}

QString PortDiscovery::problemSentence(const PortProblem& problem) const
{
    // With a detour the writing goes on through /dev/port and explain() tells what is wrong with
    // problem.device, so the sentence does not speak of a failed attempt.
    if (problem.detour)
        return QCoreApplication::translate("PortDiscovery",
                                           "Geschrieben wird ersatzweise über %1: %2")
            .arg(m_roots.dev + QStringLiteral("/port"), explain(problem));
    return QCoreApplication::translate("PortDiscovery", "Der letzte Schreibversuch scheiterte: %1")
        .arg(explain(problem));
}

QString PortDiscovery::problemLine(quint16 portNumber, const PortProblem& problem) const
{
    // Port 888 is written as 378, as in the port dialog. The brackets always hold the device and
    // the system's text, which some sentences of explain() leave out.
    return QStringLiteral("velumat: Port %1: %2 [%3: %4]")
        .arg(OutputAddress::hexText(portNumber), problemSentence(problem), problem.device,
             problem.systemText());
}

QString PortDiscovery::permissionReason(const QString& path) const
{
    // The udev rule is only the fallback: for a node with mode 0660 and group lp, reason() advises
    // joining lp and ignores this text.
    return m_access.reason(
        path, QCoreApplication::translate("PortDiscovery",
                                          "eine udev-Regel mit GROUP=\"lp\", MODE=\"0660\" "
                                          "und „sudo usermod -aG lp %1“, danach neu "
                                          "anmelden.")
                  .arg(m_access.userName()));
}

QString PortDiscovery::noParallelPortReason() const
{
    // As long as parport_pc is not loaded, the empty list says nothing about the hardware, so this
    // case comes first. Only with the module loaded do the causes in the machine itself remain.
    if (!QFileInfo::exists(m_roots.modules + QStringLiteral("/parport_pc")))
        return QCoreApplication::translate(
            "PortDiscovery", "Kein Parallelport gefunden: Das Modul parport_pc ist nicht "
                             "geladen; Abhilfe: „sudo modprobe parport_pc“.");
    return QCoreApplication::translate(
        "PortDiscovery", "Kein Parallelport gefunden, obwohl parport_pc geladen ist: Der "
                         "Rechner hat keine Parallelschnittstelle, sie ist im BIOS "
                         "abgeschaltet oder ihre Steckkarte wird nicht erkannt.");
}
