/*
 * Folds the three outcomes of BoardAddress::parse (no value, an address, a thrown
 * BoardAddressError) into one string, so that a single table column can state whichever is
 * expected. The test function runs once per table row and keeps nothing between rows, so rows can
 * be added or moved freely. When an address comes back, its spelling is checked too, and that
 * spelling must parse to an equal address again.
 */
#include "board_address.h"
#include "board_address_error.h"

#include <QTest>

// The address texts of relay boards: what they name, how they are spelt back, and the
// message for a text that names a kind of board but is wrong after the colon.
class TestBoardAddress : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with parse() by the _data suffix, so the two must be renamed together.
    void parse_data();
    void parse();
};

void TestBoardAddress::parse_data()
{
    QTest::addColumn<QString>("text");
    // "none" for no board address at all, "error: ..." for the message, else the address as
    // "kind|argument|inverted|lines" and its usual spelling.
    QTest::addColumn<QString>("named");
    // Compared only when an address came back, so it stays empty in the "none" and "error: ..."
    // rows.
    QTest::addColumn<QString>("spelling");

    // Texts that do not start with a known kind and a colon give an empty optional, not an
    // exception.
    QTest::newRow("I/O port") << "378"
                              << "none"
                              << "";
    QTest::newRow("I/O port with $") << "$378"
                                     << "none"
                                     << "";
    QTest::newRow("unknown kind") << "usb:1"
                                  << "none"
                                  << "";
    QTest::newRow("empty") << ""
                           << "none"
                           << "";

    QTest::newRow("hid by ID") << "hid:ABCDE"
                               << "hid|ABCDE|0|"
                               << "hid:ABCDE";
    QTest::newRow("hid, the only one") << "hid:"
                                       << "hid||0|"
                                       << "hid:";
    // The "!" right after the colon is not part of the argument: it becomes the flag 1, and text()
    // puts it back in the same place.
    QTest::newRow("hid inverted") << "hid:!QW3RT"
                                  << "hid|QW3RT|1|"
                                  << "hid:!QW3RT";
    // The kind is matched in either case but spelt back in small letters, so text() need not
    // repeat the input.
    QTest::newRow("hid, kind in capitals") << "HID:ABCDE"
                                           << "hid|ABCDE|0|"
                                           << "hid:ABCDE";
    // Shared end of the three ID messages. The comparison is exact, down to the German quotation
    // marks.
    const QString badId = "Die Kennung einer HID-Relaiskarte hat fünf Zeichen ohne Leerzeichen, "
                          "z. B. hid:ABCDE; „hid:“ allein wählt die einzige angeschlossene Karte.";
    QTest::newRow("hid ID too short") << "hid:ABCD"
                                      << "error: „hid:ABCD“: " + badId << "";
    QTest::newRow("hid ID too long") << "hid:ABCDEF"
                                     << "error: „hid:ABCDEF“: " + badId << "";
    // "AB DE" has the right length of five, so only the blank can get it rejected.
    QTest::newRow("hid ID with a blank") << "hid:AB DE"
                                         << "error: „hid:AB DE“: " + badId << "";

    QTest::newRow("ftdi by serial") << "ftdi:A50285BI"
                                    << "ftdi|A50285BI|0|"
                                    << "ftdi:A50285BI";
    QTest::newRow("ftdi, the only one, inverted") << "ftdi:!"
                                                  << "ftdi||1|"
                                                  << "ftdi:!";
    QTest::newRow("ftdi serial with a blank")
        << "ftdi:A5 02"
        << "error: „ftdi:A5 02“: Die Seriennummer darf keine Leer- oder Steuerzeichen enthalten, "
           "z. B. ftdi:A50285BI; „ftdi:“ allein wählt die einzige angeschlossene Karte."
        << "";

    QTest::newRow("lcus") << "lcus:/dev/ttyUSB0"
                          << "lcus|/dev/ttyUSB0|0|"
                          << "lcus:/dev/ttyUSB0";
    // The "!" has to come off before the path is checked, or "!/dev/pts/3" would fail for not
    // beginning with /.
    QTest::newRow("lcus on a pseudo-terminal, inverted") << "lcus:!/dev/pts/3"
                                                         << "lcus|/dev/pts/3|1|"
                                                         << "lcus:!/dev/pts/3";
    QTest::newRow("lcus without a path")
        << "lcus:"
        << "error: „lcus:“: Nach „lcus:“ fehlt der Pfad der seriellen Schnittstelle, z. B. "
           "lcus:/dev/ttyUSB0."
        << "";
    QTest::newRow("lcus with a relative path")
        << "lcus:ttyUSB0"
        << "error: „lcus:ttyUSB0“: Der Pfad der seriellen Schnittstelle muss mit / beginnen und "
           "ohne Leerzeichen sein, z. B. lcus:/dev/ttyUSB0."
        << "";

    // Eight lines are the most that is accepted; the row with nine tests the other side of the
    // limit.
    QTest::newRow("gpio, eight lines") << "gpio:gpiochip0:5,6,13,16,19,20,21,26"
                                       << "gpio|gpiochip0|0|5,6,13,16,19,20,21,26"
                                       << "gpio:gpiochip0:5,6,13,16,19,20,21,26";
    QTest::newRow("gpio, one line, inverted") << "gpio:!gpiochip1:0"
                                              << "gpio|gpiochip1|1|0"
                                              << "gpio:!gpiochip1:0";
    QTest::newRow("gpio, blanks after commas") << "gpio:gpiochip0:5, 6, 13"
                                               << "gpio|gpiochip0|0|5,6,13"
                                               << "gpio:gpiochip0:5,6,13";
    QTest::newRow("gpio without chip")
        << "gpio:"
        << "error: „gpio:“: Nach „gpio:“ fehlen der GPIO-Baustein und die Leitungen, z. B. "
           "gpio:gpiochip0:5,6,13."
        << "";
    QTest::newRow("gpio without lines")
        << "gpio:gpiochip0"
        << "error: „gpio:gpiochip0“: Nach dem GPIO-Baustein fehlen die Leitungen, z. B. "
           "gpio:gpiochip0:5,6,13."
        << "";
    // A second colon with nothing after it counts as missing lines, not as one empty item.
    QTest::newRow("gpio with an empty line list")
        << "gpio:gpiochip0:"
        << "error: „gpio:gpiochip0:“: Nach dem GPIO-Baustein fehlen die Leitungen, z. B. "
           "gpio:gpiochip0:5,6,13."
        << "";
    QTest::newRow("gpio chip as a path")
        << "gpio:/dev/gpiochip0:5"
        << "error: „gpio:/dev/gpiochip0:5“: „/dev/gpiochip0“ ist kein Name eines "
           "GPIO-Bausteins wie gpiochip0."
        << "";
    QTest::newRow("gpio line not a number")
        << "gpio:gpiochip0:5,x"
        << "error: „gpio:gpiochip0:5,x“: „x“ ist keine Leitungsnummer; erwartet werden Zahlen "
           "mit Komma getrennt, z. B. 5,6,13."
        << "";
    // An empty item between commas is reported, not skipped, hence the quotation marks with
    // nothing between them.
    QTest::newRow("gpio empty item")
        << "gpio:gpiochip0:5,,6"
        << "error: „gpio:gpiochip0:5,,6“: „“ ist keine Leitungsnummer; erwartet werden Zahlen "
           "mit Komma getrennt, z. B. 5,6,13."
        << "";
    QTest::newRow("gpio negative line")
        << "gpio:gpiochip0:-1"
        << "error: „gpio:gpiochip0:-1“: „-1“ ist keine Leitungsnummer; erwartet werden Zahlen "
           "mit Komma getrennt, z. B. 5,6,13."
        << "";
    // 65536 is one more than 16 bits can hold. It gets the same message as text that is no number.
    QTest::newRow("gpio line out of range")
        << "gpio:gpiochip0:65536"
        << "error: „gpio:gpiochip0:65536“: „65536“ ist keine Leitungsnummer; erwartet werden "
           "Zahlen mit Komma getrennt, z. B. 5,6,13."
        << "";
    QTest::newRow("gpio, nine lines")
        << "gpio:gpiochip0:1,2,3,4,5,6,7,8,9"
        << "error: „gpio:gpiochip0:1,2,3,4,5,6,7,8,9“: Höchstens 8 Leitungen, eine je Ausgang; "
           "angegeben sind 9."
        << "";
    // Duplicates are found by value, not by spelling: "05" equals 5, and the message names the
    // number.
    QTest::newRow("gpio, a line twice")
        << "gpio:gpiochip0:5,6,05"
        << "error: „gpio:gpiochip0:5,6,05“: Die Leitung 5 ist mehrfach angegeben."
        << "";
}

