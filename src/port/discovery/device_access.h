#pragma once

#include "port_user.h"

#include <QString>

// Whether a user may open a device node or file, and if not, why and what helps. A user
// described by a test is judged by owner, group and mode as the kernel would, without ACLs;
// root may do anything. The user of this process is asked of the kernel itself, so the
// ACLs that udev's "uaccess" gives the logged-in user count as well.
class DeviceAccess {
public:
    static constexpr unsigned readBit = 4;
    static constexpr unsigned writeBit = 2;
    static constexpr unsigned searchBit = 1;

    explicit DeviceAccess(PortUser user);

    const PortUser& user() const { return m_user; }
    // The login name for a remedy, or "$USER" when unknown.
    QString userName() const;

    bool exists(const QString& path) const;
    // wanted: a combination of readBit, writeBit and searchBit.
    bool permits(const QString& path, unsigned wanted) const;

    // Why the user may not write path, in one German sentence with the remedy: join the
    // group that may write it, else what otherwise says ("eine udev-Regel …").
    QString reason(const QString& path, const QString& otherwise) const;

private:
    PortUser m_user;
};
