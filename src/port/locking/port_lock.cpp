#include "port_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// Well below the 255 bytes a file name may have on Linux.
constexpr qsizetype longestReadableName = 200;

const QString fileNamePrefix = QStringLiteral("velumat-");
const QString fileNameSuffix = QStringLiteral(".lock");

// Whether the process that wrote a lock file still runs: its pid exists and, where its
// program can be seen, is still the same program (a pid is used again after a while).
bool running(qint64 pid, const QString& program)
{
    // A process of another user exists too, though it may not be signalled.
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
        return false;
    QString now =
        QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().section(u'/', -1);
    // A program file replaced while it runs (an update) is still the same program.
    if (now.endsWith(QLatin1String(" (deleted)")))
        now.chop(10);
    return now.isEmpty() || program.isEmpty() || now == program;
}

// What a lock file tells of its holder.
PortLock::Holder holderIn(const QLockFile& lock)
{
    PortLock::Holder holder;
    QString host;
    if (!lock.getLockInfo(&holder.pid, &host, &holder.program))
        return {};
    holder.running = running(holder.pid, holder.program);
    return holder;
}

} // namespace

PortLock::PortLock(QString machineFolder, QString userFolder)
    : m_machineFolder(std::move(machineFolder))
    , m_userFolder(std::move(userFolder))
{
}

PortLock::~PortLock() = default;

QString PortLock::defaultMachineFolder()
{
    return QStringLiteral("/run/lock");
}

QString PortLock::defaultUserFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString PortLock::folder() const
{
    const QByteArray machine = QFile::encodeName(m_machineFolder);
    if (::access(machine.constData(), W_OK | X_OK) == 0)
        return m_machineFolder;
    return m_userFolder.isEmpty() ? defaultUserFolder() : m_userFolder;
}

QString PortLock::fileNameFor(const QString& resource) const
{
    // The resource's name stays readable in the file's name ("velumat-%2Fdev%2Fparport0.lock"),
    // unless it is too long for one; the encoding keeps two names apart.
    QString name = QString::fromLatin1(QUrl::toPercentEncoding(resource, "@"));
    if (name.size() > longestReadableName)
        name = QString::fromLatin1(
            QCryptographicHash::hash(resource.toUtf8(), QCryptographicHash::Sha256).toHex());
    return folder() + u'/' + fileNamePrefix + name + fileNameSuffix;
}

PortLock::Outcome PortLock::take(const QString& resource)
{
    if (m_lock && resource == m_resource)
        return Outcome::Taken;
    m_holder = {};
    auto lock = std::make_unique<QLockFile>(fileNameFor(resource));
    // Held for as long as the program runs: only a holder that no longer exists makes a
    // lock stale, never its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError)
            return Outcome::Unavailable;
        m_holder = holderIn(*lock);
        return Outcome::Held;
    }
    // Readable by all, whatever the umask: another user's program must be able to name the
    // holder.
    QFile::setPermissions(lock->fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther);
    m_lock = std::move(lock);
    m_resource = resource;
    return Outcome::Taken;
}

std::optional<PortLock::Holder> PortLock::holderOf(const QString& resource) const
{
    const QString fileName = fileNameFor(resource);
    if (!QFileInfo::exists(fileName))
        return std::nullopt;
    return holderIn(QLockFile(fileName));
}

QList<std::pair<QString, PortLock::Holder>> PortLock::holdersUnder(const QString& prefix) const
{
    QList<std::pair<QString, Holder>> holders;
    const QDir dir(folder());
    const QStringList names = dir.entryList({fileNamePrefix + u'*' + fileNameSuffix}, QDir::Files);
    for (const QString& name : names) {
        const QString encoded = name.mid(
            fileNamePrefix.size(), name.size() - fileNamePrefix.size() - fileNameSuffix.size());
        const QString resource = QUrl::fromPercentEncoding(encoded.toLatin1());
        if (resource.startsWith(prefix))
            holders.append({resource, holderIn(QLockFile(dir.filePath(name)))});
    }
    return holders;
}

void PortLock::release()
{
    m_lock.reset();
    m_resource.clear();
}
