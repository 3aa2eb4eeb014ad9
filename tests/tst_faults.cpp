#include "fixture.h"
#include "main_window.h"
#include "port_refused.h"
#include "system_port_device.h"
#include "test_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Faults from outside: a port that refuses for a while, a device that fails and comes back.
class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void refusingPortShowsOneBoxAndWritesResumeByThemselves();
    void failingDeviceIsClosedAndReopenedAfterAPause();
};

void TestFaults::refusingPortShowsOneBoxAndWritesResumeByThemselves()
{
    Fixture f;
    f.form1().clickLedButton(4);
    f.advance(95);
    // The port refuses from t=99 to t=3095; the user reads the box for five seconds.
    f.engine.advanceTo(99);
    f.port.refusing = true;
    f.prompts.whileErrorOpen = [&] {
        f.engine.advanceTo(3095);
        f.port.refusing = false;
        f.engine.advance(2000);
    };
    f.port.clearWrites();
    f.advance(10'000);

    QCOMPARE(f.log.filtered(QStringLiteral("error")),
             QStringList({"t=100 error Velumat: Privilegierte Anweisung."}));
    QCOMPARE(f.prompts.maxOpenErrors, 1);
    // Writes resumed at the first tick after the refusal ended, while the box was still open.
    QVERIFY(!f.port.writes().isEmpty());
    QCOMPARE(f.port.writes().first().time, 3100);
    QCOMPARE(f.port.writes().last().time, 10'090);
    QCOMPARE(f.port.writes().size(), (10'090 - 3100) / 10 + 1);
    QCOMPARE(f.port.byteAt(888), 8);
}

void TestFaults::failingDeviceIsClosedAndReopenedAfterAPause()
{
    QTemporaryDir proc;
    QTemporaryDir dev;
    const QString portPath = dev.filePath(QStringLiteral("port"));
    // A device that opens but fails every write, as a port that went away does.
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), portPath));
    qint64 now = 0;
    SystemPortDevice device(proc.path(), dev.path(), [&] { return now; });
    QVERIFY_THROWS_EXCEPTION(PortRefused, device.write(0x378, 1));

    // The device comes back; within the pause nothing is reopened, after it the write works.
    QVERIFY(QFile::remove(portPath));
    QVERIFY(makePortFile(portPath, '\0'));
    now = 999;
    QVERIFY_THROWS_EXCEPTION(PortRefused, device.write(0x378, 2));
    now = 1000;
    device.write(0x378, 3);
    QCOMPARE(byteAt(portPath, 0x378), 3);
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
