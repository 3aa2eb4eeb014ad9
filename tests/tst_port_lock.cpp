/*
 * Checks that two lock objects on one port or relay board exclude each other, that a refused one
 * learns who holds it, and that leftover lock files do not block. The tests build up in layers:
 * PortLock is driven with plain resource strings, PortLockName turns an address into such a
 * string, and AddressLock joins the two for addresses and boards. All locks live in one process,
 * so a holder's pid is compared with the test's own pid, and a refusal must come even though that
 * process is the asker itself. Tests that take locks make a new pair of folders first and hand the
 * same pair to each lock object that is meant to compete. The board tests also share the global
 * fake boards, which have to be reset before boards are added.
 */
#include "address_lock.h"
#include "board_held.h"
#include "fake_boards.h"
#include "output_address.h"
#include "port_lock.h"
#include "port_lock_name.h"
#include "pty_board.h"
#include "test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <vector>

// The lock of one port per machine, in-process: each lock object stands for one program. The
// folders are the test's own, so that runs beside each other and the machine's real locks
// never meet. The names of what an address writes, and the lock that follows the address;
// relay boards on the fake libraries and on a pseudo-terminal.
class TestPortLock : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it
    // fills the table whose rows are then fed one by one to the slot of the same name without the
    // suffix, so both names have to change together.
    void secondHolderIsRefusedAndToldTheFirst_data();
    void secondHolderIsRefusedAndToldTheFirst();
    void releasedByReleaseAndByDestruction();
    void holderToldWithoutTaking();
    void staleLockIsTakenOver_data();
    void staleLockIsTakenOver();
    void moveTakesTheNewPortBeforeLeavingTheOld();
    void readableByOthersWhateverTheUmask();
    void userFolderWhereTheMachineFolderCannotBeWritten();
    void unavailableWithoutAnyFolder();
    void holdersUnderAPrefix();
    void namesFollowWhatIsWritten_data();
    void namesFollowWhatIsWritten();
    void addressThatWritesNothingFreesThePort();
    void aBoardIsLockedAsTheBoardFound_data();
    void aBoardIsLockedAsTheBoardFound();
    void aBoardFoundLaterIsLockedThen();
};

namespace {

// The machine's folder and the user's, both in a temporary folder.
struct Folders {
    // Has to stay the first member: members are initialised in order of declaration, and the two
    // paths below are built from it. Its destructor deletes the folder with whatever lock files
    // are left in it.
    QTemporaryDir dir;
    QString machine = dir.filePath(QStringLiteral("lock"));
    QString user = dir.filePath(QStringLiteral("runtime"));

    // Creates both folders, so that a test wanting a folder that cannot be used has to name a
    // different path below dir.
    Folders()
    {
        QDir().mkpath(machine);
        QDir().mkpath(user);
    }
};

// The pid of a process that has ended.
qint64 deadPid()
{
    // Starts a short process and waits for its end, so the pid was a real one and is no longer in
    // use, barring quick reuse by the system.
    QProcess process;
    // The command true exits at once without output.
    process.start(QStringLiteral("true"), QStringList());
    // 0 reports that the process could not be started; the caller checks for a pid above 0.
    if (!process.waitForStarted())
        return 0;
    // Read before waiting for the end, because QProcess gives 0 as the pid of a process that is no
    // longer running.
    const qint64 pid = process.processId();
    // Waiting also reaps the child. Left as a zombie, it would still count as an existing process.
    process.waitForFinished();
    return pid;
}

} // namespace

void TestPortLock::secondHolderIsRefusedAndToldTheFirst_data()
{
    // The column held says whether the second take must be refused while the first lock stands.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("held");
    QTest::newRow("one device node") << "/dev/parport0"
                                     << "/dev/parport0" << true;
    QTest::newRow("two device nodes") << "/dev/parport0"
                                      << "/dev/parport1" << false;
    // The number after the @ is part of the resource, so two ports reached through the same device
    // file, such as 888 (hex 378) and 956 (hex 3BC), are locked apart.
    QTest::newRow("/dev/port, one address") << "/dev/port@888"
                                            << "/dev/port@888" << true;
    QTest::newRow("/dev/port, two addresses") << "/dev/port@888"
                                              << "/dev/port@956" << false;
    QTest::newRow("one simulated port") << "/home/ute/port.bin@888"
                                        << "/home/ute/port.bin@888" << true;
    QTest::newRow("two simulated port files") << "/home/ute/port.bin@888"
                                              << "/home/ute/other.bin@888" << false;
    // A slash cannot stand in a file name. If it were written as %2F with the percent sign itself
    // left alone, both names here would end up as the same lock file and the second take would be
    // wrongly refused.
    QTest::newRow("names that differ only where a file name cannot") << "/tmp/a/b@888"
                                                                     << "/tmp/a%2Fb@888" << false;
    // 5 + 300 + 4 = 309 characters, more than the 255 bytes that common Linux file systems allow
    // for one file name. The take must still succeed, and the same name must still meet the same
    // lock.
    const QString longName = QStringLiteral("/tmp/") + QString(300, u'x') + QStringLiteral("@888");
    QTest::newRow("a name too long for a file name") << longName << longName << true;
}

