/*
 * Sorts a failed step's errno into the few causes a user can act on, and fetches the system's
 * wording for it.
 */
#include "port_problem.h"

#include <cerrno>
#include <cstring>

PortProblem::Cause PortProblem::cause() const
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return Cause::Permission;
    case ENODEV:
    case ENXIO:
    case EIO:
        return Cause::Gone;
    case EBUSY:
    // Only a refused claim means that another driver holds the port; EBUSY from opening or writing
    // counts as Other.
    case EAGAIN:
        return step == Step::Claim ? Cause::Busy : Cause::Other;
    case ENOENT:
    case ENOTDIR:
        return Cause::Missing;
    default:
        return Cause::Other;
    }
}

QString PortProblem::systemText() const
{
    return QString::fromLocal8Bit(std::strerror(error));
}
