#pragma once

#include <QtGlobal>

// Writes one byte at the offset, again when a signal interrupted it. Returns 0, or the errno
// of the failure; a write that took nothing without an error counts as EIO, a device that went
// away.
int pwriteByte(int fd, quint8 value, qint64 offset);
