/*
 * Opens the four kinds of relay board and compares what comes of it with the expected German text.
 * The data rows describe the boards on the bus, and the slot that belongs to them adds these to
 * the shared fakeBoards() before it opens a device, which is why init() empties that state first.
 * The LCUS opening needs no fake and works on paths in a temporary folder. The last two tests run
 * a bench while time passes and count the errors it has reported.
 */
#include "board_fault.h"
#include "board_rigs.h"
#include "ft245_board.h"
#include "gpio_board.h"
#include "hid_relay_board.h"
#include "lcus_board.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <QTest>

// What each kind of relay board adds to the contract: finding the board it is meant to be
// among several, reading back what the board really did, and the faults of its own.
class TestBoardDevices : public QObject {
    Q_OBJECT
private slots:
    void init();
    void hidOpening_data();
    void hidOpening();
    void ftdiOpening_data();
    void ftdiOpening();
    void gpioOpening_data();
    void gpioOpening();
    void lcusOpening();
    void readBackMismatch_data();
    void readBackMismatch();
    void stuckTerminalDoesNotHoldTheProgram();
};

namespace {

// Opens the device and tells what came of it: "opened: <description>" or "fault: <reason>".
QString opening(BoardDevice& device, quint8 lines = 0)
{
    // Only a BoardFault becomes text; another exception would leave this function and fail the
    // test. The first word of the result also tells the HID and FT245 tests whether isOpen() has
    // to be true.
    try {
        device.open(lines);
        return QStringLiteral("opened: ") + device.description();
    } catch (const BoardFault& fault) {
        return QStringLiteral("fault: ") + fault.message();
    }
}

} // namespace

void TestBoardDevices::init()
{
    // Qt Test calls init() before each data row as well, so the boards of one row are gone when
    // the next row looks for "the only one".
    fakeBoards().reset();
}

void TestBoardDevices::hidOpening_data()
{
    QTest::addColumn<QStringList>("boards");
    // An empty ID asks for the only board attached.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("result");

    // Each board as "path id product", "locked" at the end for one this user may not open.
    QTest::newRow("by ID among others")
        << QStringList{"/dev/hidraw1 QWERT USBRelay8", "/dev/hidraw3 ABCDE USBRelay2"} << "ABCDE"
        << "opened: HID-Relaiskarte ABCDE an /dev/hidraw3, 2 Relais";
    QTest::newRow("the only one") << QStringList{"/dev/hidraw1 QWERT USBRelay4"} << ""
                                  << "opened: HID-Relaiskarte QWERT an /dev/hidraw1, 4 Relais";
    // Neither the keyboard nor USBRelay9 may count as a board: if one did, the empty ID would be
    // ambiguous and the result would be the "Mehrere" fault.
    QTest::newRow("other devices on the same numbers are no boards")
        << QStringList{"/dev/hidraw0 XXXXX Keyboard", "/dev/hidraw1 QWERT USBRelay1",
                       "/dev/hidraw2 YYYYY USBRelay9"}
        << ""
        << "opened: HID-Relaiskarte QWERT an /dev/hidraw1, 1 Relais";
    QTest::newRow("two boards with the same ID")
        << QStringList{"/dev/hidraw1 ABCDE USBRelay8", "/dev/hidraw3 ABCDE USBRelay8"} << "ABCDE"
        << "fault: Die Kennung ABCDE haben 2 HID-Relaiskarten: /dev/hidraw1 und /dev/hidraw3";
    QTest::newRow("several, none chosen")
        << QStringList{"/dev/hidraw1 QWERT USBRelay8", "/dev/hidraw3 ABCDE USBRelay2",
                       "/dev/hidraw4 ZUIOP USBRelay2 locked"}
        << ""
        << "fault: Mehrere HID-Relaiskarten angeschlossen (QWERT an /dev/hidraw1, ABCDE an "
           "/dev/hidraw3 und ????? an /dev/hidraw4); bitte eine mit hid:KENNUNG wählen";
    QTest::newRow("none") << QStringList{} << ""
                          << "fault: keine HID-Relaiskarte angeschlossen";
    QTest::newRow("not the one asked for")
        << QStringList{"/dev/hidraw1 QWERT USBRelay8"} << "ABCDE"
        << "fault: keine HID-Relaiskarte mit der Kennung ABCDE angeschlossen";
    // The ID of the locked board stays unknown, so the fault adds its path as a hint instead of
    // leaving the user with "not attached".
    QTest::newRow("the one asked for may be the locked one")
        << QStringList{"/dev/hidraw1 QWERT USBRelay8", "/dev/hidraw2 ABCDE USBRelay8 locked"}
        << "ABCDE"
        << "fault: keine HID-Relaiskarte mit der Kennung ABCDE angeschlossen; /dev/hidraw2 "
           "lässt sich nicht öffnen (keine Berechtigung?)";
    QTest::newRow("the only one, locked")
        << QStringList{"/dev/hidraw2 ABCDE USBRelay8 locked"} << ""
        << "fault: die HID-Relaiskarte an /dev/hidraw2 lässt sich nicht öffnen (keine "
           "Berechtigung?)";
}

