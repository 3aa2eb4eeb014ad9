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
    try {
        return QString::number(address.portNumber());
    } catch (const ConvertError& e) {
        return e.message();
    }
}

} // namespace

void TestOutputAddress::fromDialogText_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("stored");
    // The port number in decimal, or the error of every write.
    QTest::addColumn<QString>("port");
    QTest::newRow("default") << "378"
                             << "$378"
                             << "888";
    QTest::newRow("lower-case digits") << "3bc"
                                       << "$3bc"
                                       << "956";
    QTest::newRow("only the low 16 bits count") << "10378"
                                                << "$10378"
                                                << "888";
    QTest::newRow("all 32 bits set") << "FFFFFFFF"
                                     << "$FFFFFFFF"
                                     << "65535";
    QTest::newRow("a PCIe card") << "D010"
                                 << "$D010"
                                 << "53264";
    QTest::newRow("zero") << "0"
                          << "$0"
                          << "0";
    QTest::newRow("empty edit: dollar alone") << ""
                                              << "$"
                                              << "'$' ist kein gültiger Integerwert";
    QTest::newRow("a dollar typed: two of them") << "$378"
                                                 << "$$378"
                                                 << "'$$378' ist kein gültiger Integerwert";
    QTest::newRow("blank after the digits") << "378 "
                                            << "$378 "
                                            << "'$378 ' ist kein gültiger Integerwert";
    QTest::newRow("blank before the digits") << " 378"
                                             << "$ 378"
                                             << "'$ 378' ist kein gültiger Integerwert";
    QTest::newRow("not a hex letter") << "37G"
                                      << "$37G"
                                      << "'$37G' ist kein gültiger Integerwert";
    QTest::newRow("0x after the dollar") << "0x378"
                                         << "$0x378"
                                         << "'$0x378' ist kein gültiger Integerwert";
    QTest::newRow("beyond 32 bits") << "100000000"
                                    << "$100000000"
                                    << "'$100000000' ist kein gültiger Integerwert";
    // Only a known kind of board before the colon makes a board's address.
    QTest::newRow("no known kind of board") << "usb:1"
                                            << "$usb:1"
                                            << "'$usb:1' ist kein gültiger Integerwert";
    QTest::newRow("blank before a board's kind") << " hid:ABCDE"
                                                 << "$ hid:ABCDE"
                                                 << "'$ hid:ABCDE' ist kein gültiger Integerwert";
}

void TestOutputAddress::fromDialogText()
{
    QFETCH(QString, dialog);
    QFETCH(QString, stored);
    QFETCH(QString, port);
    const OutputAddress address = OutputAddress::fromDialogText(dialog);
    QCOMPARE(address.storedText(), stored);
    QCOMPARE(address.dialogText(), dialog);
    QCOMPARE(converted(address), port);
    // Stored and read back, it is the same address.
    QCOMPARE(OutputAddress::fromStoredText(stored), std::optional<OutputAddress>(address));
}

void TestOutputAddress::fromCommandLine_data()
{
    QTest::addColumn<QString>("text");
    // The stored text, or empty when the command line refuses the text.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("port");
    QTest::newRow("first parallel port") << "378"
                                         << "$378" << 0x378;
    QTest::newRow("lower case kept as typed") << "d010"
                                              << "$d010" << 0xD010;
    QTest::newRow("one digit") << "0"
                               << "$0" << 0;
    QTest::newRow("four digits, leading zero") << "0378"
                                               << "$0378" << 0x378;
    QTest::newRow("five digits") << "1D010"
                                 << "" << 0;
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
    QCOMPARE(address.has_value(), !stored.isEmpty());
    if (!address)
        return;
    QCOMPARE(address->storedText(), stored);
    QCOMPARE(address->dialogText(), text);
    QCOMPARE(int(address->portNumber()), port);
}

void TestOutputAddress::fromStoredText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("taken");
    QTest::newRow("as the dialog stores it") << "$378" << true;
    QTest::newRow("a PCIe card") << "$D010" << true;
    // The dialog's O.K. with an empty edit stores it; it fails at every write, as before.
    QTest::newRow("dollar alone") << "$" << true;
    QTest::newRow("a blank the user typed") << "$378 " << true;
    QTest::newRow("without the dollar") << "378" << false;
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

void TestOutputAddress::defaultAddress()
{
    const OutputAddress address = OutputAddress::defaultAddress();
    QCOMPARE(address.storedText(), QStringLiteral("$378"));
    QCOMPARE(address.dialogText(), QStringLiteral("378"));
    QCOMPARE(int(address.portNumber()), 888);
}

void TestOutputAddress::hexText_data()
{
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
    QCOMPARE(int(OutputAddress::fromDialogText(text).portNumber()), number);
}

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
    QTest::newRow("kind in capitals, inverted") << "HID:!ABCDE"
                                                << "hid:!ABCDE" << true;
    QTest::newRow("FT245 board by serial") << "ftdi:A50285BI"
                                           << "ftdi:A50285BI" << true;
    QTest::newRow("CH340 tty") << "lcus:/dev/ttyUSB0"
                               << "lcus:/dev/ttyUSB0" << true;
    QTest::newRow("GPIO lines with a blank") << "gpio:gpiochip0:5, 6,13"
                                             << "gpio:gpiochip0:5,6,13" << true;
    QTest::newRow("inverted GPIO lines") << "gpio:!gpiochip0:5"
                                         << "gpio:!gpiochip0:5" << true;
    QTest::newRow("HID ID too short")
        << "hid:ABC"
        << "„hid:ABC“: Die Kennung einer HID-Relaiskarte hat fünf" << false;
    QTest::newRow("no tty path") << "lcus:"
                                 << "„lcus:“: Nach „lcus:“ fehlt der Pfad" << false;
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
    QVERIFY(address.isBoard());
    QCOMPARE(address.storedText(), text);
    QCOMPARE(address.dialogText(), text);
    QCOMPARE(OutputAddress::fromStoredText(text), std::optional<OutputAddress>(address));
    // Never taken for an I/O port.
    QVERIFY(converted(address).endsWith(QStringLiteral("ist kein gültiger Integerwert")));

    QString made;
    try {
        made = address.board().text();
    } catch (const BoardAddressError& error) {
        made = error.message();
    }
    QVERIFY2(made.startsWith(board), qPrintable(made));

    try {
        const std::optional<OutputAddress> given = OutputAddress::fromCommandLine(text);
        QVERIFY(right);
        QCOMPARE(given, std::optional<OutputAddress>(address));
    } catch (const BoardAddressError& error) {
        QVERIFY(!right);
        QCOMPARE(error.message(), made);
    }
}

QTEST_GUILESS_MAIN(TestOutputAddress)
#include "tst_output_address.moc"
