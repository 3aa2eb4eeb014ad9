/*
 * Checks how parallel ports are found, judged and explained, by comparing whole German sentences
 * with what the program says. Table tests build a small tree of fake kernel files from short setup
 * lines, pass it with a chosen user and an optional simulated port file to PortDiscovery, and
 * compare the list, a verdict or the explanation of a failed write. The dialog tests use a Fixture
 * instead: they register a script for Port1, trigger the menu action, let the script read and
 * click, and compare what it collected. One test runs the built program as a separate process.
 * Locks held by "other programs" are AddressLock objects inside this test process, so they must
 * stay alive while the code under test looks at them.
 */
#include "address_lock.h"
#include "fake_kernel_files.h"
#include "fixture.h"
#include "main_window.h"
#include "port_dialog.h"
#include "port_discovery.h"
#include "port_listing.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <cerrno>
#include <memory>
#include <vector>

// Finding the parallel ports and telling why one cannot be written, on fake kernel files; and
// `velumat --list-ports` on the built program; the list in the port dialog.
class TestPortDiscovery : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the slot of the same name plus _data and runs it once for each row
    // that one adds. Renaming only one of the two breaks the pair, and QFETCH then finds no data.
    void listing_data();
    void listing();
    void verdict_data();
    void verdict();
    void portsAreListedByNumber();
    void listPortsOption_data();
    void listPortsOption();
    void dialogChoosingAPortFillsTheAddress();
    void dialogEntriesWrapInsteadOfRunningOffTheEdge();
    void dialogLooksAgainAndJudgesWhatIsTyped();
    void dialogRefusesAPortAnotherVelumatDrives();
    void explain_data();
    void explain();
    void problemSentenceAndLine();
    void dialogNamesTheCauseOfTheLastWrite();
    void dialogNamesADetour();
};

namespace {

// Lays out a fake tree from lines such as "port parport0 888" (found by parport_pc at that
// base address), "ppdev parport0 660" (ppdev serves it, node with these rights), "class
// parport0" (ppdev serves it, but the node is missing), "module parport_pc", "devport 640";
// "held 888" is for holdOthers().
void layOut(FakeKernelFiles& kernel, const QStringList& setup)
{
    // Turns the octal mode of a setup line into a permission set of the fake files. Whatever is
    // neither 660 nor 640 becomes ownerRw, which is how the rows with 600 get a node that the
    // group cannot write; a mistyped mode would end up there too, without a message.
    const auto rights = [](const QString& mode) {
        if (mode == QLatin1String("660"))
            return FakeKernelFiles::ownerAndGroupRw;
        if (mode == QLatin1String("640"))
            return FakeKernelFiles::rootOnly;
        return FakeKernelFiles::ownerRw;
    };
    // The lines are applied in order, and words are split at single spaces, so a line with two
    // spaces in a row would shift its arguments.
    for (const QString& line : setup) {
        const QStringList w = line.split(u' ');
        // The base address is read as decimal, while the program shows and accepts hexadecimal:
        // 888 is 378, 956 is 3BC, 632 is 278 and 53264 is D010. An unknown first word marks the
        // test as failed, but QFAIL returns only from this function, so the calling test still
        // runs on.
        if (w[0] == QLatin1String("port"))
            kernel.addPort(w[1], w[2].toUInt());
        else if (w[0] == QLatin1String("ppdev"))
            kernel.addPpdev(w[1], rights(w[2]));
        else if (w[0] == QLatin1String("class"))
            QDir().mkpath(kernel.path(QStringLiteral("sys/class/ppdev/") + w[1]));
        else if (w[0] == QLatin1String("module"))
            kernel.loadModule(w[1]);
        else if (w[0] == QLatin1String("devport"))
            kernel.addNode(QStringLiteral("port"), rights(w[1]));
        else if (w[0] != QLatin1String("held"))
            QFAIL(qPrintable(line));
    }
}

// Maps the "user" column to a fake user. Any word other than root and member gives the stranger,
// who in the expected texts is the one outside group lp.
PortUser userCalled(const QString& who)
{
    if (who == QLatin1String("root"))
        return FakeKernelFiles::root();
    if (who == QLatin1String("member"))
        return FakeKernelFiles::member();
    return FakeKernelFiles::stranger();
}

// "" for none, "file" for a file the nodes' group may write, "missing folder" for one that
// cannot be created.
QString simulatedPath(FakeKernelFiles& kernel, const QString& simulated)
{
    // The file has to exist before PortDiscovery looks at it, with rights that let the group
    // write. The path is returned even if writing failed, and the row then fails in its
    // comparison.
    if (simulated == QLatin1String("file")) {
        // Beside dev/, which a row without device nodes does not have.
        const QString file = kernel.path(QStringLiteral("port.bin"));
        if (writeFile(file, {}))
            QFile::setPermissions(file, FakeKernelFiles::ownerAndGroupRw);
        return file;
    }
    // The folders above the file are deliberately not created, so that even root cannot write
    // there.
    if (simulated == QLatin1String("missing folder"))
        return kernel.path(QStringLiteral("no/such/folder/port.bin"));
    // An empty path means that no simulated port is set; lockFor() and the tests check for it with
    // isEmpty().
    return {};
}

// The locks as the program keeps them: those of the simulated file beside it, those of the
// machine's ports in a folder of the test's own.
std::unique_ptr<AddressLock> lockFor(const FakeKernelFiles& kernel, const QString& simulated)
{
    // The same rule serves the program's lock and those of the other programs. Both sides must
    // arrive at the same place for a given setup, otherwise a held port would look free.
    if (!simulated.isEmpty())
        return std::make_unique<AddressLock>(simulated);
    return std::make_unique<AddressLock>(PortLockName(), kernel.path(QStringLiteral("lock")),
                                         kernel.path(QStringLiteral("lock")));
}

// Other programs, one for each "held 888" in the setup, each holding that port.
std::vector<std::unique_ptr<AddressLock>>
holdOthers(const FakeKernelFiles& kernel, const QString& simulated, const QStringList& setup)
{
    // Created even if no line holds a port, because listing() afterwards builds the program's own
    // lock on the same folder.
    QDir().mkpath(kernel.path(QStringLiteral("lock")));
    std::vector<std::unique_ptr<AddressLock>> others;
    for (const QString& line : setup) {
        const QStringList w = line.split(u' ');
        if (w[0] != QLatin1String("held"))
            continue;
        // Each held line gets an object of its own, as a separate program would have, so several
        // addresses can be held at the same time.
        others.push_back(lockFor(kernel, simulated));
        // Goes from decimal to the text a user would type and back through the parser: "888"
        // becomes 888, then the text 378, then the address. The cast keeps the low 16 bits.
        const OutputAddress address =
            OutputAddress::fromDialogText(OutputAddress::hexText(quint16(w[1].toUInt())));
        // A lock that cannot be taken drops the ones collected so far. The expected "belegt" text
        // is then absent from the output, so the row fails instead of passing without a holder.
        if (others.back()->take(address) != PortLock::Outcome::Taken)
            others.clear();
    }
    // The caller must keep the vector, since the locks live only as long as the objects in it.
    return others;
}

// "<pid>" and "<program>" of this process, which holds the locks of the other programs.
QString withThisProcess(QString text)
{
    // The holders live in this test process, so its own process number and file name are what the
    // lock has to report. Both change between runs and builds, hence the placeholders in the
    // tables.
    text.replace(QStringLiteral("<pid>"), QString::number(QCoreApplication::applicationPid()));
    text.replace(QStringLiteral("<program>"),
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    return text;
}

// Shared by several tests because the same sentence appears as a line of the port list, as an
// entry in the dialog, as the tail of a verdict and as an explanation.
const QString noModule = QStringLiteral("Kein Parallelport gefunden: Das Modul parport_pc ist "
                                        "nicht geladen; Abhilfe: „sudo modprobe parport_pc“.");

} // namespace

// Each row gives a setup and the complete expected output. The name is padded to 11 characters and
// the address to 6, so the device starts in the same column for "parport0   378   " and "simuliert
// alle  ". The exit status is 0 as soon as one listed port can be written and 1 if none can.
void TestPortDiscovery::listing_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("simulated");
    // <dev> stands for the fake /dev, <sim> for the simulated port's file.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("exitStatus");

