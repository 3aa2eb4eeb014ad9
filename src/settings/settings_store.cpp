#include "settings_store.h"

#include "settings.h"
#include "settings_keys.h"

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

const QByteArray utf8ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// What QSettings reads back as the very text: printable characters without the ones its
// reader takes apart (quotes, escapes, list commas, comments), no blanks at either end.
bool readsAsItIs(const QString& text)
{
    if (text != text.trimmed() || text.startsWith(u'@'))
        return false;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == u'"' || c == u'\\' || c == u',' ||
            c == u';' || c == u'#' || c == u'=')
            return false;
    }
    return true;
}

// A value as INI text that QSettings reads back as the very text: plain where it can be,
// otherwise in quotes with its quotes, backslashes and control characters escaped.
QByteArray iniValue(const QString& text)
{
    if (readsAsItIs(text))
        return text.toUtf8();
    QString quoted = QStringLiteral("\"");
    // QSettings reads a text that begins with "@" as a typed value unless the "@" is doubled.
    if (text.startsWith(u'@'))
        quoted += u'@';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            quoted += QStringLiteral("\\\"");
            break;
        case '\\':
            quoted += QStringLiteral("\\\\");
            break;
        case '\n':
            quoted += QStringLiteral("\\n");
            break;
        case '\r':
            quoted += QStringLiteral("\\r");
            break;
        case '\t':
            quoted += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                quoted += QStringLiteral("\\x") +
                          QString::number(c.unicode(), 16).rightJustified(4, u'0');
            else
                quoted += c;
        }
    }
    return (quoted + u'"').toUtf8();
}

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
    QByteArray text = file.readAll();
    // A byte-order mark, as some editors put at the start of a UTF-8 file, would otherwise
    // become part of the first section's name.
    if (text.startsWith(utf8ByteOrderMark))
        text.remove(0, utf8ByteOrderMark.size());
    reading.layout = IniLayout::of(text);
    QTemporaryFile copy;
    if (!copy.open() || copy.write(text) < 0 || !copy.flush()) {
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

// Whether the file holds every one of values. A write can end early without a word from the
// system when the disk fills up (or a file size limit is reached): the file is then cut short.
bool holdsAll(const QString& fileName, const Settings& values)
{
    const QVariantMap written = readFile(fileName).values;
    for (const QString& key : values.keys()) {
        if (!written.contains(key) ||
            Settings::textOf(written.value(key)) != Settings::textOf(values.values().value(key)))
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

QString SettingsStore::keptOldFileName(const QString& fileName)
{
    return fileName + QStringLiteral(".old");
}

QByteArray SettingsStore::iniText(const Settings& values)
{
    // One section after the other, in the order each first appears.
    QStringList sections;
    for (const QString& key : values.keys()) {
        const QString section = key.section(u'/', 0, 0);
        if (!sections.contains(section))
            sections << section;
    }
    QByteArray text;
    for (const QString& section : sections) {
        if (!text.isEmpty())
            text += '\n';
        text += '[' + section.toUtf8() + "]\n";
        for (const QString& key : values.keys()) {
            if (key.section(u'/', 0, 0) != section)
                continue;
            text += key.section(u'/', 1).toUtf8() + '=' +
                    iniValue(Settings::textOf(values.values().value(key))) + '\n';
        }
    }
    return text;
}

void SettingsStore::keepOldFile() const
{
    // A file of an earlier version has no [Port] Address; every file this version writes has.
    const QString kept = keptOldFileName(m_fileName);
    if (QFileInfo::exists(kept) || !QFileInfo(m_fileName).isFile())
        return;
    const Settings old(readFile(m_fileName).values);
    if (old.values().isEmpty() || old.find(SettingsKeys::portAddress().name()))
        return;
    QFile::copy(m_fileName, kept);
}

bool SettingsStore::save(const QVariantMap& values)
{
    return save(Settings(values));
}

bool SettingsStore::save(const Settings& values)
{
    bool written = false;
    if (QDir().mkpath(QFileInfo(m_fileName).absolutePath())) {
        if (const std::unique_ptr<QTemporaryFile> next = newFileBeside(m_fileName)) {
            {
                QFile file(next->fileName());
                const QByteArray text = iniText(values);
                written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                          file.write(text) == text.size() && file.flush();
            }
            written = written && holdsAll(next->fileName(), values);
            if (written)
                keepOldFile();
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
