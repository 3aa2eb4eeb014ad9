#include "convert_error.h"
#include "event_log.h"
#include "file_port_device.h"
#include "output_byte.h"
#include "port.h"
#include "port_refused.h"
#include "recording_port_device.h"
#include "system_port_device.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <map>
#include <memory>

class TestPort : public QObject {
    Q_OBJECT
private slots:
    void packOutputs_data();
    void packOutputs();
    void badAddressFailsBeforeWriting_data();
    void badAddressFailsBeforeWriting();
    void writesGoToTheAddressInUse();
    void refusalIsShownOncePerOutage();
    void problemIsKeptPerAddressUntilAWriteGetsThrough();
    void detourIsToldOnceAndAskedOnlyAfterAChange();
    void fileDeviceWritesOneByteAtThePortOffset();
    void fileDeviceRefusesAnUnwritablePath();
    void fileDeviceIsOpenedOnce();
    void ppdevIsFoundByBaseAddress();
    void systemDeviceFallsBackToDevPort();
    void systemDeviceRefusesWithoutAnyDevice();
    void systemDeviceIsOpenedOnce();
    void ppdevWhoseClaimFailsFallsBackToDevPort();
    void systemDeviceRetriesAfterAPause();
    void systemDeviceNamesTheCause_data();
    void systemDeviceNamesTheCause();
    void deviceThatWentAwayComesBack_data();
    void deviceThatWentAwayComesBack();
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
    std::array<bool, outputCount> on{};
    std::copy(states.cbegin(), states.cend(), on.begin());
    QCOMPARE(int(outputByte(on)), byte);
}

void TestPort::badAddressFailsBeforeWriting_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("clear");
    QTest::newRow("dollar alone (empty dialog field)") << "" << false;
    QTest::newRow("two dollars") << "$378" << false;
    QTest::newRow("blank after the digits") << "378 " << false;
    QTest::newRow("blank before the digits") << " 378" << true;
    QTest::newRow("not a hex letter") << "37G" << true;
    QTest::newRow("0x after the dollar") << "0x378" << true;
}

void TestPort::badAddressFailsBeforeWriting()
{
    QFETCH(QString, dialog);
    QFETCH(bool, clear);
    EventLog log;
    RecordingPortDevice device(log, [] { return 0; });
    Port p(device);
    const OutputAddress address = OutputAddress::fromDialogText(dialog);
    p.setAddress(address);
    try {
        if (clear)
            p.clear();
        else
            p.write(7);
        QFAIL("written");
    } catch (const ConvertError& e) {
        QCOMPARE(e.message(),
                 QStringLiteral("'%1' ist kein gültiger Integerwert").arg(address.storedText()));
    }
    QVERIFY(device.writes().isEmpty());
    QCOMPARE(p.address().storedText(), address.storedText());
}

void TestPort::writesGoToTheAddressInUse()
{
    EventLog log;
    RecordingPortDevice device(log, [] { return 0; });
    Port p(device);
    p.write(129);
    p.setAddress(OutputAddress::fromDialogText(QStringLiteral("3BC")));
    p.clear();
    p.setAddress(OutputAddress::fromDialogText(QStringLiteral("10378")));
    p.write(5);
    QCOMPARE(log.lines(), QStringList({"port 888 = 129", "port 956 = 0", "port 888 = 5"}));
}

namespace {

// What each write of a timeline met: written, refused with the error box, or refused
// without one; and what the port told.
struct PortTimeline {
    explicit PortTimeline(PortDevice& device)
        : port(device, [this](quint16 number, const PortProblem& problem) {
            log.add(QStringLiteral("told %1 %2").arg(number).arg(describe(problem)));
        })
    {
    }

    static QString describe(const PortProblem& problem)
    {
        static const char* const steps[] = {"open", "claim", "write"};
        static const std::map<int, const char*> errors = {{ENOENT, "ENOENT"}, {ENOSPC, "ENOSPC"},
                                                          {ENOTTY, "ENOTTY"}, {EIO, "EIO"},
                                                          {EBUSY, "EBUSY"},   {EACCES, "EACCES"}};
        const auto error = errors.find(problem.error);
        return QStringLiteral("%1 %2 %3%4")
            .arg(QFileInfo(problem.device).fileName(), QLatin1String(steps[int(problem.step)]),
                 error == errors.end() ? QString::number(problem.error)
                                       : QLatin1String(error->second),
                 problem.detour ? QStringLiteral(" detour") : QString());
    }

    // A write of the refresh cycle, or with caller Command one the user asked for.
    void writeAt(qint64 ms, quint8 value, Port::Caller caller = Port::Caller::Refresh)
    {
        now = ms;
        try {
            port.write(value, caller);
            log.add(QStringLiteral("written %1").arg(value));
        } catch (const PortRefused& refusal) {
            log.add(refusal.shown() ? QStringLiteral("box") : QStringLiteral("quiet"));
        }
    }

    qint64 now = 0;
    EventLog log{[this] { return now; }};
    Port port;
};

} // namespace