void TestPortLock::secondHolderIsRefusedAndToldTheFirst()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, held);
    Folders folders;
    PortLock one(folders.machine, folders.user);
    PortLock other(folders.machine, folders.user);
    QCOMPARE(one.take(first), PortLock::Outcome::Taken);
    QVERIFY(QFile::exists(one.fileNameFor(first)));
    // With both folders usable, the lock file goes into the machine's one; the user's is the
    // fallback.
    QCOMPARE(QFileInfo(one.fileNameFor(first)).absolutePath(), folders.machine);

    QCOMPARE(other.take(second), held ? PortLock::Outcome::Held : PortLock::Outcome::Taken);
    if (held) {
        // The refused object reads the holder from its failed take; the pid is this process
        // because the first lock lives here too.
        QCOMPARE(other.holder().pid, QCoreApplication::applicationPid());
        QCOMPARE(other.holder().program,
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QVERIFY(other.holder().running);
        // A refused take leaves an object that held nothing still holding nothing.
        QCOMPARE(other.resource(), QString());
    } else {
        QCOMPARE(other.resource(), second);
    }
    // Taking the same again changes nothing.
    QCOMPARE(one.take(first), PortLock::Outcome::Taken);
    QCOMPARE(one.resource(), first);
}

void TestPortLock::releasedByReleaseAndByDestruction()
{
    Folders folders;
    const QString port = QStringLiteral("/dev/parport0");
    // Declared outside the block below so that it outlives the first lock and can test the port
    // after that one's destruction.
    PortLock other(folders.machine, folders.user);
    {
        PortLock one(folders.machine, folders.user);
        QCOMPARE(one.take(port), PortLock::Outcome::Taken);
        one.release();
        QCOMPARE(one.resource(), QString());
        // Release deletes the lock file and does not just unlock it. The name can be asked for
        // whether or not the object holds the port.
        QVERIFY(!QFile::exists(one.fileNameFor(port)));
        QCOMPARE(other.take(port), PortLock::Outcome::Taken);
        other.release();
        // Taken once more so that the lock is held when the block ends; otherwise the checks after
        // it would only repeat the test of release.
        QCOMPARE(one.take(port), PortLock::Outcome::Taken);
    }
    QVERIFY(!QFile::exists(other.fileNameFor(port)));
    QCOMPARE(other.take(port), PortLock::Outcome::Taken);
}

void TestPortLock::holderToldWithoutTaking()
{
    Folders folders;
    const QString port = QStringLiteral("/dev/parport0");
    PortLock one(folders.machine, folders.user);
    // Const, so asking for a holder has to work without changing the object that asks.
    const PortLock lister(folders.machine, folders.user);
    QCOMPARE(lister.holderOf(port), std::nullopt);
    QCOMPARE(one.take(port), PortLock::Outcome::Taken);
    const std::optional<PortLock::Holder> holder = lister.holderOf(port);
    QVERIFY(holder);
    QCOMPARE(holder->pid, QCoreApplication::applicationPid());
    QVERIFY(holder->running);
    // Looking took nothing.
    QCOMPARE(lister.resource(), QString());
    one.release();
    QCOMPARE(lister.holderOf(port), std::nullopt);
}

void TestPortLock::staleLockIsTakenOver_data()
{
    // In both rows the recorded holder is gone; they differ in whether its pid belongs to a living
    // process.
    QTest::addColumn<bool>("pidReused");
    QTest::newRow("its process gone") << false;
    QTest::newRow("its pid now another program's") << true;
}

