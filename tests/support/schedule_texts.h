#pragma once

#include <QByteArray>
#include <QDir>
#include <QIODevice>
#include <QStringList>
#include <QTemporaryDir>

// The texts, lines and folders of the schedule tests.

// Each text followed by CR LF, as single bytes.
inline QByteArray crLfLines(const QStringList& texts)
{
    QByteArray bytes;
    for (const QString& text : texts)
        bytes += text.toLatin1() + "\r\n";
    return bytes;
}

// prefix01, prefix02, ...
inline QStringList numbered(const QString& prefix, int count)
{
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts << prefix + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return texts;
}

// The 32 texts of a new time switch, in the order of a schedule file's lines.
inline QStringList defaultTexts()
{
    QStringList texts;
    for (int i = 0; i < 16; ++i)
        texts << QStringLiteral("00:00:00") << QStringLiteral("00.00.00");
    return texts;
}

// A disk that fills up after the first 100 bytes of a save.
inline qint64 fullAfter100Bytes(QIODevice& file, const QByteArray& bytes)
{
    file.write(bytes.left(100));
    return -1;
}

// What a folder holds, hidden files and folders included.
inline QStringList entries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
