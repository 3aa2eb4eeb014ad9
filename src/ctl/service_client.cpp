#include "service_client.h"

#include "bus_names.h"
#include "ctl_exit.h"

#include <QDBusMessage>
#include <QDBusReply>

namespace {

const QString startHint = QStringLiteral("sudo systemctl start velumatd");

} // namespace

// The next moments arrive inside GetAll's variants as QDBusArgument, taken apart by their
// operators alone: the client registers no type of its own with Qt D-Bus, whose registry of
// such types can be torn down at the program's end while its connection thread still reads.
ServiceClient::ServiceClient(QDBusConnection connection)
    : m_connection(std::move(connection))
{
}

std::optional<ServiceClient::Failure> ServiceClient::noBus() const
{
    if (m_connection.isConnected())
        return std::nullopt;
    //: %1 is why the bus cannot be reached; %2 the command that starts the service.
    return Failure{CtlExit::notReachable,
                   tr("velumatctl: Der Systembus ist nicht zu erreichen (%1), velumatd also auch "
                      "nicht. Gestartet wird der Dienst mit »%2«.")
                       .arg(m_connection.lastError().message(), startHint)};
}

std::variant<QVariantMap, ServiceClient::Failure> ServiceClient::properties()
{
    if (std::optional<Failure> failure = noBus())
        return *failure;
    QDBusMessage message = QDBusMessage::createMethodCall(
        QLatin1String(BusNames::service), QLatin1String(BusNames::path),
        QLatin1String(BusNames::propertiesInterface), QStringLiteral("GetAll"));
    message << QLatin1String(BusNames::interface);
    const QDBusReply<QVariantMap> reply = m_connection.call(message, QDBus::Block, callTimeoutMs);
    if (!reply.isValid())
        return failureOf(reply.error());
    return reply.value();
}

std::optional<ServiceClient::Failure> ServiceClient::call(const char* method,
                                                          const QVariantList& arguments)
{
    if (std::optional<Failure> failure = noBus())
        return failure;
    QDBusMessage message = QDBusMessage::createMethodCall(
        QLatin1String(BusNames::service), QLatin1String(BusNames::path),
        QLatin1String(BusNames::interface), QLatin1String(method));
    message.setArguments(arguments);
    const QDBusMessage reply = m_connection.call(message, QDBus::Block, callTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return failureOf(QDBusError(reply));
    return std::nullopt;
}

ServiceClient::Failure ServiceClient::failureOf(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
        return {CtlExit::notReachable,
                //: %1 is the command that starts the service.
                tr("velumatctl: velumatd läuft nicht. Gestartet wird er mit »%1«.").arg(startHint)};
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
        return {CtlExit::notReachable,
                tr("velumatctl: velumatd antwortet nicht (%1). »systemctl status velumatd« "
                   "zeigt, wie es um ihn steht.")
                    .arg(error.message())};
    case QDBusError::AccessDenied:
        return {CtlExit::refused,
                tr("velumatctl: Der Systembus lässt das nicht zu (%1). Schalten dürfen root und "
                   "die Mitglieder der Gruppe velumat: »sudo adduser $USER velumat«, dann neu "
                   "anmelden.")
                    .arg(error.message())};
    default:
        //: %1 is the service's own message, in the service's language.
        return {CtlExit::refused, tr("velumatctl: velumatd lehnt ab: %1").arg(error.message())};
    }
}

ServiceClient::Failure ServiceClient::serviceGone()
{
    return {
        CtlExit::notReachable,
        tr("velumatctl: velumatd hat sich beendet. Gestartet wird er mit »%1«.").arg(startHint)};
}
