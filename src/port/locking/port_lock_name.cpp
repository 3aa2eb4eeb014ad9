#include "port_lock_name.h"

#include "board_address.h"
#include "board_address_error.h"
#include "convert_error.h"
#include "output_address.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A missing file is created by the first write, so its name must not change then: a file
// that is not there yet is named through its folder's canonical path.
QString canonicalFile(const QString& path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return folder + u'/' + file.fileName();
    return QDir::cleanPath(file.absoluteFilePath());
}

// The board a write to address reaches, by what picks it out, as far as the text tells.
std::optional<QString> ofBoardText(const BoardAddress& board)
{
    QString picked = board.argument;
    switch (board.kind) {
    case BoardAddress::Kind::Hid:
    case BoardAddress::Kind::Ftdi:
        if (picked.isEmpty())
            return std::nullopt;
        break;
    case BoardAddress::Kind::Lcus:
        picked = canonicalFile(board.argument);
        break;
    case BoardAddress::Kind::Gpio:
        // "gpiochip0" and "/dev/gpiochip0" are one chip.
        picked = QFileInfo(board.argument).fileName();
        break;
    }
    return PortLockName::ofBoard(board.kind, picked);
}

} // namespace

PortLockName::PortLockName(const QString& simulatedFile)
    : m_simulatedFile(simulatedFile.isEmpty() ? QString() : canonicalFile(simulatedFile))
{
    // A byte written into /dev/port at the port's offset is a write to the I/O port itself.
    if (m_simulatedFile == QLatin1String("/dev/port"))
        m_simulatedFile.clear();
}

std::optional<QString> PortLockName::of(const OutputAddress& address) const
{
    try {
        if (address.isBoard())
            return ofBoardText(address.board());
        // The same conversion and the same cut to 16 bits as every write.
        return ofPort(address.portNumber());
    } catch (const ConvertError&) {
        return std::nullopt;
    } catch (const BoardAddressError&) {
        return std::nullopt;
    }
}

QString PortLockName::ofBoard(BoardAddress::Kind kind, const QString& found)
{
    return BoardAddress::kindName(kind) + u'@' + found;
}

QString PortLockName::ofPort(quint16 number) const
{
    if (m_simulatedFile.isEmpty())
        return ofIoPort(number);
    return simulatedPrefix() + QString::number(number);
}

QString PortLockName::ofIoPort(quint16 number)
{
    return QStringLiteral("io@") + QString::number(number);
}

QString PortLockName::simulatedPrefix() const
{
    return m_simulatedFile + u'@';
}