void TestBoardDevices::hidOpening()
{
    QFETCH(QStringList, boards);
    QFETCH(QString, id);
    QFETCH(QString, result);
    for (const QString& line : boards) {
        // Three words make a board that can be opened; a fourth, whatever it says, makes it a
        // locked one.
        const QStringList w = line.split(u' ');
        FakeBoards::Hid& board = fakeBoards().addHid(w[0], w[1].toLatin1());
        board.product = w[2];
        board.openable = w.size() < 4;
    }
    HidRelayBoard device(id);
    QCOMPARE(opening(device), result);
    // A fault must leave the device closed, so the state has to agree with the text.
    QCOMPARE(device.isOpen(), result.startsWith(QLatin1String("opened")));
}

void TestBoardDevices::ftdiOpening_data()
{
    QTest::addColumn<QStringList>("boards");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("result");

    QTest::newRow("by serial among others") << QStringList{"A1", "B2"} << "B2"
                                            << "opened: FT245-Karte B2, 8 Ausgänge";
    QTest::newRow("the only one") << QStringList{"A1"} << ""
                                  << "opened: FT245-Karte A1, 8 Ausgänge";
    // Each board as "serial", "locked" at the end for one this user may not open; the fake
    // bus numbers them /dev/bus/usb/001/002, 003, ... in this order.
    QTest::newRow("several, none chosen")
        << QStringList{"A1", "B2", "C3 locked"} << ""
        << "fault: Mehrere FT245-Karten angeschlossen (A1, B2); /dev/bus/usb/001/004 lässt sich "
           "nicht öffnen (keine Berechtigung?); bitte eine mit ftdi:SERIENNUMMER wählen";
    // The one that cannot be read may be the one meant: the readable one is not taken.
    QTest::newRow("one readable, one not, none chosen")
        << QStringList{"A1", "B2 locked"} << ""
        << "fault: Mehrere FT245-Karten angeschlossen (A1); /dev/bus/usb/001/003 lässt sich "
           "nicht öffnen (keine Berechtigung?); bitte eine mit ftdi:SERIENNUMMER wählen";
    QTest::newRow("unknown serial")
        << QStringList{"A1"} << "Z9"
        << "fault: keine FT245-Karte mit der Seriennummer Z9 angeschlossen";
    // Without a serial to name, the message gives the USB vendor and product number that was
    // looked for.
    QTest::newRow("none") << QStringList{} << ""
                          << "fault: keine FT245-Karte (0403:6001) angeschlossen";
    QTest::newRow("the only one, locked")
        << QStringList{"A1 locked"} << ""
        << "fault: die FT245-Karte an /dev/bus/usb/001/002 lässt sich nicht öffnen (keine "
           "Berechtigung?)";
    // The locked board is the second on the fake bus and so has number 003. Its serial B2 is
    // missing from the message because it could not be read.
    QTest::newRow("not the one asked for, another locked")
        << QStringList{"A1", "B2 locked"} << "Z9"
        << "fault: keine FT245-Karte mit der Seriennummer Z9 angeschlossen; /dev/bus/usb/001/003 "
           "lässt sich nicht öffnen (keine Berechtigung?)";
}

