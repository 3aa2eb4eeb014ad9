#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Starts the built program offscreen on a simulated port and checks what the port got. This
// is the one test that runs a real process on real time: it waits for what the program
// writes, never for a fixed time, and asserts no timing.
class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void clearsThePortAtStartAndKeepsRefreshingIt();
    void remembersThePortAddressForTheNextRun();
    void answersOnTheTerminalWithoutADisplay_data();
    void answersOnTheTerminalWithoutADisplay();
};

namespace {

constexpr qint64 portOffset = 0x378;

// The program offscreen on a simulated port, its settings in a folder of the test's own.
void startProgram(QProcess& program, const QString& folder, const QString& portFile,
                  const QStringList& arguments = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELUMAT_PORT_DEVICE"), portFile);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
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