void TestPort::refusalIsShownOncePerOutage()
{
    EventLog deviceLog;
    RecordingPortDevice device(deviceLog, [] { return 0; });
    PortTimeline t(device);
    const PortProblem gone = device.refusal;
    const PortProblem busy{QStringLiteral("/dev/parport0"), PortProblem::Step::Claim, EBUSY};

    t.writeAt(0, 1);
    device.refusing = true;
    t.writeAt(10, 2);
    t.writeAt(20, 3);
    // The cause changes within the outage: told, but no second box.
    device.refusal = busy;
    t.writeAt(30, 4);
    t.writeAt(40, 5);
    device.refusal = gone;
    t.writeAt(50, 6);
    // A command in the outage is never refused unseen.
    t.writeAt(55, 0, Port::Caller::Command);
    device.refusing = false;
    t.writeAt(60, 7);
    t.writeAt(70, 8);
    // A new outage with a cause told in the last one: a box and the cause again.
    device.refusing = true;
    t.writeAt(80, 9);
    t.writeAt(90, 10);

    QCOMPARE(
        t.log.lines(),
        QStringList({"t=0 written 1", "t=10 told 888 parport0 write EIO", "t=10 box", "t=20 quiet",
                     "t=30 told 888 parport0 claim EBUSY", "t=30 quiet", "t=40 quiet", "t=50 quiet",
                     "t=55 box", "t=60 written 7", "t=70 written 8",
                     "t=80 told 888 parport0 write EIO", "t=80 box", "t=90 quiet"}));
}

void TestPort::problemIsKeptPerAddressUntilAWriteGetsThrough()
{
    EventLog log;
    RecordingPortDevice device(log, [] { return 0; });
    Port p(device);
    const OutputAddress first = OutputAddress::defaultAddress();
    const OutputAddress second = OutputAddress::fromDialogText(QStringLiteral("3BC"));
    QVERIFY(!p.problemWith(first));

    device.refusing = true;
    QVERIFY_THROWS_EXCEPTION(PortRefused, p.write(1));
    QCOMPARE(p.problemWith(first), std::optional<PortProblem>(device.refusal));
    // The same port written otherwise.
    QCOMPARE(p.problemWith(OutputAddress::fromDialogText(QStringLiteral("0378"))),
             std::optional<PortProblem>(device.refusal));
    QVERIFY(!p.problemWith(second));
    QVERIFY(!p.problemWith(OutputAddress::fromDialogText(QStringLiteral("37G"))));

    // Another port works: the first keeps its last cause, since nothing has reached it since.
    device.refusing = false;
    p.setAddress(second);
    p.write(1);
    QCOMPARE(p.problemWith(first), std::optional<PortProblem>(device.refusal));
    QVERIFY(!p.problemWith(second));
    p.setAddress(first);
    p.write(1);
    QVERIFY(!p.problemWith(first));
}

namespace {

// A device that takes every write, but another way than meant for one port.
class DetouringDevice : public PortDevice {
public:
    void write(quint16, quint8) override { ++writes; }
    std::optional<PortProblem> detour(quint16 port) const override
    {
        ++asked;
        if (port != 0x378)
            return std::nullopt;
        return PortProblem{QStringLiteral("/dev/parport0"), PortProblem::Step::Claim, EBUSY, true};
    }

    int writes = 0;
    mutable int asked = 0;
};

} // namespace

void TestPort::detourIsToldOnceAndAskedOnlyAfterAChange()
{
    DetouringDevice device;
    PortTimeline t(device);
    t.writeAt(0, 1);
    t.writeAt(0, 2);
    t.port.setAddress(OutputAddress::fromDialogText(QStringLiteral("3BC")));
    t.writeAt(0, 3);
    t.port.setAddress(OutputAddress::defaultAddress());
    t.writeAt(0, 4);
    t.writeAt(0, 5);
    QCOMPARE(t.log.lines(),
             QStringList({"t=0 told 888 parport0 claim EBUSY detour", "t=0 written 1",
                          "t=0 written 2", "t=0 written 3", "t=0 written 4", "t=0 written 5"}));
    // Once for each address the port was set to, not once per write.
    QCOMPARE(device.asked, 3);
    QCOMPARE(t.port.problemWith(OutputAddress::defaultAddress())->detour, true);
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
    // Not silent: the write knows why it went another way.
    QCOMPARE(device.detour(0x378),
             std::optional<PortProblem>(PortProblem{dev.filePath(QStringLiteral("parport0")),
                                                    PortProblem::Step::Claim, ENOTTY, true}));
    QVERIFY(!device.detour(0x3BC));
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

namespace {

// A device node that opens but fails every write, as one whose adapter was pulled out does.
void breakNode(const QString& path)
{
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), path));
}

} // namespace