    QTest::newRow("no parport: parport_pc not loaded") << QStringList{} << "stranger"
                                                       << "" << QStringList{noModule} << 1;
    // Differs from the row before only in the loaded module, which moves the blame from the
    // missing driver to the hardware.
    QTest::newRow("no parport although parport_pc is loaded")
        << QStringList{"module parport_pc"} << "stranger"
        << ""
        << QStringList{"Kein Parallelport gefunden, obwohl parport_pc geladen ist: Der Rechner "
                       "hat keine Parallelschnittstelle, sie ist im BIOS abgeschaltet oder ihre "
                       "Steckkarte wird nicht erkannt."}
        << 1;
    // Without a ppdev line there is neither a node nor a class folder, which is read as "module
    // not loaded". The /dev/port in brackets is fixed text and not a path in the fake tree, so it
    // has no <dev>.
    QTest::newRow("ppdev not loaded")
        << QStringList{"port parport0 888"} << "stranger"
        << ""
        << QStringList{"parport0   378   <dev>/parport0 nicht beschreibbar: Das Modul ppdev ist "
                       "nicht geladen; Abhilfe: „sudo modprobe ppdev“ (und /dev/port ist nur "
                       "für root)."}
        << 1;
    // A /dev/port node that only root may write does not change the answer for an ordinary user:
    // the line is the same as in the row above.
    QTest::newRow("/dev/port only for root")
        << QStringList{"port parport0 888", "devport 640"} << "stranger"
        << ""
        << QStringList{"parport0   378   <dev>/parport0 nicht beschreibbar: Das Modul ppdev ist "
                       "nicht geladen; Abhilfe: „sudo modprobe ppdev“ (und /dev/port ist nur "
                       "für root)."}
        << 1;
    // The same files as in the row above, but with root the way through /dev/port counts as
    // writable. The status therefore turns to 0, and the line adds how to do without root.
    QTest::newRow("root without ppdev writes through /dev/port")
        << QStringList{"port parport0 888", "devport 640"} << "root"
        << ""
        << QStringList{"parport0   378   <dev>/port beschreibbar – Das geht nur als root; ohne "
                       "root geht es über <dev>/parport0 (Modul ppdev, Gruppe lp)."}
        << 0;
    // The class folder shows that ppdev serves the port, so the advice is to reload the module and
    // not merely to load it.
    QTest::newRow("device node missing")
        << QStringList{"port parport0 888", "class parport0"} << "stranger"
        << ""
        << QStringList{"parport0   378   <dev>/parport0 nicht beschreibbar: Die Gerätedatei "
                       "<dev>/parport0 fehlt, obwohl ppdev geladen ist; Abhilfe: „sudo modprobe "
                       "-r ppdev && sudo modprobe ppdev“."}
        << 1;
    // The mode would admit the group, so the missing membership is the cause and joining the group
    // is enough as a remedy.
    QTest::newRow("device without permission, not in group lp")
        << QStringList{"port parport0 888", "ppdev parport0 660"} << "stranger"
        << ""
        << QStringList{"parport0   378   <dev>/parport0 nicht beschreibbar: Keine "
                       "Schreibberechtigung auf <dev>/parport0, denn Sie sind nicht in der Gruppe "
                       "lp; Abhilfe: „sudo usermod -aG lp anna“, danach neu anmelden."}
        << 1;
    QTest::newRow("device writable for group lp")
        << QStringList{"port parport0 888", "ppdev parport0 660"} << "member"
        << "" << QStringList{"parport0   378   <dev>/parport0 beschreibbar"} << 0;
    // Here the user is in the group but mode 0600 shuts the group out. Joining lp alone would not
    // help, so the text shows the rights and asks for a udev rule as well.
    QTest::newRow("device only for its owner")
        << QStringList{"port parport0 888", "ppdev parport0 600"} << "member"
        << ""
        << QStringList{"parport0   378   <dev>/parport0 nicht beschreibbar: Keine "
                       "Schreibberechtigung auf <dev>/parport0 (Rechte 0600, Gruppe lp); Abhilfe: "
                       "eine udev-Regel mit GROUP=\"lp\", MODE=\"0660\" und „sudo usermod -aG lp "
                       "anna“, danach neu anmelden."}
        << 1;
    // One writable port is enough for status 0, although the first one is refused. The four digits
    // of D010 also check the padding of the address column.
    QTest::newRow("two ports, one a PCIe card")
        << QStringList{"port parport0 888", "ppdev parport0 600", "port parport1 53264",
                       "ppdev parport1 660"}
        << "member"
        << ""
        << QStringList{"parport0   378   <dev>/parport0 nicht beschreibbar: Keine "
                       "Schreibberechtigung auf <dev>/parport0 (Rechte 0600, Gruppe lp); Abhilfe: "
                       "eine udev-Regel mit GROUP=\"lp\", MODE=\"0660\" und „sudo usermod -aG lp "
                       "anna“, danach neu anmelden.",
                       "parport1   D010  <dev>/parport1 beschreibbar"}
        << 0;
    // parport0 would be writable by its rights, yet it is listed as unused, because with a
    // simulated port all writes go to the file. The simulated port comes first in the list.
    QTest::newRow("simulated port: the only usable one")
        << QStringList{"port parport0 888", "ppdev parport0 660"} << "member"
        << "file"
        << QStringList{"simuliert  alle  <sim> beschreibbar – VELUMAT_PORT_DEVICE: jede "
                       "Portadresse wird in diese Datei geschrieben, kein anderer Port; "
                       "Relaiskarten werden trotzdem geschaltet.",
                       "parport0   378   <dev>/parport0 nicht beschreibbar: Nicht verwendet, denn "
                       "VELUMAT_PORT_DEVICE leitet alle Schreibzugriffe in die Datei <sim> um."}
        << 0;
    // Root is chosen to show that the rights do not matter when the folder does not exist. The
    // line on the missing module still follows, because the fake tree has no ports.
    QTest::newRow("simulated port in a missing folder")
        << QStringList{} << "root"
        << "missing folder"
        << QStringList{"simuliert  alle  <sim> nicht beschreibbar: Die Datei <sim> aus "
                       "VELUMAT_PORT_DEVICE ist nicht beschreibbar; Abhilfe: "
                       "VELUMAT_PORT_DEVICE auf eine beschreibbare Datei setzen.",
                       noModule}
        << 1;
    // <pid> and <program> stand for the process that holds the lock.
    const QString heldBy = QStringLiteral("von Velumat belegt (Prozess <pid>, Programm <program>)");
    // Both ports have the rights they need, so the lock alone makes parport0 unusable. Status 0
    // comes from parport1.
    QTest::newRow("a port another Velumat drives")
        << QStringList{"port parport0 888", "ppdev parport0 660", "port parport1 956",
                       "ppdev parport1 660", "held 888"}
        << "member"
        << ""
        << QStringList{"parport0   378   <dev>/parport0 nicht beschreibbar: Der Port ist " +
                           heldBy +
                           "; Abhilfe: jenes Velumat beenden oder eine andere Adresse wählen.",
                       "parport1   3BC   <dev>/parport1 beschreibbar"}
        << 0;
    // Two causes apply at once. The holder is named first and the missing permission after it, so
    // that a user who ends the other program is not surprised by the next obstacle.
    QTest::newRow("the only port, held and not writable")
        << QStringList{"port parport0 888", "ppdev parport0 600", "held 888"} << "member"
        << ""
        << QStringList{"parport0   378   <dev>/parport0 nicht beschreibbar: Der Port ist " +
                       heldBy +
                       "; Abhilfe: jenes Velumat beenden oder eine andere Adresse wählen. Keine "
                       "Schreibberechtigung auf <dev>/parport0 (Rechte 0600, Gruppe lp); Abhilfe: "
                       "eine udev-Regel mit GROUP=\"lp\", MODE=\"0660\" und „sudo usermod -aG lp "
                       "anna“, danach neu anmelden."}
        << 1;
    // The locks are taken in the order 3BC, 378 but must be reported in ascending order of
    // address. Held addresses do not make the simulated port unwritable, since the other addresses
    // remain open, so the status stays 0.
    QTest::newRow("simulated port, two addresses held")
        << QStringList{"held 956", "held 888"} << "member"
        << "file"
        << QStringList{"simuliert  alle  <sim> beschreibbar – VELUMAT_PORT_DEVICE: jede "
                       "Portadresse wird in diese Datei geschrieben, kein anderer Port; "
                       "Relaiskarten werden trotzdem geschaltet. Adresse 378 ist " +
                           heldBy + ". Adresse 3BC ist " + heldBy + ".",
                       noModule}
        << 0;
}

