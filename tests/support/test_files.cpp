/*
 * Small file helpers for tests, which report failure through their return value and leave the
 * reaction to the caller.
 */
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 portFileSize = 0x400;

} // namespace

bool writeFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("(missing)");
    return file.readAll();
}

bool makePortFile(const QString& path, char fill)
{
    return writeFile(path, QByteArray(portFileSize, fill));
}

int byteAt(const QString& path, qint64 offset)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return -1;
    char c = 0;
    // The cast keeps a byte of 0xFF at 255; as a signed char it would come back as -1, the failure
    // value.
    return file.getChar(&c) ? quint8(c) : -1;
}

bool putByte(const QString& path, qint64 offset, quint8 value)
{
    QFile file(path);
    // ReadWrite keeps the other bytes, where WriteOnly would truncate the file.
    return file.open(QIODevice::ReadWrite) && file.seek(offset) && file.putChar(char(value));
}