void TestPort::systemDeviceNamesTheCause_data()
{
    // "listed": the kernel lists parport0 at 378; "node": its ppdev node, a plain file that
    // cannot be claimed; "devport": a writable /dev/port; "broken devport": one that fails
    // every write.
    QTest::addColumn<QStringList>("setup");
    // "written NODE" or the refusal's cause.
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("detour");
    QTest::newRow("no device at all") << QStringList{} << "port open ENOENT"
                                      << "";
    QTest::newRow("ppdev node missing, no /dev/port")
        << QStringList{"listed"} << "parport0 open ENOENT"
        << "";
    QTest::newRow("ppdev node missing, /dev/port works")
        << QStringList{"listed", "devport"} << "written port"
        << "parport0 open ENOENT detour";
    QTest::newRow("claim fails, /dev/port works")
        << QStringList{"listed", "node", "devport"} << "written port"
        << "parport0 claim ENOTTY detour";
    QTest::newRow("claim fails, no /dev/port")
        << QStringList{"listed", "node"} << "parport0 claim ENOTTY"
        << "";
    QTest::newRow("no port listed, /dev/port works") << QStringList{"devport"} << "written port"
                                                     << "";
    QTest::newRow("no port listed, /dev/port fails the write")
        << QStringList{"broken devport"} << "port write ENOSPC"
        << "";
}

void TestPort::systemDeviceNamesTheCause()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, outcome);
    QFETCH(QString, detour);
    QTemporaryDir proc;
    QTemporaryDir dev;
    if (setup.contains(QStringLiteral("listed")))
        QVERIFY(writeFile(proc.filePath(QStringLiteral("parport0/base-addr")), "888\t1912\n"));
    if (setup.contains(QStringLiteral("node")))
        QVERIFY(makePortFile(dev.filePath(QStringLiteral("parport0")), '\0'));
    if (setup.contains(QStringLiteral("devport")))
        QVERIFY(makePortFile(dev.filePath(QStringLiteral("port")), '\0'));
    if (setup.contains(QStringLiteral("broken devport")))
        breakNode(dev.filePath(QStringLiteral("port")));
    SystemPortDevice device(proc.path(), dev.path());

    QString got;
    try {
        device.write(0x378, 0x42);
        for (const QString& node : {QStringLiteral("port"), QStringLiteral("parport0")})
            if (byteAt(dev.filePath(node), 0x378) == 0x42)
                got = QStringLiteral("written ") + node;
    } catch (const PortRefused& refusal) {
        got = PortTimeline::describe(refusal.problem());
        QVERIFY(refusal.problem().device.startsWith(dev.path()));
    }
    QCOMPARE(got, outcome);
    const std::optional<PortProblem> took = device.detour(0x378);
    QCOMPARE(took ? PortTimeline::describe(*took) : QString(), detour);
}

void TestPort::deviceThatWentAwayComesBack_data()
{
    QTest::addColumn<bool>("fileBacked");
    QTest::newRow("file-backed") << true;
    QTest::newRow("system, /dev/port") << false;
}

// An adapter pulled out and plugged in again: the write that fails closes the device; then
// it is looked for once a second, and the first write that reaches it carries the byte of
// that moment. The user sees one error box for the whole outage, standard error each cause
// once.
void TestPort::deviceThatWentAwayComesBack()
{
    QFETCH(bool, fileBacked);
    QTemporaryDir root;
    // A folder of its own, so that the node can disappear with it: the file-backed device
    // makes a missing file anew.
    const QString folder = root.filePath(QStringLiteral("dev"));
    const QString node =
        folder + (fileBacked ? QStringLiteral("/port.bin") : QStringLiteral("/port"));
    QVERIFY(QDir().mkpath(folder));
    breakNode(node);
    std::unique_ptr<PortDevice> device;
    std::unique_ptr<PortTimeline> t;
    // The device reads the timeline's clock; the timeline writes to the device.
    const auto clock = [&t] { return t->now; };
    if (fileBacked)
        device = std::make_unique<FilePortDevice>(node, clock);
    else
        device = std::make_unique<SystemPortDevice>(root.filePath(QStringLiteral("proc")), folder,
                                                    clock);
    t = std::make_unique<PortTimeline>(*device);

    t->writeAt(0, 1);
    // Gone with its folder.
    QVERIFY(QDir(folder).removeRecursively());
    t->writeAt(400, 2);
    t->writeAt(1000, 3);
    // Back, but within the pause after the last try.
    QVERIFY(makePortFile(node, '\0'));
    t->writeAt(1999, 4);
    t->writeAt(2000, 5);
    QCOMPARE(byteAt(node, 0x378), 5);
    t->writeAt(2010, 6);

    const QString name = QFileInfo(node).fileName();
    QCOMPARE(t->log.lines(),
             QStringList({"t=0 told 888 " + name + " write ENOSPC", "t=0 box", "t=400 quiet",
                          "t=1000 told 888 " + name + " open ENOENT", "t=1000 quiet",
                          "t=1999 quiet", "t=2000 written 5", "t=2010 written 6"}));
    QCOMPARE(byteAt(node, 0x378), 6);
}

QTEST_GUILESS_MAIN(TestPort)
#include "tst_port.moc"
