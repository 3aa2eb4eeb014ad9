/*
 * Puts a BusModel on D-Bus in both directions. attach() exports the object, takes the name and
 * keeps a first snapshot of the properties; before that no change is announced. Reads go straight
 * to the model. Signals of the model all end in changeSeen(), which queues one announceChanges();
 * that compares a fresh properties() with the snapshot in m_announced and sends what differs.
 * Calls from the bus go through carryOut(), after isOutput() where they name an output, so that a
 * bad number or a PlatformError becomes an error reply.
 */
#include "service_bus.h"

#include "bus_model.h"
#include "bus_names.h"
#include "output_count.h"
#include "platform_error.h"

#include <QDBusError>
#include <QDBusMessage>

ServiceBus::ServiceBus(BusModel& model, QDBusConnection connection)
    : m_model(model)
    , m_connection(std::move(connection))
{
    // Qt D-Bus can marshal a custom type only once it is registered, so this has to happen before
    // attach() exports NextMoments.
    BusNextMoment::registerType();
    // Which of the five signals fired is not recorded: announceChanges() finds out by comparing
    // values.
    for (void (BusModel::*changed)() :
         {&BusModel::outputsChanged, &BusModel::modesChanged, &BusModel::addressChanged,
          &BusModel::mqttChanged, &BusModel::nextMomentsChanged})
        connect(&m_model, changed, this, &ServiceBus::changeSeen);
}

ServiceBus::~ServiceBus()
{
    // After a failed attach() there is nothing to give up, since it withdraws the object itself
    // when the name is refused.
    if (!m_attached)
        return;
    m_connection.unregisterService(QLatin1String(BusNames::service));
    m_connection.unregisterObject(QLatin1String(BusNames::path));
}

std::optional<QString> ServiceBus::attach()
{
    if (!m_connection.isConnected()) {
        const QString reason = m_connection.lastError().message();
        return tr("Kein Systembus (%1): Der Dienst läuft ohne, velumatctl erreicht ihn nicht.")
            .arg(reason.isEmpty() ? tr("keine Verbindung") : reason);
    }
    // The object comes before the name: a client that waits for the name may call the moment it
    // appears, and must find the object there.
    if (!m_connection.registerObject(
            QLatin1String(BusNames::path), QLatin1String(BusNames::interface), this,
            QDBusConnection::ExportAllProperties | QDBusConnection::ExportScriptableSlots))
        return tr("Das Objekt %1 lässt sich auf dem Systembus nicht anmelden: Der Dienst läuft "
                  "ohne, velumatctl erreicht ihn nicht.")
            .arg(QLatin1String(BusNames::path));
    // The bus can refuse a name without setting an error text, for example when it is already
    // owned; the message then falls back to a reason of its own.
    if (!m_connection.registerService(QLatin1String(BusNames::service))) {
        const QString reason = m_connection.lastError().message();
        m_connection.unregisterObject(QLatin1String(BusNames::path));
        //: %1 is the name on the bus, %2 why the bus refused it.
        return tr("Der Name %1 ist auf dem Systembus nicht zu bekommen (%2): Der Dienst läuft "
                  "ohne, velumatctl erreicht ihn nicht.")
            .arg(QLatin1String(BusNames::service),
                 reason.isEmpty() ? tr("ein anderes Programm hat ihn") : reason);
    }
    // From here changeSeen() lets changes through. The snapshot is the baseline, so the first
    // signal carries just what changed since now.
    m_attached = true;
    m_announced = properties();
    return std::nullopt;
}

QList<bool> ServiceBus::outputs() const
{
    QList<bool> on;
    for (int n = 1; n <= outputCount; ++n)
        on << m_model.isOutputOn(n);
    return on;
}

QStringList ServiceBus::outputNames() const
{
    QStringList names;
    for (int n = 1; n <= outputCount; ++n)
        names << m_model.outputName(n);
    return names;
}

bool ServiceBus::timeControl() const
{
    return m_model.timeControl();
}

bool ServiceBus::automaticControl() const
{
    return m_model.automaticControl();
}

QString ServiceBus::address() const
{
    return m_model.address();
}

