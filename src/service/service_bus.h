#pragma once

#include "bus_next_moment.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class BusModel;

// velumatd's object on the system bus (its names and types: bus_names.h): shows the running
// setup as read-only properties, announces every change of them with PropertiesChanged, and
// takes the switching calls, each on the model and so the way a click goes. It runs on the
// event loop's thread like everything else; who may call what is the bus's policy to decide.
//
// The public slots are the bus's methods and carry its names, the properties likewise.
class ServiceBus : public QObject, protected QDBusContext {
    Q_OBJECT
    // BusNames::interface; the macro takes a literal only.
    Q_CLASSINFO("D-Bus Interface", "org.velumat.Velumat1")
    Q_PROPERTY(QList<bool> Outputs READ outputs)
    Q_PROPERTY(QStringList OutputNames READ outputNames)
    Q_PROPERTY(bool TimeControl READ timeControl)
    Q_PROPERTY(bool AutomaticControl READ automaticControl)
    Q_PROPERTY(QString Address READ address)
    Q_PROPERTY(QString MqttState READ mqttState)
    Q_PROPERTY(QString MqttStatus READ mqttStatus)
    Q_PROPERTY(QList<BusNextMoment> NextMoments READ nextMoments)

public:
    ServiceBus(BusModel& model, QDBusConnection connection);
    // Gives the name and the object up.
    ~ServiceBus() override;

    ServiceBus(const ServiceBus&) = delete;
    ServiceBus& operator=(const ServiceBus&) = delete;

    // Puts the object on the connection and takes the well-known name. Returns why that could
    // not be done, as one line for the journal; the service runs on without the bus then.
    std::optional<QString> attach();

    QList<bool> outputs() const;
    QStringList outputNames() const;
    bool timeControl() const;
    bool automaticControl() const;
    QString address() const;
    QString mqttState() const;
    QString mqttStatus() const;
    QList<BusNextMoment> nextMoments() const;

public slots:
    Q_SCRIPTABLE void SetOutput(int output, bool on);
    Q_SCRIPTABLE void ToggleOutput(int output);
    Q_SCRIPTABLE void SetAll(bool on);
    Q_SCRIPTABLE void SetTimeControl(bool on);
    Q_SCRIPTABLE void SetAutomaticControl(bool on);

private:
    // Replies with NoSuchOutput unless the output is one of the eight.
    bool isOutput(int output);
    // Replies with Failed and the message where the model refuses.
    void carryOut(const std::function<void()>& call);
    // The changes of one turn of the event loop (all eight outputs of "all on") go out as one
    // signal after it.
    void changeSeen();
    void announceChanges();
    QVariantMap properties() const;

    BusModel& m_model;
    QDBusConnection m_connection;
    bool m_attached = false;
    bool m_announcing = false;
    // The properties as the last signal (or the start) gave them.
    QVariantMap m_announced;
};
