#pragma once

#include "port_discovery.h"
#include "port_user.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// A fake of the kernel's files about parallel ports in a temporary folder: the port list under
// proc/, the ppdev class and the modules under sys/, the device nodes under dev/. The nodes
// are plain files owned by whoever runs the test; the users below are described relative to
// that owner, so the same tree means the same to root and to anyone else.
class FakeKernelFiles {
public:
    PortDiscovery::Roots roots() const
    {
        PortDiscovery::Roots r;
        r.parport = m_dir.filePath(QStringLiteral("proc/sys/dev/parport"));
        r.ppdevClass = m_dir.filePath(QStringLiteral("sys/class/ppdev"));
        r.modules = m_dir.filePath(QStringLiteral("sys/module"));
        r.dev = m_dir.filePath(QStringLiteral("dev"));
        return r;
    }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    // A port found by parport_pc, with its base address as the kernel writes it.
    void addPort(const QString& name, uint base)
    {
        loadModule(QStringLiteral("parport_pc"));
        write(QStringLiteral("proc/sys/dev/parport/%1/base-addr").arg(name),
              QByteArray::number(base) + '\t' + QByteArray::number(base + 0x400) + '\n');
        write(QStringLiteral("proc/sys/dev/parport/default/timeslice"), "200\n");
    }
    void loadModule(const QString& module)
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("sys/module/") + module));
    }
    // ppdev loaded and serving the port: the class entry and the device node.
    void addPpdev(const QString& name, QFile::Permissions permissions)
    {
        loadModule(QStringLiteral("ppdev"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("sys/class/ppdev/") + name));
        addNode(name, permissions);
    }
    void addNode(const QString& name, QFile::Permissions permissions)
    {
        const QString node = QStringLiteral("dev/") + name;
        write(node, {});
        QFile::setPermissions(m_dir.filePath(node), permissions);
    }

    // Neither the owner of the nodes nor in their group.
    static PortUser stranger() { return user(false); }
    // Not the owner, but in the nodes' group, which is called "lp" here.
    static PortUser member() { return user(true); }
    static PortUser root()
    {
        PortUser u = user(false);
        u.uid = 0;
        return u;
    }

    static constexpr QFile::Permissions ownerAndGroupRw =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    static constexpr QFile::Permissions ownerRw = QFile::ReadOwner | QFile::WriteOwner;
    static constexpr QFile::Permissions rootOnly =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;

private:
    static PortUser user(bool inGroup)
    {
        PortUser u;
        u.uid = ::geteuid() + 1000;
        if (inGroup)
            u.groups.append(::getegid());
        u.groups.append(::getegid() + 1000);
        u.name = QStringLiteral("anna");
        u.groupName = [](uint gid) {
            return gid == ::getegid() ? QStringLiteral("lp") : QString::number(gid);
        };
        return u;
    }

    void write(const QString& relative, const QByteArray& content)
    {
        QVERIFY(writeFile(m_dir.filePath(relative), content));
    }

    QTemporaryDir m_dir;
};
