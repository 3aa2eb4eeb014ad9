#include "broker_client.h"
#include "clock.h"
#include "process_signal.h"
#include "pty_board.h"
#include "shown_text.h"
#include "test_broker.h"
#include "test_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <unistd.h>

// Starts the built program offscreen on a simulated port and checks what the port got, and
// with remote control what a mosquitto broker started by the test got. This is the one test
// that runs the real program on real time: it waits for what the program writes, never for a
// fixed time, and asserts no timing.
class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void clearsThePortAtStartAndKeepsRefreshingIt();
    void remembersThePortAddressForTheNextRun();
    void rememberedAddressThatIsNoAddressGivesTheDefault();
    void endsInOrderOnASignal_data();
    void endsInOrderOnASignal();
    void secondProgramOnThePortWritesNothingAndEnds();
    void namesThePortsCauseOnceAndComesBack();
    void answersOnTheTerminalWithoutADisplay_data();
    void answersOnTheTerminalWithoutADisplay();
    void mqttPublishesEverythingAndObeysCommands();
    void mqttIgnoresARetainedCommandAtStart();
    void mqttSecondProgramOnTheNodeLeavesItToTheFirst();
    void mqttOptionsThisRunWouldIgnoreEndIt();
    void startsWithAStandardDescriptorClosed();
    void mqttComesBackAfterABrokerRestart();
    void mqttKilledProgramLeavesItsWill();
    void mqttRefusedLogin_data();
    void mqttRefusedLogin();
    void mqttTls_data();
    void mqttTls();
    void drivesAnLcusBoardOnAPseudoTerminal();
    void secondProgramOnTheBoardByAnotherPathWritesNothingAndEnds();
};

namespace {

constexpr qint64 portOffset = 0x378;
// The limit of every wait on the built program: generous, as the sanitizer builds and a busy
// machine are slow.
constexpr int limitMs = 30000;

// The locks of the simulated port lie beside its file.
QStringList lockFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("velumat-*.lock")}, QDir::Files);
}

// The program offscreen on a simulated port, its settings and runtime folder in a folder of
// the test's own. Its standard error goes to the test's, unless the test reads it. inChild runs
// in the started process just before the program.
void startProgram(QProcess& program, const QString& folder, const QString& portFile,
                  const QStringList& arguments = {},
                  QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel,
                  const std::function<void()>& inChild = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELUMAT_PORT_DEVICE"), portFile);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    const QString runtime = folder + QStringLiteral("/runtime");
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder);
    program.setProcessChannelMode(channels);
    // The signals that end the program as a desktop starts it, whatever this test inherited.
    program.setChildProcessModifier([inChild] {
        for (const int number : {SIGTERM, SIGINT, SIGHUP})
            std::signal(number, SIG_DFL);
        if (inChild)
            inChild();
    });
    program.start(QStringLiteral(VELUMAT_BINARY), arguments);
    QVERIFY(program.waitForStarted());
}

void stopProgram(QProcess& program)
{
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished();
    }
}

// The built program with remote control for the node "test" on a broker of the test's own, on
// a simulated port; what it writes to standard error is kept.
class RemoteProgram {
public:
    RemoteProgram(int brokerPort, const QStringList& more = {},
                  const QString& scheme = QStringLiteral("mqtt://"))
    {
        QVERIFY(makePortFile(m_portFile, char(0xAA)));
        startProgram(m_process, m_dir.path(), m_portFile,
                     QStringList{QStringLiteral("--mqtt"),
                                 scheme + QStringLiteral("127.0.0.1:%1").arg(brokerPort),
                                 QStringLiteral("--mqtt-node"), QStringLiteral("test")} +
                         more,
                     QProcess::SeparateChannels);
    }
    ~RemoteProgram()
    {
        if (m_process.state() != QProcess::NotRunning)
            stopProgram(m_process);
    }

    QProcess& process() { return m_process; }
    int portByte() const { return byteAt(m_portFile, portOffset); }
    // Standard error so far.
    QString err()
    {
        m_err += QString::fromUtf8(m_process.readAllStandardError());
        return m_err;
    }
    qsizetype errLines(const QString& text) { return err().count(text); }

private:
    QTemporaryDir m_dir;
    QString m_portFile = m_dir.filePath(QStringLiteral("port.bin"));
    QProcess m_process;
    QString m_err;
};

// The ten switches of node "test" by their keys in the topics and unique ids.
QStringList switchKeys()
{
    QStringList keys;
    for (int n = 1; n <= 8; ++n)
        keys << QStringLiteral("output%1").arg(n);
    return keys << QStringLiteral("automatic") << QStringLiteral("timecontrol");
}

QString stateTopic(const QString& key)
{
    QString path = key;
    if (key.startsWith(QStringLiteral("output")))
        path.insert(6, u'/');
    return QStringLiteral("velumat/test/") + path;
}

