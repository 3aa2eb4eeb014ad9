#include "bus_model.h"
#include "bus_names.h"
#include "bus_next_moment.h"
#include "platform_error.h"
#include "service_bus.h"
#include "test_bus.h"
#include "test_files.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QFile>
#include <QTest>
#include <QTimeZone>
#include <array>
#include <grp.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <unistd.h>

class FakeModel;

// velumatd's object on a dbus-daemon of the test's own, over a fake model: what a client reads
// and hears, what its calls reach, what is refused and what the bus's policy keeps out. The
// policy shipped with the service is tested here too, on a bus configured like the system's.
class TestServiceBus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void propertiesShowTheModel();
    void interfaceHasItsSignatures_data();
    void interfaceHasItsSignatures();
    void changesOfOneTurnAreAnnouncedOnce();
    void callsReachTheModel_data();
    void callsReachTheModel();
    void propertiesCannotBeSet();
    void failingToAttachIsOneLine_data();
    void failingToAttachIsOneLine();
    void busPolicyKeepsSwitchingOut();
    void shippedPolicy_data();
    void shippedPolicy();

private:
    std::unique_ptr<TestBus> m_bus;
    // A fresh model and object on it for every test.
    std::unique_ptr<FakeModel> m_model;
    std::unique_ptr<ServiceBus> m_object;
};

namespace {

// The limit of every wait on the bus; generous, as the sanitizer builds and a busy machine are
// slow.
constexpr int limitMs = 20000;

const QString service = QLatin1String(BusNames::service);
const QString path = QLatin1String(BusNames::path);
const QString interface = QLatin1String(BusNames::interface);
const QString properties = QLatin1String(BusNames::propertiesInterface);

} // namespace

// The running setup as the bus object sees it: states the test sets, and a log of the
// switching calls that reach it. A call that is to be refused is logged, then throws as a
// refused port write does.
class FakeModel : public BusModel {
public:
    std::array<bool, 8> on{};
    QStringList names = QStringList(8);
    bool time = false;
    bool automatic = false;
    QString addressText = QStringLiteral("$378");
    QString state = QStringLiteral("off");
    QString status = QStringLiteral("nicht verwendet");
    QList<Next> next;
    std::optional<QString> refusal;
    QStringList log;

    bool isOutputOn(int output) const override { return on.at(std::size_t(output - 1)); }
    QString outputName(int output) const override { return names.at(output - 1); }
    bool timeControl() const override { return time; }
    bool automaticControl() const override { return automatic; }
    QString address() const override { return addressText; }
    QString mqttState() const override { return state; }
    QString mqttStatus() const override { return status; }
    QList<Next> nextMoments() const override { return next; }

    void setOutput(int output, bool value) override
    {
        note(QStringLiteral("setOutput %1 %2").arg(output).arg(value));
        switchOutput(output, value);
    }
    void toggleOutput(int output) override
    {
        note(QStringLiteral("toggleOutput %1").arg(output));
        switchOutput(output, !isOutputOn(output));
    }
    void setAll(bool value) override
    {
        note(QStringLiteral("setAll %1").arg(value));
        for (int n = 1; n <= 8; ++n)
            switchOutput(n, value);
    }
    void setTimeControl(bool value) override
    {
        note(QStringLiteral("setTimeControl %1").arg(value));
        time = value;
        emit modesChanged();
    }
    void setAutomaticControl(bool value) override
    {
        note(QStringLiteral("setAutomaticControl %1").arg(value));
        automatic = value;
        emit modesChanged();
    }

    // As the engine announces it: one signal for every output that changes.
    void switchOutput(int output, bool value)
    {
        on.at(std::size_t(output - 1)) = value;
        emit outputsChanged();
    }

private:
    void note(const QString& call)
    {
        log << call;
        if (refusal)
            throw PlatformError(*refusal);
    }
};

namespace {

// The client's side: calls with a time limit, the event loop running meanwhile so that the
// object in this process can answer.
QDBusMessage call(const QDBusConnection& connection, const QString& interfaceName,
                  const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interfaceName, method);
    message.setArguments(arguments);
    QDBusPendingCall pending = connection.asyncCall(message, limitMs);
    // A call that is not finished in time gives its error reply, which the test reports.
    if (!QTest::qWaitFor([&pending] { return pending.isFinished(); }, limitMs))
        return QDBusMessage::createError(QStringLiteral("test.Unanswered"), message.member());
    return pending.reply();
}

