#include "process_signal.h"
#include "test_bus.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

class ServiceRun;

// The built velumatctl against the built velumatd, both on a dbus-daemon the test starts, the
// service on a simulated port in a file: what the tool shows, what its commands do to the port,
// and how it ends. One service serves the tests that leave it running; a test that needs
// another bus or ends the service starts its own. Every wait is for something the programs do,
// with a limit; nothing is timed.
class TestVelumatctl : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void statusAsTextAndJson();
    void switchesReachThePortAtOnce_data();
    void switchesReachThePortAtOnce();
    void modesAreSwitched_data();
    void modesAreSwitched();
    void usageErrorsSendNothing_data();
    void usageErrorsSendNothing();
    void serviceAbsent_data();
    void serviceAbsent();
    void refusedCalls_data();
    void refusedCalls();
    void watchPrintsEachChangeAndEndsWithTheService();
    void watchEndsCleanlyOnASignal_data();
    void watchEndsCleanlyOnASignal();

private:
    std::unique_ptr<TestBus> m_bus;
    std::unique_ptr<ServiceRun> m_service;
};

namespace {

constexpr qint64 portOffset = 0x378;
// The limit of every wait on the built programs: generous, as the sanitizer builds and a busy
// machine are slow.
constexpr int limitMs = 30000;
// A refresh cycle of a day: after the first tick, whatever reaches the port was written by the
// call itself.
const QByteArray noRefresh = "[Port]\nRefreshInterval=86400000\n";

// What the test's programs get of its environment: the bus, the language, nothing of the
// machine's own services.
QProcessEnvironment environmentFor(const QString& busAddress)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress);
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
    env.remove(QStringLiteral("NOTIFY_SOCKET"));
    env.remove(QStringLiteral("WATCHDOG_USEC"));
    return env;
}

// Signals the test's runner ignores (a shell's background job ignores SIGINT) are the default
// again in the programs it starts.
void defaultSignals(QProcess& process)
{
    process.setChildProcessModifier([] {
        for (const int number : {SIGTERM, SIGINT, SIGHUP})
            std::signal(number, SIG_DFL);
    });
}

struct CtlRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CtlRun ctl(const QString& busAddress, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environmentFor(busAddress));
    process.start(QStringLiteral(VELUMATCTL_BINARY), arguments);
    CtlRun run;
    if (!process.waitForFinished(limitMs) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QJsonObject statusJson(const QString& busAddress)
{
    const CtlRun run = ctl(busAddress, {QStringLiteral("status"), QStringLiteral("--json")});
    return run.exitCode == 0 ? QJsonDocument::fromJson(run.out.toUtf8()).object() : QJsonObject();
}

// The outputs that are on, as the JSON status gives them: "1 3".
QString onInJson(const QJsonObject& status)
{
    QStringList on;
    for (const QJsonValue& output : status.value(QStringLiteral("outputs")).toArray())
        if (output[QStringLiteral("on")].toBool())
            on << QString::number(output[QStringLiteral("output")].toInt());
    return on.join(u' ');
}

} // namespace