void TestBoardDevices::ftdiOpening()
{
    QFETCH(QStringList, boards);
    QFETCH(QString, serial);
    QFETCH(QString, result);
    // The serial is the part before the first space: "C3 locked" adds a board C3 that cannot be
    // opened.
    for (const QString& line : boards)
        fakeBoards().addFtdi(line.section(u' ', 0, 0)).openable =
            !line.endsWith(QLatin1String("locked"));
    Ft245Board device(serial);
    QCOMPARE(opening(device), result);
    QCOMPARE(device.isOpen(), result.startsWith(QLatin1String("opened")));
}

void TestBoardDevices::gpioOpening_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("result");
    // What the board was told, besides opening and closing the chip.
    QTest::addColumn<QStringList>("log");

    QTest::newRow("lines of the chip")
        << "8 lines"
        << "gpio:gpiochip0:7,0,3"
        << "opened: GPIO-Leitungen 7,0,3 von gpiochip0"
        << QStringList{"gpio gpiochip0 request 7,0,3 out 1,0,1 for velumat"};
    QTest::newRow("a line the chip does not have")
        << "8 lines"
        << "gpio:gpiochip0:5,8"
        << "fault: der GPIO-Baustein gpiochip0 hat keine Leitung 8, nur 0 bis 7" << QStringList{};
    QTest::newRow("a line held by another program")
        << "8 lines, line 3 busy"
        << "gpio:gpiochip0:2,3"
        << "fault: Leitungen von gpiochip0 sind schon belegt (von einem anderen Programm?)"
        << QStringList{};
    QTest::newRow("no such chip") << "8 lines"
                                  << "gpio:gpiochip7:1"
                                  << "fault: den GPIO-Baustein /fake/dev/gpiochip7 gibt es nicht"
                                  << QStringList{};
    QTest::newRow("chip not for this user")
        << "8 lines, locked"
        << "gpio:gpiochip0:1"
        << "fault: keine Berechtigung für /fake/dev/gpiochip0" << QStringList{};
}

void TestBoardDevices::gpioOpening()
{
    QFETCH(QString, chip);
    QFETCH(QString, address);
    QFETCH(QString, result);
    QFETCH(QStringList, log);
    EventLog events;
    // The fakes keep a plain pointer to this local log, so it is taken back at the end of the
    // test.
    fakeBoards().log = &events;
    // The number of lines is set here; from the text of the row only "busy" and "locked" are
    // looked at.
    FakeBoards::GpioChip& fake =
        fakeBoards().addGpio(QStringLiteral("/fake/dev/gpiochip0"), QStringLiteral("gpiochip0"), 8);
    if (chip.contains(QLatin1String("busy")))
        fake.busy.insert(3);
    fake.openable = !chip.contains(QLatin1String("locked"));

    // The result is dereferenced unchecked, so a new row needs an address that parse() accepts.
    const BoardAddress board = *BoardAddress::parse(address);
    // The last argument takes the place of /dev, so gpiochip0 becomes /fake/dev/gpiochip0, the
    // path the fake chip was added under.
    GpioBoard device(board.argument, board.lines, QStringLiteral("/fake/dev"));
    QCOMPARE(opening(device, 0x05), result);
    QStringList told = events.lines();
    // Opening and closing are logged even where no line is requested; without them a refused
    // address leaves an empty list.
    told.removeIf([](const QString& line) {
        return line.endsWith(QLatin1String(" open")) || line.endsWith(QLatin1String(" close"));
    });
    QCOMPARE(told, log);
    fakeBoards().log = nullptr;
}

