#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The sections and keys of an INI text as they stand, line by line: what a strict reader
// checks beyond the values (QSettings takes a key that stands twice, or a section, without a
// word). Blank lines and lines that begin with ";" or "#" are comments.
class IniLayout {
public:
    struct Entry {
        QString section;
        QString key;
        int line = 0;
        // The line of the key's section.
        int sectionLine = 0;
    };

    static IniLayout of(const QByteArray& text);

    // Every key with its section and line, in the order of the text.
    const QList<Entry>& entries() const { return m_entries; }
    // The sections in the order of the text, each once.
    const QStringList& sections() const { return m_sections; }
    // What is wrong with the text's layout, in one sentence naming the line: a section or a key
    // that stands twice, a key before the first section, a line that is neither; empty when
    // nothing is.
    const QString& problem() const { return m_problem; }

private:
    void fail(const QString& problem);

    QList<Entry> m_entries;
    QStringList m_sections;
    QString m_problem;
};
