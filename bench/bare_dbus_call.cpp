#include "bus_names.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>

// What any Qt program must do for "velumatctl status", and nothing else: a core application,
// the system bus, one GetAll call to velumatd. (i) weighs velumatctl against it, as the cost
// of starting a Qt D-Bus client on this machine.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(BusNames::service), QLatin1String(BusNames::path),
        QLatin1String(BusNames::propertiesInterface), QStringLiteral("GetAll"));
    call << QLatin1String(BusNames::interface);
    const QDBusMessage reply = QDBusConnection::systemBus().call(call);
    return reply.type() == QDBusMessage::ReplyMessage ? 0 : 1;
}
