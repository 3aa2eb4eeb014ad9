#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

// The file in which the program remembers what the user set, as INI text read and written
// with QSettings, under the keys of SettingsKeys.
//
// Reading never fails: a missing, unreadable or damaged file gives what could be read, and
// each value is checked for its kind where it is used (Settings). Writing replaces the file as
// a whole: the values go to a new file beside it, which is renamed into place once it is
// complete, so a power cut leaves either the old file or the new one. A file that cannot be
// written is told once.
class SettingsStore {
public:
    using Report = std::function<void(const QString& message)>;

    // report receives the one message about a file that cannot be written, and the messages
    // given to report(); by default they go to standard error.
    explicit SettingsStore(QString fileName, Report report = {});

    // $XDG_CONFIG_HOME/velumat/velumat.conf, so ~/.config/velumat/velumat.conf by default.
    static QString defaultFileName();

    const QString& fileName() const { return m_fileName; }

    // Every key of the file with its value; empty when there is no readable file.
    QVariantMap load() const;

    // What a file holds, and why not all of it could be read: empty when it was read whole.
    struct Reading {
        QVariantMap values;
        QString error;
    };
    // Reads a file whose trouble must be told (the service's configuration): a missing or
    // unreadable file, or one that is not INI text.
    static Reading read(const QString& fileName);

    // Replaces the file's content by exactly these values; returns whether it was written.
    bool save(const QVariantMap& values);

    // Tells, where the message about a file that cannot be written goes, that a remembered
    // value cannot be used.
    void report(const QString& message) const { m_report(message); }

private:
    QString m_fileName;
    Report m_report;
    bool m_toldUnwritable = false;
};
