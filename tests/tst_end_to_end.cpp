#include "clock.h"
#include "pty_board.h"
#include "test_files.h"

#include <QDateTime>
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
    void namesThePortsCauseOnceAndComesBack();
    void answersOnTheTerminalWithoutADisplay_data();
    void answersOnTheTerminalWithoutADisplay();
    void drivesAnLcusBoardOnAPseudoTerminal();
};

namespace {

constexpr qint64 portOffset = 0x378;

// The program offscreen on a simulated port, its settings in a folder of the test's own.
void startProgram(QProcess& program, const QString& folder, const QString& portFile,
                  const QStringList& arguments = {},
                  QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELUMAT_PORT_DEVICE"), portFile);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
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

    QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(byteAt(portFile, 0x3BC), 1);
    QCOMPARE(byteAt(portFile, portOffset), 0xAA);
    const QSettings remembered(settingsFile, QSettings::IniFormat);
    QCOMPARE(remembered.value("Port1/PortAddress").toString(), QStringLiteral("$3BC"));
    QCOMPARE(remembered.value("Auto/CheckBox1").toString(), QStringLiteral("true"));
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
    QTest::newRow("bad text after a board's kind")
        << QStringList{"--port", "gpio:gpiochip0:5,x"} << 2 << ""
        << "„x“ ist keine Leitungsnummer";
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
    QTRY_VERIFY_WITH_TIMEOUT(gathered().size() >= 9, 30000);
    QStringList clear;
    for (int relay = 1; relay <= 8; ++relay)
        clear << QStringLiteral("A0 %1 00 %2")
                     .arg(relay, 2, 10, QLatin1Char('0'))
                     .arg(0xA0 + relay, 2, 16)
                     .toUpper();
    QCOMPARE(frames.mid(0, 8), clear);
    QCOMPARE(frames.at(8), QStringLiteral("A0 01 01 A2"));
    QTRY_VERIFY_WITH_TIMEOUT(gathered().contains(QStringLiteral("A0 03 01 A4")), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(board.relays(), quint8(0x05), 30000);
    for (const QString& frame : frames)
        QVERIFY2(!frame.contains(QLatin1String("bad")) && !frame.startsWith(QLatin1String("stray")),
                 qPrintable(frame));

    QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(board.relays(), quint8(0x05));
    QVERIFY(!QFile::exists(portFile));
    const QSettings remembered(settingsFile, QSettings::IniFormat);
    QCOMPARE(remembered.value("Port1/PortAddress").toString(),
             QStringLiteral("lcus:") + board.path());
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
