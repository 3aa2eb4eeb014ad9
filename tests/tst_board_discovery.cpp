/*
 * Builds a small sysfs and /dev in a temporary folder from one-line descriptions, adds the HID
 * boards and GPIO chips to the shared fakeBoards(), and lets BoardDiscovery search both. The user
 * is made up as well, so the rights found do not depend on who runs the tests. listing() checks
 * the printed entries and verdict() the sentence about a typed address, both with the temporary
 * path replaced by <dev>. The last two tests go through printPortList(), where the boards meet the
 * missing parallel ports and the address locks.
 */
#include "address_lock.h"
#include "board_discovery.h"
#include "fake_boards.h"
#include "output_address.h"
#include "port_discovery.h"
#include "port_listing.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <unistd.h>

// Finding the relay boards and telling why one cannot be written, on a fake sysfs and /dev
// in a temporary folder and the fake hidapi and libgpiod; each entry as `velumat --list-ports`
// prints it.
class TestBoardDiscovery : public QObject {
    Q_OBJECT
private slots:
    void init();
    void listing_data();
    void listing();
    void verdict_data();
    void verdict();
    void boardsFollowThePortsInTheList();
    void aBoardHeldByAnotherVelumatIsNamed();
};

namespace {

// The fake tree. Nodes are plain files owned by whoever runs the test; the users are
// described relative to that owner, so the same tree means the same to root and to anyone
// else.
class FakeBoardFiles {
public:
    // The three places BoardDiscovery looks in, moved below the temporary folder with the same
    // layout as on a real system.
    BoardDiscovery::Roots roots() const
    {
        BoardDiscovery::Roots r;
        r.usbDevices = path(QStringLiteral("sys/bus/usb/devices"));
        r.ttyClass = path(QStringLiteral("sys/class/tty"));
        r.dev = path(QStringLiteral("dev"));
        return r;
    }
    // Only joins the names and creates nothing. layOut() gives the fakes the paths made here, so a
    // fake board and its node file carry the same one.
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    void write(const QString& relative, const QByteArray& content)
    {
        // The folders above the file are left to writeFile(); usbDevice() and node() rely on that.
        // A failed QVERIFY ends only this helper, while the test is marked as failed and its
        // caller goes on.
        QVERIFY(writeFile(path(relative), content));
    }
    void link(const QString& relative, const QString& target)
    {
        // QFile::link() does not create folders. The target is stored as given, so a relative one
        // counts from the folder of the link, not from the root of the tree.
        QDir().mkpath(QFileInfo(path(relative)).path());
        QVERIFY(QFile::link(target, path(relative)));
    }
    // A device node with the rights "660" (owner and group read and write), "600" or "640".
    void node(const QString& relative, const QString& mode)
    {
        write(QStringLiteral("dev/") + relative, {});
        // A mode that is neither "660" nor "640" leaves the owner's rights alone, which is how
        // "600" works. A mistyped mode would do the same without a word.
        QFile::Permissions rights = QFile::ReadOwner | QFile::WriteOwner;
        if (mode == QLatin1String("660"))
            rights |= QFile::ReadGroup | QFile::WriteGroup;
        if (mode == QLatin1String("640"))
            rights |= QFile::ReadGroup;
        // Set explicitly, so the umask of whoever runs the test has no influence on the group's
        // rights.
        QFile::setPermissions(path(QStringLiteral("dev/") + relative), rights);
    }
    // A USB device below the first bus, with its attribute files.
    QString usbDevice(const QString& name, const QByteArray& vendor, const QByteArray& product)
    {
        // Returned relative to the root of the tree, so that callers can add further attribute
        // files with write().
        const QString folder = QStringLiteral("sys/devices/pci0000:00/usb1/") + name;
        // Attribute files in sysfs end with a newline, so the reader has to cope with it here too.
        write(folder + QStringLiteral("/idVendor"), vendor + '\n');
        write(folder + QStringLiteral("/idProduct"), product + '\n');
        // From sys/bus/usb/devices three steps up lead to sys, so the link for 1-2 ends at
        // sys/devices/pci0000:00/usb1/1-2.
        link(QStringLiteral("sys/bus/usb/devices/") + name,
             QStringLiteral("../../../devices/pci0000:00/usb1/") + name);
        return folder;
    }

private:
    // Deletes the folder with all its files when it goes, so this object has to outlive the
    // searches in it.
    QTemporaryDir m_dir;
};

// Lays out the tree from lines such as
//   "hid hidraw3 ABCDE 8 660"           a HID board with that ID and relay count
//   "hid hidraw4 ABCDE 8 600 locked"    one this user cannot open
//   "ftdi 1-2 A50285BI 1 5 660"         an FT245 board by serial, bus 1, device 5
//   "tty 1-3 ttyUSB0 1a86 7523 660"     a USB serial port of that vendor and product
//   "gpio gpiochip0 54 660"             a GPIO chip with 54 lines
void layOut(FakeBoardFiles& files, const QStringList& setup)
{
    for (const QString& line : setup) {
        // Split at single spaces: no field may contain one, and a doubled space would shift the
        // fields after it.
        const QStringList w = line.split(u' ');
        if (w[0] == QLatin1String("hid")) {
            files.node(w[1], w[4]);
            // The node file carries the rights and the fake carries ID, relay count and whether it
            // opens. The two are not linked, so a row has to choose mode, "locked" and user to fit
            // each other.
            FakeBoards::Hid& board = fakeBoards().addHid(files.path(QStringLiteral("dev/") + w[1]),
                                                         w[2].toLatin1(), w[3].toInt());
            // "locked" is the sixth word; a line without it has five.
            board.openable = w.size() < 6;
        } else if (w[0] == QLatin1String("ftdi")) {
            // The FT245 board exists only as files and is not added to the fakes. Its serial can
            // be read from sysfs even where the node itself is closed to the user.
            const QString folder = files.usbDevice(w[1], "0403", "6001");
            files.write(folder + QStringLiteral("/serial"), w[2].toLatin1() + '\n');
            files.write(folder + QStringLiteral("/busnum"), w[3].toLatin1() + '\n');
            files.write(folder + QStringLiteral("/devnum"), w[4].toLatin1() + '\n');
            files.write(folder + QStringLiteral("/product"), "FT245R USB FIFO\n");
            // Bus and device number are padded to three digits as below the real /dev/bus/usb: 1
            // and 5 give bus/usb/001/005.
            files.node(QStringLiteral("bus/usb/%1/%2")
                           .arg(w[3].toUInt(), 3, 10, QLatin1Char('0'))
                           .arg(w[4].toUInt(), 3, 10, QLatin1Char('0')),
                       w[5]);
        } else if (w[0] == QLatin1String("tty")) {
            const QString folder = files.usbDevice(w[1], w[3].toLatin1(), w[4].toLatin1());
            // Below sys/: the interface, the port and its tty.
            const QString tty = folder.mid(4) + QStringLiteral("/%1:1.0/%2/tty/%2").arg(w[1], w[2]);
            // mid(4) cut off "sys/". For 1-3 and ttyUSB0 the path is
            // devices/pci0000:00/usb1/1-3/1-3:1.0/ttyUSB0/tty/ttyUSB0, so vendor and product lie
            // four folders above the tty.
            QDir().mkpath(files.path(QStringLiteral("sys/") + tty));
            // The class entry is a link as on a real system; only by following it can the USB
            // device above the tty be found.
            files.link(QStringLiteral("sys/class/tty/") + w[2], QStringLiteral("../../") + tty);
            files.node(w[2], w[5]);
        } else if (w[0] == QLatin1String("gpio")) {
            files.node(w[1], w[3]);
            // The chip's label is the same for all rows and comes back in quotation marks in the
            // expected texts.
            fakeBoards().addGpio(files.path(QStringLiteral("dev/") + w[1]), w[1], w[2].toInt(),
                                 QStringLiteral("pinctrl-bcm2711"));
        } else {
            // A mistyped kind fails the test with the line as its message, instead of silently
            // leaving a board out.
            QFAIL(qPrintable(line));
        }
    }
    // Nodes that are no boards, and a tty that is no USB serial port.
    files.node(QStringLiteral("null"), QStringLiteral("660"));
    // The name of a chip without its number, which must not be listed as one.
    files.node(QStringLiteral("gpiochip"), QStringLiteral("660"));
    // This tty has a class entry like the others but no USB device above it, so no vendor or
    // product can be found.
    QDir().mkpath(files.path(QStringLiteral("sys/devices/virtual/tty/tty1")));
    files.link(QStringLiteral("sys/class/tty/tty1"),
               QStringLiteral("../../devices/virtual/tty/tty1"));
}

// "member": in the nodes' group; "stranger": neither owner nor in the group. The nodes' group
// is called by the name the row gives.
PortUser userCalled(const QString& who, const QString& group)
{
    PortUser user;
    // Never the owner of the nodes, not even when root runs the test, so only the group's rights
    // can let this user in.
    user.uid = ::geteuid() + 1000;
    if (who == QLatin1String("member"))
        user.groups.append(::getegid());
    // Both kinds of user are in a group that has nothing to do with the nodes, so being in some
    // group must not be enough.
    user.groups.append(::getegid() + 1000);
    // The name that the "usermod" remedies have to contain.
    user.name = QStringLiteral("anna");
    // Takes the name by copy, because the function lives on in the returned user. A number other
    // than that of the nodes' group is given back as text.
    user.groupName = [group](uint gid) {
        return gid == ::getegid() ? group : QString::number(gid);
    };
    return user;
}

// The machine of files, without a parallel port, as a member of plugdev sees it.
PortDiscovery withoutParallelPorts(const FakeBoardFiles& files)
{
    PortDiscovery::Roots roots;
    // layOut() creates nothing in this folder nor in the next two, which is why no parallel port
    // turns up. Only dev is shared with the boards.
    roots.parport = files.path(QStringLiteral("proc"));
    roots.ppdevClass = files.path(QStringLiteral("sys/class/ppdev"));
    roots.modules = files.path(QStringLiteral("sys/module"));
    roots.dev = files.path(QStringLiteral("dev"));
    const PortUser user = userCalled(QStringLiteral("member"), QStringLiteral("plugdev"));
    // The result refers to paths below files, so it must not be used after files is gone.
    return PortDiscovery({}, roots, user, BoardDiscovery(files.roots(), user));
}

} // namespace

