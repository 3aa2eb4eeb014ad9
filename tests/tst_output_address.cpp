/*
 * Sends texts through the three ways into an OutputAddress and checks what is kept, what is
 * refused and how. The dialog's way takes whatever was typed and leaves failure to portNumber() or
 * board(); the command line answers nullopt or throws BoardAddressError; the settings' way answers
 * nullopt for a text not worth taking back. Two forms run through the tests: a port, stored as "$"
 * and hexadecimal digits, and a board, stored as typed. The _data slots fill the rows for the slot
 * of the same name.
 */
#include "board_address_error.h"
#include "convert_error.h"
#include "output_address.h"

#include <QTest>

// The output address: what each source makes of a text, and what it gives back.
class TestOutputAddress : public QObject {
    Q_OBJECT
private slots:
    void fromDialogText_data();
    void fromDialogText();
    void fromCommandLine_data();
    void fromCommandLine();
    void fromStoredText_data();
    void fromStoredText();
    void nothingAfterTheAddress_data();
    void nothingAfterTheAddress();
    void portsThatAreNoParallelPorts_data();
    void portsThatAreNoParallelPorts();
    void defaultAddress();
    void hexText_data();
    void hexText();
    void boardTexts_data();
    void boardTexts();
};

namespace {

// The port number, or the conversion error's message.
QString converted(const OutputAddress& address)
{
    // The text is converted when the number is asked for, so a bad one shows up here and not while
    // the address is being made.
    try {
        return QString::number(address.portNumber());
    } catch (const ConvertError& e) {
        return e.message();
    }
}

} // namespace

// In each row the stored text is the dialog's text with "$" in front: nothing is trimmed, no
// letter changes case, and a wrong text is kept as it is.
void TestOutputAddress::fromDialogText_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("stored");
    // The port number in decimal, or the error of every write.
    QTest::addColumn<QString>("port");
    // Whether the next start takes it back from the settings file.
    QTest::addColumn<bool>("remembered");
    // 0x378 is 3*256 + 7*16 + 8 = 888.
    QTest::newRow("default") << "378"
                             << "$378"
                             << "888" << true;
    QTest::newRow("lower-case digits") << "3bc"
                                       << "$3bc"
                                       << "956" << true;
    // 0x10378 is 66424; less 65536 that leaves 888, the same port as "378". The text keeps its
    // five digits.
    QTest::newRow("only the low 16 bits count") << "10378"
                                                << "$10378"
                                                << "888" << true;
    // The largest number the conversion takes. It must not count as an overflow; cut to 16 bits it
    // gives 65535.
    QTest::newRow("all 32 bits set") << "FFFFFFFF"
                                     << "$FFFFFFFF"
                                     << "65535" << true;
    QTest::newRow("a PCIe card") << "D010"
                                 << "$D010"
                                 << "53264" << true;
    // It converts without an error and is still not remembered, since port 0 is one of those
    // refusal() names.
    QTest::newRow("zero, no parallel port") << "0"
                                            << "$0"
                                            << "0" << false;
    QTest::newRow("empty edit: dollar alone") << ""
                                              << "$"
                                              << "'$' ist kein gültiger Integerwert" << false;
    // The dollar is added whether or not one was typed, so typing it makes the number invalid.
    QTest::newRow("a dollar typed: two of them")
        << "$378"
        << "$$378"
        << "'$$378' ist kein gültiger Integerwert" << false;
    QTest::newRow("blank after the digits") << "378 "
                                            << "$378 "
                                            << "'$378 ' ist kein gültiger Integerwert" << false;
    QTest::newRow("blank before the digits") << " 378"
                                             << "$ 378"
                                             << "'$ 378' ist kein gültiger Integerwert" << false;
    QTest::newRow("not a hex letter") << "37G"
                                      << "$37G"
                                      << "'$37G' ist kein gültiger Integerwert" << false;
    QTest::newRow("0x after the dollar") << "0x378"
                                         << "$0x378"
                                         << "'$0x378' ist kein gültiger Integerwert" << false;
    // One more than FFFFFFFF. It has to fail; wrapping round would quietly give port 0.
    QTest::newRow("beyond 32 bits") << "100000000"
                                    << "$100000000"
                                    << "'$100000000' ist kein gültiger Integerwert" << false;
    // Only a known kind of board before the colon makes a board's address.
    QTest::newRow("no known kind of board") << "usb:1"
                                            << "$usb:1"
                                            << "'$usb:1' ist kein gültiger Integerwert" << false;
    // The blank hides the kind, so the text is treated as a port number: it gets the dollar and
    // fails in the conversion.
    QTest::newRow("blank before a board's kind")
        << " hid:ABCDE"
        << "$ hid:ABCDE"
        << "'$ hid:ABCDE' ist kein gültiger Integerwert" << false;
}