void TestPortLock::staleLockIsTakenOver()
{
    // A lock file as a program left it when it was killed: taken while it ran, its process
    // gone, or its pid given to another program since.
    QFETCH(bool, pidReused);
    QProcess other;
    qint64 stalePid = 0;
    if (pidReused) {
        // Runs until its input closes.
        other.start(QStringLiteral("cat"), QStringList());
        QVERIFY(other.waitForStarted());
        stalePid = other.processId();
    } else {
        stalePid = deadPid();
    }
    QVERIFY(stalePid > 0);
    Folders folders;
    const QString port = QStringLiteral("/dev/port@888");
    PortLock one(folders.machine, folders.user);
    // A real lock is taken and its file copied before release deletes it, so the test needs to
    // know only one thing of the format: the first line is the holder's pid.
    QCOMPARE(one.take(port), PortLock::Outcome::Taken);
    const QString fileName = one.fileNameFor(port);
    QByteArray content = readFile(fileName);
    one.release();
    // Above 0 means that there is a line end and that the line before it is not empty.
    const qsizetype lineEnd = content.indexOf('\n');
    QVERIFY(lineEnd > 0);
    QCOMPARE(content.left(lineEnd).toLongLong(), QCoreApplication::applicationPid());
    // Swaps only the digits of the pid and keeps the rest as the real lock wrote it, so the file
    // differs from a valid one in nothing but its process.
    content.replace(0, lineEnd, QByteArray::number(stalePid));
    QVERIFY(writeFile(fileName, content));

    PortLock next(folders.machine, folders.user);
    const std::optional<PortLock::Holder> left = next.holderOf(port);
    QVERIFY(left);
    QCOMPARE(left->pid, stalePid);
    // In the reused row the pid does exist, as that of cat, and the holder must still be told as
    // not running. A check for a living pid alone would fail here and leave the port blocked.
    QVERIFY(!left->running);
    QCOMPARE(next.take(port), PortLock::Outcome::Taken);
    QCOMPARE(next.resource(), port);
    // Now held by this process.
    PortLock third(folders.machine, folders.user);
    QCOMPARE(third.take(port), PortLock::Outcome::Held);
    QCOMPARE(third.holder().pid, QCoreApplication::applicationPid());
    // Closing its input ends cat, and the wait lets it finish before the QProcess is destroyed. In
    // the row without cat nothing was started and both calls have no effect.
    other.closeWriteChannel();
    other.waitForFinished();
}

void TestPortLock::moveTakesTheNewPortBeforeLeavingTheOld()
{
    Folders folders;
    const QString first = QStringLiteral("/dev/parport0");
    const QString second = QStringLiteral("/dev/parport1");
    PortLock mover(folders.machine, folders.user);
    PortLock other(folders.machine, folders.user);
    // A third party that tries the first port at each stage. While the mover holds that port the
    // probe is refused and so does not disturb what follows.
    PortLock probe(folders.machine, folders.user);
    QCOMPARE(mover.take(first), PortLock::Outcome::Taken);
    QCOMPARE(other.take(second), PortLock::Outcome::Taken);

    // The new port is held: the old one stays locked.
    QCOMPARE(mover.take(second), PortLock::Outcome::Held);
    // A failed move must not cost the mover what it had: were the old port released first, the
    // mover would now stand without any lock.
    QCOMPARE(mover.resource(), first);
    QCOMPARE(probe.take(first), PortLock::Outcome::Held);

    // Free now: taken, and the old one released.
    other.release();
    QCOMPARE(mover.take(second), PortLock::Outcome::Taken);
    QCOMPARE(mover.resource(), second);
    // The probe gets the first port only because the successful move let it go.
    QCOMPARE(probe.take(first), PortLock::Outcome::Taken);
    QCOMPARE(other.take(second), PortLock::Outcome::Held);
}

void TestPortLock::readableByOthersWhateverTheUmask()
{
    Folders folders;
    // 077 strips all rights of group and others from newly created files: one asked for with 0644
    // would come out as 0600. The mask applies to the whole process, so it is put back right after
    // the take and before the checks, since a failing check returns from the test at once.
    const mode_t before = ::umask(077);
    PortLock one(folders.machine, folders.user);
    const PortLock::Outcome outcome = one.take(QStringLiteral("/dev/parport0"));
    ::umask(before);
    QCOMPARE(outcome, PortLock::Outcome::Taken);
    const QFileInfo file(one.fileNameFor(QStringLiteral("/dev/parport0")));
    // Reading is what lets programs of other users learn who holds the port; writing stays barred
    // to others.
    QVERIFY(file.permissions().testFlag(QFileDevice::ReadOther));
    QVERIFY(file.permissions().testFlag(QFileDevice::ReadGroup));
    QVERIFY(!file.permissions().testFlag(QFileDevice::WriteOther));
}