void TestBoardDiscovery::init()
{
    // The fakes outlive a test while its temporary folder does not: boards left from one row would
    // show up in the next with paths that no longer exist.
    fakeBoards().reset();
}

void TestBoardDiscovery::listing_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("group");
    // <dev> stands for the fake /dev.
    QTest::addColumn<QStringList>("lines");

    // The remedy that the HID and FT245 boards share when joining the nodes' group would not help.
    const QString udev = "die udev-Regel 60-velumat.rules aus dem Paket velumat (sie gibt der "
                         "angemeldeten Person und der Gruppe plugdev Zugriff), danach die Karte "
                         "neu einstecken.";

    QTest::newRow("nothing") << QStringList{} << "member"
                             << "plugdev" << QStringList{};
    QTest::newRow("HID board") << QStringList{"hid hidraw3 ABCDE 8 660"} << "member"
                               << "plugdev"
                               << QStringList{
                                      "USBRelay8  hid:ABCDE <dev>/hidraw3 beschreibbar – 8 Relais"};
    // The ID cannot be read from a locked board, so the address stays at "hid:", while the product
    // name is still known. With mode 0600 the group has no rights, so the udev rule is the remedy.
    QTest::newRow("HID board only for root")
        << QStringList{"hid hidraw3 ABCDE 2 600 locked"} << "stranger"
        << "root"
        << QStringList{"USBRelay2  hid:  <dev>/hidraw3 nicht beschreibbar: Keine "
                       "Schreibberechtigung auf <dev>/hidraw3 (Rechte 0600, Gruppe root); "
                       "Abhilfe: " +
                       udev};
    // Here the group may write and the user is merely not in it, so the remedy is to join the
    // group instead of the udev rule.
    QTest::newRow("HID board for group plugdev")
        << QStringList{"hid hidraw3 ABCDE 8 660 locked"} << "stranger"
        << "plugdev"
        << QStringList{"USBRelay8  hid:  <dev>/hidraw3 nicht beschreibbar: Keine "
                       "Schreibberechtigung auf <dev>/hidraw3, denn Sie sind nicht in der Gruppe "
                       "plugdev; Abhilfe: „sudo usermod -aG plugdev anna“, danach neu anmelden."};
    // Both boards can be opened, yet neither can be chosen, as the address fits them both. The
    // third one with its own ID stays writable.
    QTest::newRow("two HID boards with one ID")
        << QStringList{"hid hidraw3 ABCDE 8 660", "hid hidraw5 ABCDE 4 660",
                       "hid hidraw6 QWERT 1 660"}
        << "member"
        << "plugdev"
        << QStringList{"USBRelay8  hid:ABCDE <dev>/hidraw3 nicht beschreibbar: Die Kennung ABCDE "
                       "haben 2 Karten, so ist keine davon wählbar; Abhilfe: eine der Karten "
                       "abziehen.",
                       "USBRelay4  hid:ABCDE <dev>/hidraw5 nicht beschreibbar: Die Kennung ABCDE "
                       "haben 2 Karten, so ist keine davon wählbar; Abhilfe: eine der Karten "
                       "abziehen.",
                       "USBRelay1  hid:QWERT <dev>/hidraw6 beschreibbar – 1 Relais"};
    QTest::newRow("FT245 board")
        << QStringList{"ftdi 1-2 A50285BI 1 5 660"} << "member"
        << "plugdev"
        << QStringList{"FT245R     ftdi:A50285BI <dev>/bus/usb/001/005 beschreibbar – 8 "
                       "Ausgänge, meldet sich als „FT245R USB FIFO“"};
    // With 0640 the group may read but not write; joining it would not help. Unlike with a locked
    // HID board, the serial is still shown.
    QTest::newRow("FT245 board only for root")
        << QStringList{"ftdi 1-2 A50285BI 1 5 640"} << "stranger"
        << "root"
        << QStringList{"FT245R     ftdi:A50285BI <dev>/bus/usb/001/005 nicht beschreibbar: Keine "
                       "Schreibberechtigung auf <dev>/bus/usb/001/005 (Rechte 0640, Gruppe "
                       "root); Abhilfe: " +
                       udev};
    // The vendor and product number only tell the USB serial chip, not what is wired to it, hence
    // the reservation in the text.
    QTest::newRow("CH340 port")
        << QStringList{"tty 1-3 ttyUSB0 1a86 7523 660"} << "member"
        << "dialout"
        << QStringList{"CH340      lcus:<dev>/ttyUSB0 <dev>/ttyUSB0 beschreibbar – serielle "
                       "Schnittstelle; ob eine LCUS-Relaiskarte daran hängt, zeigt erst das "
                       "Schalten"};
    QTest::newRow("CH340 port for group dialout")
        << QStringList{"tty 1-3 ttyUSB0 1a86 7523 660"} << "stranger"
        << "dialout"
        << QStringList{"CH340      lcus:<dev>/ttyUSB0 <dev>/ttyUSB0 nicht beschreibbar: Keine "
                       "Schreibberechtigung auf <dev>/ttyUSB0, denn Sie sind nicht in der Gruppe "
                       "dialout; Abhilfe: „sudo usermod -aG dialout anna“, danach neu anmelden."};
    // The port of 067b:2303 is left out. ttyUSB2 comes before ttyUSB10 although it is set up later
    // and although plain text order would put "ttyUSB10" first.
    QTest::newRow("other USB serial ports are no CH340")
        << QStringList{"tty 1-4 ttyUSB1 067b 2303 660", "tty 1-5 ttyUSB10 1a86 7523 660",
                       "tty 1-3 ttyUSB2 1a86 7523 660"}
        << "member"
        << "dialout"
        << QStringList{"CH340      lcus:<dev>/ttyUSB2 <dev>/ttyUSB2 beschreibbar – serielle "
                       "Schnittstelle; ob eine LCUS-Relaiskarte daran hängt, zeigt erst das "
                       "Schalten",
                       "CH340      lcus:<dev>/ttyUSB10 <dev>/ttyUSB10 beschreibbar – serielle "
                       "Schnittstelle; ob eine LCUS-Relaiskarte daran hängt, zeigt erst das "
                       "Schalten"};
    // The address ends with a colon because the lines cannot be guessed; it becomes valid once
    // they are appended.
    QTest::newRow("GPIO chip")
        << QStringList{"gpio gpiochip0 54 660"} << "member"
        << "gpio"
        << QStringList{"gpiochip0  gpio:gpiochip0: <dev>/gpiochip0 beschreibbar – 54 Leitungen "
                       "(„pinctrl-bcm2711“); die Leitungen der Ausgänge anhängen, z. B. "
                       "gpio:gpiochip0:5,6,13"};
    // A GPIO chip gets a remedy of its own: a rule for the gpio subsystem together with the group
    // gpio, not the rule from the package.
    QTest::newRow("GPIO chip only for root")
        << QStringList{"gpio gpiochip0 54 600"} << "stranger"
        << "root"
        << QStringList{"gpiochip0  gpio:gpiochip0: <dev>/gpiochip0 nicht beschreibbar: Keine "
                       "Schreibberechtigung auf <dev>/gpiochip0 (Rechte 0600, Gruppe root); "
                       "Abhilfe: eine udev-Regel mit SUBSYSTEM==\"gpio\", GROUP=\"gpio\", "
                       "MODE=\"0660\" und „sudo groupadd -f gpio && sudo usermod -aG gpio "
                       "anna“, danach neu anmelden."};
    // Set up almost backwards, so the order HID, FT245, CH340, GPIO and chip 0 before chip 1 has
    // to come from the search.
    QTest::newRow("every kind, each in the system's order")
        << QStringList{"gpio gpiochip1 8 660", "gpio gpiochip0 54 660",
                       "tty 1-3 ttyUSB0 1a86 7523 660", "ftdi 1-2 A50285BI 1 5 660",
                       "hid hidraw3 ABCDE 8 660"}
        << "member"
        << "plugdev"
        << QStringList{
               "USBRelay8  hid:ABCDE <dev>/hidraw3 beschreibbar – 8 Relais",
               "FT245R     ftdi:A50285BI <dev>/bus/usb/001/005 beschreibbar – 8 Ausgänge, "
               "meldet sich als „FT245R USB FIFO“",
               "CH340      lcus:<dev>/ttyUSB0 <dev>/ttyUSB0 beschreibbar – serielle "
               "Schnittstelle; ob eine LCUS-Relaiskarte daran hängt, zeigt erst das Schalten",
               "gpiochip0  gpio:gpiochip0: <dev>/gpiochip0 beschreibbar – 54 Leitungen "
               "(„pinctrl-bcm2711“); die Leitungen der Ausgänge anhängen, z. B. "
               "gpio:gpiochip0:5,6,13",
               "gpiochip1  gpio:gpiochip1: <dev>/gpiochip1 beschreibbar – 8 Leitungen "
               "(„pinctrl-bcm2711“); die Leitungen der Ausgänge anhängen, z. B. "
               "gpio:gpiochip1:5,6,13"};
}

