#include "output_address.h"

#include "board_address_error.h"
#include "convert_error.h"
#include "shown_text.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

const QChar hexMarker = u'$';

// Below it: the DMA controllers, the interrupt controllers, the timer, the keyboard
// controller and the like, on every PC.
constexpr quint16 lowestParallelPort = 0x100;
// The PCI configuration address and data (CF8, CFC) and the reset control register (CF9).
constexpr quint16 pciConfigurationFirst = 0xCF8;
constexpr quint16 pciConfigurationLast = 0xCFF;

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
    // Anchored to the whole text: "$" alone would also match before a final line end.
    static const QRegularExpression hexadecimal(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Fa-f]{1,4}")));
    if (!hexadecimal.match(text).hasMatch())
        return std::nullopt;
    return fromDialogText(text);
}

std::optional<OutputAddress> OutputAddress::fromStoredText(const QString& text)
{
    if (BoardAddress::namesKind(text)) {
        try {
            BoardAddress::parse(text);
        } catch (const BoardAddressError&) {
            return std::nullopt;
        }
        return OutputAddress(text, true);
    }
    if (!text.startsWith(hexMarker))
        return std::nullopt;
    const OutputAddress address(text, false);
    try {
        address.portNumber();
    } catch (const ConvertError&) {
        return std::nullopt;
    }
    if (!address.refusal().isEmpty())
        return std::nullopt;
    return address;
}

BoardAddress OutputAddress::board() const
{
    // Known to name a kind, so parse() gives a board or throws.
    return *BoardAddress::parse(m_text);
}

QString OutputAddress::refusal() const
{
    if (m_board)
        return {};
    quint16 number = 0;
    try {
        number = portNumber();
    } catch (const ConvertError&) {
        return {};
    }
    if (number >= lowestParallelPort &&
        (number < pciConfigurationFirst || number > pciConfigurationLast))
        return {};
    const QString why = QCoreApplication::translate(
        "OutputAddress",
        "Unter 100 und bei CF8 bis CFF (hexadezimal) liegt kein Parallelport, sondern "
        "DMA-Controller, Tastatur-Controller, PCI-Konfiguration und Reset-Register");
    // A text beyond 16 bits is cut: say which port it comes to.
    if (quint32(StrToInt(m_text)) != number)
        return QCoreApplication::translate(
                   "OutputAddress",
                   "„%1“ ergibt Adresse %2 (nur die unteren 16 Bit zählen); sie wird "
                   "nicht beschrieben: %3")
            .arg(shownText(dialogText()), hexText(number), why);
    return QCoreApplication::translate("OutputAddress", "Adresse %1 wird nicht beschrieben: %2")
        .arg(hexText(number), why);
}

QString OutputAddress::hexText(quint16 number)
{
    return QString::number(number, 16).toUpper();
}