void TestPortLock::userFolderWhereTheMachineFolderCannotBeWritten()
{
    // A folder that does not exist: root may write into any folder that does.
    Folders folders;
    const QString missing = folders.dir.filePath(QStringLiteral("missing"));
    const QString port = QStringLiteral("/dev/parport0");
    PortLock one(missing, folders.user);
    PortLock other(missing, folders.user);
    // The choice of folder shows in the file name even before anything is taken.
    QCOMPARE(QFileInfo(one.fileNameFor(port)).absolutePath(), folders.user);
    QCOMPARE(one.take(port), PortLock::Outcome::Taken);
    QVERIFY(QFile::exists(one.fileNameFor(port)));
    // Both objects have to fall back to the same folder, or each would get its own lock on one
    // port.
    QCOMPARE(other.take(port), PortLock::Outcome::Held);
    QCOMPARE(other.holder().pid, QCoreApplication::applicationPid());
}

void TestPortLock::unavailableWithoutAnyFolder()
{
    Folders folders;
    PortLock one(folders.dir.filePath(QStringLiteral("missing")),
                 folders.dir.filePath(QStringLiteral("missing too")));
    // Its own outcome, distinct from Held: nobody has the port, but there is nowhere to record a
    // lock.
    QCOMPARE(one.take(QStringLiteral("/dev/parport0")), PortLock::Outcome::Unavailable);
    QCOMPARE(one.resource(), QString());
}

void TestPortLock::holdersUnderAPrefix()
{
    Folders folders;
    PortLock lister(folders.machine, folders.user);
    std::vector<std::unique_ptr<PortLock>> holders;
    // The first two match the prefix. The third has the same path with one more character before
    // the @, which is why the prefix asked for below ends in the @; the other two differ from the
    // start.
    for (const char* resource :
         {"/a/port.bin@888", "/a/port.bin@956", "/a/port.bin2@888", "io@888", "/b/port.bin@888"}) {
        holders.push_back(std::make_unique<PortLock>(folders.machine, folders.user));
        QCOMPARE(holders.back()->take(QString::fromLatin1(resource)), PortLock::Outcome::Taken);
    }
    QStringList found;
    for (const auto& [resource, holder] : lister.holdersUnder(QStringLiteral("/a/port.bin@"))) {
        QCOMPARE(holder.pid, QCoreApplication::applicationPid());
        found.append(resource);
    }
    // Sorted so that the test does not depend on the order in which the locks are listed.
    found.sort();
    QCOMPARE(found, QStringList({"/a/port.bin@888", "/a/port.bin@956"}));
    // Destroys the lock objects, which releases their ports; the listing must then be empty.
    holders.clear();
    QCOMPARE(lister.holdersUnder(QStringLiteral("/a/port.bin@")).size(), 0);
}

