#include "convert_error.h"
#include "event_log.h"
#include "file_port_device.h"
#include "pack_outputs.h"
#include "port.h"
#include "port_refused.h"
#include "recording_port_device.h"
#include "system_port_device.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPort : public QObject {
    Q_OBJECT
private slots:
    void packOutputs_data();
    void packOutputs();
    void portNumber_data();
    void portNumber();
    void badAddressFailsBeforeWriting_data();
    void badAddressFailsBeforeWriting();
    void clearPortWritesZero();
    void fileDeviceWritesOneByteAtThePortOffset();
    void fileDeviceRefusesAnUnwritablePath();
    void fileDeviceIsOpenedOnce();
    void ppdevIsFoundByBaseAddress();
    void systemDeviceFallsBackToDevPort();
    void systemDeviceRefusesWithoutAnyDevice();
    void systemDeviceIsOpenedOnce();
    void ppdevWhoseClaimFailsFallsBackToDevPort();
    void systemDeviceRetriesAfterAPause();
};

void TestPort::packOutputs_data()
{
    QTest::addColumn<QList<bool>>("states");
    QTest::addColumn<int>("byte");
    const bool o = false;
    const bool I = true;
    QTest::newRow("all off") << QList<bool>{o, o, o, o, o, o, o, o} << 0;
    QTest::newRow("output 1") << QList<bool>{I, o, o, o, o, o, o, o} << 1;
    QTest::newRow("output 8") << QList<bool>{o, o, o, o, o, o, o, I} << 128;
    QTest::newRow("outputs 1 and 3") << QList<bool>{I, o, I, o, o, o, o, o} << 5;
    QTest::newRow("outputs 1 and 8") << QList<bool>{I, o, o, o, o, o, o, I} << 129;
    QTest::newRow("output 3") << QList<bool>{o, o, I, o, o, o, o, o} << 4;
    QTest::newRow("all on") << QList<bool>{I, I, I, I, I, I, I, I} << 255;
}

void TestPort::packOutputs()
{
    QFETCH(QList<bool>, states);
    QFETCH(int, byte);
    QCOMPARE(int(PackOutputs(states[0], states[1], states[2], states[3], states[4], states[5],
                             states[6], states[7])),
             byte);
}

void TestPort::portNumber_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::newRow("default") << "$378" << 888;
    QTest::newRow("lower-case digits") << "$3bc" << 0x3BC;
    QTest::newRow("only the low 16 bits count") << "$10378" << 0x378;
    QTest::newRow("all 32 bits set") << "$FFFFFFFF" << 0xFFFF;
    QTest::newRow("second parallel port") << "$278" << 0x278;
    QTest::newRow("zero") << "$0" << 0;
}

void TestPort::portNumber()
{
    QFETCH(QString, address);
    QFETCH(int, port);
    EventLog log;
    RecordingPortDevice device(log, [] { return 0; });
    Port p(device);
    p.setPortAddress(address);
    QCOMPARE(int(p.portNumber()), port);
}

void TestPort::badAddressFailsBeforeWriting_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("dollar alone (empty dialog field)") << "$";
    QTest::newRow("two dollars") << "$$378";
    QTest::newRow("blank after the digits") << "$378 ";
    QTest::newRow("blank before the digits") << "$ 378";
    QTest::newRow("not a hex letter") << "$37G";
    QTest::newRow("0x after the dollar") << "$0x378";
}

void TestPort::badAddressFailsBeforeWriting()
{
    QFETCH(QString, address);
    EventLog log;
    RecordingPortDevice device(log, [] { return 0; });
    Port p(device);
    p.setPortAddress(address);
    try {
        p.WritePort(p.portNumber(), 7);
        QFAIL("written");
    } catch (const ConvertError& e) {
        QCOMPARE(e.message(), QStringLiteral("'%1' ist kein gültiger Integerwert").arg(address));
    }
    QVERIFY(device.writes().isEmpty());
    QCOMPARE(p.PortAddress(), address);
}

void TestPort::clearPortWritesZero()
{
    EventLog log;
    RecordingPortDevice device(log, [] { return 0; });
    Port p(device);
    p.WritePort(888, 129);
    p.ClearPort(956);
    QCOMPARE(log.lines(), QStringList({"port 888 = 129", "port 956 = 0"}));
}

void TestPort::fileDeviceWritesOneByteAtThePortOffset()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("port.bin"));
    QVERIFY(makePortFile(path, char(0xAA)));
    FilePortDevice device(path);
    device.write(0x378, 0x81);
    device.write(0x379, 0x00);
    device.write(0x378, 0x05);

    const QByteArray bytes = readFile(path);
    QCOMPARE(bytes.size(), 0x400);
    QCOMPARE(quint8(bytes[0x377]), quint8(0xAA));
    QCOMPARE(quint8(bytes[0x378]), quint8(0x05));
    QCOMPARE(quint8(bytes[0x379]), quint8(0x00));
    QCOMPARE(quint8(bytes[0x37A]), quint8(0xAA));
}