// What a client that comes later finds kept by the broker for node "test": its status, each
// switch's state, and the device message that offers each switch under its unique id.
bool everythingRetained(const BrokerClient& later, const QString& status, const QString& output3)
{
    if (later.on(QStringLiteral("velumat/test/status")) != QStringList{status + " retained"})
        return false;
    const QString retained = QStringLiteral(" retained");
    const QStringList device = later.on(QStringLiteral("homeassistant/device/velumat_test/config"));
    if (device.size() != 1 || !device.first().endsWith(retained))
        return false;
    const QJsonObject components =
        QJsonDocument::fromJson(device.first().chopped(retained.size()).toUtf8())
            .object()
            .value(QStringLiteral("cmps"))
            .toObject();
    for (const QString& key : switchKeys()) {
        const QString state = key == QLatin1String("output3") ? output3 : QStringLiteral("OFF");
        if (later.on(stateTopic(key)) != QStringList{state + retained} ||
            components.value(key).toObject().value(QStringLiteral("uniq_id")).toString() !=
                QStringLiteral("velumat_test_") + key)
            return false;
    }
    return true;
}

// A client that watches everything of node "test" and its discovery.
bool watchNode(BrokerClient& client, int port)
{
    return client.watch(port, QStringLiteral("velumat/test/#")) &&
           client.subscribe(QStringLiteral("homeassistant/device/#"));
}

} // namespace

void TestEndToEnd::clearsThePortAtStartAndKeepsRefreshingIt()
{
    QTemporaryDir dir;
    const QString portFile = dir.filePath(QStringLiteral("port.bin"));
    QVERIFY(makePortFile(portFile, char(0xAA)));

    QProcess program;
    startProgram(program, dir.path(), portFile);

    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, portOffset), 0, limitMs);
    // Only the data register's offset is written.
    QCOMPARE(byteAt(portFile, portOffset - 1), 0xAA);
    QCOMPARE(byteAt(portFile, portOffset + 1), 0xAA);

    // Something else changes the port: the refresh cycle writes the outputs again.
    QVERIFY(putByte(portFile, portOffset, 0x55));
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, portOffset), 0, limitMs);
    QCOMPARE(program.state(), QProcess::Running);
    stopProgram(program);
}

void TestEndToEnd::remembersThePortAddressForTheNextRun()
{
    QTemporaryDir dir;
    const QString portFile = dir.filePath(QStringLiteral("port.bin"));
    const QString settingsFile = dir.filePath(QStringLiteral("config/velumat/velumat.conf"));
    const QString schedule = dir.filePath(QStringLiteral("plan.zct"));
    QVERIFY(writeFile(schedule, "07:30:00\r\n15.12.26\r\n"));
    QVERIFY(makePortFile(portFile, char(0xAA)));

    // The first run confirms the port D010 and opens a schedule, which writes the settings;
    // then it is cut off without an orderly end, as by a power cut.
    {
        QProcess first;
        startProgram(first, dir.path(), portFile,
                     {QStringLiteral("--port"), QStringLiteral("D010"), schedule});
        QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, 0xD010), 0, limitMs);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settingsFile), limitMs);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }
    QVERIFY(putByte(portFile, 0xD010, 0xAA));

    // The second run, without options, clears and refreshes the remembered port.
    QProcess second;
    startProgram(second, dir.path(), portFile);
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, 0xD010), 0, limitMs);
    QVERIFY(putByte(portFile, 0xD010, 0x55));
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, 0xD010), 0, limitMs);
    QCOMPARE(second.state(), QProcess::Running);
    // Neither run touched the design address.
    QCOMPARE(byteAt(portFile, portOffset), 0xAA);
    stopProgram(second);
}

// A settings file from a version that took `--port $'378\n'`: the start clears the default
// port instead, says so once, and the orderly end remembers the default.
void TestEndToEnd::rememberedAddressThatIsNoAddressGivesTheDefault()
{
    QTemporaryDir dir;
    const QString portFile = dir.filePath(QStringLiteral("port.bin"));
    const QString settingsFile = dir.filePath(QStringLiteral("config/velumat/velumat.conf"));
    QVERIFY(makePortFile(portFile, char(0xAA)));
    // As QSettings wrote it.
    QVERIFY(writeFile(settingsFile, "[Port1]\nPortAddress=\"$378\\n\"\n"));

    QProcess program;
    startProgram(program, dir.path(), portFile, {}, QProcess::SeparateChannels);
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, portOffset), 0, limitMs);
    const QString told =
        QStringLiteral("velumat: Die gemerkte Portadresse »$378\\x0a« in %1 ist keine Adresse, "
                       "auf die Velumat schreibt; es gilt die Voreinstellung 378.\n")
            .arg(settingsFile);
    QString errors;
    QTRY_VERIFY_WITH_TIMEOUT(
        (errors += QString::fromUtf8(program.readAllStandardError())).contains(told), limitMs);
    // Refreshed: the program runs its event loop, and a signal ends it in order.
    QVERIFY(putByte(portFile, portOffset, 0x55));
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, portOffset), 0, limitMs);
    QCOMPARE(program.state(), QProcess::Running);
    stopProgram(program);
    QCOMPARE(program.exitCode(), 0);
    errors += QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(errors.count(QStringLiteral("velumat: ")), 1);
    const QSettings remembered(settingsFile, QSettings::IniFormat);
    QCOMPARE(remembered.value("Port/Address").toString(), QStringLiteral("$378"));
}

