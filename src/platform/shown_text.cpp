/*
 * Turns foreign text or raw bytes into one printable line, escaping what could break or steer the
 * output and marking a cut with an ellipsis.
 */
#include "shown_text.h"

namespace {

const QString ellipsis = QStringLiteral("…");

bool needsEscape(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return c == u'\\';
    }
}

QString escaped(char16_t code)
{
    // Two hex digits are enough below 0x100, so a line feed gives \x0a, while U+2028 needs the
    // four-digit form.
    if (code < 0x100)
        return QStringLiteral("\\x%1").arg(uint(code), 2, 16, QChar(u'0'));
    return QStringLiteral("\\u%1").arg(uint(code), 4, 16, QChar(u'0'));
}

} // namespace

QString shownText(const QString& text, qsizetype longest)
{
    QString shown;
    // The limit counts UTF-16 units of the input, not of the result: 64 control characters become
    // 256 characters of escapes.
    const qsizetype end = qMin(text.size(), longest);
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text[i];
        // A pair of surrogates is one printable character beyond the first plane.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            shown += c;
            // The second half is taken even if it lies just past the limit, so that a pair is
            // never split.
            shown += text[++i];
            continue;
        }
        // A surrogate without its partner gets here and is escaped by its category.
        shown += needsEscape(c) ? escaped(c.unicode()) : QString(c);
    }
    if (text.size() > end)
        shown += ellipsis;
    return shown;
}

QString shownBytes(const QByteArray& bytes, qsizetype longest)
{
    QString shown;
    for (const char c : bytes.left(longest)) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative.
        const auto byte = quint8(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\')
            shown += QChar(byte);
        else
            shown += QStringLiteral("\\x%1").arg(byte, 2, 16, QChar(u'0'));
    }
    if (bytes.size() > longest)
        shown += ellipsis;
    return shown;
}
