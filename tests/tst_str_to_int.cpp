/*
 * Tests StrToInt() with two tables: accepts() checks the value of texts that are numbers,
 * refuses() checks that other texts throw a ConvertError with the right message. Together the rows
 * fix the grammar: leading blanks, one optional sign, an optional hex marker, then digits up to
 * the end of the text.
 */
#include "convert_error.h"
#include "str_to_int.h"

#include <QTest>

class TestStrToInt : public QObject {
    Q_OBJECT
private slots:
    void accepts_data();
    void accepts();
    void refuses_data();
    void refuses();
};

void TestStrToInt::accepts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << "10" << 10;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("leading zeros") << "0010" << 10;
    QTest::newRow("leading blanks") << "   50" << 50;
    QTest::newRow("plus") << "+7" << 7;
    QTest::newRow("minus") << "-7" << -7;
    QTest::newRow("blanks then sign") << "  -12" << -12;
    QTest::newRow("int max") << "2147483647" << 2147483647;
    // The magnitude 2147483648 does not fit an int by itself, so the sign has to count in the
    // range check.
    QTest::newRow("int min") << "-2147483648" << int(-2147483648LL);
    QTest::newRow("dollar hex") << "$378" << 0x378;
    QTest::newRow("lower-case hex digits") << "$3bc" << 0x3BC;
    QTest::newRow("x marker") << "x1F" << 0x1F;
    QTest::newRow("X marker") << "X1f" << 0x1F;
    QTest::newRow("0x marker") << "0x64" << 100;
    QTest::newRow("0X marker") << "0X64" << 100;
    QTest::newRow("hex 64 is 100") << "$64" << 100;
    QTest::newRow("hex above 16 bits") << "$10378" << 0x10378;
    QTest::newRow("hex 7FFFFFFF") << "$7FFFFFFF" << 0x7FFFFFFF;
    // Hex covers all 32 bits and is taken as a signed pattern, so $80000000 becomes -2147483648.
    QTest::newRow("hex 80000000 wraps") << "$80000000" << int(0x80000000u);
    QTest::newRow("hex FFFFFFFF is -1") << "$FFFFFFFF" << -1;
    // Twelve digits, but the value is small: the limit is on the value, not on the length.
    QTest::newRow("hex leading zeros beyond 8 digits") << "$000000000378" << 0x378;
    QTest::newRow("minus hex") << "-$10" << -16;
    // The pattern is read as -1 first and then negated, which gives 1.
    QTest::newRow("minus hex wrap") << "-$FFFFFFFF" << 1;
    QTest::newRow("plus hex") << "+$10" << 16;
    QTest::newRow("blanks and hex") << "  $A" << 10;
}

void TestStrToInt::accepts()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(StrToInt(text), value);
}

void TestStrToInt::refuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("sign only") << "-";
    QTest::newRow("plus only") << "+";
    QTest::newRow("dollar only") << "$";
    QTest::newRow("0x only") << "0x";
    QTest::newRow("x only") << "x";
    // Blanks are skipped in front only.
    QTest::newRow("trailing blank") << "50 ";
    QTest::newRow("blank between sign and digits") << "- 5";
    QTest::newRow("letters") << "Edit1";
    QTest::newRow("hex digit in decimal") << "12A";
    QTest::newRow("non-hex letter") << "$37G";
    QTest::newRow("two dollars") << "$$378";
    QTest::newRow("dollar then 0x") << "$0x378";
    QTest::newRow("blank inside hex") << "$3 78";
    // 2 to the power of 32, the first value that needs a 33rd bit.
    QTest::newRow("hex beyond 32 bits") << "$100000000";
    // One above the maximum: decimal numbers do not wrap as hex ones do.
    QTest::newRow("decimal above int max") << "2147483648";
    QTest::newRow("decimal below int min") << "-2147483649";
    QTest::newRow("huge decimal") << "99999999999999999999";
    QTest::newRow("double sign") << "--5";
    QTest::newRow("tab is no blank") << "\t5";
    QTest::newRow("decimal point") << "1.5";
    // This and the next row are digits in Unicode, so a test such as QChar::isDigit() would let
    // them through.
    QTest::newRow("full-width digit") << QString::fromUtf8("\xef\xbc\x95");
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("\xd9\xa5");
}

void TestStrToInt::refuses()
{
    QFETCH(QString, text);
    try {
        StrToInt(text);
        // Reached only if StrToInt() returned; the macro records the failure and leaves the
        // function.
        QFAIL("accepted");
    } catch (const ConvertError& e) {
        // The message quotes the text unchanged, so "50 " keeps its trailing blank.
        QCOMPARE(e.message(), QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    }
}

QTEST_GUILESS_MAIN(TestStrToInt)
#include "tst_str_to_int.moc"
