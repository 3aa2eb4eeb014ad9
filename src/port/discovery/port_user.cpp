/*
 * Captures the process's effective user and groups once, plus two callbacks that ask the system
 * when they are called.
 */
#include "port_user.h"

#include <QFile>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

PortUser PortUser::current()
{
    PortUser user;
    user.uid = ::geteuid();
    user.groups.append(::getegid());
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> supplementary(std::size_t(count), 0);
        // The first call, with size 0, only returned the count; this one fills the buffer, and -1
        // on failure adds no group.
        const int got = ::getgroups(count, supplementary.data());
        for (int i = 0; i < got; ++i)
            user.groups.append(supplementary[std::size_t(i)]);
    }
    if (const passwd* pw = ::getpwuid(user.uid))
        user.name = QString::fromLocal8Bit(pw->pw_name);
    user.groupName = [](uint gid) {
        const group* gr = ::getgrgid(gid);
        return gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(gid);
    };
    user.kernelAllows = [](const QString& path, unsigned wanted) {
        const QByteArray name = QFile::encodeName(path);
        const int mode =
            ((wanted & 4) ? R_OK : 0) | ((wanted & 2) ? W_OK : 0) | ((wanted & 1) ? X_OK : 0);
        // AT_EACCESS checks the effective IDs, matching geteuid() above; the default would be the
        // real ones.
        return ::faccessat(AT_FDCWD, name.constData(), mode, AT_EACCESS) == 0;
    };
    return user;
}