QVariantMap allProperties(const QDBusConnection& connection)
{
    const QDBusMessage reply = call(connection, properties, QStringLiteral("GetAll"), {interface});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qdbus_cast<QVariantMap>(reply.arguments().constFirst());
}

template <class T> T unpacked(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return qdbus_cast<T>(value.value<QDBusArgument>());
    return value.value<T>();
}

// A connection of its own for every bus and name: Qt keeps connections by their name.
QDBusConnection connectionTo(const QString& address, const QString& name)
{
    return QDBusConnection::connectToBus(address, name + u' ' + address);
}

// What a connection's bus would call its user and group: the test's own, or another.
QString userName()
{
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QString groupName()
{
    const group* entry = ::getgrgid(::getegid());
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString();
}

bool isInGroup(const QString& name)
{
    const group* entry = ::getgrnam(name.toLocal8Bit().constData());
    if (!entry)
        return false;
    if (entry->gr_gid == ::getegid())
        return true;
    std::array<gid_t, 256> groups{};
    const int count = ::getgroups(int(groups.size()), groups.data());
    return std::find(groups.begin(), groups.begin() + qMax(count, 0), entry->gr_gid) !=
           groups.begin() + qMax(count, 0);
}

} // namespace

// Hears PropertiesChanged on a connection: the changed properties of each signal, in order.
class ChangeLog : public QObject {
    Q_OBJECT
public:
    explicit ChangeLog(const QDBusConnection& connection)
    {
        QDBusConnection(connection)
            .connect(service, path, properties, QLatin1String(BusNames::propertiesChanged), this,
                     SLOT(take(QDBusMessage)));
    }

    QList<QVariantMap> signals_;

public slots:
    void take(const QDBusMessage& message)
    {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() == 3 && arguments.at(0).toString() == interface)
            signals_ << qdbus_cast<QVariantMap>(arguments.at(1));
        else
            signals_ << QVariantMap{{QStringLiteral("unexpected signal"), message.signature()}};
    }
};

void TestServiceBus::initTestCase()
{
    QVERIFY2(QFile::exists(TestBus::program()), "dbus-daemon is missing (package dbus-daemon)");
    m_bus = std::make_unique<TestBus>();
    QVERIFY2(m_bus->start(), qPrintable(m_bus->log()));
}

void TestServiceBus::init()
{
    m_model = std::make_unique<FakeModel>();
    m_object = std::make_unique<ServiceBus>(*m_model, connectionTo(m_bus->address(), "service"));
    const std::optional<QString> problem = m_object->attach();
    QVERIFY2(!problem, qPrintable(problem.value_or(QString())));
}

void TestServiceBus::cleanup()
{
    m_object.reset();
    m_model.reset();
}

// Every property as the model has it, in the types the interface names.
void TestServiceBus::propertiesShowTheModel()
{
    FakeModel& model = *m_model;
    model.on = {true, false, true, false, false, false, false, true};
    model.names[1] = QStringLiteral("Pumpe");
    model.time = true;
    model.addressText = QStringLiteral("hid:ABCDE");
    model.state = QStringLiteral("connected");
    model.status = QStringLiteral("verbunden");
    const QTimeZone winter(3600);
    const QTimeZone newYork(-5 * 3600);
    model.next = {{3, QDateTime(QDate(2026, 12, 24), QTime(22, 0), winter), std::nullopt},
                  {5, std::nullopt, QDateTime(QDate(2026, 7, 1), QTime(6, 30, 15), newYork)}};

    const QVariantMap all = allProperties(connectionTo(m_bus->address(), "client"));
    QCOMPARE(unpacked<QList<bool>>(all.value(QStringLiteral("Outputs"))),
             (QList<bool>{true, false, true, false, false, false, false, true}));
    QCOMPARE(unpacked<QStringList>(all.value(QStringLiteral("OutputNames"))),
             (QStringList{"", "Pumpe", "", "", "", "", "", ""}));
    QCOMPARE(all.value(QStringLiteral("TimeControl")), QVariant(true));
    QCOMPARE(all.value(QStringLiteral("AutomaticControl")), QVariant(false));
    QCOMPARE(all.value(QStringLiteral("Address")), QVariant(QStringLiteral("hid:ABCDE")));
    QCOMPARE(all.value(QStringLiteral("MqttState")), QVariant(QStringLiteral("connected")));
    QCOMPARE(all.value(QStringLiteral("MqttStatus")), QVariant(QStringLiteral("verbunden")));
    QCOMPARE(unpacked<QList<BusNextMoment>>(all.value(QStringLiteral("NextMoments"))),
             (QList<BusNextMoment>{{3, QStringLiteral("2026-12-24T22:00:00+01:00"), QString()},
                                   {5, QString(), QStringLiteral("2026-07-01T06:30:15-05:00")}}));
    QCOMPARE(all.size(), 8);
}