void TestPortLock::namesFollowWhatIsWritten_data()
{
    // <dir> stands for a temporary folder holding the file real/port.bin, a link
    // link.bin to it and a link alias/ to the folder real/.
    QTest::addColumn<QString>("simulated");
    QTest::addColumn<QString>("address");
    // Empty for none.
    QTest::addColumn<QString>("name");
    // The address is read as hexadecimal and named in decimal: 378 is 3 * 256 + 7 * 16 + 8 = 888.
    QTest::newRow("I/O port") << ""
                              << "378"
                              << "io@888";
    QTest::newRow("I/O port with a leading zero") << ""
                                                  << "0378"
                                                  << "io@888";
    // Hex 10378 is 66424; its lower 16 bits are 66424 - 65536 = 888, so it has to share the lock
    // of 378.
    QTest::newRow("I/O port beyond 16 bits, cut as written") << ""
                                                             << "10378"
                                                             << "io@888";
    QTest::newRow("no number") << ""
                               << "xyz"
                               << "";
    QTest::newRow("simulated file") << "<dir>/real/port.bin"
                                    << "378"
                                    << "<dir>/real/port.bin@888";
    // 3BC is 3 * 256 + 11 * 16 + 12 = 956. The name holds the link's target, so programs that
    // reach one file by different paths meet in one lock.
    QTest::newRow("simulated file through a link") << "<dir>/link.bin"
                                                   << "3BC"
                                                   << "<dir>/real/port.bin@956";
    QTest::newRow("simulated file through a linked folder") << "<dir>/alias/port.bin"
                                                            << "378"
                                                            << "<dir>/real/port.bin@888";
    // The file cannot be resolved because it does not exist, but its folder can, so the link in
    // the folder part is still followed.
    QTest::newRow("simulated file not made yet") << "<dir>/alias/new.bin"
                                                 << "378"
                                                 << "<dir>/real/new.bin@888";
    // Nothing here exists to be resolved, so the .. is cancelled by text alone: no/../none becomes
    // none.
    QTest::newRow("simulated file in a missing folder") << "<dir>/no/../none/port.bin"
                                                        << "378"
                                                        << "<dir>/none/port.bin@888";
    // Once the path is tidied it is the real port device, and it must share the name of the plain
    // I/O port.
    QTest::newRow("simulated file that is /dev/port") << "/dev/../dev/port"
                                                      << "378"
                                                      << "io@888";
    QTest::newRow("simulated file, no number") << "<dir>/real/port.bin"
                                               << "xyz"
                                               << "";
    // The part before the @ keeps the kinds of board apart; an exclamation mark for inversion
    // changes what is written but not which board it is.
    QTest::newRow("HID board by its ID") << ""
                                         << "hid:ABCDE"
                                         << "hid@ABCDE";
    QTest::newRow("HID board inverted, the same board") << ""
                                                        << "hid:!ABCDE"
                                                        << "hid@ABCDE";
    // Which board that is shows only once it is found.
    QTest::newRow("the only HID board") << ""
                                        << "hid:"
                                        << "";
    QTest::newRow("the only FT245 board") << ""
                                          << "ftdi:!"
                                          << "";
    QTest::newRow("FT245 board by its serial") << ""
                                               << "ftdi:A50285BI"
                                               << "ftdi@A50285BI";
    // An ordinary file plays the serial device here, since only its path matters for the name.
    QTest::newRow("LCUS board through a link") << ""
                                               << "lcus:<dir>/link.bin"
                                               << "lcus@<dir>/real/port.bin";
    // The line numbers are dropped: the lock covers the whole chip, so programs using different
    // lines of it still exclude each other.
    QTest::newRow("GPIO lines name their chip") << ""
                                                << "gpio:gpiochip0:5,6,13"
                                                << "gpio@gpiochip0";
    QTest::newRow("other GPIO lines, inverted, the same chip") << ""
                                                               << "gpio:!gpiochip0:7"
                                                               << "gpio@gpiochip0";
    QTest::newRow("board wrong after the colon") << ""
                                                 << "gpio:gpiochip0:5,x"
                                                 << "";
    // A board address is not written to the simulated file, so the file has no part in the name.
    QTest::newRow("board beside a simulated file") << "<dir>/real/port.bin"
                                                   << "lcus:<dir>/real/port.bin"
                                                   << "lcus@<dir>/real/port.bin";
}

void TestPortLock::namesFollowWhatIsWritten()
{
    QFETCH(QString, simulated);
    QFETCH(QString, address);
    QFETCH(QString, name);
    QTemporaryDir dir;
    // Resolved first, because the temporary folder may itself lie behind a link; the expected
    // names hold resolved paths and would then not match.
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    QVERIFY(QDir(root).mkpath(QStringLiteral("real")));
    QFile file(root + QStringLiteral("/real/port.bin"));
    // Opening for writing creates the empty file that the links lead to.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(
        QFile::link(root + QStringLiteral("/real/port.bin"), root + QStringLiteral("/link.bin")));
    QVERIFY(QFile::link(root + QStringLiteral("/real"), root + QStringLiteral("/alias")));
    simulated.replace(QStringLiteral("<dir>"), root);
    address.replace(QStringLiteral("<dir>"), root);
    name.replace(QStringLiteral("<dir>"), root);

    const PortLockName names(simulated);
    const std::optional<QString> got = names.of(OutputAddress::fromDialogText(address));
    QCOMPARE(got.value_or(QString()), name);
    // The comparison above treats no name and an empty name alike; this one insists that an
    // address without a name gives no value at all.
    QCOMPARE(got.has_value(), !name.isEmpty());
}