// The built service on the test's bus, in a folder of its own, on a simulated port.
class ServiceRun {
public:
    // portDevice: VELUMAT_PORT_DEVICE; the port file in the folder unless given.
    ServiceRun(const TestBus& bus, const QByteArray& config, const QString& portDevice = {})
        : m_bus(bus)
        , m_config(config)
        , m_portDevice(portDevice.isEmpty() ? m_dir.filePath(QStringLiteral("port.bin"))
                                            : portDevice)
    {
    }
    // An orderly end, so that the service leaves no lock behind.
    ~ServiceRun()
    {
        if (m_process.state() != QProcess::NotRunning && !stop()) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Started and on the bus: it says it runs once it has taken its name.
    bool start()
    {
        const QString config = m_dir.filePath(QStringLiteral("velumat.conf"));
        if (!writeFile(config, m_config) || !makePortFile(portFile(), char(0xAA)))
            return false;
        QProcessEnvironment env = environmentFor(m_bus.address());
        env.insert(QStringLiteral("VELUMAT_PORT_DEVICE"), m_portDevice);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(m_dir.path());
        defaultSignals(m_process);
        m_process.start(QStringLiteral(VELUMATD_BINARY), {QStringLiteral("--config"), config});
        return m_process.waitForStarted(limitMs) &&
               QTest::qWaitFor(
                   [this] {
                       return err().contains(QStringLiteral("<6>velumatd: läuft mit")) ||
                              m_process.state() == QProcess::NotRunning;
                   },
                   limitMs) &&
               m_process.state() == QProcess::Running;
    }
    bool stop() { return signalProcess(m_process, SIGTERM) && m_process.waitForFinished(limitMs); }

    QString portFile() const { return m_dir.filePath(QStringLiteral("port.bin")); }
    int portByte() const { return byteAt(portFile(), portOffset); }
    QString err()
    {
        m_err += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_err;
    }

private:
    QTemporaryDir m_dir;
    const TestBus& m_bus;
    QByteArray m_config;
    QString m_portDevice;
    QProcess m_process;
    QString m_err;
};

void TestVelumatctl::initTestCase()
{
    m_bus = std::make_unique<TestBus>();
    QVERIFY2(m_bus->start(), qPrintable(m_bus->log()));
    m_service = std::make_unique<ServiceRun>(*m_bus, noRefresh);
    QVERIFY2(m_service->start(), qPrintable(m_service->err()));
}

void TestVelumatctl::cleanupTestCase()
{
    m_service.reset();
    m_bus.reset();
}

// The state after the start-up clear, in words and as JSON a script reads.
void TestVelumatctl::statusAsTextAndJson()
{
    QCOMPARE(ctl(m_bus->address(), {QStringLiteral("all"), QStringLiteral("off")}).exitCode, 0);
    QCOMPARE(ctl(m_bus->address(), {QStringLiteral("on"), QStringLiteral("2")}).exitCode, 0);

    for (const QStringList& arguments : {QStringList(), QStringList{"status"}}) {
        const CtlRun text = ctl(m_bus->address(), arguments);
        QCOMPARE(text.exitCode, 0);
        QCOMPARE(text.err, QString());
        const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines.at(0), QStringLiteral("Adresse                $378"));
        QCOMPARE(lines.at(1), QStringLiteral("Anschluss 1            aus"));
        QCOMPARE(lines.at(2), QStringLiteral("Anschluss 2            an"));
        QCOMPARE(lines.at(9), QStringLiteral("Zeitsteuerung          aus"));
        QCOMPARE(lines.at(10), QStringLiteral("Automatischesteuerung  aus"));
        QCOMPARE(lines.at(11), QStringLiteral("MQTT                   nicht verwendet"));
        QCOMPARE(lines.at(12), QStringLiteral("Nächste Schaltzeiten   keine"));
    }

    const CtlRun json = ctl(m_bus->address(), {QStringLiteral("status"), QStringLiteral("--json")});
    QCOMPARE(json.exitCode, 0);
    QJsonParseError error;
    const QJsonObject status = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(status.value(QStringLiteral("address")).toString(), QStringLiteral("$378"));
    const QJsonArray outputs = status.value(QStringLiteral("outputs")).toArray();
    QCOMPARE(outputs.size(), 8);
    QCOMPARE(outputs.at(1).toObject(), (QJsonObject{{"output", 2}, {"on", true}, {"name", ""}}));
    QCOMPARE(onInJson(status), QStringLiteral("2"));
    QCOMPARE(status.value(QStringLiteral("timeControl")), QJsonValue(false));
    QCOMPARE(status.value(QStringLiteral("automaticControl")), QJsonValue(false));
    QCOMPARE(status.value(QStringLiteral("mqtt")).toObject(),
             (QJsonObject{{"state", "off"}, {"status", "nicht verwendet"}}));
    QCOMPARE(status.value(QStringLiteral("nextMoments")), QJsonValue(QJsonArray()));
}

void TestVelumatctl::switchesReachThePortAtOnce_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("on");
    QTest::newRow("on 3") << QStringList{"all", "off"} << QStringList{"on", "3"} << 0x04 << "3";
    QTest::newRow("on 3 5 8") << QStringList{"all", "off"} << QStringList{"on", "3", "5", "8"}
                              << 0x94 << "3 5 8";
    QTest::newRow("on what is on")
        << QStringList{"all", "on"} << QStringList{"on", "1"} << 0xFF << "1 2 3 4 5 6 7 8";
    QTest::newRow("off 1 8") << QStringList{"all", "on"} << QStringList{"off", "1", "8"} << 0x7E
                             << "2 3 4 5 6 7";
    QTest::newRow("off what is off")
        << QStringList{"all", "off"} << QStringList{"off", "4"} << 0x00 << "";
    QTest::newRow("toggle 2 2 7") << QStringList{"all", "off"}
                                  << QStringList{"toggle", "2", "2", "7"} << 0x40 << "7";
    QTest::newRow("all on") << QStringList{"all", "off"} << QStringList{"all", "on"} << 0xFF
                            << "1 2 3 4 5 6 7 8";
    QTest::newRow("all off") << QStringList{"all", "on"} << QStringList{"all", "off"} << 0x00 << "";
}

// Each command has written the port by the time velumatctl ends, though the service's refresh
// cycle is off; the service's state says the same.
void TestVelumatctl::switchesReachThePortAtOnce()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, command);
    QFETCH(int, port);
    QFETCH(QString, on);
    QCOMPARE(ctl(m_bus->address(), before).exitCode, 0);
    const CtlRun run = ctl(m_bus->address(), command);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QString());
    QCOMPARE(m_service->portByte(), port);
    QCOMPARE(onInJson(statusJson(m_bus->address())), on);
}