void TestOutputAddress::fromDialogText()
{
    QFETCH(QString, dialog);
    QFETCH(QString, stored);
    QFETCH(QString, port);
    QFETCH(bool, remembered);
    const OutputAddress address = OutputAddress::fromDialogText(dialog);
    QCOMPARE(address.storedText(), stored);
    // Exactly one dollar comes off again: "$$378" has to give back "$378", not "378".
    QCOMPARE(address.dialogText(), dialog);
    QCOMPARE(converted(address), port);
    // Stored and read back, it is the same address; one that would fail at every write, or
    // that is not written at all, is not taken back.
    QCOMPARE(OutputAddress::fromStoredText(stored),
             remembered ? std::optional<OutputAddress>(address) : std::nullopt);
}

// Stricter than the dialog: the port texts taken here have one to four hexadecimal digits and
// nothing else. A wrong board address is not among these rows because it throws; boardTexts()
// covers that.
void TestOutputAddress::fromCommandLine_data()
{
    QTest::addColumn<QString>("text");
    // The stored text, or empty when the command line refuses the text.
    QTest::addColumn<QString>("stored");
    // Compared for accepted texts only; in the refused rows the 0 just fills the column.
    QTest::addColumn<int>("port");
    QTest::newRow("first parallel port") << "378"
                                         << "$378" << 0x378;
    QTest::newRow("lower case kept as typed") << "d010"
                                              << "$d010" << 0xD010;
    // The form alone decides here: zero is taken, although the same address is refused for writing
    // and not taken back from the settings.
    QTest::newRow("one digit") << "0"
                               << "$0" << 0;
    // The leading zero stays in the text and does not change the number, so two different texts
    // can mean the same port.
    QTest::newRow("four digits, leading zero") << "0378"
                                               << "$0378" << 0x378;
    // The dialog would take five digits and cut the number to D010; the command line refuses them.
    QTest::newRow("five digits") << "1D010"
                                 << "" << 0;
    // The dialog turns an empty text into a lone "$"; here it is no address.
    QTest::newRow("empty") << ""
                           << "" << 0;
    QTest::newRow("with the dollar") << "$378"
                                     << "" << 0;
    QTest::newRow("with 0x") << "0x37"
                             << "" << 0;
    QTest::newRow("blank before") << " 378"
                                  << "" << 0;
    QTest::newRow("blank after") << "378 "
                                 << "" << 0;
    QTest::newRow("not hexadecimal") << "xyz"
                                     << "" << 0;
    QTest::newRow("no known kind of board") << "usb:1"
                                            << "" << 0;
}

void TestOutputAddress::fromCommandLine()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(int, port);
    const std::optional<OutputAddress> address = OutputAddress::fromCommandLine(text);
    // An empty string can stand for "refused" because an accepted text has at least its dollar.
    QCOMPARE(address.has_value(), !stored.isEmpty());
    // A refused text has no address to look into, and the line above has already checked that the
    // refusal was expected.
    if (!address)
        return;
    QCOMPARE(address->storedText(), stored);
    QCOMPARE(address->dialogText(), text);
    QCOMPARE(int(address->portNumber()), port);
}

// Taking a text back needs more than the right form: the number must convert and must not be a
// port that refusal() names, and a board's address must be complete.
void TestOutputAddress::fromStoredText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("taken");
    QTest::newRow("as the dialog stores it") << "$378" << true;
    QTest::newRow("a PCIe card") << "$D010" << true;
    // A board has no dollar in front; its kind before the colon tells it from a port.
    QTest::newRow("a relay board") << "hid:ABCDE" << true;
    // The dialog's O.K. with an empty edit stores it; it would fail at every write.
    QTest::newRow("dollar alone") << "$" << false;
    QTest::newRow("a blank the user typed") << "$378 " << false;
    QTest::newRow("a line end an earlier --port took") << "$378\n" << false;
    QTest::newRow("no parallel port there") << "$64" << false;
    // The port is judged after the cut to 16 bits: 0x10064 becomes 0x64, which lies below 0x100.
    QTest::newRow("cut to no parallel port") << "$10064" << false;
    QTest::newRow("the reset register") << "$CF9" << false;
    QTest::newRow("a relay board wrong after the colon") << "hid:ABC" << false;
    QTest::newRow("without the dollar") << "378" << false;
    // 888 is the decimal number of port $378, but without the dollar it is not read as a port.
    QTest::newRow("decimal") << "888" << false;
    QTest::newRow("0x") << "0x378" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank before the dollar") << " $378" << false;
}

void TestOutputAddress::fromStoredText()
{
    QFETCH(QString, stored);
    QFETCH(bool, taken);
    const std::optional<OutputAddress> address = OutputAddress::fromStoredText(stored);
    QCOMPARE(address.has_value(), taken);
    if (address)
        QCOMPARE(address->storedText(), stored);
}

