#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// Reads and writes the text of a schedule file: single-byte text (Latin-1, so files of
// earlier versions read the same), exactly as given, nothing added. Failures throw the
// platform's file errors.
class ScheduleFile {
public:
    // The largest file that is read: the memo shows a file of this size in well under a
    // second, and a schedule grows by only 320 bytes per save. Anything bigger is no
    // schedule and would hold the program up for a long time.
    static constexpr qint64 capacity = 1024 * 1024;

    // Writes bytes to the open file and returns how many were written, or -1.
    using Writer = std::function<qint64(QIODevice& file, const QByteArray& bytes)>;

    ScheduleFile();

    // Replaces the way the bytes reach the file (a test lets a write fail part-way).
    void setWriter(Writer writer) { m_writer = std::move(writer); }

    // Creates or replaces the file. The bytes go to a new file beside it that takes the
    // old one's place only once everything is written, so a failed write leaves the old
    // file whole.
    void write(const QString& fileName, const QString& text) const;

    // The file's text up to its first NUL. A file above the capacity is refused before its
    // bytes are read.
    QString read(const QString& fileName) const;

    // The text that a schedule file's bytes give: one character per byte, up to the first NUL.
    static QString textOf(QByteArray bytes);

private:
    Writer m_writer;
};