void TestEndToEnd::endsInOrderOnASignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM (shutdown)") << int(SIGTERM);
    QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
    QTest::newRow("SIGHUP (logout)") << int(SIGHUP);
}

// Output 1 switched on by automatic control with an hour's run time, the port 3BC given on
// the command line and not yet remembered: the signal ends the program with status 0, the
// port keeps its byte and the settings file holds the port.
void TestEndToEnd::endsInOrderOnASignal()
{
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    const QString portFile = dir.filePath(QStringLiteral("port.bin"));
    const QString settingsFile = dir.filePath(QStringLiteral("config/velumat/velumat.conf"));
    QVERIFY(makePortFile(portFile, char(0xAA)));
    const QByteArray before = "[Auto]\nCheckBox1=true\nEdit1=3600000\n";
    QVERIFY(writeFile(settingsFile, before));

    QProcess program;
    startProgram(
        program, dir.path(), portFile,
        {QStringLiteral("--port"), QStringLiteral("3BC"), QStringLiteral("--auto-control")});
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, 0x3BC), 1, limitMs);
    QCOMPARE(readFile(settingsFile), before);
    QCOMPARE(lockFiles(dir.path()).size(), 1);

    QVERIFY(signalProcess(program, signalNumber));
    QVERIFY(program.waitForFinished(limitMs));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(byteAt(portFile, 0x3BC), 1);
    QCOMPARE(byteAt(portFile, portOffset), 0xAA);
    const QSettings remembered(settingsFile, QSettings::IniFormat);
    QCOMPARE(remembered.value("Port/Address").toString(), QStringLiteral("$3BC"));
    QCOMPARE(remembered.value("Output1/Cycle").toString(), QStringLiteral("true"));
    QCOMPARE(lockFiles(dir.path()), QStringList());
}

// A second start on the port of a running program (a second click on the menu entry): it
// writes nothing to the port, tells who holds it and ends with status 3, also when its box is
// closed by a logout. The first is held still meanwhile, so that no refresh of its own could
// hide a write of the second; the port list names the first.
void TestEndToEnd::secondProgramOnThePortWritesNothingAndEnds()
{
    QTemporaryDir dir;
    const QString portFile = dir.filePath(QStringLiteral("port.bin"));
    QVERIFY(makePortFile(portFile, char(0xAA)));
    QProcess first;
    startProgram(first, dir.path(), portFile);
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, portOffset), 0, limitMs);
    const QString heldBy = QStringLiteral("von Velumat belegt (Prozess %1, Programm %2)")
                               .arg(first.processId())
                               .arg(QFileInfo(QStringLiteral(VELUMAT_BINARY)).fileName());

    QProcess list;
    startProgram(list, dir.path(), portFile, {QStringLiteral("--list-ports")},
                 QProcess::SeparateChannels);
    QVERIFY(list.waitForFinished(limitMs));
    QCOMPARE(list.exitCode(), 0);
    const QString listed = QString::fromUtf8(list.readAllStandardOutput());
    QVERIFY2(listed.contains(QStringLiteral("Adresse 378 ist ") + heldBy + u'.'),
             qPrintable(listed));

    QVERIFY(signalProcess(first, SIGSTOP));
    QVERIFY(putByte(portFile, portOffset, 0x5A));
    const QByteArray before = readFile(portFile);
    QProcess second;
    startProgram(second, dir.path(), portFile, {}, QProcess::SeparateChannels);
    const QString told = QStringLiteral("velumat: Port 378 ist ") + heldBy +
                         QStringLiteral(". Velumat wird beendet, ohne auf den Port zu "
                                        "schreiben.\n");
    QString errors;
    QTRY_VERIFY_WITH_TIMEOUT(
        (errors += QString::fromUtf8(second.readAllStandardError())).contains(told), limitMs);
    QCOMPARE(second.state(), QProcess::Running);
    QVERIFY(signalProcess(second, SIGTERM));
    QVERIFY(second.waitForFinished(limitMs));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 3);
    QCOMPARE(byteAt(portFile, portOffset), 0x5A);
    QCOMPARE(readFile(portFile), before);
    QCOMPARE(lockFiles(dir.path()).size(), 1);

    QVERIFY(signalProcess(first, SIGCONT));
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, portOffset), 0, limitMs);
    QCOMPARE(first.state(), QProcess::Running);
    stopProgram(first);
    QCOMPARE(lockFiles(dir.path()), QStringList());
}

// The simulated port's folder is missing at the start and appears later, as a disk mounted
// late would: standard error names the cause once, and the port is written as soon as it can
// be.
void TestEndToEnd::namesThePortsCauseOnceAndComesBack()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("later"));
    const QString portFile = folder + QStringLiteral("/port.bin");
    QProcess program;
    startProgram(program, dir.path(), portFile, {}, QProcess::SeparateChannels);

    const QString cause =
        QStringLiteral("velumat: Port 378: Der letzte Schreibversuch scheiterte: Die Datei %1 "
                       "aus VELUMAT_PORT_DEVICE ist nicht beschreibbar; Abhilfe: "
                       "VELUMAT_PORT_DEVICE auf eine beschreibbare Datei setzen.")
            .arg(portFile);
    QString errors;
    QTRY_VERIFY_WITH_TIMEOUT(
        (errors += QString::fromUtf8(program.readAllStandardError())).contains(cause), limitMs);
    QVERIFY(QDir().mkpath(folder));
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, portOffset), 0, limitMs);
    QCOMPARE(program.state(), QProcess::Running);
    stopProgram(program);
    errors += QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(errors.count(QStringLiteral("velumat: Port 378: Der letzte Schreibversuch")), 1);
    // The lock could not lie beside the missing file: where it lies instead is said once.
    QCOMPARE(errors.count(QStringLiteral("velumat: Port 378: Die Sperre liegt in ")), 1);
}