void TestPortLock::addressThatWritesNothingFreesThePort()
{
    // A program whose address is no number writes nothing: the port it left is free.
    Folders folders;
    // A default PortLockName has no simulated file, so addresses are named as real ports.
    AddressLock one(PortLockName(), folders.machine, folders.user);
    AddressLock other(PortLockName(), folders.machine, folders.user);
    const OutputAddress port = OutputAddress::defaultAddress();
    QCOMPARE(one.take(port), PortLock::Outcome::Taken);
    QCOMPARE(other.take(port), PortLock::Outcome::Held);
    // Taken is also the outcome when there is nothing to lock. The old lock is dropped all the
    // same, which the next take by the other object proves.
    QCOMPARE(one.take(OutputAddress::fromDialogText(QStringLiteral("xyz"))),
             PortLock::Outcome::Taken);
    QCOMPARE(other.take(port), PortLock::Outcome::Taken);
}

void TestPortLock::aBoardIsLockedAsTheBoardFound_data()
{
    // The boards present: "hid ID", "ftdi SERIAL", "gpio" for gpiochip0, "pty" for an LCUS
    // board on a pseudo-terminal, <link> the link to it and <tty> the terminal itself.
    QTest::addColumn<QStringList>("boards");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // What the second is told, empty when it takes its board.
    QTest::addColumn<QString>("refusal");
    // The expected text ends in this process's pid and program name, so the test relies on its
    // executable being called tst_port_lock.
    const QString heldBy = QStringLiteral("von Velumat belegt (Prozess %1, Programm tst_port_lock)")
                               .arg(QCoreApplication::applicationPid());
    // The refusal names the board twice: as the second program wrote the address, and in brackets
    // as the board found. That tells the user which board an address such as hid: led to.
    QTest::newRow("the only HID board, then by its ID")
        << QStringList{"hid ABCDE"} << "hid:"
        << "hid:ABCDE"
        << "Relaiskarte hid:ABCDE (HID-Relaiskarte ABCDE) ist " + heldBy;
    QTest::newRow("by its ID, then the only one inverted")
        << QStringList{"hid ABCDE"} << "hid:ABCDE"
        << "hid:!"
        << "Relaiskarte hid:! (HID-Relaiskarte ABCDE) ist " + heldBy;
    QTest::newRow("two HID boards") << QStringList{"hid ABCDE", "hid QWERT"} << "hid:ABCDE"
                                    << "hid:QWERT"
                                    << "";
    QTest::newRow("the only FT245 board, then by its serial")
        << QStringList{"ftdi A50285BI"} << "ftdi:"
        << "ftdi:A50285BI"
        << "Relaiskarte ftdi:A50285BI (FT245-Karte A50285BI) ist " + heldBy;
    QTest::newRow("two FT245 boards") << QStringList{"ftdi A1", "ftdi B2"} << "ftdi:A1"
                                      << "ftdi:B2"
                                      << "";
    QTest::newRow("other lines of one GPIO chip")
        << QStringList{"gpio"} << "gpio:gpiochip0:5"
        << "gpio:!gpiochip0:6,7"
        << "Relaiskarte gpio:!gpiochip0:6,7 (GPIO-Baustein gpiochip0) ist " + heldBy;
    QTest::newRow("an LCUS board through a link, then directly")
        << QStringList{"pty"} << "lcus:<link>"
        << "lcus:<tty>"
        << "Relaiskarte lcus:<tty> (LCUS-Relaiskarte an <tty>) ist " + heldBy;
    // Both takes succeed even though the addresses are equal: without a board found there is no
    // name to lock.
    QTest::newRow("no board: nothing to lock yet") << QStringList{} << "hid:"
                                                   << "hid:"
                                                   << "";
}