void TestPortDiscovery::listing()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, user);
    QFETCH(QString, simulated);
    QFETCH(QStringList, lines);
    QFETCH(int, exitStatus);

    FakeKernelFiles kernel;
    layOut(kernel, setup);
    const QString sim = simulatedPath(kernel, simulated);
    const PortDiscovery discovery(sim, kernel.roots(), userCalled(user));
    // Has to be a named variable that outlives the call below: a discarded result would release
    // the locks at once. It is declared after the fake tree, so the locks go before the folder
    // they lie in.
    const std::vector<std::unique_ptr<AddressLock>> others = holdOthers(kernel, sim, setup);

    QString output;
    QTextStream out(&output);
    // The program's own lock is a temporary that exists only for this call. It takes no address
    // here; the list uses it to find out who holds which port.
    QCOMPARE(printPortList(discovery, *lockFor(kernel, sim), out), exitStatus);
    // Each line ends with a newline, the last one included, which join() alone would not give.
    QString expected = withThisProcess(lines.join(u'\n') + u'\n');
    expected.replace(QStringLiteral("<dev>"), kernel.roots().dev);
    // Without a simulated port the placeholder stays as it is, so a row that uses <sim> by mistake
    // fails visibly instead of comparing with a gap.
    if (!sim.isEmpty())
        expected.replace(QStringLiteral("<sim>"), sim);
    QCOMPARE(output, expected);
}