void TestVelumatctl::modesAreSwitched_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key");
    QTest::newRow("time-control") << "time-control"
                                  << "timeControl";
    QTest::newRow("auto-control") << "auto-control"
                                  << "automaticControl";
}

void TestVelumatctl::modesAreSwitched()
{
    QFETCH(QString, command);
    QFETCH(QString, key);
    for (const bool on : {true, false}) {
        const CtlRun run =
            ctl(m_bus->address(), {command, on ? QStringLiteral("on") : QStringLiteral("off")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(statusJson(m_bus->address()).value(key), QJsonValue(on));
    }
}

void TestVelumatctl::usageErrorsSendNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("output 9") << QStringList{"on", "9"} << "»9« ist kein Anschluss";
    QTest::newRow("output 0 after a good one")
        << QStringList{"toggle", "1", "0"} << "»0« ist kein Anschluss";
    QTest::newRow("output with a sign") << QStringList{"on", "+3"} << "»+3« ist kein Anschluss";
    QTest::newRow("no output") << QStringList{"off"} << "»off« braucht die Nummer";
    QTest::newRow("all without on or off") << QStringList{"all"} << "»all« braucht »on« oder »off«";
    QTest::newRow("mode maybe") << QStringList{"time-control", "maybe"}
                                << "braucht »on« oder »off«";
    QTest::newRow("mode twice") << QStringList{"auto-control", "on", "off"}
                                << "Zu viele Argumente: »off«";
    QTest::newRow("unknown word") << QStringList{"switch", "3"} << "Unbekannter Befehl »switch«";
    QTest::newRow("status with more") << QStringList{"status", "3"} << "Zu viele Argumente: »3«";
    QTest::newRow("json with a switch")
        << QStringList{"all", "on", "--json"} << "--json gilt nur für »status«";
    QTest::newRow("unknown option") << QStringList{"--all"} << "Unbekannte Option 'all'";
    QTest::newRow("language not offered")
        << QStringList{"--language", "fr", "all", "on"} << "»fr« ist keine Sprache";
}

// Status 2 and the reason on standard error; the port and the service stay as they were.
void TestVelumatctl::usageErrorsSendNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QCOMPARE(ctl(m_bus->address(), {QStringLiteral("all"), QStringLiteral("off")}).exitCode, 0);
    QVERIFY(putByte(m_service->portFile(), portOffset, 0x5A));
    const CtlRun run = ctl(m_bus->address(), arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(QStringLiteral("velumatctl: ")) && run.err.contains(message),
             qPrintable(run.err));
    QCOMPARE(m_service->portByte(), 0x5A);
    const QJsonObject status = statusJson(m_bus->address());
    QCOMPARE(onInJson(status), QString());
    QCOMPARE(status.value(QStringLiteral("timeControl")), QJsonValue(false));
    QCOMPARE(status.value(QStringLiteral("automaticControl")), QJsonValue(false));
}

void TestVelumatctl::serviceAbsent_data()
{
    QTest::addColumn<bool>("busThere");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString notRunning = QStringLiteral("velumatctl: velumatd läuft nicht. Gestartet wird er "
                                              "mit »sudo systemctl start velumatd«.\n");
    QTest::newRow("status") << true << QStringList{"status"} << notRunning;
    QTest::newRow("on") << true << QStringList{"on", "3"} << notRunning;
    QTest::newRow("watch") << true << QStringList{"watch"} << notRunning;
    QTest::newRow("no bus") << false << QStringList{"all", "on"}
                            << "velumatctl: Der Systembus ist nicht zu erreichen";
}

// Status 1 and one line that says how the service is started.
void TestVelumatctl::serviceAbsent()
{
    QFETCH(bool, busThere);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    TestBus empty;
    QVERIFY2(empty.start(), qPrintable(empty.log()));
    const QString address =
        busThere ? empty.address() : QStringLiteral("unix:path=%1/none").arg(empty.folder());
    const CtlRun run = ctl(address, arguments);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(message) && run.err.count(u'\n') == 1 &&
                 run.err.contains(QStringLiteral("sudo systemctl start velumatd")),
             qPrintable(run.err));
}

void TestVelumatctl::refusedCalls_data()
{
    QTest::addColumn<bool>("busDenies");
    QTest::addColumn<bool>("portRefused");
    QTest::addColumn<QString>("message");
    QTest::newRow("bus denies") << true << false
                                << "velumatctl: Der Systembus lässt das nicht zu (";
    QTest::newRow("port refused") << false << true
                                  << "velumatctl: velumatd lehnt ab: Privilegierte Anweisung";
}