void TestBoardDevices::lcusOpening()
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    // An empty regular file can be opened but is no terminal, which has to give another message
    // than a path that does not exist.
    QVERIFY(writeFile(plain, {}));
    LcusBoard notATerminal(plain);
    QCOMPARE(opening(notATerminal),
             QStringLiteral("fault: %1 ist keine serielle Schnittstelle").arg(plain));
    LcusBoard missing(dir.filePath(QStringLiteral("ttyUSB9")));
    QCOMPARE(opening(missing), QStringLiteral("fault: %1 lässt sich nicht öffnen (abgezogen?)")
                                   .arg(dir.filePath(QStringLiteral("ttyUSB9"))));
    QVERIFY(!missing.isOpen() && !notATerminal.isOpen());
}

void TestBoardDevices::readBackMismatch_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    // 05 asks for relays 1 and 3. Without relay 3, whose bit is 0x04, 01 comes back.
    QTest::newRow("HID, relay 3 does not switch")
        << 0
        << "error Velumat: Relaiskarte hid:ABCDE schaltet nicht wie verlangt: geschrieben 05, "
           "zurückgelesen 01 (hexadezimal)";
    QTest::newRow("FT245, line D2 held low")
        << 1
        << "error Velumat: Relaiskarte ftdi:FT1X2Y3Z schaltet nicht wie verlangt: geschrieben "
           "05, zurückgelesen 01 (hexadezimal)";
}

void TestBoardDevices::readBackMismatch()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    std::unique_ptr<Rig> rig;
    if (kind == 0)
        rig = std::make_unique<HidRig>();
    else
        rig = std::make_unique<FtdiRig>();
    // Breaks or heals output 3 of the rig's board, the only one in the fakes and therefore at
    // index 0.
    const auto breakOutput3 = [kind](bool broken) {
        if (kind == 0) {
            fakeBoards().hid[0].stuckOff = broken ? 0x04 : 0;
            // Relay 3 also drops at once if it was on, so 0x05 becomes 0x01. When healing, 0xFF
            // leaves the states as they are.
            fakeBoards().hid[0].states &= broken ? ~0x04 : 0xFF;
        } else
            fakeBoards().ftdi[0].stuckLow = broken ? 0x04 : 0;
    };

    Bench bench(*rig, false);
    bench.start(0);
    // The board breaks only after the start, so opening succeeds and the first write of 05 is what
    // fails.
    breakOutput3(true);
    bench.wanted = 0x05;
    // Written again every second and wrong every time: one box.
    bench.run(3000);
    QCOMPARE(bench.errors(), QStringList{message});
    // Once the board obeys again the count must stay at 1; this also ends the first fault, so that
    // the next one is reported anew.
    breakOutput3(false);
    bench.run(1000);
    QCOMPARE(bench.errors().size(), 1);
    // Right again, then wrong again: a new box at the next whole state.
    breakOutput3(true);
    bench.run(1000);
    QCOMPARE(bench.errors().size(), 2);
}

void TestBoardDevices::stuckTerminalDoesNotHoldTheProgram()
{
    LcusRig rig;
    Bench bench(rig, false);
    bench.start(0);
    // Jammed after the start, so the port is already open and it is the writing that finds no
    // room.
    rig.board().jam();
    bench.wanted = 0x01;
    // Nothing reads the terminal now, so the bench only lets time pass.
    bench.engine.advance(3000);
    // Getting here at all shows that the write did not block; three seconds of a full terminal
    // still give one error, not one for each attempt.
    QCOMPARE(bench.errors().size(), 1);
    QVERIFY2(bench.errors().first().contains(QStringLiteral("nimmt nichts mehr an")),
             qPrintable(bench.errors().first()));
}

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestBoardDevices)
#include "tst_board_devices.moc"