void TestEndToEnd::answersOnTheTerminalWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    // QT_QPA_PLATFORM, none when empty.
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--help") << QStringList{"--help"} << "" << 0 << "--time-control"
                            << "";
    QTest::newRow("-h") << QStringList{"-h"} << "" << 0 << "--list-ports"
                        << "";
    QTest::newRow("--version") << QStringList{"--version"} << "" << 0 << "velumat 1."
                               << "";
    QTest::newRow("-v") << QStringList{"-v"} << "" << 0 << "velumat 1."
                        << "";
    QTest::newRow("unknown option") << QStringList{"--colour"} << "" << 2 << ""
                                    << "colour";
    QTest::newRow("a second file") << QStringList{"a.zct", "b.zct"} << "" << 2 << ""
                                   << "Nur eine Zeitplandatei";
    QTest::newRow("bad port") << QStringList{"--port", "xyz"} << "" << 2 << ""
                              << "»xyz«";
    QTest::newRow("a language without a translation")
        << QStringList{"--language", "xx"} << "" << 2 << ""
        << "»xx« ist keine Sprache von Velumat: --language nimmt de (Deutsch) oder en (Englisch).";
    QTest::newRow("bad text after a board's kind")
        << QStringList{"--port", "gpio:gpiochip0:5,x"} << "" << 2 << ""
        << "„x“ ist keine Leitungsnummer";
    QTest::newRow("--list-ports on the simulated port")
        << QStringList{"--list-ports"} << "" << 0 << "simuliert"
        << "";
    QTest::newRow("bad port with a line end") << QStringList{"--port", "378\n"} << "" << 2 << ""
                                              << "»378\\x0a« ist keine Portadresse";
    QTest::newRow("a port of a hundred thousand digits")
        << QStringList{"--port", QString(100000, u'7')} << "" << 2 << ""
        << "»" + QString(64, u'7') + "…« ist keine Portadresse";
    QTest::newRow("no parallel port at that address")
        << QStringList{"--port", "64"} << "" << 2 << ""
        << "--port Adresse 64 wird nicht beschrieben: Unter 100 und bei CF8 bis CFF";
    const QString noDisplay = "velumat: Velumat braucht eine grafische Sitzung";
    QTest::newRow("a start without a display") << QStringList{} << "" << 1 << "" << noDisplay;
    QTest::newRow("a start on a platform that cannot work here")
        << QStringList{"--time-control"} << "xcb" << 1 << "" << noDisplay;
    QTest::newRow("a start on a platform that does not exist")
        << QStringList{} << "keine" << 1 << "" << noDisplay;
}

void TestEndToEnd::answersOnTheTerminalWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const QString portFile = dir.filePath(QStringLiteral("port.bin"));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display of any kind: a window could not even be tried.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("VELUMAT_PORT_DEVICE"), portFile);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    program.start(QStringLiteral(VELUMAT_BINARY), arguments);
    QVERIFY(program.waitForFinished(limitMs));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString stdOut = QString::fromUtf8(program.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.contains(out), qPrintable(stdOut));
    QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.contains(err), qPrintable(stdErr));
    // A few lines at most, whatever was given.
    QVERIFY2(stdErr.size() < 2000, qPrintable(stdErr));
    // Nothing was started: no port written, no settings written.
    QVERIFY(!QFile::exists(portFile));
    QVERIFY(!QDir(dir.filePath(QStringLiteral("config"))).exists());
}

