/*
 * Follows the running service and prints a timestamped line for each difference it finds. start()
 * subscribes, reads all properties once and prints the summary; after that each signal is merged
 * into m_properties, turned into a new ServiceState and compared with m_state. The two members
 * must advance together, as the next comparison starts from them.
 */
#include "service_watch.h"

#include "bus_names.h"
#include "state_text.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QTime>

ServiceWatch::ServiceWatch(ServiceClient& client, std::function<void(const QString& line)> print)
    : m_client(client)
    , m_print(std::move(print))
    , m_leaving(QLatin1String(BusNames::service), client.connection(),
                QDBusServiceWatcher::WatchForUnregistration)
{
    connect(&m_leaving, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { emit ended(ServiceClient::serviceGone()); });
}

std::optional<ServiceClient::Failure> ServiceWatch::start()
{
    // The match rule goes to the bus before the call that reads the state, and the bus keeps
    // their order.
    m_client.connection().connect(QLatin1String(BusNames::service), QLatin1String(BusNames::path),
                                  QLatin1String(BusNames::propertiesInterface),
                                  QLatin1String(BusNames::propertiesChanged), this,
                                  SLOT(propertiesChanged(QDBusMessage)));
    auto read = m_client.properties();
    if (ServiceClient::Failure* failure = std::get_if<ServiceClient::Failure>(&read))
        return *failure;
    m_properties = std::get<QVariantMap>(read);
    m_state = ServiceState::fromProperties(m_properties);
    print(StateText::summary(m_state));
    return std::nullopt;
}

void ServiceWatch::propertiesChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    // The signal names the interface whose properties changed; those of other interfaces on the
    // same path are passed over.
    if (arguments.size() < 2 ||
        arguments.constFirst().toString() != QLatin1String(BusNames::interface))
        return;
    const QVariantMap changed = qdbus_cast<QVariantMap>(arguments.at(1));
    // The signal carries only what changed. Building the state from it alone would reset the rest
    // to defaults, so a new address would look like all outputs going off.
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        m_properties.insert(it.key(), it.value());
    const ServiceState now = ServiceState::fromProperties(m_properties);
    // A change already contained in the first read compares equal here and prints nothing twice.
    for (const QString& line : StateText::changes(m_state, now))
        print(line);
    m_state = now;
}

void ServiceWatch::print(const QString& text)
{
    m_print(QTime::currentTime().toString(QStringLiteral("HH:mm:ss ")) + text);
}
