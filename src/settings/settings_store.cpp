#include "settings_store.h"

#include <QCoreApplication>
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

// Every key of the file with its value, and why it could not be read whole; empty values when
// there is no readable file.
SettingsStore::Reading readFile(const QString& fileName)
{
    SettingsStore::Reading reading;
    const QString shown = QDir::toNativeSeparators(fileName);
    QFile file(fileName);
    // A folder in the file's place, or no file at all: nothing is remembered.
    if (!QFileInfo::exists(fileName)) {
        reading.error =
            QCoreApplication::translate("SettingsStore", "Die Datei %1 gibt es nicht.").arg(shown);
        return reading;
    }
    if (!QFileInfo(fileName).isFile()) {
        reading.error =
            QCoreApplication::translate("SettingsStore", "%1 ist keine Datei.").arg(shown);
        return reading;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        reading.error =
            QCoreApplication::translate("SettingsStore", "Die Datei %1 lässt sich nicht lesen: %2")
                .arg(shown, file.errorString());
        return reading;
    }
    QTemporaryFile copy;
    if (!copy.open() || copy.write(file.readAll()) < 0 || !copy.flush()) {
        reading.error =
            QCoreApplication::translate("SettingsStore", "Die Datei %1 lässt sich nicht lesen: %2")
                .arg(shown,
                     file.error() != QFile::NoError ? file.errorString() : copy.errorString());
        return reading;
    }
    const QSettings settings(copy.fileName(), QSettings::IniFormat);
    // A damaged file still gives every key that could be parsed.
    for (const QString& key : settings.allKeys())
        reading.values.insert(key, settings.value(key));
    if (settings.status() == QSettings::FormatError)
        reading.error =
            QCoreApplication::translate(
                "SettingsStore", "Die Datei %1 ist keine lesbare Einstellungsdatei (INI-Format).")
                .arg(shown);
    return reading;
}

// Whether the file holds every one of values. QSettings reports no error when the disk
// fills up (or a file size limit is reached) in the middle of its write: the file is then
// cut short.
bool holdsAll(const QString& fileName, const QVariantMap& values)
{
    const QVariantMap written = readFile(fileName).values;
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
    return readFile(m_fileName).values;
}

SettingsStore::Reading SettingsStore::read(const QString& fileName)
{
    return readFile(fileName);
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
        m_report(QCoreApplication::translate(
                     "SettingsStore", "velumat: Die Einstellungen können nicht in %1 gespeichert "
                                      "werden; sie gelten nur für diesen Lauf.")
                     .arg(QDir::toNativeSeparators(m_fileName)));
    }
    return written;
}
