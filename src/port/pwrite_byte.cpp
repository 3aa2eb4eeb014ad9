/*
 * Writes one byte at an offset, repeating only after EINTR, and reports a write of zero bytes,
 * which sets no errno, as EIO.
 */
#include "pwrite_byte.h"

#include <cerrno>
#include <unistd.h>

int pwriteByte(int fd, quint8 value, qint64 offset)
{
    ssize_t written;
    do {
        written = ::pwrite(fd, &value, 1, off_t(offset));
    } while (written < 0 && errno == EINTR);
    if (written == 1)
        return 0;
    return written < 0 ? errno : EIO;
}