void TestBoardDiscovery::listing()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, user);
    QFETCH(QString, group);
    QFETCH(QStringList, lines);

    FakeBoardFiles files;
    // The tree and the fakes have to be complete before survey() looks at them.
    layOut(files, setup);
    const BoardDiscovery discovery(files.roots(), userCalled(user, group));
    QStringList got;
    for (const FoundPort& port : discovery.survey()) {
        // Checked before printing, so that an entry of the wrong sort fails even if its line
        // happens to look right.
        QVERIFY(port.isBoard() && !port.isSimulated());
        got.append(portListLine(port));
    }
    // The temporary folder has another name on each run, so its path is turned back into the
    // placeholder of the rows.
    got.replaceInStrings(files.path(QStringLiteral("dev")), QStringLiteral("<dev>"));
    QCOMPARE(got, lines);
}

void TestBoardDiscovery::verdict_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("user");
    // As typed in "Port Einstellungen"; <dev> stands for the fake /dev.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");

    // One board of each kind, so "hid:" alone is unambiguous in the rows that use this list.
    const QStringList all = {"hid hidraw3 ABCDE 4 660", "ftdi 1-2 A50285BI 1 5 660",
                             "tty 1-3 ttyUSB0 1a86 7523 660", "gpio gpiochip0 54 660"};
    QTest::newRow("HID board by ID")
        << all << "member"
        << "hid:ABCDE"
        << "hid:ABCDE (USBRelay4) kann über <dev>/hidraw3 geschrieben werden: die Karte hat 4 "
           "Relais.";
    // The exclamation mark stands where an ID could be and must not be taken for one: the only
    // board is chosen, and inverted.
    QTest::newRow("the only HID board, inverted")
        << all << "member"
        << "hid:!"
        << "hid:! (USBRelay4) kann über <dev>/hidraw3 geschrieben werden: die Karte hat 4 Relais, "
           "invertiert (ein Ausgang ist an, wenn seine Leitung low ist).";
    QTest::newRow("HID board not there")
        << all << "member"
        << "hid:QWERT"
        << "Keine HID-Relaiskarte mit der Kennung QWERT gefunden; Abhilfe: die Karte anstecken "
           "und „Suchen“. Velumat schaltet sie, sobald sie angesteckt ist.";
    QTest::newRow("no HID board for hid:")
        << QStringList{"ftdi 1-2 A50285BI 1 5 660"} << "member"
        << "hid:"
        << "Keine HID-Relaiskarte gefunden; Abhilfe: die Karte anstecken und „Suchen“. Velumat "
           "schaltet sie, sobald sie angesteckt ist.";
    QTest::newRow("no FT245 board for ftdi:")
        << QStringList{"hid hidraw3 ABCDE 4 660"} << "member"
        << "ftdi:"
        << "Keine FT245-Karte gefunden; Abhilfe: die Karte anstecken und „Suchen“. Velumat "
           "schaltet sie, sobald sie angesteckt ist.";
    // The board that cannot be read might be the one typed, so the message names it and the reason
    // rather than only saying that there is none. The group is plugdev because verdict() gives
    // that name to the nodes' group in all rows.
    QTest::newRow("HID board by ID that cannot be read yet")
        << QStringList{"hid hidraw3 ABCDE 4 600 locked"} << "stranger"
        << "hid:ABCDE"
        << "Keine HID-Relaiskarte mit der Kennung ABCDE gefunden. Die Karte an <dev>/hidraw3 "
           "könnte es sein, lässt sich aber nicht lesen: Keine Schreibberechtigung auf "
           "<dev>/hidraw3 (Rechte 0600, Gruppe plugdev); Abhilfe: die udev-Regel "
           "60-velumat.rules aus dem Paket velumat (sie gibt der angemeldeten Person und der "
           "Gruppe plugdev Zugriff), danach die Karte neu einstecken.";
    // A single line needs the singular: "1 Leitung als Ausgang 1", not "Ausgänge 1 bis 1".
    QTest::newRow("one GPIO line")
        << all << "member"
        << "gpio:gpiochip0:26"
        << "gpio:gpiochip0:26 (gpiochip0) kann über <dev>/gpiochip0 geschrieben werden: 1 "
           "Leitung als Ausgang 1.";
    // Both boards are writable, but nothing says which one is meant, so the message lists their
    // full addresses to choose from.
    QTest::newRow("several HID boards for hid:")
        << QStringList{"hid hidraw3 ABCDE 4 660", "hid hidraw4 QWERT 8 660"} << "member"
        << "hid:"
        << "hid: passt auf 2 Karten: hid:ABCDE (<dev>/hidraw3), hid:QWERT (<dev>/hidraw4); "
           "Abhilfe: die Kennung bzw. Seriennummer angeben oder Karten abziehen.";
    // Six characters where an ID has five: the text is refused as an address before any board is
    // looked for.
    QTest::newRow("HID ID mistyped")
        << all << "member"
        << "hid:ABCDEF"
        << "„hid:ABCDEF“: Die Kennung einer HID-Relaiskarte hat fünf Zeichen ohne Leerzeichen, "
           "z. B. hid:ABCDE; „hid:“ allein wählt die einzige angeschlossene Karte.";
    QTest::newRow("FT245 board by serial")
        << all << "member"
        << "ftdi:A50285BI"
        << "ftdi:A50285BI (FT245R) kann über <dev>/bus/usb/001/005 geschrieben werden: die Karte "
           "hat 8 Relais.";
    QTest::newRow("FT245 board with an unknown serial")
        << all << "member"
        << "ftdi:XYZ"
        << "Keine FT245-Karte mit der Seriennummer XYZ gefunden; Abhilfe: die Karte anstecken "
           "und „Suchen“. Velumat schaltet sie, sobald sie angesteckt ist.";
    QTest::newRow("CH340 port")
        << all << "member"
        << "lcus:<dev>/ttyUSB0"
        << "lcus:<dev>/ttyUSB0 (CH340) kann über <dev>/ttyUSB0 geschrieben werden: die Karte hat "
           "8 Relais.";
    // The tty belongs to plugdev here, not to dialout, as the fake gives all nodes one group; the
    // remedy has to name the group that was found.
    QTest::newRow("CH340 port for its group only")
        << all << "stranger"
        << "lcus:<dev>/ttyUSB0"
        << "lcus:<dev>/ttyUSB0 (CH340) kann nicht geschrieben werden: Keine Schreibberechtigung "
           "auf <dev>/ttyUSB0, denn Sie sind nicht in der Gruppe plugdev; Abhilfe: „sudo usermod "
           "-aG plugdev anna“, danach neu anmelden.";
    QTest::newRow("a tty that is not there")
        << all << "member"
        << "lcus:<dev>/ttyUSB7"
        << "Die serielle Schnittstelle <dev>/ttyUSB7 gibt es nicht; Abhilfe: die Karte anstecken "
           "und ihren Pfad aus der Liste wählen. Velumat schaltet sie, sobald sie angesteckt ist.";
    // The node exists but was not found as a CH340 port. The address remains usable, so this is a
    // notice and not a refusal.
    QTest::newRow("another tty") << all << "member"
                                 << "lcus:<dev>/null"
                                 << "<dev>/null ist keine gefundene CH340-Schnittstelle; "
                                    "geschrieben wird trotzdem dorthin (9600 Baud, 8 Relais).";
    // The outputs are numbered by the position in the address, not by the line: 5, 6 and 13 become
    // outputs 1, 2 and 3.
    QTest::newRow("GPIO lines")
        << all << "member"
        << "gpio:gpiochip0:5,6,13"
        << "gpio:gpiochip0:5,6,13 (gpiochip0) kann über <dev>/gpiochip0 geschrieben werden: 3 "
           "Leitungen als Ausgänge 1 bis 3.";
    QTest::newRow("a GPIO line the chip does not have")
        << all << "member"
        << "gpio:gpiochip0:5,54"
        << "Die Leitung 54 gibt es nicht: gpiochip0 hat 54 Leitungen (0 bis 53).";
    QTest::newRow("a GPIO chip that is not there")
        << all << "member"
        << "gpio:gpiochip3:5"
        << "Den GPIO-Baustein gpiochip3 gibt es nicht; Abhilfe: einen Baustein aus der Liste "
           "wählen.";
    // This is the address just as the list offers it, so the message repeats what is known of the
    // chip next to what is missing.
    QTest::newRow("a GPIO chip chosen from the list")
        << all << "member"
        << "gpio:gpiochip0:"
        << "„gpio:gpiochip0:“: Nach dem GPIO-Baustein fehlen die Leitungen, z. B. "
           "gpio:gpiochip0:5,6,13. gpiochip0: 54 Leitungen („pinctrl-bcm2711“); die Leitungen der "
           "Ausgänge anhängen, z. B. gpio:gpiochip0:5,6,13";
}

