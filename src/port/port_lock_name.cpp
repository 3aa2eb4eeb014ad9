#include "port_lock_name.h"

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
        // The same conversion and the same cut to 16 bits as every write.
        return ofPort(address.portNumber());
    } catch (const ConvertError&) {
        return std::nullopt;
    }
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
