/*
 * Surveys the ports an output byte could go to and words, in German, what stands in the way of
 * each. survey() first settles whether /dev/port is writable, because parallelPort() falls back on
 * it, then lists the simulated file, if one is set, ahead of the kernel's parallel ports. System
 * paths are built from m_roots and permissions are judged through m_access for the user given at
 * construction, so a caller can describe another machine and another user.
 */
#include "port_discovery.h"

#include "kernel_parports.h"

#include <QFileInfo>
#include <algorithm>

PortDiscovery::PortDiscovery(QString simulatedPath)
    : PortDiscovery(std::move(simulatedPath), Roots{}, PortUser::current())
{
}

PortDiscovery::PortDiscovery(QString simulatedPath, Roots roots, PortUser user)
    : m_simulatedPath(std::move(simulatedPath))
    , m_roots(std::move(roots))
    , m_access(std::move(user))
{
}

PortSurvey PortDiscovery::survey() const
{
    PortSurvey survey;
    survey.simulatedPath = m_simulatedPath;
    survey.devPort = m_roots.dev + QStringLiteral("/port");
    survey.devPortWritable = m_access.permits(survey.devPort, DeviceAccess::writeBit);

    if (!m_simulatedPath.isEmpty())
        survey.ports.append(simulatedPort());
    for (const KernelParport& parport : kernelParports(m_roots.parport))
        survey.ports.append(parallelPort(parport.name, parport.base, survey.devPortWritable));
    // The simulated entry does not count: with a simulated file and no parallel port the list has
    // one entry, and noParallelPort is filled all the same.
    if (std::none_of(survey.ports.cbegin(), survey.ports.cend(),
                     [](const FoundPort& port) { return !port.isSimulated(); }))
        survey.noParallelPort = noParallelPortReason();
    return survey;
}

// Sets no address, since the file takes the byte whatever the address is. A file that exists is
// judged by its own write permission, a missing one by its folder's.
FoundPort PortDiscovery::simulatedPort() const
{
    FoundPort port;
    port.name = QStringLiteral("simuliert");
    port.device = m_simulatedPath;
    // A missing file is created at the first write, so its folder must let us in.
    port.usable = m_access.exists(m_simulatedPath)
                      ? m_access.permits(m_simulatedPath, DeviceAccess::writeBit)
                      : m_access.permits(QFileInfo(m_simulatedPath).absolutePath(),
                                         DeviceAccess::writeBit | DeviceAccess::searchBit);
    if (port.usable)
        port.remark = QStringLiteral("VELUMAT_PORT_DEVICE: jede Adresse wird in diese Datei "
                                     "geschrieben, kein anderer Port.");
    else
        port.remark = QStringLiteral("Die Datei %1 aus VELUMAT_PORT_DEVICE ist nicht "
                                     "beschreibbar; Abhilfe: VELUMAT_PORT_DEVICE auf eine "
                                     "beschreibbare Datei setzen.")
                          .arg(m_simulatedPath);
    return port;
}

// Tries the ways to the port in order and returns at the first that applies: redirected to the
// simulated file, through the ppdev device, through /dev/port. The remarks at the end are reached
// only when none applies.
FoundPort PortDiscovery::parallelPort(const QString& name, quint16 address,
                                      bool devPortWritable) const
{
    FoundPort port;
    port.name = name;
    port.address = address;
    port.device = m_roots.dev + u'/' + name;
    // Comes before the permission tests, because the redirection takes every write whatever rights
    // the port itself would grant.
    if (!m_simulatedPath.isEmpty()) {
        port.remark = QStringLiteral("Nicht verwendet, denn VELUMAT_PORT_DEVICE leitet alle "
                                     "Schreibzugriffe in die Datei %1 um.")
                          .arg(m_simulatedPath);
        return port;
    }

    // Either sign is enough: an entry for this very port in the ppdev class, or the module's own
    // folder. With only the folder present the device node may still be missing, which the remarks
    // below tell apart.
    const bool ppdevLoaded = QFileInfo::exists(m_roots.ppdevClass + u'/' + name) ||
                             QFileInfo::exists(m_roots.modules + QStringLiteral("/ppdev"));
    // Reading and writing must both be permitted here, whereas for /dev/port the write permission
    // alone decides.
    if (ppdevLoaded &&
        m_access.permits(port.device, DeviceAccess::readBit | DeviceAccess::writeBit)) {
        port.usable = true;
        return port;
    }
    if (devPortWritable) {
        port.usable = true;
        // With "/dev" as the root, device changes from "/dev/parport0" to "/dev/port", so the
        // remark has to build the ppdev path afresh.
        port.device = m_roots.dev + QStringLiteral("/port");
        port.remark = QStringLiteral("Das geht nur als root; ohne root geht es über %1 "
                                     "(Modul ppdev, Gruppe lp).")
                          .arg(m_roots.dev + u'/' + name);
        return port;
    }
    // Module, device node, permission: each is tested only once the one before it is in place, so
    // the remedy named is the one to apply first. port.device is still the ppdev node here.
    if (!ppdevLoaded)
        port.remark = QStringLiteral("Das Modul ppdev ist nicht geladen; Abhilfe: "
                                     "„sudo modprobe ppdev“ (und /dev/port ist nur für root).");
    else if (!m_access.exists(port.device))
        port.remark = QStringLiteral("Die Gerätedatei %1 fehlt, obwohl ppdev geladen ist; "
                                     "Abhilfe: „sudo modprobe -r ppdev && sudo modprobe ppdev“.")
                          .arg(port.device);
    else
        port.remark = m_access.reason(
            port.device, QStringLiteral("eine udev-Regel mit GROUP=\"lp\", MODE=\"0660\" und "
                                        "„sudo usermod -aG lp %1“, danach neu anmelden.")
                             .arg(m_access.userName()));
    return port;
}

QString PortDiscovery::noParallelPortReason() const
{
    // A driver that is not loaded is ruled out first; only with it loaded does an empty list point
    // to the hardware or the BIOS.
    if (!QFileInfo::exists(m_roots.modules + QStringLiteral("/parport_pc")))
        return QStringLiteral("Kein Parallelport gefunden: Das Modul parport_pc ist nicht "
                              "geladen; Abhilfe: „sudo modprobe parport_pc“.");
    return QStringLiteral("Kein Parallelport gefunden, obwohl parport_pc geladen ist: Der "
                          "Rechner hat keine Parallelschnittstelle, sie ist im BIOS "
                          "abgeschaltet oder ihre Steckkarte wird nicht erkannt.");
}