// Eight addresses with four endings each make 32 rows. The list includes boards with nothing after
// the colon, where the extra character would be the whole name.
void TestOutputAddress::nothingAfterTheAddress_data()
{
    QTest::addColumn<QString>("text");
    const QStringList addresses = {"378",
                                   "hid:ABCDE",
                                   "hid:",
                                   "ftdi:A50285BI",
                                   "ftdi:",
                                   "lcus:/dev/ttyUSB0",
                                   "gpio:gpiochip0:5",
                                   "gpio:gpiochip0:5,6"};
    // The NUL is built from a QChar because a C string would end at it and the row would test the
    // bare address. The names are plain char pointers for the %s in addRow.
    const std::pair<const char*, QString> ends[] = {{"a line end", QStringLiteral("\n")},
                                                    {"a carriage return", QStringLiteral("\r")},
                                                    {"a tab", QStringLiteral("\t")},
                                                    {"a NUL", QString(QChar(0))}};
    for (const QString& address : addresses)
        for (const auto& [name, end] : ends)
            QTest::addRow("%s and %s", qPrintable(address), name) << address + end;
}

// An address with anything after it is no address, from the command line and from the
// settings file; a board's message shows the character escaped.
void TestOutputAddress::nothingAfterTheAddress()
{
    QFETCH(QString, text);
    // Both outcomes are right, depending on the text: a port with something after it gives
    // nullopt, a board throws.
    try {
        QCOMPARE(OutputAddress::fromCommandLine(text), std::nullopt);
        // Reached when nothing was thrown. A board must not get here, or it would have been
        // refused without a reason.
        QVERIFY(!BoardAddress::namesKind(text));
    } catch (const BoardAddressError& error) {
        QVERIFY2(error.message().contains(QStringLiteral("\\x")), qPrintable(error.message()));
        // The category covers line end, carriage return, tab and NUL, so none of them may stand
        // unescaped in the message.
        for (const QChar c : error.message())
            QVERIFY(c.category() != QChar::Other_Control);
    }
    // Builds the stored form as the dialog's way does, a board as it is and a port behind a
    // dollar, so that the ending is the one thing wrong with it.
    const QString stored = BoardAddress::namesKind(text) ? text : u'$' + text;
    QCOMPARE(OutputAddress::fromStoredText(stored), std::nullopt);
}

// The rows sit on both sides of each limit: FF and 100, CF7 and CF8, CFF and D00.
void TestOutputAddress::portsThatAreNoParallelPorts_data()
{
    QTest::addColumn<QString>("dialog");
    // The reason it is not written, empty when it is.
    QTest::addColumn<QString>("refusal");
    // The part the refusals share. The beginning differs: it names the port alone or, if the
    // number was cut, the typed text as well.
    const QString why = QStringLiteral(
        "wird nicht beschrieben: Unter 100 und bei CF8 bis CFF (hexadezimal) liegt kein "
        "Parallelport, sondern DMA-Controller, Tastatur-Controller, PCI-Konfiguration und "
        "Reset-Register");
    QTest::newRow("zero") << "0"
                          << "Adresse 0 " + why;
    QTest::newRow("the keyboard controller") << "64"
                                             << "Adresse 64 " + why;
    QTest::newRow("just below 100") << "FF"
                                    << "Adresse FF " + why;
    QTest::newRow("100") << "100"
                         << "";
    QTest::newRow("just below the PCI configuration") << "CF7"
                                                      << "";
    // The message shows the number in upper case whatever was typed.
    QTest::newRow("the PCI configuration") << "cf8"
                                           << "Adresse CF8 " + why;
    QTest::newRow("the reset register") << "CF9"
                                        << "Adresse CF9 " + why;
    // The leading zero is gone from the message: it is made from the number, not from the text.
    QTest::newRow("the end of the PCI configuration") << "0CFF"
                                                      << "Adresse CFF " + why;
    QTest::newRow("just after it") << "D00"
                                   << "";
    QTest::newRow("the first parallel port") << "378"
                                             << "";
    QTest::newRow("the highest") << "FFFF"
                                 << "";
    // What is written is the number cut to 16 bits.
    QTest::newRow("cut to the keyboard controller")
        << "10064"
        << "„10064“ ergibt Adresse 64 (nur die unteren 16 Bit zählen); sie " + why;
    QTest::newRow("cut to the first parallel port") << "10378"
                                                    << "";
    // There is no number to judge, so refusal() stays empty and does not throw. The conversion
    // error reports such a text later.
    QTest::newRow("not a number: fails when written") << "xyz"
                                                      << "";
    // A board has no port number, so the forbidden ranges do not apply to it.
    QTest::newRow("a relay board") << "hid:ABCDE"
                                   << "";
}

