/*
 * Keeps the memo as one string and finds its lines by searching for CR LF. setText() converts the
 * breaks first, because lineStart() would not see a lone LF. insertLine() and line() both rest on
 * lineStart(), where -1 means there is no such line.
 */
#include "memo_text.h"

namespace {

const QString crLf = QStringLiteral("\r\n");

} // namespace

QString MemoText::withCrLf(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            // Skipping the LF of a pair makes CR LF one break instead of two.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += crLf;
        } else if (c == u'\n') {
            out += crLf;
        } else {
            out += c;
        }
    }
    return out;
}

void MemoText::setText(const QString& text)
{
    m_text = withCrLf(text);
}

QString MemoText::displayText() const
{
    QString shown = m_text;
    shown.replace(crLf, QStringLiteral("\n"));
    return shown;
}

qsizetype MemoText::lineStart(int index) const
{
    qsizetype start = 0;
    for (int i = 0; i < index; ++i) {
        const qsizetype end = m_text.indexOf(crLf, start);
        if (end < 0)
            return -1;
        // In "a\r\nb\r\n" the lines start at 0, 3 and 6; the last is the empty line after the
        // final break.
        start = end + crLf.size();
    }
    return start;
}

void MemoText::insertLine(int index, const QString& line)
{
    const qsizetype start = lineStart(index);
    if (start >= 0) {
        m_text.insert(start, line + crLf);
        return;
    }
    // Without this break the new line would run on from an unfinished last line.
    if (!m_text.isEmpty() && !m_text.endsWith(crLf))
        m_text += crLf;
    m_text += line + crLf;
}

QString MemoText::line(int index) const
{
    const qsizetype start = lineStart(index);
    if (start < 0)
        return {};
    const qsizetype end = m_text.indexOf(crLf, start);
    return end < 0 ? m_text.mid(start) : m_text.mid(start, end - start);
}
