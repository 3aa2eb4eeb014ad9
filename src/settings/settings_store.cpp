#include "settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>
#include <memory>

namespace {

// A file of its own for QSettings: it keeps the files it has read in a process-wide cache
// and trusts it while size and time stamp look unchanged, which a file replaced within the
// same millisecond can fool. A name that was never used before is always read afresh.
std::unique_ptr<QTemporaryFile> newFileBeside(const QString& fileName)
{
    const QFileInfo info(fileName);
    auto file = std::make_unique<QTemporaryFile>(info.absolutePath() + u'/' + u'.' +
                                                 info.fileName() + QStringLiteral(".XXXXXX"));
    if (!file->open())
        return nullptr;
    file->close();
    return file;
}

// Every key of the file with its value; empty when there is no readable file.
QVariantMap readFile(const QString& fileName)
{
    QVariantMap values;
    QFile file(fileName);
    // A folder in the file's place, or no file at all: nothing is remembered.
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return values;
    QTemporaryFile copy;
    if (!copy.open() || copy.write(file.readAll()) < 0 || !copy.flush())
        return values;
    const QSettings settings(copy.fileName(), QSettings::IniFormat);
    // A damaged file still gives every key that could be parsed.
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

// Whether the file holds every one of values. QSettings reports no error when the disk
// fills up (or a file size limit is reached) in the middle of its write: the file is then
// cut short.
bool holdsAll(const QString& fileName, const QVariantMap& values)
{
    const QVariantMap written = readFile(fileName);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (!written.contains(it.key()) ||
            written.value(it.key()).toString() != it.value().toString())
            return false;
    }
    return true;
}

} // namespace

SettingsStore::SettingsStore(QString fileName, Report report)
    : m_fileName(std::move(fileName))
    , m_report(std::move(report))
{
    if (!m_report)
        m_report = [](const QString& message) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            std::fflush(stderr);
        };
}

QString SettingsStore::defaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/velumat/velumat.conf");
}

QVariantMap SettingsStore::load() const
{
    return readFile(m_fileName);
}

bool SettingsStore::save(const QVariantMap& values)
{
    bool written = false;
    if (QDir().mkpath(QFileInfo(m_fileName).absolutePath())) {
        if (const std::unique_ptr<QTemporaryFile> next = newFileBeside(m_fileName)) {
            {
                QSettings settings(next->fileName(), QSettings::IniFormat);
                for (auto it = values.constBegin(); it != values.constEnd(); ++it)
                    settings.setValue(it.key(), it.value());
                settings.sync();
                written = settings.status() == QSettings::NoError;
            }
            written = written && holdsAll(next->fileName(), values);
            // rename() replaces the old file in one step; QFile::rename() would not replace.
            written = written && std::rename(QFile::encodeName(next->fileName()).constData(),
                                             QFile::encodeName(m_fileName).constData()) == 0;
            // Once renamed, the temporary name is gone and removing it does nothing.
        }
    }
    if (!written && !m_toldUnwritable) {
        m_toldUnwritable = true;
        m_report(QStringLiteral("velumat: Die Einstellungen können nicht in %1 gespeichert "
                                "werden; sie gelten nur für diesen Lauf.")
                     .arg(QDir::toNativeSeparators(m_fileName)));
    }
    return written;
}