void TestPortDiscovery::verdict_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("simulated");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("verdict");

    // parport0 at 378 is usable, and parport1 at D010 lacks its node. One setup thus yields a good
    // port, a bad one and, at 278, no port at all.
    const QStringList twoPorts{"port parport0 888", "ppdev parport0 660", "port parport1 53264",
                               "class parport1"};
    QTest::newRow("usable port")
        << twoPorts << "member"
        << ""
        << "378"
        << "Adresse 378 (parport0) kann über <dev>/parport0 geschrieben werden.";
    // The typed text is read as a number, and the answer shows it again in upper case.
    QTest::newRow("lower-case digits name the same port")
        << twoPorts << "member"
        << ""
        << "d010"
        << "Adresse D010 (parport1) kann nicht geschrieben werden: Die Gerätedatei "
           "<dev>/parport1 fehlt, obwohl ppdev geladen ist; Abhilfe: „sudo modprobe -r ppdev && "
           "sudo modprobe ppdev“.";
    // 10378 hexadecimal has 17 bits; cutting it to 16 leaves 0378, which is shown as 378 and
    // matches parport0.
    QTest::newRow("only the low 16 bits count")
        << twoPorts << "member"
        << ""
        << "10378"
        << "Adresse 378 (parport0) kann über <dev>/parport0 geschrieben werden.";
    QTest::newRow("no port at the address, /dev/port only for root")
        << twoPorts << "member"
        << ""
        << "278"
        << "Adresse 278 kann nicht geschrieben werden: Kein Parallelport hat diese Adresse, und "
           "<dev>/port ist nur für root beschreibbar.";
    // The setup has no parallel port at all, yet root can still write to any address through
    // /dev/port. The verdict is therefore a warning and not a refusal.
    QTest::newRow("no port at the address, root writes through /dev/port")
        << QStringList{"devport 640"} << "root"
        << ""
        << "278"
        << "Kein Parallelport hat die Adresse 278; geschrieben wird trotzdem über <dev>/port.";
    // G is not a hexadecimal digit. The text is quoted as typed and not cut to its valid start 37.
    QTest::newRow("not an address")
        << twoPorts << "member"
        << ""
        << "37G"
        << "„37G“ ist keine Adresse: erwartet werden hexadezimale Ziffern wie 378 oder D010.";
    // Empty text is refused like any other invalid text and not taken as address 0.
    QTest::newRow("empty edit")
        << twoPorts << "member"
        << ""
        << ""
        << "„“ ist keine Adresse: erwartet werden hexadezimale Ziffern wie 378 oder D010.";
    // No port in the setup has 2F8. With a simulated file the address needs no matching port.
    QTest::newRow("simulated port takes every address")
        << twoPorts << "member"
        << "file"
        << "2F8"
        << "Adresse 2F8 wird in den simulierten Port <sim> geschrieben.";
    // 378 belongs to a usable port, but the simulated file takes precedence, so its failure
    // decides the verdict.
    QTest::newRow("simulated port that cannot be written")
        << twoPorts << "member"
        << "missing folder"
        << "378"
        << "Adresse 378 kann nicht geschrieben werden: Die Datei <sim> aus VELUMAT_PORT_DEVICE "
           "ist nicht beschreibbar; Abhilfe: VELUMAT_PORT_DEVICE auf eine beschreibbare Datei "
           "setzen.";
}

void TestPortDiscovery::verdict()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, user);
    QFETCH(QString, simulated);
    QFETCH(QString, address);
    QFETCH(QString, verdict);

    FakeKernelFiles kernel;
    layOut(kernel, setup);
    const QString sim = simulatedPath(kernel, simulated);
    const PortDiscovery discovery(sim, kernel.roots(), userCalled(user));
    // QFETCH made a local copy, so filling in the placeholders here leaves the row itself
    // unchanged.
    verdict.replace(QStringLiteral("<dev>"), kernel.roots().dev);
    if (!sim.isEmpty())
        verdict.replace(QStringLiteral("<sim>"), sim);
    QCOMPARE(discovery.survey().verdictFor(OutputAddress::fromDialogText(address)), verdict);
}

void TestPortDiscovery::portsAreListedByNumber()
{
    FakeKernelFiles kernel;
    // The numbers are chosen to rule out other orders: sorting by text would put parport10 before
    // parport2, sorting by address would put 278 first, and the setup order starts with parport10.
    layOut(kernel, {"port parport10 632", "port parport2 956", "port parport0 888"});
    QStringList names;
    for (const FoundPort& port :
         PortDiscovery({}, kernel.roots(), FakeKernelFiles::member()).survey().ports)
        names << port.name + u' ' + port.addressText();
    QCOMPARE(names, QStringList({"parport0 378", "parport2 3BC", "parport10 278"}));
}

void TestPortDiscovery::listPortsOption_data()
{
    // Only the start of the output is given, because the rest may name the parallel ports of the
    // machine that runs the test.
    QTest::addColumn<QString>("simulated");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<int>("exitStatus");
    // The file does not exist yet, but its folder does, and that already counts as writable.
    QTest::newRow("simulated port") << "port.bin"
                                    << "simuliert  alle  <sim> beschreibbar – " << 0;
    QTest::newRow("simulated port that cannot be written")
        << "no/such/folder/port.bin"
        << "simuliert  alle  <sim> nicht beschreibbar: " << 1;
}

void TestPortDiscovery::listPortsOption()
{
    QFETCH(QString, simulated);
    QFETCH(QString, firstLine);
    QFETCH(int, exitStatus);

    // The simulated port makes the result the same on any machine, with or without ports.
    QTemporaryDir dir;
    const QString sim = dir.filePath(simulated);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELUMAT_PORT_DEVICE"), sim);
    // No display at all: creating a window or a QApplication would fail.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Set explicitly because the surroundings of a test run may name a platform that needs no
    // display, such as offscreen. With xcb and no DISPLAY, creating a GUI application would end
    // the program, so a normal exit shows that none was created.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VELUMAT_BINARY), {QStringLiteral("--list-ports")});
    // Waits up to 60 seconds and also fails if the program could not be started.
    QVERIFY(program.waitForFinished(60000));
    const QString output = QString::fromUtf8(program.readAllStandardOutput());

    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitStatus);
    QVERIFY2(output.startsWith(QString(firstLine).replace(QStringLiteral("<sim>"), sim)),
             qPrintable(output));
    QVERIFY(output.endsWith(u'\n'));
    // Listing must only look: the file reported as writable must not have been created by the
    // check.
    QVERIFY(!QFile::exists(sim));
}