void TestServiceBus::interfaceHasItsSignatures_data()
{
    QTest::addColumn<QString>("element");
    QTest::newRow("Outputs") << R"(<property name="Outputs" type="ab" access="read")";
    QTest::newRow("OutputNames") << R"(<property name="OutputNames" type="as" access="read")";
    QTest::newRow("TimeControl") << R"(<property name="TimeControl" type="b" access="read")";
    QTest::newRow("AutomaticControl")
        << R"(<property name="AutomaticControl" type="b" access="read")";
    QTest::newRow("Address") << R"(<property name="Address" type="s" access="read")";
    QTest::newRow("MqttState") << R"(<property name="MqttState" type="s" access="read")";
    QTest::newRow("MqttStatus") << R"(<property name="MqttStatus" type="s" access="read")";
    QTest::newRow("NextMoments")
        << R"xml(<property name="NextMoments" type="a(iss)" access="read")xml";
    QTest::newRow("SetOutput") << R"(<method name="SetOutput">
      <arg name="output" type="i" direction="in"/>
      <arg name="on" type="b" direction="in"/>
    </method>)";
    QTest::newRow("ToggleOutput") << R"(<method name="ToggleOutput">
      <arg name="output" type="i" direction="in"/>
    </method>)";
    QTest::newRow("SetAll") << R"(<method name="SetAll">
      <arg name="on" type="b" direction="in"/>
    </method>)";
    QTest::newRow("SetTimeControl") << R"(<method name="SetTimeControl">
      <arg name="on" type="b" direction="in"/>
    </method>)";
    QTest::newRow("SetAutomaticControl") << R"(<method name="SetAutomaticControl">
      <arg name="on" type="b" direction="in"/>
    </method>)";
}

// What introspection tells a client of the interface: each property and method with the
// signature the interface promises.
void TestServiceBus::interfaceHasItsSignatures()
{
    QFETCH(QString, element);
    const QDBusMessage reply =
        call(connectionTo(m_bus->address(), "client"),
             QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    const QString xml = reply.arguments().constFirst().toString();
    QVERIFY2(xml.contains(QStringLiteral(R"(<interface name="org.velumat.Velumat1">)")),
             qPrintable(xml));
    QVERIFY2(xml.contains(element), qPrintable(xml));
}

// All eight outputs of "all on" change in one turn of the event loop and are announced in one
// signal with the property that changed; a mode switched in a later turn comes alone after it.
void TestServiceBus::changesOfOneTurnAreAnnouncedOnce()
{
    const QDBusConnection client = connectionTo(m_bus->address(), "client");
    ChangeLog changes(client);
    // The match rule is in place once a call made after it has been answered.
    QVERIFY(!allProperties(client).isEmpty());

    m_model->setAll(true);
    QVERIFY(QTest::qWaitFor([&changes] { return !changes.signals_.isEmpty(); }, limitMs));
    m_model->setTimeControl(true);
    QVERIFY(QTest::qWaitFor([&changes] { return changes.signals_.size() >= 2; }, limitMs));

    QCOMPARE(changes.signals_.size(), 2);
    const QVariantMap& outputs = changes.signals_.at(0);
    QCOMPARE(outputs.keys(), QStringList{"Outputs"});
    QCOMPARE(unpacked<QList<bool>>(outputs.value(QStringLiteral("Outputs"))), QList<bool>(8, true));
    QCOMPARE(changes.signals_.at(1), (QVariantMap{{QStringLiteral("TimeControl"), true}}));
}

void TestServiceBus::callsReachTheModel_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<std::optional<QString>>("refusal");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("log");

    const std::optional<QString> none;
    const QString refused = QStringLiteral("Privilegierte Anweisung");
    QTest::newRow("SetOutput") << "SetOutput" << QVariantList{3, true} << none << QString()
                               << QStringList{"setOutput 3 1"};
    QTest::newRow("ToggleOutput") << "ToggleOutput" << QVariantList{8} << none << QString()
                                  << QStringList{"toggleOutput 8"};
    QTest::newRow("SetAll") << "SetAll" << QVariantList{false} << none << QString()
                            << QStringList{"setAll 0"};
    QTest::newRow("SetTimeControl") << "SetTimeControl" << QVariantList{true} << none << QString()
                                    << QStringList{"setTimeControl 1"};
    QTest::newRow("SetAutomaticControl") << "SetAutomaticControl" << QVariantList{true} << none
                                         << QString() << QStringList{"setAutomaticControl 1"};

    const QString noSuchOutput = QLatin1String(BusNames::errorNoSuchOutput);
    QTest::newRow("output 9") << "SetOutput" << QVariantList{9, true} << none << noSuchOutput
                              << QStringList();
    QTest::newRow("output 0") << "ToggleOutput" << QVariantList{0} << none << noSuchOutput
                              << QStringList();
    QTest::newRow("output -1") << "SetOutput" << QVariantList{-1, false} << none << noSuchOutput
                               << QStringList();
    QTest::newRow("output as text")
        << "ToggleOutput" << QVariantList{QStringLiteral("3")} << none
        << QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod") << QStringList();

    const QString failed = QLatin1String(BusNames::errorFailed);
    QTest::newRow("port refused") << "SetOutput" << QVariantList{3, true}
                                  << std::optional<QString>(refused) << failed
                                  << QStringList{"setOutput 3 1"};
    QTest::newRow("mode refused") << "SetTimeControl" << QVariantList{true}
                                  << std::optional<QString>(refused) << failed
                                  << QStringList{"setTimeControl 1"};
    QTest::newRow("all refused") << "SetAll" << QVariantList{true}
                                 << std::optional<QString>(refused) << failed
                                 << QStringList{"setAll 1"};
}