void TestBoardAddress::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, named);
    QFETCH(QString, spelling);

    QString got;
    // Declared outside the try block for the checks after it; it stays empty if parse throws.
    std::optional<BoardAddress> address;
    try {
        address = BoardAddress::parse(text);
        if (!address) {
            got = QStringLiteral("none");
        } else {
            QStringList lines;
            for (const uint line : address->lines)
                lines.append(QString::number(line));
            // The first arg call fills %1 and %2 together, the next two fill %3 and %4.
            // "gpio:!gpiochip1:0" gives "gpio|gpiochip1|1|0"; a board without lines ends in a bare
            // bar.
            got = QStringLiteral("%1|%2|%3|%4")
                      .arg(BoardAddress::kindName(address->kind), address->argument)
                      .arg(int(address->inverted))
                      .arg(lines.join(u','));
        }
    } catch (const BoardAddressError& error) {
        got = QStringLiteral("error: ") + error.message();
    }
    // QCOMPARE leaves the function on failure, so the spelling is only looked at once the outcome
    // is right.
    QCOMPARE(got, named);
    if (address) {
        QCOMPARE(address->text(), spelling);
        // Compares two optionals, so a spelling that parse does not recognise fails here without
        // an empty optional being dereferenced.
        QCOMPARE(BoardAddress::parse(address->text()), address);
    }
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestBoardAddress)
#include "tst_board_address.moc"