void TestPortDiscovery::dialogChoosingAPortFillsTheAddress()
{
    Fixture f;
    layOut(f.kernelFiles, {"port parport0 888", "ppdev parport0 660", "port parport1 53264",
                           "ppdev parport1 600"});
    const QString dev = f.kernelFiles.roots().dev;
    QStringList listed;
    QString accessibleName, editAtOpen, verdictAtOpen, editChosen, verdictChosen;
    // The script runs while the dialog is open, inside trigger() below. It only collects values,
    // and the comparisons follow afterwards, because a failing QCOMPARE in the lambda would leave
    // just the lambda and skip the click that closes the dialog.
    f.modality.scripts[QStringLiteral("Port1")] = [&](QDialog&) {
        TPort1& dialog = f.program->Port1();
        accessibleName = dialog.ListBox1->accessibleName();
        for (int row = 0; row < dialog.ListBox1->count(); ++row)
            listed << dialog.ListBox1->item(row)->text();
        editAtOpen = dialog.Edit1->text();
        verdictAtOpen = dialog.Label2->text();
        QListWidget* list = dialog.ListBox1;
        // An item view gets its mouse events on the viewport, and visualItemRect() is given in the
        // viewport's coordinates. A click on the list widget itself would miss the row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        editChosen = dialog.Edit1->text();
        verdictChosen = dialog.Label2->text();
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    };
    f.form1().PortEinstellungen1->trigger();

    QCOMPARE(accessibleName, QStringLiteral("Gefundene Ports"));
    // An entry carries only the short judgement; the full reason for the chosen port is in Label2.
    QCOMPARE(listed, QStringList({"378   parport0   " + dev + "/parport0: beschreibbar",
                                  "D010   parport1   " + dev + "/parport1: nicht beschreibbar"}));
    QCOMPARE(editAtOpen, QStringLiteral("378"));
    QCOMPARE(verdictAtOpen,
             "Adresse 378 (parport0) kann über " + dev + "/parport0 geschrieben werden.");
    // The click on the second row has to fill the edit, and the verdict has to follow without
    // further input. A port that cannot be written may still be chosen.
    QCOMPARE(editChosen, QStringLiteral("D010"));
    QCOMPARE(verdictChosen,
             "Adresse D010 (parport1) kann nicht geschrieben werden: Keine "
             "Schreibberechtigung auf " +
                 dev +
                 "/parport1 (Rechte 0600, Gruppe lp); "
                 "Abhilfe: eine udev-Regel mit GROUP=\"lp\", MODE=\"0660\" und „sudo "
                 "usermod -aG lp anna“, danach neu anmelden.");
    // O.K. as ever: the chosen address, written from the next tick on.
    QCOMPARE(f.program->port().address().storedText(), QStringLiteral("$D010"));
    // Drops what was logged while the dialog was open, so that only writes after O.K. count. 53264
    // in the expected line is D010 in decimal.
    f.log.clear();
    f.advance(10);
    QCOMPARE(f.log.filtered(QStringLiteral("port")), QStringList({"t=10 port 53264 = 0"}));
}

// A long entry (here the reason there is no parallel port) wraps inside the list: nothing
// runs off its right edge and there is nothing to scroll sideways.
void TestPortDiscovery::dialogEntriesWrapInsteadOfRunningOffTheEdge()
{
    Fixture f;
    // A failing QVERIFY inside the lambda returns only from the lambda. This flag, set after the
    // last check, shows at the end that the script ran all the way through.
    bool checked = false;
    f.modality.scripts[QStringLiteral("Port1")] = [&](QDialog&) {
        QListWidget* list = f.program->Port1().ListBox1;
        // With an empty list the loop below would pass without checking anything.
        QVERIFY(list->count() > 0);
        // The view lays out its items when the event loop gets to it.
        QCoreApplication::processEvents();
        // The viewport excludes the frame and a vertical scroll bar, so this is the width the text
        // can really use.
        const int width = list->viewport()->width();
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            const QRect rect = list->visualItemRect(item);
            // right() is the last column inside the rectangle: in a viewport 300 wide, an item
            // that fills it ends at 299, hence the strict comparison.
            QVERIFY2(rect.right() < width, qPrintable(item->text()));
            // Measures how tall the text becomes when wrapped at the width of the item; 10000 is
            // just more height than it needs. An item lower than that would cut off its last
            // lines.
            const QRect needed = list->fontMetrics().boundingRect(QRect(0, 0, rect.width(), 10000),
                                                                  Qt::TextWordWrap, item->text());
            QVERIFY2(needed.height() <= rect.height(), qPrintable(item->text()));
        }
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        checked = true;
        QTest::mouseClick(f.program->Port1().Button1, Qt::LeftButton);
    };
    f.form1().PortEinstellungen1->trigger();
    QVERIFY(checked);
}

