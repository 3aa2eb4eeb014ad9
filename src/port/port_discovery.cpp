#include "port_discovery.h"

#include "kernel_parports.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>

namespace {

constexpr unsigned readBit = 4;
constexpr unsigned writeBit = 2;
constexpr unsigned searchBit = 1;

struct Node {
    bool exists = false;
    uint owner = 0;
    uint group = 0;
    unsigned mode = 0;
};

Node statNode(const QString& path)
{
    Node node;
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) == 0) {
        node.exists = true;
        node.owner = st.st_uid;
        node.group = st.st_gid;
        node.mode = st.st_mode & 07777;
    }
    return node;
}

// The kernel's owner, group and other classes, without ACLs; root may do anything.
bool permits(const Node& node, const PortUser& user, unsigned wanted)
{
    if (!node.exists)
        return false;
    if (user.uid == 0)
        return true;
    unsigned granted;
    if (node.owner == user.uid)
        granted = (node.mode >> 6) & 7;
    else if (user.groups.contains(node.group))
        granted = (node.mode >> 3) & 7;
    else
        granted = node.mode & 7;
    return (granted & wanted) == wanted;
}

} // namespace

PortDiscovery::PortDiscovery(QString simulatedPath)
    : PortDiscovery(std::move(simulatedPath), Roots{}, PortUser::current())
{
}

PortDiscovery::PortDiscovery(QString simulatedPath, Roots roots, PortUser user)
    : m_simulatedPath(std::move(simulatedPath))
    , m_roots(std::move(roots))
    , m_user(std::move(user))
{
}

PortSurvey PortDiscovery::survey() const
{
    PortSurvey survey;
    survey.simulatedPath = m_simulatedPath;
    survey.devPort = m_roots.dev + QStringLiteral("/port");
    survey.devPortWritable = permits(statNode(survey.devPort), m_user, writeBit);

    if (!m_simulatedPath.isEmpty())
        survey.ports.append(simulatedPort());
    for (const KernelParport& parport : kernelParports(m_roots.parport))
        survey.ports.append(parallelPort(parport.name, parport.base, survey.devPortWritable));
    if (std::none_of(survey.ports.cbegin(), survey.ports.cend(),
                     [](const FoundPort& port) { return !port.isSimulated(); }))
        survey.noParallelPort = noParallelPortReason();
    return survey;
}

FoundPort PortDiscovery::simulatedPort() const
{
    FoundPort port;
    port.name = QStringLiteral("simuliert");
    port.device = m_simulatedPath;
    const Node file = statNode(m_simulatedPath);
    // A missing file is created at the first write, so its folder must let us in.
    port.usable = file.exists ? permits(file, m_user, writeBit)
                              : permits(statNode(QFileInfo(m_simulatedPath).absolutePath()), m_user,
                                        writeBit | searchBit);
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

FoundPort PortDiscovery::parallelPort(const QString& name, quint16 address,
                                      bool devPortWritable) const
{
    FoundPort port;
    port.name = name;
    port.address = address;
    port.device = m_roots.dev + u'/' + name;
    if (!m_simulatedPath.isEmpty()) {
        port.remark = QStringLiteral("Nicht verwendet, denn VELUMAT_PORT_DEVICE leitet alle "
                                     "Schreibzugriffe in die Datei %1 um.")
                          .arg(m_simulatedPath);
        return port;
    }

    const bool ppdevLoaded = QFileInfo::exists(m_roots.ppdevClass + u'/' + name) ||
                             QFileInfo::exists(m_roots.modules + QStringLiteral("/ppdev"));
    const Node node = statNode(port.device);
    if (ppdevLoaded && permits(node, m_user, readBit | writeBit)) {
        port.usable = true;
        return port;
    }
    if (devPortWritable) {
        port.usable = true;
        port.device = m_roots.dev + QStringLiteral("/port");
        port.remark = QStringLiteral("Das geht nur als root; ohne root geht es über %1 "
                                     "(Modul ppdev, Gruppe lp).")
                          .arg(m_roots.dev + u'/' + name);
        return port;
    }
    if (!ppdevLoaded)
        port.remark = QStringLiteral("Das Modul ppdev ist nicht geladen; Abhilfe: "
                                     "„sudo modprobe ppdev“ (und /dev/port ist nur für root).");
    else if (!node.exists)
        port.remark = QStringLiteral("Die Gerätedatei %1 fehlt, obwohl ppdev geladen ist; "
                                     "Abhilfe: „sudo modprobe -r ppdev && sudo modprobe ppdev“.")
                          .arg(port.device);
    else
        port.remark = permissionReason(port.device);
    return port;
}

QString PortDiscovery::permissionReason(const QString& path) const
{
    const Node node = statNode(path);
    const QString user = m_user.name.isEmpty() ? QStringLiteral("$USER") : m_user.name;
    const QString group =
        m_user.groupName ? m_user.groupName(node.group) : QString::number(node.group);
    const bool groupMayWrite = ((node.mode >> 3) & (readBit | writeBit)) == (readBit | writeBit);
    if (groupMayWrite && group != QLatin1String("root"))
        return QStringLiteral("Keine Schreibberechtigung auf %1, denn Sie sind nicht in der "
                              "Gruppe %2; Abhilfe: „sudo usermod -aG %2 %3“, danach neu "
                              "anmelden.")
            .arg(path, group, user);
    return QStringLiteral("Keine Schreibberechtigung auf %1 (Rechte %2, Gruppe %3); Abhilfe: "
                          "eine udev-Regel mit GROUP=\"lp\", MODE=\"0660\" und „sudo usermod "
                          "-aG lp %4“, danach neu anmelden.")
        .arg(path, QString::number(node.mode, 8).rightJustified(4, u'0'), group, user);
}

QString PortDiscovery::noParallelPortReason() const
{
    if (!QFileInfo::exists(m_roots.modules + QStringLiteral("/parport_pc")))
        return QStringLiteral("Kein Parallelport gefunden: Das Modul parport_pc ist nicht "
                              "geladen; Abhilfe: „sudo modprobe parport_pc“.");
    return QStringLiteral("Kein Parallelport gefunden, obwohl parport_pc geladen ist: Der "
                          "Rechner hat keine Parallelschnittstelle, sie ist im BIOS "
                          "abgeschaltet oder ihre Steckkarte wird nicht erkannt.");
}