// Two programs on one board are kept apart whatever text each names it by; boards that are
// not the same are not.
void TestPortLock::aBoardIsLockedAsTheBoardFound()
{
    QFETCH(QStringList, boards);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, refusal);
    // The fake boards are shared by all rows and tests; one left from an earlier row would mean
    // that hid: no longer finds a single board.
    fakeBoards().reset();
    // Filled only in the row that asks for a pseudo-terminal, and kept until the end of the test
    // so that its link stays valid while locks are taken.
    std::optional<PtyBoard> pty;
    for (const QString& board : boards) {
        const QStringList w = board.split(u' ');
        // The first word is the kind. The second is read only for hid and ftdi, as the other kinds
        // have none. The number of HID boards so far makes the device path, giving /dev/hidraw0
        // and then /dev/hidraw1.
        if (w[0] == QLatin1String("hid"))
            fakeBoards().addHid(QStringLiteral("/dev/hidraw%1").arg(fakeBoards().hid.size()),
                                w[1].toLatin1());
        else if (w[0] == QLatin1String("ftdi"))
            fakeBoards().addFtdi(w[1]);
        else if (w[0] == QLatin1String("gpio"))
            fakeBoards().addGpio(QStringLiteral("/dev/gpiochip0"), QStringLiteral("gpiochip0"), 8);
        else
            pty.emplace();
    }
    // Goes over pointers so that the three strings themselves are changed. The terminal's path is
    // known only now, which is why the table holds placeholders.
    for (QString* text : {&first, &second, &refusal}) {
        if (pty) {
            text->replace(QStringLiteral("<link>"), pty->path());
            text->replace(QStringLiteral("<tty>"), QFileInfo(pty->path()).canonicalFilePath());
        }
    }

    Folders folders;
    AddressLock one(PortLockName(), folders.machine, folders.user);
    AddressLock other(PortLockName(), folders.machine, folders.user);
    QCOMPARE(one.take(OutputAddress::fromDialogText(first)), PortLock::Outcome::Taken);
    const OutputAddress address = OutputAddress::fromDialogText(second);
    QCOMPARE(other.take(address),
             refusal.isEmpty() ? PortLock::Outcome::Taken : PortLock::Outcome::Held);
    // Asked of the object whose take has just failed, with the same address, so that the text
    // describes that very refusal.
    if (!refusal.isEmpty())
        QCOMPARE(other.refusal(address), refusal);
}

// A board not there when its address is taken is locked when the program finds it: refused
// while another program has it, taken once that one has let it go.
void TestPortLock::aBoardFoundLaterIsLockedThen()
{
    fakeBoards().reset();
    Folders folders;
    AddressLock one(PortLockName(), folders.machine, folders.user);
    // Succeeds with nothing locked, as no board is present. This has to come before the board is
    // added, or the lock would be taken here already.
    QCOMPARE(one.take(OutputAddress::fromDialogText(QStringLiteral("hid:"))),
             PortLock::Outcome::Taken);
    fakeBoards().addHid(QStringLiteral("/dev/hidraw3"), "ABCDE");
    // Held by pointer so that it can be destroyed in the middle of the test, which is how the
    // other program lets the board go.
    auto other = std::make_unique<AddressLock>(PortLockName(), folders.machine, folders.user);
    QCOMPARE(other->take(OutputAddress::fromDialogText(QStringLiteral("hid:ABCDE"))),
             PortLock::Outcome::Taken);

    QString refused;
    try {
        // The board is now given by kind and ID, as found, and not by the address text. A board
        // held elsewhere is reported by an exception; if none came, refused would stay empty and
        // the comparison below would fail.
        one.claimBoard(BoardAddress::Kind::Hid, QStringLiteral("ABCDE"));
    } catch (const BoardHeld& held) {
        refused = held.message();
    }
    // Unlike the refusal of an address, this message names just the board found, as no address
    // text was passed in.
    QCOMPARE(refused, QStringLiteral("HID-Relaiskarte ABCDE ist von Velumat belegt (Prozess %1, "
                                     "Programm tst_port_lock)")
                          .arg(QCoreApplication::applicationPid()));

    other.reset();
    // The same call now has to return without throwing, since the other lock is gone.
    one.claimBoard(BoardAddress::Kind::Hid, QStringLiteral("ABCDE"));
    // A missing exception alone would not prove a lock; that a third object is refused, even with
    // the inverted form of the address, does.
    AddressLock third(PortLockName(), folders.machine, folders.user);
    QCOMPARE(third.take(OutputAddress::fromDialogText(QStringLiteral("hid:!ABCDE"))),
             PortLock::Outcome::Held);
}

// Runs the tests with a QCoreApplication and so without a display; that object also supplies the
// program name the tests compare with. The moc output is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPortLock)
#include "tst_port_lock.moc"