void TestPortDiscovery::dialogLooksAgainAndJudgesWhatIsTyped()
{
    Fixture f;
    // Typed before the dialog opens. The first verdict below is about 3BC, so opening must not
    // overwrite the edit.
    f.program->Port1().Edit1->setText(QStringLiteral("3BC"));
    QStringList listedAtOpen, listedAfterSearch;
    QStringList verdicts;
    QString editAfterSearch;
    f.modality.scripts[QStringLiteral("Port1")] = [&](QDialog&) {
        TPort1& dialog = f.program->Port1();
        for (int row = 0; row < dialog.ListBox1->count(); ++row)
            listedAtOpen << dialog.ListBox1->item(row)->text();
        verdicts << dialog.Label2->text();
        // The port appears while the dialog is open. Button2 makes the program look again, and the
        // list and the verdict both have to change while the edit keeps its text.
        layOut(f.kernelFiles, {"port parport2 956", "ppdev parport2 660"});
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
        for (int row = 0; row < dialog.ListBox1->count(); ++row)
            listedAfterSearch << dialog.ListBox1->item(row)->text();
        editAfterSearch = dialog.Edit1->text();
        verdicts << dialog.Label2->text();
        // Each of these texts must be judged at once, without a click: 3B lies below 100, 3B0 is a
        // valid address without a port, and the $ in 3B$ is not a digit. The first two show that
        // the verdict follows half-typed input on the way to a full address.
        dialog.Edit1->setText(QStringLiteral("3B"));
        verdicts << dialog.Label2->text();
        dialog.Edit1->setText(QStringLiteral("3B0"));
        verdicts << dialog.Label2->text();
        dialog.Edit1->setText(QStringLiteral("3B$"));
        verdicts << dialog.Label2->text();
    };
    f.form1().PortEinstellungen1->trigger();

    QCOMPARE(listedAtOpen, QStringList({noModule}));
    QCOMPARE(listedAfterSearch, QStringList({"3BC   parport2   " + f.kernelFiles.roots().dev +
                                             "/parport2: beschreibbar"}));
    QCOMPARE(editAfterSearch, QStringLiteral("3BC"));
    // The first two entries are for the same address, before and after the search; the other three
    // follow the texts set in the script. With no port at all, the general reason comes after a
    // full stop as a sentence of its own.
    QCOMPARE(verdicts,
             QStringList({"Adresse 3BC kann nicht geschrieben werden. " + noModule,
                          "Adresse 3BC (parport2) kann über " + f.kernelFiles.roots().dev +
                              "/parport2 geschrieben werden.",
                          "Adresse 3B wird nicht beschrieben: Unter 100 und bei CF8 bis CFF "
                          "(hexadezimal) liegt kein Parallelport, sondern DMA-Controller, "
                          "Tastatur-Controller, PCI-Konfiguration und Reset-Register.",
                          "Adresse 3B0 kann nicht geschrieben werden: Kein Parallelport hat diese "
                          "Adresse, und " +
                              f.kernelFiles.roots().dev + "/port ist nur für root beschreibbar.",
                          "„3B$“ ist keine Adresse: erwartet werden hexadezimale Ziffern wie 378 "
                          "oder D010."}));
    // Closed with its close box: nothing applied.
    QCOMPARE(f.program->port().address().storedText(), QStringLiteral("$378"));
}

void TestPortDiscovery::explain_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("simulated");
    // <dev> and <sim> as above.
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("error");
    // <system> stands for the system's text of the errno.
    QTest::addColumn<QString>("explanation");

    // The steps travel through the table as int, a type Qt Test knows already; explain() turns
    // them back into the enum.
    const int open = int(PortProblem::Step::Open);
    const int claim = int(PortProblem::Step::Claim);
    const int write = int(PortProblem::Step::Write);
    // In this setup a group member has all the rights needed, so in the member rows that use it
    // the explanation must come from the step and the errno and not from a fault in the files.
    const QStringList port{"port parport0 888", "ppdev parport0 660"};
    const QString gone = QStringLiteral(
        "Das Gerät <dev>/parport0 ist nicht mehr da (Adapter abgezogen oder Treiber neu "
        "geladen); Abhilfe: den Adapter wieder anstecken bzw. „sudo modprobe parport_pc "
        "ppdev“. Velumat versucht es jede Sekunde wieder.");
    const QString onlyRoot = QStringLiteral(
        "Kein Parallelport hat diese Adresse, und <dev>/port ist nur für root beschreibbar; "
        "Abhilfe: die Adresse eines gefundenen Ports eintragen („velumat --list-ports“).");

    QTest::newRow("not in group lp") << port << "stranger"
                                     << ""
                                     << "<dev>/parport0" << open << EACCES
                                     << "Keine Schreibberechtigung auf <dev>/parport0, denn Sie "
                                        "sind nicht in der Gruppe lp; Abhilfe: „sudo usermod "
                                        "-aG lp anna“, danach neu anmelden.";
    // EPERM is treated like EACCES. Which permission text appears is decided by the rights of the
    // node and the groups of the user.
    QTest::newRow("not permitted")
        << QStringList{"port parport0 888", "ppdev parport0 600"} << "member"
        << ""
        << "<dev>/parport0" << open << EPERM
        << "Keine Schreibberechtigung auf <dev>/parport0 (Rechte "
           "0600, Gruppe lp); Abhilfe: eine udev-Regel mit "
           "GROUP=\"lp\", MODE=\"0660\" und „sudo usermod -aG lp "
           "anna“, danach neu anmelden.";
    // Open fails with ENOENT here and in the next row. Only the class folder in the fake tree
    // tells whether the module is absent or just the node.
    QTest::newRow("ppdev not loaded") << QStringList{"port parport0 888"} << "member"
                                      << ""
                                      << "<dev>/parport0" << open << ENOENT
                                      << "Das Modul ppdev ist nicht geladen; Abhilfe: „sudo "
                                         "modprobe ppdev“ (und /dev/port ist nur für root).";
    QTest::newRow("node missing") << QStringList{"port parport0 888", "class parport0"} << "member"
                                  << ""
                                  << "<dev>/parport0" << open << ENOENT
                                  << "Die Gerätedatei <dev>/parport0 fehlt, obwohl ppdev geladen "
                                     "ist; Abhilfe: „sudo modprobe -r ppdev && sudo modprobe "
                                     "ppdev“.";
    QTest::newRow("claimed by another driver")
        << port << "member"
        << ""
        << "<dev>/parport0" << claim << EBUSY
        << "Der Port <dev>/parport0 ist von einem anderen Treiber belegt (etwa lp für Drucker); "
           "Abhilfe: „sudo modprobe -r lp“ oder das Programm beenden, das den Port belegt.";
    // EBUSY blames another driver only when it comes from the claim. At the open it has no special
    // meaning, so the general sentence with the system's text is used.
    QTest::newRow("busy, but not at the claim")
        << port << "member"
        << ""
        << "<dev>/parport0" << open << EBUSY
        << "Schreiben auf <dev>/parport0 scheitert: <system>. Velumat versucht es jede Sekunde "
           "wieder.";
    // EIO, ENODEV and ENXIO, at the write or at the claim, all stand for a device that has
    // vanished, so the three rows share one text. The node still exists in the fake tree, which
    // shows that the errno decides.
    QTest::newRow("gone at the write (EIO)") << port << "member"
                                             << ""
                                             << "<dev>/parport0" << write << EIO << gone;
    QTest::newRow("gone at the write (ENODEV)") << port << "member"
                                                << ""
                                                << "<dev>/parport0" << write << ENODEV << gone;
    QTest::newRow("gone at the claim (ENXIO)") << port << "member"
                                               << ""
                                               << "<dev>/parport0" << claim << ENXIO << gone;
    // The failing device is /dev/port, which is used for addresses without a parallel port of
    // their own. The advice is therefore to enter the address of a found port, not to change
    // rights.
    QTest::newRow("no port at the address, /dev/port for root")
        << port << "member"
        << ""
        << "<dev>/port" << open << EACCES << onlyRoot;
    // With no port found there is no better address to suggest, so the explanation falls back to
    // why none was found. The next row has the same errno, but there a port exists to point to.
    QTest::newRow("no parallel port at all, no /dev/port")
        << QStringList{} << "member"
        << ""
        << "<dev>/port" << open << ENOENT << noModule;
    QTest::newRow("no port at the address, no /dev/port")
        << port << "member"
        << ""
        << "<dev>/port" << open << ENOENT
        << "Kein Parallelport hat diese Adresse, und <dev>/port gibt es nicht; Abhilfe: die "
           "Adresse eines gefundenen Ports eintragen („velumat --list-ports“).";
    QTest::newRow("simulated port in a missing folder")
        << QStringList{} << "member"
        << "missing folder"
        << "<sim>" << open << ENOENT
        << "Die Datei <sim> aus VELUMAT_PORT_DEVICE ist nicht beschreibbar; Abhilfe: "
           "VELUMAT_PORT_DEVICE auf eine beschreibbare Datei setzen.";
    // The file itself can be written, so the advice on VELUMAT_PORT_DEVICE would mislead; the
    // system's text names the real cause.
    QTest::newRow("simulated port on a full disk")
        << QStringList{} << "member"
        << "file"
        << "<sim>" << write << ENOSPC
        << "Schreiben auf <sim> scheitert: <system>. Velumat versucht es jede Sekunde wieder.";
}