QString ServiceBus::mqttState() const
{
    return m_model.mqttState();
}

QString ServiceBus::mqttStatus() const
{
    return m_model.mqttStatus();
}

QList<BusNextMoment> ServiceBus::nextMoments() const
{
    // Converting to a fixed offset makes the ISO text carry it, as in 2026-12-18T22:00:00+01:00; a
    // plain local time would be written without. D-Bus has no null, so a missing moment becomes an
    // empty text.
    const auto text = [](const std::optional<QDateTime>& moment) {
        return moment ? moment->toOffsetFromUtc(moment->offsetFromUtc()).toString(Qt::ISODate)
                      : QString();
    };
    QList<BusNextMoment> moments;
    for (const BusModel::Next& next : m_model.nextMoments())
        moments.push_back({next.output, text(next.start), text(next.end)});
    return moments;
}

void ServiceBus::SetOutput(int output, bool on)
{
    if (isOutput(output))
        carryOut([&] { m_model.setOutput(output, on); });
}

void ServiceBus::ToggleOutput(int output)
{
    if (isOutput(output))
        carryOut([&] { m_model.toggleOutput(output); });
}

void ServiceBus::SetAll(bool on)
{
    carryOut([&] { m_model.setAll(on); });
}

void ServiceBus::SetTimeControl(bool on)
{
    carryOut([&] { m_model.setTimeControl(on); });
}

void ServiceBus::SetAutomaticControl(bool on)
{
    carryOut([&] { m_model.setAutomaticControl(on); });
}

bool ServiceBus::isOutput(int output)
{
    // Outputs count from 1, so 0 is refused as well. The error reply answers the bus call in
    // progress, which is why this belongs in slots called over the bus; after false the slot must
    // do nothing more.
    if (output >= 1 && output <= outputCount)
        return true;
    sendErrorReply(QLatin1String(BusNames::errorNoSuchOutput),
                   tr("Einen Anschluss %1 gibt es nicht; die Anschlüsse sind 1 bis %2.")
                       .arg(output)
                       .arg(outputCount));
    return false;
}

void ServiceBus::carryOut(const std::function<void()>& call)
{
    try {
        call();
    } catch (const PlatformError& error) {
        sendErrorReply(QLatin1String(BusNames::errorFailed), error.message());
    }
}

void ServiceBus::changeSeen()
{
    // m_announcing is true while a queued announceChanges() is pending, so eight signals in a row
    // queue it once.
    if (!m_attached || m_announcing)
        return;
    m_announcing = true;
    QMetaObject::invokeMethod(this, &ServiceBus::announceChanges, Qt::QueuedConnection);
}

void ServiceBus::announceChanges()
{
    // Reset before the properties are read, so that a later change queues a new announcement.
    m_announcing = false;
    const QVariantMap now = properties();
    QVariantMap changed;
    // An output switched on and off again within one turn compares equal and causes no signal. One
    // switched output sends the whole Outputs list, as the comparison is by property.
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (m_announced.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    if (changed.isEmpty())
        return;
    m_announced = now;
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(BusNames::path),
                                                     QLatin1String(BusNames::propertiesInterface),
                                                     QLatin1String(BusNames::propertiesChanged));
    // The arguments are the interface, the changed values and the names of properties invalidated
    // without a value; the last list is empty because the values are sent along.
    signal << QLatin1String(BusNames::interface) << changed << QStringList();
    m_connection.send(signal);
}

QVariantMap ServiceBus::properties() const
{
    // The keys must match the Q_PROPERTY names, as clients see them in the signal. A property
    // missing here could still be read but would not be announced.
    return {
        {QLatin1String(BusNames::outputs), QVariant::fromValue(outputs())},
        {QLatin1String(BusNames::outputNames), outputNames()},
        {QLatin1String(BusNames::timeControl), timeControl()},
        {QLatin1String(BusNames::automaticControl), automaticControl()},
        {QLatin1String(BusNames::address), address()},
        {QLatin1String(BusNames::mqttState), mqttState()},
        {QLatin1String(BusNames::mqttStatus), mqttStatus()},
        {QLatin1String(BusNames::nextMoments), QVariant::fromValue(nextMoments())},
    };
}
