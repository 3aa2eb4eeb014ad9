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
    // Asks the kernel whether this process may open path for wanted (4 read, 2 write, 1
    // search), ACLs included; empty for a user described by a test, who is judged by owner,
    // group and mode alone.
    std::function<bool(const QString& path, unsigned wanted)> kernelAllows;

    // The user of this process.
    static PortUser current();
};