// Each method reaches the model once, with its arguments; an output outside 1 to 8 and an
// argument of another type never reach it; a model that refuses is answered with Failed and
// its message.
void TestServiceBus::callsReachTheModel()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(std::optional<QString>, refusal);
    QFETCH(QString, error);
    QFETCH(QStringList, log);
    m_model->refusal = refusal;

    const QDBusMessage reply =
        call(connectionTo(m_bus->address(), "client"), interface, method, arguments);
    if (error.isEmpty()) {
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    } else {
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), error);
        if (refusal)
            QCOMPARE(reply.errorMessage(), *refusal);
    }
    QCOMPARE(m_model->log, log);
}

// The properties are the service's to change: a client's Set changes nothing.
void TestServiceBus::propertiesCannotBeSet()
{
    const QDBusMessage reply =
        call(connectionTo(m_bus->address(), "client"), properties, QStringLiteral("Set"),
             {interface, QStringLiteral("TimeControl"), QVariant::fromValue(QDBusVariant(true))});
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(m_model->time, false);
    QCOMPARE(m_model->log, QStringList());
}

void TestServiceBus::failingToAttachIsOneLine_data()
{
    QTest::addColumn<bool>("busThere");
    QTest::newRow("no bus") << false;
    QTest::newRow("name held by another") << true;
}

// The service then runs without the bus and says why in one line of the journal; the object
// that holds the name goes on answering.
void TestServiceBus::failingToAttachIsOneLine()
{
    QFETCH(bool, busThere);
    const QString address =
        busThere ? m_bus->address() : QStringLiteral("unix:path=%1/none").arg(m_bus->folder());
    FakeModel model;
    ServiceBus second(model, connectionTo(address, busThere ? "second" : "none"));
    const std::optional<QString> problem = second.attach();
    QVERIFY(problem);
    QVERIFY2(!problem->isEmpty() && !problem->contains(u'\n'), qPrintable(*problem));
    if (busThere)
        QVERIFY2(problem->contains(service), qPrintable(*problem));

    QCOMPARE(call(connectionTo(m_bus->address(), "client"), interface,
                  QStringLiteral("ToggleOutput"), {2})
                 .type(),
             QDBusMessage::ReplyMessage);
    QCOMPARE(m_model->log, QStringList{"toggleOutput 2"});
    QCOMPARE(model.log, QStringList());
}

// A bus whose policy denies the switching methods: the call is refused by the bus and never
// reaches the object, while reading goes on.
void TestServiceBus::busPolicyKeepsSwitchingOut()
{
    TestBus bus(TestBus::allowEverythingButSwitching());
    QVERIFY2(bus.start(), qPrintable(bus.log()));
    FakeModel model;
    ServiceBus object(model, connectionTo(bus.address(), "denied-service"));
    QVERIFY(!object.attach());
    const QDBusConnection client = connectionTo(bus.address(), "denied-client");

    const QDBusMessage reply = call(client, interface, QStringLiteral("SetOutput"), {3, true});
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    QCOMPARE(model.log, QStringList());
    QCOMPARE(model.on.at(2), false);
    QCOMPARE(allProperties(client).value(QStringLiteral("Address")),
             QVariant(QStringLiteral("$378")));
}

