#pragma once

#include <QtGlobal>
#include <cerrno>
#include <unistd.h>

// Writes one byte at the offset, again when a signal interrupted it. Returns 0, or the errno
// of the failure; a write that took nothing without an error counts as EIO, a device that went
// away. Inline: it is the whole of every refresh write.
inline int pwriteByte(int fd, quint8 value, qint64 offset)
{
    ssize_t written;
    do {
        written = ::pwrite(fd, &value, 1, off_t(offset));
    } while (written < 0 && errno == EINTR);
    if (written == 1)
        return 0;
    return written < 0 ? errno : EIO;
}
