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
};

namespace {

constexpr qint64 portOffset = 0x378;

int byteAt(const QString& path, qint64 offset)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return -1;
    char c;
    return file.getChar(&c) ? quint8(c) : -1;
}

void putByte(const QString& path, qint64 offset, quint8 value)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(offset));
    QVERIFY(file.putChar(char(value)));
}

} // namespace

void TestEndToEnd::clearsThePortAtStartAndKeepsRefreshingIt()
{
    QTemporaryDir dir;
    const QString portFile = dir.filePath(QStringLiteral("port.bin"));
    {
        QFile file(portFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(0x400, char(0xAA)));
    }

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELUMAT_PORT_DEVICE"), portFile);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(VELUMAT_BINARY), {});
    QVERIFY(program.waitForStarted());

    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, portOffset), 0, 30000);
    // Only the data register's offset is written.
    QCOMPARE(byteAt(portFile, portOffset - 1), 0xAA);
    QCOMPARE(byteAt(portFile, portOffset + 1), 0xAA);

    // Something else changes the port: the refresh cycle writes the outputs again.
    putByte(portFile, portOffset, 0x55);
    QTRY_COMPARE_WITH_TIMEOUT(byteAt(portFile, portOffset), 0, 30000);
    QCOMPARE(program.state(), QProcess::Running);

    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished();
    }
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
