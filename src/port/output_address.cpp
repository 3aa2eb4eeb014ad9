#include "output_address.h"

#include <QRegularExpression>

namespace {

const QChar hexMarker = u'$';

} // namespace

OutputAddress::OutputAddress(QString storedText, bool board)
    : m_text(std::move(storedText))
    , m_board(board)
{
}

OutputAddress OutputAddress::defaultAddress()
{
    return OutputAddress(QStringLiteral("$378"), false);
}

OutputAddress OutputAddress::fromDialogText(const QString& text)
{
    if (BoardAddress::namesKind(text))
        return OutputAddress(text, true);
    return OutputAddress(hexMarker + text, false);
}

std::optional<OutputAddress> OutputAddress::fromCommandLine(const QString& text)
{
    if (BoardAddress::parse(text))
        return OutputAddress(text, true);
    static const QRegularExpression hexadecimal(QStringLiteral("^[0-9A-Fa-f]{1,4}$"));
    if (!hexadecimal.match(text).hasMatch())
        return std::nullopt;
    return fromDialogText(text);
}

std::optional<OutputAddress> OutputAddress::fromStoredText(const QString& text)
{
    if (BoardAddress::namesKind(text))
        return OutputAddress(text, true);
    if (!text.startsWith(hexMarker))
        return std::nullopt;
    return OutputAddress(text, false);
}

BoardAddress OutputAddress::board() const
{
    // Known to name a kind, so parse() gives a board or throws.
    return *BoardAddress::parse(m_text);
}

QString OutputAddress::hexText(quint16 number)
{
    return QString::number(number, 16).toUpper();
}