void TestServiceBus::shippedPolicy_data()
{
    QTest::addColumn<bool>("member");
    QTest::newRow("member of the group") << true;
    QTest::newRow("anybody else") << false;
}

// The policy file the package installs, on a bus configured as Debian's system bus: the
// service's user owns the name, everyone reads and introspects, only the group's members switch
// and nobody sets a property. The test's own user stands in for the service's user, and its
// group, or a group it is not in, for the group velumat; root's rule stands for another user,
// as the test may run as root.
void TestServiceBus::shippedPolicy()
{
    QFETCH(bool, member);
    QFile shipped(QStringLiteral(VELUMAT_BUS_POLICY));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QString policy = QString::fromUtf8(shipped.readAll());
    const QString otherGroup = QStringLiteral("nogroup");
    if (!member && isInGroup(otherGroup))
        QSKIP("the test's user is in group nogroup");
    QCOMPARE(policy.count(QStringLiteral("user=\"velumat\"")), 1);
    QCOMPARE(policy.count(QStringLiteral("user=\"root\"")), 1);
    QCOMPARE(policy.count(QStringLiteral("group=\"velumat\"")), 1);
    policy.replace(QStringLiteral("user=\"root\""), QStringLiteral("user=\"nobody\""));
    policy.replace(QStringLiteral("user=\"velumat\""),
                   QStringLiteral("user=\"%1\"").arg(userName()));
    policy.replace(QStringLiteral("group=\"velumat\""),
                   QStringLiteral("group=\"%1\"").arg(member ? groupName() : otherGroup));
    const QTemporaryDir dir;
    const QString included = dir.filePath(QStringLiteral("org.velumat.Velumat1.conf"));
    QVERIFY(writeFile(included, policy.toUtf8()));

    // Debian's /usr/share/dbus-1/system.conf, as far as it concerns a service and its callers.
    TestBus bus("<policy context=\"default\">\n"
                "  <deny own=\"*\"/>\n"
                "  <deny send_type=\"method_call\"/>\n"
                "  <allow send_type=\"signal\"/>\n"
                "  <allow send_requested_reply=\"true\" send_type=\"method_return\"/>\n"
                "  <allow send_requested_reply=\"true\" send_type=\"error\"/>\n"
                "  <allow receive_type=\"method_call\"/>\n"
                "  <allow receive_type=\"method_return\"/>\n"
                "  <allow receive_type=\"error\"/>\n"
                "  <allow receive_type=\"signal\"/>\n"
                "  <allow send_destination=\"org.freedesktop.DBus\"\n"
                "         send_interface=\"org.freedesktop.DBus\"/>\n"
                "  <allow send_destination=\"org.freedesktop.DBus\"\n"
                "         send_interface=\"org.freedesktop.DBus.Introspectable\"/>\n"
                "  <allow send_destination=\"org.freedesktop.DBus\"\n"
                "         send_interface=\"org.freedesktop.DBus.Properties\"/>\n"
                "</policy>\n"
                "<include>" +
                included.toUtf8() + "</include>\n");
    QVERIFY2(bus.start(), qPrintable(bus.log()));
    FakeModel model;
    ServiceBus object(model, connectionTo(bus.address(), "shipped-service"));
    const std::optional<QString> problem = object.attach();
    QVERIFY2(!problem, qPrintable(problem.value_or(QString())));
    const QDBusConnection client = connectionTo(bus.address(), "shipped-client");

    QCOMPARE(allProperties(client).value(QStringLiteral("Address")),
             QVariant(QStringLiteral("$378")));
    QCOMPARE(
        call(client, properties, QStringLiteral("Get"), {interface, QStringLiteral("TimeControl")})
            .type(),
        QDBusMessage::ReplyMessage);
    QCOMPARE(call(client, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                  QStringLiteral("Introspect"))
                 .type(),
             QDBusMessage::ReplyMessage);
    const QDBusMessage set =
        call(client, properties, QStringLiteral("Set"),
             {interface, QStringLiteral("TimeControl"), QVariant::fromValue(QDBusVariant(true))});
    QCOMPARE(set.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));

    const QDBusMessage switched = call(client, interface, QStringLiteral("SetOutput"), {4, true});
    if (member) {
        QCOMPARE(switched.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(model.log, QStringList{"setOutput 4 1"});
    } else {
        QCOMPARE(switched.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
        QCOMPARE(model.log, QStringList());
    }
}

QTEST_GUILESS_MAIN(TestServiceBus)
#include "tst_service_bus.moc"