void TestPortDiscovery::explain()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, user);
    QFETCH(QString, simulated);
    QFETCH(QString, device);
    QFETCH(int, step);
    QFETCH(int, error);
    QFETCH(QString, explanation);

    FakeKernelFiles kernel;
    layOut(kernel, setup);
    const QString sim = simulatedPath(kernel, simulated);
    const PortDiscovery discovery(sim, kernel.roots(), userCalled(user));
    // Applied to the device as well as to the expected text, so both carry the same path. It takes
    // its argument by value and leaves the fetched columns alone.
    const auto place = [&](QString text) {
        text.replace(QStringLiteral("<dev>"), kernel.roots().dev);
        return sim.isEmpty() ? text : text.replace(QStringLiteral("<sim>"), sim);
    };
    const PortProblem problem{place(device), PortProblem::Step(step), error};
    // The system's wording depends on the C library and the locale, so it is taken from the
    // problem itself and not written into the table.
    QCOMPARE(discovery.explain(problem),
             place(explanation).replace(QStringLiteral("<system>"), problem.systemText()));
}

void TestPortDiscovery::problemSentenceAndLine()
{
    FakeKernelFiles kernel;
    layOut(kernel, {"port parport0 888", "ppdev parport0 660"});
    const PortDiscovery discovery({}, kernel.roots(), FakeKernelFiles::member());
    const QString dev = kernel.roots().dev;
    PortProblem problem{dev + QStringLiteral("/parport0"), PortProblem::Step::Claim, EBUSY};
    const QString busy = "Der Port " + dev +
                         "/parport0 ist von einem anderen Treiber belegt (etwa lp für Drucker); "
                         "Abhilfe: „sudo modprobe -r lp“ oder das Programm beenden, das den Port "
                         "belegt.";

    QCOMPARE(discovery.problemSentence(problem), "Der letzte Schreibversuch scheiterte: " + busy);
    // The number in the line comes from the first argument and not from the device: D010 is
    // printed although parport0 sits at 378. The line also adds the device and the system's text
    // in brackets, which the sentence leaves out.
    QCOMPARE(discovery.problemLine(0xD010, problem),
             "velumat: Port D010: Der letzte Schreibversuch scheiterte: " + busy + " [" + dev +
                 "/parport0: " + problem.systemText() + "]");
    // Only the introduction changes, from a failed attempt to a write that succeeded by another
    // way; the cause stays word for word the same.
    problem.detour = true;
    QCOMPARE(discovery.problemSentence(problem),
             "Geschrieben wird ersatzweise über " + dev + "/port: " + busy);
}

