#include "port_lock.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// Well below the 255 bytes a file name may have on Linux.
constexpr qsizetype longestReadableName = 200;

bool processExists(qint64 pid)
{
    // A process of another user exists too, though it may not be signalled.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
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
    return ::access(machine.constData(), W_OK | X_OK) == 0 ? m_machineFolder : m_userFolder;
}

QString PortLock::fileNameFor(const QString& resource) const
{
    // The resource's name stays readable in the file's name ("velumat-%2Fdev%2Fparport0.lock"),
    // unless it is too long for one; the encoding keeps two names apart.
    QString name = QString::fromLatin1(QUrl::toPercentEncoding(resource, "@"));
    if (name.size() > longestReadableName)
        name = QString::fromLatin1(
            QCryptographicHash::hash(resource.toUtf8(), QCryptographicHash::Sha256).toHex());
    return folder() + QStringLiteral("/velumat-") + name + QStringLiteral(".lock");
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
        QString host;
        if (!lock->getLockInfo(&m_holder.pid, &host, &m_holder.program))
            m_holder = {};
        m_holder.running = m_holder.pid == 0 || processExists(m_holder.pid);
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

void PortLock::release()
{
    m_lock.reset();
    m_resource.clear();
}
