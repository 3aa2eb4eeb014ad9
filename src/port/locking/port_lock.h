#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

class QLockFile;

// One program per port: a lock, per machine, on the resource a program really writes (a
// name the caller gives, as PortLockName makes it: "io@888", "/home/ute/port.bin@888"), so
// that two programs never rewrite one port with their own bytes, whichever users run them.
//
// The lock is a QLockFile in the machine's lock folder (/run/lock), readable by every user
// so that another user's program sees and respects it and can name its holder. Where that
// folder cannot be written, the user's runtime folder takes it, which then keeps apart only
// the programs of that user. A lock whose process no longer exists (a power cut, kill -9) is
// taken over; in the machine's folder that works for another user's lock only where the
// system lets this user remove the file (root), as the folder lets each user remove only
// their own files. The lock is released when the object is destroyed.
class PortLock {
public:
    enum class Outcome {
        Taken,       // this object holds the lock of the resource
        Held,        // another holds it: see holder()
        Unavailable, // no lock file could be made in either folder
    };

    // Who holds a lock, as its file tells.
    struct Holder {
        qint64 pid = 0;  // 0 when the file could not be read
        QString program; // the holder's program name, when known
        // False for a lock file of a process that no longer exists (or whose pid another
        // program has now) but could not be removed (it belongs to another user).
        bool running = true;
    };

    // userFolder empty: the user's runtime folder, looked up only when it is needed (Qt warns
    // on standard error when the session has none).
    explicit PortLock(QString machineFolder = defaultMachineFolder(), QString userFolder = {});
    ~PortLock();

    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

    // /run/lock.
    static QString defaultMachineFolder();
    // $XDG_RUNTIME_DIR, as Qt finds it.
    static QString defaultUserFolder();

    // Takes the lock of resource. A lock held before is released only once the new one is
    // taken, so a move to a port that is held keeps the old one. Taking the resource held
    // already changes nothing.
    Outcome take(const QString& resource);
    void release();

    // The resource held, or nothing.
    const QString& resource() const { return m_resource; }
    // The lock file of resource in the folder a take() would use now.
    QString fileNameFor(const QString& resource) const;
    // The folder a take() would use now, and whether it is the machine's.
    QString folder() const;
    const QString& machineFolder() const { return m_machineFolder; }
    // After take() gave Held: who holds the lock.
    const Holder& holder() const { return m_holder; }
    // Who holds the lock of resource now, without taking it (for a list of the ports);
    // nothing when no lock file is there. The holder may be this object.
    std::optional<Holder> holderOf(const QString& resource) const;
    // Every lock whose resource begins with prefix, and who holds it; a name too long to be
    // read back from its file's name is not found.
    QList<std::pair<QString, Holder>> holdersUnder(const QString& prefix) const;

private:
    QString m_machineFolder;
    QString m_userFolder;
    QString m_resource;
    std::unique_ptr<QLockFile> m_lock;
    Holder m_holder;
};