// The switches and the status are kept by the broker for whoever comes later; a command
// switches the output's port bit and its new state is published; bad commands change nothing
// and are told on standard error; the orderly end leaves the last states and "offline".
void TestEndToEnd::mqttPublishesEverythingAndObeysCommands()
{
    TestBroker broker;
    QVERIFY(broker.start());
    BrokerClient client;
    QVERIFY(client.watch(broker.port(), QStringLiteral("velumat/test/#")));
    RemoteProgram program(broker.port());
    QTRY_VERIFY_WITH_TIMEOUT(client.on(QStringLiteral("velumat/test/status")).contains("online"),
                             limitMs);
    QCOMPARE(program.portByte(), 0);
    {
        BrokerClient later(QStringLiteral("velumat-later"));
        QVERIFY(watchNode(later, broker.port()));
        QTRY_VERIFY_WITH_TIMEOUT(everythingRetained(later, "online", "OFF"), limitMs);
    }

    QVERIFY(client.publish(QStringLiteral("velumat/test/output/3/set"), "ON"));
    QTRY_COMPARE_WITH_TIMEOUT(program.portByte(), 4, limitMs);
    QTRY_COMPARE_WITH_TIMEOUT(client.on(QStringLiteral("velumat/test/output/3")).last(),
                              QStringLiteral("ON"), limitMs);

    const QStringList bad{"velumat/test/output/3/set off", "velumat/test/output/3/set ",
                          "velumat/test/output/9/set ON", "velumat/test/automatic/set TOGGLE",
                          "velumat/test/output/3/set On"};
    for (const QString& command : bad) {
        const qsizetype blank = command.indexOf(u' ');
        QVERIFY(client.publish(command.left(blank), command.mid(blank + 1).toUtf8()));
    }
    QTRY_COMPARE_WITH_TIMEOUT(program.errLines(QStringLiteral("MQTT-Befehl an")), bad.size(),
                              limitMs);
    // The commands came in order, so all of them have been handled now.
    QCOMPARE(program.portByte(), 4);
    QCOMPARE(client.on(QStringLiteral("velumat/test/output/3")).last(), QStringLiteral("ON"));
    QCOMPARE(client.on(QStringLiteral("velumat/test/automatic")).size(), 1);

    client.clear();
    QVERIFY(signalProcess(program.process(), SIGTERM));
    QVERIFY(program.process().waitForFinished(limitMs));
    QCOMPARE(program.process().exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(client.on(QStringLiteral("velumat/test/status")),
                              QStringList{"offline"}, limitMs);
    QCOMPARE(client.on(QStringLiteral("velumat/test/output/3")), QStringList{"ON"});
    QVERIFY2(program.err().contains(QStringLiteral("velumat: MQTT: verbunden mit 127.0.0.1")),
             qPrintable(program.err()));
}

// A command the broker kept from earlier is never carried out: the start switches nothing.
void TestEndToEnd::mqttIgnoresARetainedCommandAtStart()
{
    TestBroker broker;
    QVERIFY(broker.start());
    BrokerClient client;
    QVERIFY(client.watch(broker.port(), QStringLiteral("velumat/test/#")));
    QVERIFY(client.publish(QStringLiteral("velumat/test/output/1/set"), "ON", true));
    RemoteProgram program(broker.port());
    QTRY_VERIFY_WITH_TIMEOUT(client.on(QStringLiteral("velumat/test/status")).contains("online"),
                             limitMs);
    // A live command after it: once it shows, the kept one has been seen and passed over.
    QVERIFY(client.publish(QStringLiteral("velumat/test/output/2/set"), "ON"));
    QTRY_COMPARE_WITH_TIMEOUT(program.portByte(), 2, limitMs);
    QCOMPARE(client.on(QStringLiteral("velumat/test/output/1")), QStringList{"OFF"});
    // Told once, like any command that is not carried out.
    QCOMPARE(program.errLines(QStringLiteral("MQTT-Befehl")), 1);
    QVERIFY2(program.err().contains(QStringLiteral(
                 "velumat: MQTT-Befehl an »velumat/test/output/1/set« ignoriert: vom Broker "
                 "aufbewahrt (retained); ein aufbewahrter Befehl wird nie ausgeführt\n")),
             qPrintable(program.err()));
}

// Two programs on one node, as two cloned machines would be: for 15 s the first keeps the node
// and its status never leaves "online"; the second publishes nothing under it, obeys none of its
// commands and says once who holds it. Once the first ends, the second takes the node over.
void TestEndToEnd::mqttSecondProgramOnTheNodeLeavesItToTheFirst()
{
    TestBroker broker;
    QVERIFY(broker.start());
    BrokerClient client;
    QVERIFY(client.watch(broker.port(), QStringLiteral("velumat/test/#")));
    RemoteProgram first(broker.port());
    QTRY_VERIFY_WITH_TIMEOUT(client.on(QStringLiteral("velumat/test/status")).contains("online"),
                             limitMs);
    RemoteProgram second(broker.port());
    const QString held = QStringLiteral("velumat: MQTT: Knoten »test« wird schon von Velumat auf "
                                        "»%1« (Prozess %2) verwendet; warte, bis er frei wird\n")
                             .arg(shownText(QSysInfo::machineHostName()))
                             .arg(first.process().processId());
    QTRY_VERIFY2_WITH_TIMEOUT(second.err().contains(held), qPrintable(second.err()), limitMs);
    QVERIFY(client.publish(QStringLiteral("velumat/test/output/3/set"), "ON"));
    QTRY_COMPARE_WITH_TIMEOUT(first.portByte(), 4, limitMs);

    const auto disturbed = [&] {
        return client.on(QStringLiteral("velumat/test/status")).contains("offline") ||
               second.portByte() != 0 || second.process().state() != QProcess::Running ||
               first.process().state() != QProcess::Running;
    };
    QVERIFY(!QTest::qWaitFor(disturbed, 15000));
    QCOMPARE(client.on(QStringLiteral("velumat/test/status")), QStringList{"online"});
    QCOMPARE(client.on(QStringLiteral("velumat/test/output/3")), (QStringList{"OFF", "ON"}));
    // The first's claim, and once more as its answer to the second's question whether it is
    // there.
    QCOMPARE(client.on(QStringLiteral("velumat/test/instance")).size(), 2);
    QCOMPARE(second.errLines(QStringLiteral("velumat: MQTT")), 1);

    // The second claims the node beside the first's "offline", so it says "online" before its
    // claim, and again once its states are out.
    QVERIFY(signalProcess(first.process(), SIGTERM));
    QVERIFY(first.process().waitForFinished(limitMs));
    QTRY_COMPARE_WITH_TIMEOUT(client.on(QStringLiteral("velumat/test/status")),
                              (QStringList{"online", "offline", "online", "online"}), limitMs);
    QTRY_VERIFY2_WITH_TIMEOUT(
        second.err().contains(QStringLiteral("velumat: MQTT: verbunden mit 127.0.0.1")),
        qPrintable(second.err()), limitMs);
    QCOMPARE(client.on(QStringLiteral("velumat/test/output/3")),
             (QStringList{"OFF", "ON", "ON", "OFF"}));
    QVERIFY(client.publish(QStringLiteral("velumat/test/output/5/set"), "ON"));
    QTRY_COMPARE_WITH_TIMEOUT(second.portByte(), 16, limitMs);
}

// A remote option that this run could only ignore ends it as a usage error does, once the
// (here missing) remembered settings are read: exit status 2, nothing written to the port.
void TestEndToEnd::mqttOptionsThisRunWouldIgnoreEndIt()
{
    QTemporaryDir dir;
    const QString portFile = dir.filePath(QStringLiteral("port.bin"));
    QVERIFY(makePortFile(portFile, char(0xAA)));
    const QByteArray before = readFile(portFile);
    QProcess program;
    startProgram(program, dir.path(), portFile,
                 {QStringLiteral("--mqtt-node"), QStringLiteral("garage")},
                 QProcess::SeparateChannels);
    QVERIFY(program.waitForFinished(limitMs));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 2);
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("velumat: --mqtt-node gilt nur zusammen mit --mqtt oder "
                                         "mit der im Fenster »Fernsteuerung« eingeschalteten "
                                         "Fernsteuerung, und beides fehlt.\n»velumat --help« "
                                         "zeigt alle Optionen.\n")),
             qPrintable(err));
    QCOMPARE(readFile(portFile), before);
    QCOMPARE(lockFiles(dir.path()), QStringList());
}