// Another program drives 3BC: the list and the line say so, and O.K. on it is refused with a
// box while the dialog stays open; the address in use and its lock stay. The move to a free
// port takes the lock along.
void TestPortDiscovery::dialogRefusesAPortAnotherVelumatDrives()
{
    Fixture f;
    layOut(f.kernelFiles,
           {"port parport0 888", "ppdev parport0 660", "port parport1 956", "ppdev parport1 660"});
    const QString dev = f.kernelFiles.roots().dev;
    // The result is dereferenced without a check, so this helper is only for valid constants such
    // as those below.
    const auto address = [](const char* text) { return *OutputAddress::fromCommandLine(text); };
    // Both locks use the fixture's lock folder for their two paths, where the program's own locks
    // are looked for as well. One plays the other program; the probe finds out from outside which
    // addresses are held.
    AddressLock other(PortLockName(), f.lockFolder.path(), f.lockFolder.path());
    AddressLock probe(PortLockName(), f.lockFolder.path(), f.lockFolder.path());
    // Taken before the dialog opens, so that the list already shows the holder.
    QCOMPARE(other.take(address("3BC")), PortLock::Outcome::Taken);
    QStringList listed;
    QString line;
    bool openAfterRefusal = false;
    // Starts with the opposite of the expected outcome, so a script that never ran cannot pass.
    PortLock::Outcome oldPortAfterRefusal = PortLock::Outcome::Taken;
    f.modality.scripts[QStringLiteral("Port1")] = [&](QDialog& window) {
        TPort1& dialog = f.program->Port1();
        for (int row = 0; row < dialog.ListBox1->count(); ++row)
            listed << dialog.ListBox1->item(row)->text();
        dialog.Edit1->setText(QStringLiteral("3BC"));
        line = dialog.Label2->text();
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        f.settle();
        openAfterRefusal = window.isVisible();
        // The refused move must not have given up 378 in passing, so an outsider still has to be
        // turned away there.
        oldPortAfterRefusal = probe.take(address("378"));
        // Moves the clock to 10 so that the log separates the refusal at t=0 from the closing at
        // t=10.
        f.advance(10);
        // No parallel port has 278 in this setup. O.K. accepts it all the same, because only a
        // lock held by someone else makes it refuse here.
        dialog.Edit1->setText(QStringLiteral("278"));
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    };
    f.log.clear();
    f.form1().PortEinstellungen1->trigger();

    const QString heldBy = QStringLiteral("von Velumat belegt (Prozess %1, Programm %2)")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QCOMPARE(listed, QStringList({"378   parport0   " + dev + "/parport0: beschreibbar",
                                  "3BC   parport1   " + dev + "/parport1: " + heldBy}));
    QCOMPARE(line, "Adresse 3BC ist " + heldBy + ".");
    QVERIFY(openAfterRefusal);
    QCOMPARE(oldPortAfterRefusal, PortLock::Outcome::Held);
    QCOMPARE(f.program->port().address().storedText(), QStringLiteral("$278"));
    // The lock went along: 378 is free, 278 held, 3BC still the other's.
    QCOMPARE(probe.take(address("378")), PortLock::Outcome::Taken);
    QCOMPARE(probe.take(address("278")), PortLock::Outcome::Held);
    QCOMPARE(probe.take(address("3BC")), PortLock::Outcome::Held);
    f.advance(10);
    // The log is compared as a whole, so a write to the refused port or a second box would show
    // up. The one write goes to 632, which is 278, on the tick after the dialog has closed.
    QCOMPARE(f.log.lines(),
             QStringList({"t=0 show Port1",
                          "t=0 error Velumat: Port 3BC ist " + heldBy + ". Es bleibt bei Port 378.",
                          "t=10 hidden Port1", "t=20 port 632 = 0"}));
    // -1 lies outside the range of a byte and stands for an address that was never written.
    QCOMPARE(f.port.byteAt(0x3BC), -1);
}

void TestPortDiscovery::dialogNamesTheCauseOfTheLastWrite()
{
    Fixture f;
    layOut(f.kernelFiles, {"port parport0 888", "ppdev parport0 660"});
    const QString dev = f.kernelFiles.roots().dev;
    // The cause is what the fake port will report, and refusing switches it on. The tick that
    // follows makes the attempt which fails, so the problem exists before the dialog opens.
    f.port.refusal = PortProblem{dev + "/parport0", PortProblem::Step::Claim, EBUSY};
    f.port.refusing = true;
    f.advance(10);
    QStringList lines;
    f.modality.scripts[QStringLiteral("Port1")] = [&](QDialog&) {
        TPort1& dialog = f.program->Port1();
        lines << dialog.Label2->text();
        // The script serves both openings. On the first, one line is present at this point and it
        // goes on to type; on the second there are four, and only the verdict at opening is
        // wanted.
        if (lines.size() > 1)
            return;
        // Another port: nothing was written there.
        dialog.Edit1->setText(QStringLiteral("3BC"));
        lines << dialog.Label2->text();
        // The port in use, written otherwise.
        dialog.Edit1->setText(QStringLiteral("0378"));
        lines << dialog.Label2->text();
    };
    f.form1().PortEinstellungen1->trigger();
    // Written again: the cause is gone from the line.
    f.port.refusing = false;
    // The cause goes away through a successful write, not by opening the dialog again, so a tick
    // has to pass first.
    f.advance(10);
    f.form1().PortEinstellungen1->trigger();

    const QString verdict = "Adresse 378 (parport0) kann über " + dev +
                            "/parport0 geschrieben "
                            "werden.";
    // Begins with a space because it is appended to the verdict. The verdict comes from looking at
    // the files and still says the port can be written, while the cause comes from the last
    // attempt.
    const QString cause = " Der letzte Schreibversuch scheiterte: Der Port " + dev +
                          "/parport0 ist von einem anderen Treiber belegt (etwa lp für "
                          "Drucker); Abhilfe: „sudo modprobe -r lp“ oder das Programm beenden, "
                          "das den Port belegt.";
    // The third entry equals the first because 0378 and 378 are the same number: the cause is tied
    // to the address and not to the typed text.
    QCOMPARE(lines, QStringList({verdict + cause,
                                 "Adresse 3BC kann nicht geschrieben werden: Kein Parallelport hat "
                                 "diese Adresse, und " +
                                     dev + "/port ist nur für root beschreibbar.",
                                 verdict + cause, verdict}));
}

void TestPortDiscovery::dialogNamesADetour()
{
    Fixture f;
    layOut(f.kernelFiles, {"port parport0 888", "ppdev parport0 660"});
    const QString dev = f.kernelFiles.roots().dev;
    // The last member marks the write as a detour: it went through /dev/port after the claim on
    // parport0 had failed.
    f.port.detouring = PortProblem{dev + "/parport0", PortProblem::Step::Claim, EBUSY, true};
    f.advance(10);
    QString line;
    f.modality.scripts[QStringLiteral("Port1")] = [&](QDialog&) {
        line = f.program->Port1().Label2->text();
    };
    f.form1().PortEinstellungen1->trigger();
    // The two sentences come from different sources and may disagree: the survey sees a writable
    // node, and the port reports the way it really took. Both must be shown, the survey first.
    QCOMPARE(line, "Adresse 378 (parport0) kann über " + dev +
                       "/parport0 geschrieben werden. Geschrieben wird ersatzweise über " + dev +
                       "/port: Der Port " + dev +
                       "/parport0 ist von einem anderen Treiber belegt (etwa lp für Drucker); "
                       "Abhilfe: „sudo modprobe -r lp“ oder das Programm beenden, das den Port "
                       "belegt.");
}

// Creates the application object that the dialogs, their event loop and the application path need.
// The moc output is included below it because the class with Q_OBJECT is declared in a source file
// and not in a header.
QTEST_MAIN(TestPortDiscovery)
#include "tst_port_discovery.moc"