void TestOutputAddress::portsThatAreNoParallelPorts()
{
    QFETCH(QString, dialog);
    QFETCH(QString, refusal);
    QCOMPARE(OutputAddress::fromDialogText(dialog).refusal(), refusal);
}

void TestOutputAddress::defaultAddress()
{
    const OutputAddress address = OutputAddress::defaultAddress();
    QCOMPARE(address.storedText(), QStringLiteral("$378"));
    QCOMPARE(address.dialogText(), QStringLiteral("378"));
    QCOMPARE(int(address.portNumber()), 888);
}

void TestOutputAddress::hexText_data()
{
    // QFETCH needs the column's exact type, so the test fetches an int and narrows it to quint16
    // for the call.
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("first parallel port") << 0x378 << "378";
    QTest::newRow("upper case, no dollar") << 0xD010 << "D010";
    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("highest") << 0xFFFF << "FFFF";
}

void TestOutputAddress::hexText()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(OutputAddress::hexText(quint16(number)), text);
    // The way back: text made by hexText() can go into the dialog and gives the same number.
    QCOMPARE(int(OutputAddress::fromDialogText(text).portNumber()), number);
}

// For a right address the second column is what board().text() gives; for a wrong one it is the
// beginning of the error message, which is why the test compares with startsWith.
void TestOutputAddress::boardTexts_data()
{
    QTest::addColumn<QString>("text");
    // The board in its usual spelling, or what is wrong with the text.
    QTest::addColumn<QString>("board");
    QTest::addColumn<bool>("right");
    QTest::newRow("HID board by its ID") << "hid:ABCDE"
                                         << "hid:ABCDE" << true;
    QTest::newRow("the only HID board") << "hid:"
                                        << "hid:" << true;
    // The kind becomes lower case, while the "!" and the ID stay as typed.
    QTest::newRow("kind in capitals, inverted") << "HID:!ABCDE"
                                                << "hid:!ABCDE" << true;
    QTest::newRow("FT245 board by serial") << "ftdi:A50285BI"
                                           << "ftdi:A50285BI" << true;
    QTest::newRow("CH340 tty") << "lcus:/dev/ttyUSB0"
                               << "lcus:/dev/ttyUSB0" << true;
    // The blank after the comma is dropped in the usual spelling but stays in the stored text.
    QTest::newRow("GPIO lines with a blank") << "gpio:gpiochip0:5, 6,13"
                                             << "gpio:gpiochip0:5,6,13" << true;
    QTest::newRow("inverted GPIO lines") << "gpio:!gpiochip0:5"
                                         << "gpio:!gpiochip0:5" << true;
    QTest::newRow("HID ID too short")
        << "hid:ABC"
        << "„hid:ABC“: Die Kennung einer HID-Relaiskarte hat fünf" << false;
    QTest::newRow("no tty path") << "lcus:"
                                 << "„lcus:“: Nach „lcus:“ fehlt der Pfad" << false;
    // The message quotes the whole text first and then the piece that is wrong, here "x".
    QTest::newRow("a line that is no number") << "gpio:gpiochip0:5,x"
                                              << "„gpio:gpiochip0:5,x“: „x“ ist keine "
                                                 "Leitungsnummer"
                                              << false;
}

// A board's address from every source: kept as typed, stored without "$", the same after a
// round trip through the settings; the command line refuses a wrong one with the reason.
void TestOutputAddress::boardTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, board);
    QFETCH(bool, right);

    const OutputAddress address = OutputAddress::fromDialogText(text);
    // The kind alone decides this, so "hid:ABC" is a board too; what follows the colon is checked
    // by board().
    QVERIFY(address.isBoard());
    QCOMPARE(address.storedText(), text);
    QCOMPARE(address.dialogText(), text);
    QCOMPARE(OutputAddress::fromStoredText(text),
             right ? std::optional<OutputAddress>(address) : std::nullopt);
    // Never taken for an I/O port.
    QVERIFY(converted(address).endsWith(QStringLiteral("ist kein gültiger Integerwert")));

    // Holds the usual spelling or the error message, whichever board() produced; the message is
    // needed again below.
    QString made;
    try {
        made = address.board().text();
    } catch (const BoardAddressError& error) {
        made = error.message();
    }
    QVERIFY2(made.startsWith(board), qPrintable(made));

    try {
        const std::optional<OutputAddress> given = OutputAddress::fromCommandLine(text);
        // A wrong address must have thrown in the line above, so arriving here is right only for a
        // good one.
        QVERIFY(right);
        QCOMPARE(given, std::optional<OutputAddress>(address));
    } catch (const BoardAddressError& error) {
        QVERIFY(!right);
        // The command line and board() have to give the same reason word for word.
        QCOMPARE(error.message(), made);
    }
}

QTEST_GUILESS_MAIN(TestOutputAddress)
#include "tst_output_address.moc"