// Started with standard input closed, the program keeps descriptor 0 for /dev/null: no file of
// its own gets the number that a library or a careless close might hit.
void TestEndToEnd::startsWithAStandardDescriptorClosed()
{
    QTemporaryDir dir;
    const QString portFile = dir.filePath(QStringLiteral("port.bin"));
    QVERIFY(makePortFile(portFile, char(0xAA)));
    QProcess program;
    startProgram(program, dir.path(), portFile, {}, QProcess::ForwardedErrorChannel,
                 [] { ::close(STDIN_FILENO); });
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, portOffset), 0, limitMs);
    const QString standardInput =
        QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/0").arg(program.processId()));
    stopProgram(program);
    QCOMPARE(standardInput, QStringLiteral("/dev/null"));
}

// A restarted broker has forgotten everything: the program connects again and publishes it
// all anew.
void TestEndToEnd::mqttComesBackAfterABrokerRestart()
{
    TestBroker broker;
    QVERIFY(broker.start());
    RemoteProgram program(broker.port());
    {
        BrokerClient client;
        QVERIFY(client.watch(broker.port(), QStringLiteral("velumat/test/#")));
        // Kept or live, depending on whether the client or the program came first.
        QTRY_VERIFY_WITH_TIMEOUT(!client.on(QStringLiteral("velumat/test/status"))
                                      .filter(QStringLiteral("online"))
                                      .isEmpty(),
                                 limitMs);
        QVERIFY(client.publish(QStringLiteral("velumat/test/output/3/set"), "ON"));
        QTRY_COMPARE_WITH_TIMEOUT(program.portByte(), 4, limitMs);
    }
    QVERIFY(broker.stop());
    QTRY_VERIFY_WITH_TIMEOUT(program.err().contains(QStringLiteral("velumat: MQTT: getrennt")),
                             limitMs);
    QVERIFY(broker.start());
    // "online" goes out last after a connect, and the broker handles a client's messages in
    // order: once it has "online", it keeps everything else for a client that comes later.
    BrokerClient watcher(QStringLiteral("velumat-restart-watcher"));
    QVERIFY(watcher.watch(broker.port(), QStringLiteral("velumat/test/status")));
    QTRY_VERIFY_WITH_TIMEOUT(!watcher.on(QStringLiteral("velumat/test/status"))
                                  .filter(QStringLiteral("online"))
                                  .isEmpty(),
                             limitMs);
    QTRY_COMPARE_WITH_TIMEOUT(program.errLines(QStringLiteral("velumat: MQTT: verbunden mit")), 2,
                              limitMs);
    BrokerClient later(QStringLiteral("velumat-after-restart"));
    QVERIFY(watchNode(later, broker.port()));
    QTRY_VERIFY_WITH_TIMEOUT(everythingRetained(later, "online", "ON"), limitMs);
    // And it obeys again.
    QVERIFY(later.publish(QStringLiteral("velumat/test/output/3/set"), "OFF"));
    QTRY_COMPARE_WITH_TIMEOUT(program.portByte(), 0, limitMs);
}

