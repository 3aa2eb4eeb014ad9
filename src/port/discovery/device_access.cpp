/*
 * Answers whether one user may open a path, and words the reason when not. permits() and reason()
 * each read owner, group and mode anew through statNode(), so changed rights show at the next
 * call. reason() does not check that access was refused; the caller must know that already.
 */
#include "device_access.h"

#include <QCoreApplication>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    // On failure exists stays false, also when a folder on the way may not be searched.
    if (::stat(name.constData(), &st) == 0) {
        node.exists = true;
        node.owner = st.st_uid;
        node.group = st.st_gid;
        node.mode = st.st_mode & 07777;
    }
    return node;
}

} // namespace

DeviceAccess::DeviceAccess(PortUser user)
    : m_user(std::move(user))
{
}

QString DeviceAccess::userName() const
{
    return m_user.name.isEmpty() ? QStringLiteral("$USER") : m_user.name;
}

bool DeviceAccess::exists(const QString& path) const
{
    return statNode(path).exists;
}

bool DeviceAccess::permits(const QString& path, unsigned wanted) const
{
    const Node node = statNode(path);
    if (!node.exists)
        return false;
    // Comes before the uid test: where a kernel check is set, its answer counts even for root.
    if (m_user.kernelAllows)
        return m_user.kernelAllows(path, wanted);
    if (m_user.uid == 0)
        return true;
    unsigned granted;
    // Exactly one class applies: an owner is refused under mode 0060 even if the group would let
    // them in. With mode 0640 and a matching group, granted is 4, so a wanted 6 fails.
    if (node.owner == m_user.uid)
        granted = (node.mode >> 6) & 7;
    else if (m_user.groups.contains(node.group))
        granted = (node.mode >> 3) & 7;
    else
        granted = node.mode & 7;
    return (granted & wanted) == wanted;
}

QString DeviceAccess::reason(const QString& path, const QString& otherwise) const
{
    const Node node = statNode(path);
    const QString group =
        m_user.groupName ? m_user.groupName(node.group) : QString::number(node.group);
    const bool groupMayWrite = ((node.mode >> 3) & (readBit | writeBit)) == (readBit | writeBit);
    // The group root is left out, so nobody is told to join it.
    if (groupMayWrite && group != QLatin1String("root"))
        return QCoreApplication::translate(
                   "DeviceAccess", "Keine Schreibberechtigung auf %1, denn Sie sind nicht in der "
                                   "Gruppe %2; Abhilfe: „sudo usermod -aG %2 %3“, danach neu "
                                   "anmelden.")
            .arg(path, group, userName());
    return QCoreApplication::translate(
               "DeviceAccess",
               "Keine Schreibberechtigung auf %1 (Rechte %2, Gruppe %3); Abhilfe: %4")
        .arg(path, QString::number(node.mode, 8).rightJustified(4, u'0'), group, otherwise);
}