void TestPort::fileDeviceRefusesAnUnwritablePath()
{
    QTemporaryDir dir;
    FilePortDevice device(dir.filePath(QStringLiteral("missing/folder/port.bin")));
    QVERIFY_THROWS_EXCEPTION(PortRefused, device.write(0x378, 1));
}

void TestPort::fileDeviceIsOpenedOnce()
{
    // The file is gone after the first write: the next one still goes to the file opened
    // then, and nothing makes the file anew.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("port.bin"));
    FilePortDevice device(path);
    device.write(0x378, 1);
    QVERIFY(QFile::remove(path));
    device.write(0x378, 2);
    QVERIFY(!QFile::exists(path));
}

namespace {

// The file descriptors the process holds.
int openFileCount()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

} // namespace

void TestPort::ppdevIsFoundByBaseAddress()
{
    QTemporaryDir proc;
    QVERIFY(writeFile(proc.filePath(QStringLiteral("parport0/base-addr")), "888\t1912\n"));
    QVERIFY(writeFile(proc.filePath(QStringLiteral("parport1/base-addr")), "956\t1980\n"));
    QVERIFY(writeFile(proc.filePath(QStringLiteral("default/timeslice")), "200\n"));
    SystemPortDevice device(proc.path(), QStringLiteral("/fake-dev"));
    QCOMPARE(device.ppdevFor(888), QStringLiteral("/fake-dev/parport0"));
    QCOMPARE(device.ppdevFor(0x3BC), QStringLiteral("/fake-dev/parport1"));
    QCOMPARE(device.ppdevFor(0x278), QString());
}

void TestPort::systemDeviceFallsBackToDevPort()
{
    // No parallel port listed: the write goes to the port device at offset = port number.
    QTemporaryDir proc;
    QTemporaryDir dev;
    QVERIFY(makePortFile(dev.filePath(QStringLiteral("port")), '\0'));
    SystemPortDevice device(proc.path(), dev.path());
    device.write(0x378, 0x42);
    QCOMPARE(byteAt(dev.filePath(QStringLiteral("port")), 0x378), 0x42);
}

void TestPort::systemDeviceRefusesWithoutAnyDevice()
{
    QTemporaryDir proc;
    QTemporaryDir dev;
    SystemPortDevice device(proc.path(), dev.path());
    try {
        device.write(0x378, 1);
        QFAIL("written");
    } catch (const PortRefused& e) {
        QCOMPARE(e.message(), QStringLiteral("Privilegierte Anweisung"));
    }
}

void TestPort::systemDeviceIsOpenedOnce()
{
    QTemporaryDir proc;
    QTemporaryDir dev;
    const QString port = dev.filePath(QStringLiteral("port"));
    QVERIFY(makePortFile(port, '\0'));
    SystemPortDevice device(proc.path(), dev.path());
    device.write(0x378, 1);
    QVERIFY(QFile::remove(port));
    device.write(0x378, 2);
}

void TestPort::ppdevWhoseClaimFailsFallsBackToDevPort()
{
    // The listed parallel port's device is a plain file here, which cannot be claimed.
    QTemporaryDir proc;
    QTemporaryDir dev;
    QVERIFY(writeFile(proc.filePath(QStringLiteral("parport0/base-addr")), "888\t1912\n"));
    QVERIFY(makePortFile(dev.filePath(QStringLiteral("parport0")), '\0'));
    QVERIFY(makePortFile(dev.filePath(QStringLiteral("port")), '\0'));
    SystemPortDevice device(proc.path(), dev.path());
    const int filesBefore = openFileCount();
    device.write(0x378, 0x42);
    // The unclaimed device is closed again; only the port device stays open.
    QCOMPARE(openFileCount(), filesBefore + 1);

    QCOMPARE(byteAt(dev.filePath(QStringLiteral("port")), 0x378), 0x42);
    QCOMPARE(readFile(dev.filePath(QStringLiteral("parport0"))), QByteArray(0x400, '\0'));
}

void TestPort::systemDeviceRetriesAfterAPause()
{
    // A refused port is looked for again at most once a second; a port that has come back is
    // used from then on.
    QTemporaryDir proc;
    QTemporaryDir dev;
    qint64 now = 5000;
    SystemPortDevice device(proc.path(), dev.path(), [&now] { return now; });
    QVERIFY_THROWS_EXCEPTION(PortRefused, device.write(0x378, 1));
    QVERIFY(makePortFile(dev.filePath(QStringLiteral("port")), '\0'));
    now += 999;
    QVERIFY_THROWS_EXCEPTION(PortRefused, device.write(0x378, 2));
    now += 1;
    device.write(0x378, 3);
    QCOMPARE(byteAt(dev.filePath(QStringLiteral("port")), 0x378), 3);
}

QTEST_GUILESS_MAIN(TestPort)
#include "tst_port.moc"