// Status 4 and why. A bus that denies the call says who may switch; a service whose port
// refuses the write says so, as a click would.
void TestVelumatctl::refusedCalls()
{
    QFETCH(bool, busDenies);
    QFETCH(bool, portRefused);
    QFETCH(QString, message);
    TestBus bus(busDenies ? TestBus::allowEverythingButSwitching() : TestBus::allowEverything());
    QVERIFY2(bus.start(), qPrintable(bus.log()));
    // A folder where the port's file should be: every write is refused.
    const QTemporaryDir folder;
    ServiceRun service(bus, noRefresh, portRefused ? folder.path() : QString());
    QVERIFY2(service.start(), qPrintable(service.err()));

    const CtlRun run = ctl(bus.address(), {QStringLiteral("on"), QStringLiteral("3")});
    QCOMPARE(run.exitCode, 4);
    QVERIFY2(run.err.startsWith(message) && run.err.count(u'\n') == 1, qPrintable(run.err));
    if (busDenies) {
        QVERIFY2(run.err.contains(QStringLiteral("sudo adduser $USER velumat")),
                 qPrintable(run.err));
        QCOMPARE(onInJson(statusJson(bus.address())), QString());
        QCOMPARE(service.portByte(), 0x00);
    }
}

// A line for the state at the start, then one for each change as it comes, whatever made it;
// the service's end ends the watch with status 1 and a line saying so.
void TestVelumatctl::watchPrintsEachChangeAndEndsWithTheService()
{
    // A service of its own, on a bus of its own, to be ended.
    TestBus bus;
    QVERIFY2(bus.start(), qPrintable(bus.log()));
    ServiceRun own(bus, noRefresh);
    QVERIFY2(own.start(), qPrintable(own.err()));

    QProcess watch;
    watch.setProcessEnvironment(environmentFor(bus.address()));
    defaultSignals(watch);
    watch.start(QStringLiteral(VELUMATCTL_BINARY), {QStringLiteral("watch")});
    QStringList lines;
    const auto lineCount = [&](qsizetype count) {
        return QTest::qWaitFor(
            [&] {
                while (watch.canReadLine())
                    lines << QString::fromLocal8Bit(watch.readLine()).trimmed().mid(9);
                return lines.size() >= count;
            },
            limitMs);
    };
    QVERIFY(lineCount(1));
    QCOMPARE(lines.at(0), QStringLiteral("Adresse $378; alle Anschlüsse aus; Zeitsteuerung aus; "
                                         "Automatischesteuerung aus; MQTT: nicht verwendet"));

    QCOMPARE(ctl(bus.address(), {QStringLiteral("on"), QStringLiteral("2")}).exitCode, 0);
    QVERIFY(lineCount(2));
    QCOMPARE(ctl(bus.address(), {QStringLiteral("time-control"), QStringLiteral("on")}).exitCode,
             0);
    QVERIFY(lineCount(3));
    QCOMPARE(ctl(bus.address(), {QStringLiteral("all"), QStringLiteral("on")}).exitCode, 0);
    QVERIFY(lineCount(10));
    QCOMPARE(lines.mid(1), (QStringList{"Anschluss 2: an", "Zeitsteuerung an", "Anschluss 1: an",
                                        "Anschluss 3: an", "Anschluss 4: an", "Anschluss 5: an",
                                        "Anschluss 6: an", "Anschluss 7: an", "Anschluss 8: an"}));

    QVERIFY(own.stop());
    QVERIFY(watch.waitForFinished(limitMs));
    QCOMPARE(watch.exitStatus(), QProcess::NormalExit);
    QCOMPARE(watch.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(watch.readAllStandardError());
    QVERIFY2(err.startsWith(QStringLiteral("velumatctl: velumatd hat sich beendet.")) &&
                 err.count(u'\n') == 1,
             qPrintable(err));
}

void TestVelumatctl::watchEndsCleanlyOnASignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

void TestVelumatctl::watchEndsCleanlyOnASignal()
{
    QFETCH(int, signal);
    QProcess watch;
    watch.setProcessEnvironment(environmentFor(m_bus->address()));
    defaultSignals(watch);
    watch.start(QStringLiteral(VELUMATCTL_BINARY), {QStringLiteral("watch")});
    QVERIFY(QTest::qWaitFor([&watch] { return watch.canReadLine(); }, limitMs));
    QVERIFY(signalProcess(watch, signal));
    QVERIFY(watch.waitForFinished(limitMs));
    QCOMPARE(watch.exitStatus(), QProcess::NormalExit);
    QCOMPARE(watch.exitCode(), 0);
    QCOMPARE(watch.readAllStandardError(), QByteArray());
}

QTEST_GUILESS_MAIN(TestVelumatctl)
#include "tst_velumatctl.moc"