// A program that is killed says nothing more; the broker publishes its will.
void TestEndToEnd::mqttKilledProgramLeavesItsWill()
{
    TestBroker broker;
    QVERIFY(broker.start());
    BrokerClient client;
    QVERIFY(client.watch(broker.port(), QStringLiteral("velumat/test/status")));
    RemoteProgram program(broker.port());
    QTRY_COMPARE_WITH_TIMEOUT(client.on(QStringLiteral("velumat/test/status")),
                              QStringList{"online"}, limitMs);
    program.process().kill();
    QVERIFY(program.process().waitForFinished(limitMs));
    QTRY_COMPARE_WITH_TIMEOUT(client.on(QStringLiteral("velumat/test/status")),
                              (QStringList{"online", "offline"}), limitMs);
    BrokerClient later(QStringLiteral("velumat-later"));
    QVERIFY(later.watch(broker.port(), QStringLiteral("velumat/test/status")));
    QTRY_COMPARE_WITH_TIMEOUT(later.on(QStringLiteral("velumat/test/status")),
                              QStringList{"offline retained"}, limitMs);
}

void TestEndToEnd::mqttRefusedLogin_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("status");
    QTest::newRow("wrong password")
        << QByteArray("falsch") << 0600 << "velumat: MQTT: Anmeldung abgelehnt";
    QTest::newRow("right password in a file others may read")
        << QByteArray("richtig") << 0644 << "ist für andere lesbar (Rechte 644)";
}

// A refused login and a password file that others may read both show in the status (which
// standard error tells); the password itself never shows.
void TestEndToEnd::mqttRefusedLogin()
{
    QFETCH(QByteArray, password);
    QFETCH(int, mode);
    QFETCH(QString, status);
    TestBroker broker;
    QVERIFY(broker.addUser(QStringLiteral("ha"), QStringLiteral("richtig")));
    QVERIFY(broker.start());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("passwort"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(password + '\n');
    }
    QVERIFY(QFile::setPermissions(
        file, QFileDevice::Permissions(mode == 0600
                                           ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther)));
    BrokerClient client;
    QVERIFY(client.connect(broker.port(), QStringLiteral("ha"), QStringLiteral("richtig")));
    QVERIFY(client.subscribe(QStringLiteral("velumat/#")));
    RemoteProgram program(broker.port(), {QStringLiteral("--mqtt-password-file"), file},
                          QStringLiteral("mqtt://ha@"));
    QTRY_VERIFY2_WITH_TIMEOUT(program.err().contains(status), qPrintable(program.err()), limitMs);
    QVERIFY(!program.err().contains(QString::fromUtf8(password)));
    QCOMPARE(program.process().state(), QProcess::Running);
    QCOMPARE(client.messages(), QStringList());
}

void TestEndToEnd::mqttTls_data()
{
    QTest::addColumn<QString>("ca");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("the broker's CA") << "broker"
                                     << "";
    QTest::newRow("another CA") << "other"
                                << "das Zertifikat des Brokers lässt sich mit der CA-Datei nicht "
                                   "bestätigen";
    QTest::newRow("no CA file: the system's authorities, which did not sign it")
        << "none"
        << "das Zertifikat des Brokers lässt sich mit den Stammzertifikaten des Systems nicht "
           "bestätigen";
}

// TLS checks the broker's certificate against the CA file: with the wrong one nothing goes to
// the broker, and the status says why; there is no fall-back to plain text.
void TestEndToEnd::mqttTls()
{
    QFETCH(QString, ca);
    QFETCH(QString, refusal);
    TestBroker broker;
    QVERIFY(broker.useTls());
    const QString caFile = ca == QLatin1String("broker")  ? broker.caFile()
                           : ca == QLatin1String("other") ? broker.otherCaFile()
                                                          : QString();
    QVERIFY(!caFile.isEmpty() || ca == QLatin1String("none"));
    QVERIFY(broker.start());
    BrokerClient client;
    QVERIFY(client.connect(broker.port(), {}, {}, broker.caFile()));
    QVERIFY(client.subscribe(QStringLiteral("velumat/#")));
    RemoteProgram program(broker.port(),
                          caFile.isEmpty() ? QStringList()
                                           : QStringList{QStringLiteral("--mqtt-ca"), caFile},
                          QStringLiteral("mqtts://"));
    if (refusal.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(
            client.on(QStringLiteral("velumat/test/status")).contains("online"), limitMs);
        return;
    }
    QTRY_VERIFY2_WITH_TIMEOUT(
        program.err().contains(
            QStringLiteral("velumat: MQTT: TLS-Prüfung fehlgeschlagen (%1)").arg(refusal)),
        qPrintable(program.err()), limitMs);
    QVERIFY(client.settled());
    QCOMPARE(client.messages(), QStringList());
    // The test's own client is the only one the broker ever let in.
    QCOMPARE(broker.log().count(QStringLiteral("New client connected from")), 1);
}

