#include "schedule_file.h"

#include "platform_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString fullPath(const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

// The name is quoted in this message and not in the open error: both kept as users see them.
PlatformError createError(const QString& fileName, const QString& reason)
{
    return PlatformError(
        QCoreApplication::translate("ScheduleFile", "Datei \"%1\" kann nicht erstellt werden. %2")
            .arg(fullPath(fileName), reason));
}

PlatformError openError(const QString& fileName, const QString& reason)
{
    return PlatformError(
        QCoreApplication::translate("ScheduleFile", "Datei %1 kann nicht geöffnet werden. %2")
            .arg(fullPath(fileName), reason));
}

} // namespace

ScheduleFile::ScheduleFile()
    : m_writer([](QIODevice& file, const QByteArray& bytes) { return file.write(bytes); })
{
}

void ScheduleFile::write(const QString& fileName, const QString& text) const
{
    const QByteArray bytes = text.toLatin1();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw createError(fileName, file.errorString());
    // Leaving without commit() discards the new file and keeps the old one.
    if (m_writer(file, bytes) != bytes.size() || !file.commit())
        throw PlatformError(QCoreApplication::translate("ScheduleFile", "Stream-Schreibfehler"));
}

QString ScheduleFile::read(const QString& fileName) const
{
    // Asked with an empty name, QFile would print a warning; the reason is the same.
    if (fileName.isEmpty())
        throw openError(fileName,
                        QCoreApplication::translate("QFSFileEngine", "No file name specified"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw openError(fileName, file.errorString());
    const PlatformError tooLong(
        QCoreApplication::translate("ScheduleFile", "Text überschreitet Memo-Kapazität"));
    if (file.size() > capacity)
        throw tooLong;
    // Devices that report no size (a pipe, /dev/zero) are read no further than one byte
    // past the capacity.
    QByteArray bytes = file.read(capacity + 1);
    if (bytes.size() > capacity)
        throw tooLong;
    if (file.error() != QFileDevice::NoError)
        throw PlatformError(QCoreApplication::translate("ScheduleFile", "Stream-Lesefehler"));
    return textOf(std::move(bytes));
}

QString ScheduleFile::textOf(QByteArray bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return QString::fromLatin1(bytes);
}