// The line under the address in "Port Einstellungen" for a board's address: whether it can
// be written, how many relays or lines it switches, and what is wrong with the text.
void TestBoardDiscovery::verdict()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, user);
    QFETCH(QString, typed);
    QFETCH(QString, line);

    FakeBoardFiles files;
    layOut(files, setup);
    const QString dev = files.path(QStringLiteral("dev"));
    // Filled with the boards alone; the search for parallel ports takes no part in the verdicts.
    PortSurvey survey;
    survey.ports =
        BoardDiscovery(files.roots(), userCalled(user, QStringLiteral("plugdev"))).survey();
    // The placeholder becomes the real path on the way in and is put back before comparing.
    // replace() changes its string in place, so both times it works on a copy.
    const QString got = survey.verdictFor(
        OutputAddress::fromDialogText(QString(typed).replace(QStringLiteral("<dev>"), dev)));
    QCOMPARE(QString(got).replace(dev, QStringLiteral("<dev>")), line);
}

// The list of "Gefundene Ports" and `--list-ports`: the boards after the parallel ports; a
// board that can be written makes the list's exit status 0, though no parallel port was
// found, and the line saying so stays.
void TestBoardDiscovery::boardsFollowThePortsInTheList()
{
    FakeBoardFiles files;
    layOut(files, {"hid hidraw3 ABCDE 4 660"});
    const PortDiscovery discovery = withoutParallelPorts(files);
    // The lock folder is not created in this test, so there is no lock in it that could make the
    // board look taken.
    const AddressLock locks(PortLockName(), files.path(QStringLiteral("lock")),
                            files.path(QStringLiteral("lock")));
    QString text;
    QTextStream out(&text);
    // The returned number is the exit status of the listing: 0, because the board can be written.
    QCOMPARE(printPortList(discovery, locks, out), 0);
    // The newline at the end would otherwise add an empty third entry.
    QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(QLatin1String("USBRelay4  hid:ABCDE ")), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(QLatin1String("Kein Parallelport gefunden")),
             qPrintable(lines[1]));
}