// The built program given an LCUS board on a pseudo-terminal: the start-up clear, a cycle
// and the time switch reach the board as exact frames, the simulated port of
// VELUMAT_PORT_DEVICE is never written, and a signal ends the run with the relays as they
// were. The switching by hand and "Anschlüsse löschen" are driven through the windows in
// tst_board_wiring on the same kind of terminal.
void TestEndToEnd::drivesAnLcusBoardOnAPseudoTerminal()
{
    QTemporaryDir dir;
    PtyBoard board;
    const QString portFile = dir.filePath(QStringLiteral("port.bin"));
    const QString settingsFile = dir.filePath(QStringLiteral("config/velumat/velumat.conf"));
    QVERIFY(QDir().mkpath(QFileInfo(settingsFile).absolutePath()));
    // Output 1 on for an hour by automatic control; output 3 on by the time switch from five
    // seconds after the start until a day later.
    const QDateTime start = QDateTime::currentDateTime().addSecs(5);
    const QDateTime end = start.addDays(1);
    // In the regional formats the program reads them in, as it shares this environment.
    const QLocale locale = QLocale::system();
    const QString settings =
        QStringLiteral("[Auto]\nCheckBox1=true\nEdit1=3600000\n"
                       "[Time1]\nCheckBox3=true\nEdit4=%1\nEdit16=%2\nEdit11=%3\nEdit8=%4\n")
            .arg(longTimeText(locale, start.time()), shortDateText(locale, start.date()),
                 longTimeText(locale, end.time()), shortDateText(locale, end.date()));
    QVERIFY(writeFile(settingsFile, settings.toUtf8()));

    QProcess program;
    startProgram(program, dir.path(), portFile,
                 {QStringLiteral("--port"), QStringLiteral("lcus:") + board.path(),
                  QStringLiteral("--auto-control"), QStringLiteral("--time-control")});

    // Everything the board got, in order; the whole state comes again every second.
    QStringList frames;
    const auto gathered = [&] {
        frames += board.frames();
        return frames;
    };
    QTRY_VERIFY_WITH_TIMEOUT(gathered().size() >= 9, limitMs);
    QStringList clear;
    for (int relay = 1; relay <= 8; ++relay)
        clear << QStringLiteral("A0 %1 00 %2")
                     .arg(relay, 2, 10, QLatin1Char('0'))
                     .arg(0xA0 + relay, 2, 16)
                     .toUpper();
    QCOMPARE(frames.mid(0, 8), clear);
    QCOMPARE(frames.at(8), QStringLiteral("A0 01 01 A2"));
    QTRY_VERIFY_WITH_TIMEOUT(gathered().contains(QStringLiteral("A0 03 01 A4")), limitMs);
    QTRY_COMPARE_WITH_TIMEOUT(board.relays(), quint8(0x05), limitMs);
    for (const QString& frame : frames)
        QVERIFY2(!frame.contains(QLatin1String("bad")) && !frame.startsWith(QLatin1String("stray")),
                 qPrintable(frame));

    QVERIFY(signalProcess(program, SIGTERM));
    QVERIFY(program.waitForFinished(limitMs));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(board.relays(), quint8(0x05));
    QVERIFY(!QFile::exists(portFile));
    const QSettings remembered(settingsFile, QSettings::IniFormat);
    QCOMPARE(remembered.value("Port/Address").toString(), QStringLiteral("lcus:") + board.path());
}

// A second start on the board of a running program, named by the terminal where the first
// took the link to it: the board gets nothing from it, it tells who has the board and ends
// with status 3. The first is held still meanwhile, so that the board hears from no one.
void TestEndToEnd::secondProgramOnTheBoardByAnotherPathWritesNothingAndEnds()
{
    QTemporaryDir dir;
    PtyBoard board;
    const QString portFile = dir.filePath(QStringLiteral("port.bin"));
    const QString tty = QFileInfo(board.path()).canonicalFilePath();
    QProcess first;
    startProgram(first, dir.path(), portFile,
                 {QStringLiteral("--port"), QStringLiteral("lcus:") + board.path()});
    QStringList frames;
    QTRY_VERIFY_WITH_TIMEOUT((frames += board.frames()).size() >= 8, limitMs);

    QVERIFY(signalProcess(first, SIGSTOP));
    board.frames();
    QProcess second;
    startProgram(second, dir.path(), portFile,
                 {QStringLiteral("--port"), QStringLiteral("lcus:") + tty},
                 QProcess::SeparateChannels);
    const QString told =
        QStringLiteral("velumat: Relaiskarte lcus:%1 (LCUS-Relaiskarte an %1) ist von Velumat "
                       "belegt (Prozess %2, Programm %3). Velumat wird beendet, ohne auf die "
                       "Karte zu schreiben.\n")
            .arg(tty)
            .arg(first.processId())
            .arg(QFileInfo(QStringLiteral(VELUMAT_BINARY)).fileName());
    QString errors;
    QTRY_VERIFY_WITH_TIMEOUT(
        (errors += QString::fromUtf8(second.readAllStandardError())).contains(told), limitMs);
    QVERIFY(signalProcess(second, SIGTERM));
    QVERIFY(second.waitForFinished(limitMs));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 3);
    QCOMPARE(board.frames(), QStringList());

    // The first goes on: the whole state comes again.
    QVERIFY(signalProcess(first, SIGCONT));
    frames.clear();
    QTRY_VERIFY_WITH_TIMEOUT((frames += board.frames()).size() >= 8, limitMs);
    stopProgram(first);
    QCOMPARE(first.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
