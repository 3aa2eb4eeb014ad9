#include "output_address.h"

#include <QRegularExpression>

namespace {

const QChar hexMarker = u'$';

} // namespace

OutputAddress::OutputAddress(QString storedText)
    : m_text(std::move(storedText))
{
}

OutputAddress OutputAddress::defaultAddress()
{
    return OutputAddress(QStringLiteral("$378"));
}

OutputAddress OutputAddress::fromDialogText(const QString& text)
{
    return OutputAddress(hexMarker + text);
}

std::optional<OutputAddress> OutputAddress::fromCommandLine(const QString& text)
{
    static const QRegularExpression hexadecimal(QStringLiteral("^[0-9A-Fa-f]{1,4}$"));
    if (!hexadecimal.match(text).hasMatch())
        return std::nullopt;
    return fromDialogText(text);
}

std::optional<OutputAddress> OutputAddress::fromStoredText(const QString& text)
{
    if (!text.startsWith(hexMarker))
        return std::nullopt;
    return OutputAddress(text);
}

QString OutputAddress::hexText(quint16 number)
{
    return QString::number(number, 16).toUpper();
}
