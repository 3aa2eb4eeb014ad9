#pragma once

#include "ini_layout.h"

#include <QString>
#include <QVariantMap>
#include <functional>

class Settings;

// The file in which the program remembers what the user set: INI text, read with QSettings and
// written by this class in the order the parts gave their values, one section per subject.
//
// Reading never fails: a missing, unreadable or damaged file gives what could be read, and
// each value is checked for its kind where it is used (Settings). A file that begins with a
// byte-order mark reads as one without. Writing replaces the file as a whole: the values go to
// a new file beside it, which is renamed into place once it is complete, so a power cut leaves
// either the old file or the new one. The first time a file of an earlier version (its values
// under the windows' control names) is replaced, it is kept beside the new one as
// FILE.old. A file that cannot be written is told once.
class SettingsStore {
public:
    using Report = std::function<void(const QString& message)>;

    // report receives the one message about a file that cannot be written, and the messages
    // given to report(); by default they go to standard error.
    explicit SettingsStore(QString fileName, Report report = {});

    // $XDG_CONFIG_HOME/velumat/velumat.conf, so ~/.config/velumat/velumat.conf by default.
    static QString defaultFileName();
    // Where an earlier version's file is kept once the new form replaces it.
    static QString keptOldFileName(const QString& fileName);

    const QString& fileName() const { return m_fileName; }

    // Every key of the file with its value; empty when there is no readable file.
    QVariantMap load() const;

    // What a file holds, and why not all of it could be read: empty when it was read whole.
    struct Reading {
        QVariantMap values;
        // Its sections and keys line by line, for a reader that checks them.
        IniLayout layout;
        QString error;
    };
    // Reads a file whose trouble must be told (the service's configuration): a missing or
    // unreadable file, or one that is not INI text.
    static Reading read(const QString& fileName);

    // Replaces the file's content by exactly these values, in their order; returns whether it
    // was written.
    bool save(const Settings& values);
    // The same for values without an order of their own: sorted by their names.
    bool save(const QVariantMap& values);

    // The INI text of values, as save() writes it.
    static QByteArray iniText(const Settings& values);

    // Tells, where the message about a file that cannot be written goes, that a remembered
    // value cannot be used.
    void report(const QString& message) const { m_report(message); }

private:
    void keepOldFile() const;

    QString m_fileName;
    Report m_report;
    bool m_toldUnwritable = false;
};
