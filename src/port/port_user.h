#pragma once

#include <QList>
#include <QString>
#include <functional>

// Who wants to write to the port: what decides whether a device node lets this process in.
// Tests describe a user of their own instead of the one running them.
struct PortUser {
    uint uid = 0;
    // The effective group and the supplementary groups of the process. A group the user was
    // added to counts only after a new login, just as for the kernel.
    QList<uint> groups;
    // Login name, for the remedy ("sudo usermod -aG lp NAME").
    QString name;
    // The name of a group id, e.g. "lp".
    std::function<QString(uint gid)> groupName;

    // The user of this process.
    static PortUser current();
};
