#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

// Starts the built program offscreen on a simulated port and checks what the port got. This
// is the one test that runs a real process on real time: it waits for what the program
// writes, never for a fixed time, and asserts no timing.
class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void clearsThePortAtStartAndKeepsRefreshingIt();
    void remembersThePortAddressForTheNextRun();
    void endsInOrderOnASignal_data();
    void endsInOrderOnASignal();
    void secondProgramOnThePortWritesNothingAndEnds();
    void namesThePortsCauseOnceAndComesBack();
    void answersOnTheTerminalWithoutADisplay_data();
    void answersOnTheTerminalWithoutADisplay();
};

namespace {

constexpr qint64 portOffset = 0x378;

// The locks of the simulated port lie beside its file.
QStringList lockFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("velumat-*.lock")}, QDir::Files);
}

// The program offscreen on a simulated port, its settings and runtime folder in a folder of
// the test's own.
void startProgram(QProcess& program, const QString& folder, const QString& portFile,
                  const QStringList& arguments = {},
                  QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel)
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
    program.setChildProcessModifier([] {
        for (const int number : {SIGTERM, SIGINT, SIGHUP})
            std::signal(number, SIG_DFL);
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

} // namespace

void TestEndToEnd::clearsThePortAtStartAndKeepsRefreshingIt()
{
    QTemporaryDir dir;
    const QString portFile = dir.filePath(QStringLiteral("port.bin"));
    QVERIFY(makePortFile(portFile, char(0xAA)));

    QProcess program;
    startProgram(program, dir.path(), portFile);

    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, portOffset), 0, 30000);
    // Only the data register's offset is written.
    QCOMPARE(byteAt(portFile, portOffset - 1), 0xAA);
    QCOMPARE(byteAt(portFile, portOffset + 1), 0xAA);

    // Something else changes the port: the refresh cycle writes the outputs again.
    QVERIFY(putByte(portFile, portOffset, 0x55));
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, portOffset), 0, 30000);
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
        QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, 0xD010), 0, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settingsFile), 30000);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }
    QVERIFY(putByte(portFile, 0xD010, 0xAA));

    // The second run, without options, clears and refreshes the remembered port.
    QProcess second;
    startProgram(second, dir.path(), portFile);
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, 0xD010), 0, 30000);
    QVERIFY(putByte(portFile, 0xD010, 0x55));
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, 0xD010), 0, 30000);
    QCOMPARE(second.state(), QProcess::Running);
    // Neither run touched the design address.
    QCOMPARE(byteAt(portFile, portOffset), 0xAA);
    stopProgram(second);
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
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, 0x3BC), 1, 30000);
    QCOMPARE(readFile(settingsFile), before);
    QCOMPARE(lockFiles(dir.path()).size(), 1);

    QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(byteAt(portFile, 0x3BC), 1);
    QCOMPARE(byteAt(portFile, portOffset), 0xAA);
    const QSettings remembered(settingsFile, QSettings::IniFormat);
    QCOMPARE(remembered.value("Port1/PortAddress").toString(), QStringLiteral("$3BC"));
    QCOMPARE(remembered.value("Auto/CheckBox1").toString(), QStringLiteral("true"));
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
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, portOffset), 0, 30000);
    const QString heldBy = QStringLiteral("von Velumat belegt (Prozess %1, Programm %2)")
                               .arg(first.processId())
                               .arg(QFileInfo(QStringLiteral(VELUMAT_BINARY)).fileName());

    QProcess list;
    startProgram(list, dir.path(), portFile, {QStringLiteral("--list-ports")},
                 QProcess::SeparateChannels);
    QVERIFY(list.waitForFinished(30000));
    QCOMPARE(list.exitCode(), 0);
    const QString listed = QString::fromUtf8(list.readAllStandardOutput());
    QVERIFY2(listed.contains(QStringLiteral("Adresse 378 ist ") + heldBy + u'.'),
             qPrintable(listed));

    QCOMPARE(::kill(pid_t(first.processId()), SIGSTOP), 0);
    QVERIFY(putByte(portFile, portOffset, 0x5A));
    const QByteArray before = readFile(portFile);
    QProcess second;
    startProgram(second, dir.path(), portFile, {}, QProcess::SeparateChannels);
    const QString told = QStringLiteral("velumat: Port 378 ist ") + heldBy +
                         QStringLiteral(". Velumat wird beendet, ohne auf den Port zu "
                                        "schreiben.\n");
    QString errors;
    QTRY_VERIFY_WITH_TIMEOUT(
        (errors += QString::fromUtf8(second.readAllStandardError())).contains(told), 30000);
    QCOMPARE(second.state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(second.processId()), SIGTERM), 0);
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 3);
    QCOMPARE(byteAt(portFile, portOffset), 0x5A);
    QCOMPARE(readFile(portFile), before);
    QCOMPARE(lockFiles(dir.path()).size(), 1);

    QCOMPARE(::kill(pid_t(first.processId()), SIGCONT), 0);
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, portOffset), 0, 30000);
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
        (errors += QString::fromUtf8(program.readAllStandardError())).contains(cause), 30000);
    QVERIFY(QDir().mkpath(folder));
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, portOffset), 0, 30000);
    QCOMPARE(program.state(), QProcess::Running);
    stopProgram(program);
    errors += QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(errors.count(QStringLiteral("velumat: Port ")), 1);
}

void TestEndToEnd::answersOnTheTerminalWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "--time-control"
                            << "";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "--list-ports"
                        << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "velumat 1."
                               << "";
    QTest::newRow("-v") << QStringList{"-v"} << 0 << "velumat 1."
                        << "";
    QTest::newRow("unknown option") << QStringList{"--colour"} << 2 << ""
                                    << "colour";
    QTest::newRow("a second file") << QStringList{"a.zct", "b.zct"} << 2 << ""
                                   << "Nur eine Zeitplandatei";
    QTest::newRow("bad port") << QStringList{"--port", "xyz"} << 2 << ""
                              << "»xyz«";
    QTest::newRow("--list-ports on the simulated port")
        << QStringList{"--list-ports"} << 0 << "simuliert"
        << "";
}

void TestEndToEnd::answersOnTheTerminalWithoutADisplay()
{
    QFETCH(QStringList, arguments);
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
    env.insert(QStringLiteral("VELUMAT_PORT_DEVICE"), portFile);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    program.start(QStringLiteral(VELUMAT_BINARY), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString stdOut = QString::fromUtf8(program.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.contains(out), qPrintable(stdOut));
    QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.contains(err), qPrintable(stdErr));
    // Nothing was started: no port written, no settings written.
    QVERIFY(!QFile::exists(portFile));
    QVERIFY(!QDir(dir.filePath(QStringLiteral("config"))).exists());
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