// A board that another running Velumat drives is listed as held by it, and cannot be chosen
// as writable, like a port.
void TestBoardDiscovery::aBoardHeldByAnotherVelumatIsNamed()
{
    FakeBoardFiles files;
    layOut(files, {"hid hidraw3 ABCDE 4 660"});
    const PortDiscovery discovery = withoutParallelPorts(files);
    const QString folder = files.path(QStringLiteral("lock"));
    // The folder has to exist before take() can leave a lock in it.
    QVERIFY(QDir().mkpath(folder));
    AddressLock other(PortLockName(), folder, folder);
    // Taken for the inverted address while the list shows hid:ABCDE. Both mean the same board, so
    // the exclamation mark must not make a different lock of it.
    QCOMPARE(other.take(OutputAddress::fromDialogText(QStringLiteral("hid:!ABCDE"))),
             PortLock::Outcome::Taken);
    // A second object on the same folder plays the part of the listing program, while the first
    // one stays alive and keeps the lock.
    const AddressLock locks(PortLockName(), folder, folder);
    QString text;
    QTextStream out(&text);
    // The only board is held and there is no parallel port, so nothing is left to write to and the
    // status is 1.
    QCOMPARE(printPortList(discovery, locks, out), 1);
    // Both locks belong to this test's process, so the holder named in the list has to be its own
    // process number.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QVERIFY2(text.contains(QStringLiteral("von Velumat belegt (Prozess ") + pid), qPrintable(text));
}

// A core application is enough here, as the tests only compare text and status numbers.
QTEST_GUILESS_MAIN(TestBoardDiscovery)
#include "tst_board_discovery.moc"
