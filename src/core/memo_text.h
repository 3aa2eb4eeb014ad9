#pragma once

#include <QString>

// The text of the time-switch window's memo as the schedule commands see it: lines
// separated by CR LF. A line is a piece of the text between two CR LF, however the memo
// wraps it on screen.
class MemoText {
public:
    // Every CR LF, lone CR and lone LF becomes CR LF.
    static QString withCrLf(const QString& text);

    const QString& text() const { return m_text; }
    // Takes the text with its line breaks turned into CR LF.
    void setText(const QString& text);

    // The text as a text widget shows it, with LF between the lines.
    QString displayText() const;

    // Inserts line and a CR LF where line index starts, so the old line index follows it.
    // An index past the last line appends the line at the end.
    void insertLine(int index, const QString& line);

    // The line at index, or an empty text past the last line.
    QString line(int index) const;

private:
    // Where line index starts, or -1 if the text has fewer lines.
    qsizetype lineStart(int index) const;

    // A new memo holds one empty line.
    QString m_text = QStringLiteral("\r\n");
};
