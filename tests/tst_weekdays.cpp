/*
 * Checks how Weekdays turns text into a set of days and back into text. The functions ending in
 * _data supply named rows, and the test function of the same name runs once per row and fetches
 * its columns by name. Accepted texts pass through parsed() and are compared as day digits and as
 * text; refused ones go to refusalProblem() together with the fragments expected in the message.
 */
#include "parse_outcome.h"
#include "weekdays.h"

#include <QLocale>
#include <QTest>

namespace {

std::optional<Weekdays> parsed(const QString& text)
{
    // Hands back an optional, so that a test can check with QVERIFY that reading worked before it
    // touches the value.
    return parsedValue(Weekdays::parse(text), text);
}

// The days as digits, "12345" for Monday to Friday.
QString digits(const Weekdays& days)
{
    QString digits;
    // Starts one below Monday and ends one above Sunday: a set that claimed day 0 or 8 would give
    // a digit too many, such as "01234567", and fail the comparison.
    for (int day = 0; day <= 8; ++day)
        if (days.includesDay(day))
            digits += QString::number(day);
    return digits;
}

} // namespace

// The days of the week a row switches on, read from and written to the texts of files and
// windows.
class TestWeekdays : public QObject {
    Q_OBJECT
private slots:
    void everyDayByDefault();
    void read_data();
    void read();
    void refused_data();
    void refused();
    void displayText_data();
    void displayText();
};

// A default Weekdays is the full week and not an empty set. read() relies on this when it compares
// with Weekdays().
void TestWeekdays::everyDayByDefault()
{
    QVERIFY(Weekdays().isEveryDay());
    QCOMPARE(digits(Weekdays()), QStringLiteral("1234567"));
    QCOMPARE(Weekdays().text(), QStringLiteral("Mon-Sun"));
}

void TestWeekdays::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("canonical");
    // The values have to be streamed in the order in which the columns were added.
    const auto row = [](const char* name, const char* text, const char* days,
                        const char* canonical) {
        QTest::newRow(name) << QString(text) << QString(days) << QString(canonical);
    };

    row("working week", "Mon-Fri", "12345", "Mon-Fri");
    row("weekend", "Sat,Sun", "67", "Sat,Sun");
    row("list", "Mon,Wed,Fri", "135", "Mon,Wed,Fri");
    row("range and day, lower case", "mon-wed,fri", "1235", "Mon-Wed,Fri");
    // Days 1 to 5 and 7 are one run of six when counted round the week's end: 7, 1, 2, 3, 4, 5.
    // Hence the text starts with Sun.
    row("blanks and capitals", "  MON - fri , sUn ", "123457", "Sun-Fri");
    row("range over the week's end", "Fri-Mon", "1567", "Fri-Mon");
    row("three days over the week's end", "Sat,Sun,Mon", "167", "Sat-Mon");
    // Two neighbouring days stay a list here too, written from Monday on, although the input was a
    // range.
    row("two days over the week's end", "Sun-Mon", "17", "Mon,Sun");
    // Pieces are ordered by their first day, so Wed (3) stands before Fri (5) even though the
    // range runs on into Monday.
    row("day and range over the week's end", "Wed,Fri-Mon", "13567", "Wed,Fri-Mon");
    row("days in a row become a range", "Wed,Mon,Tue", "123", "Mon-Wed");
    row("two days in a row stay a list", "Tue-Wed", "23", "Tue,Wed");
    row("ranges joined over the week's end", "Fri-Sun,Mon-Wed", "123567", "Fri-Wed");
    row("range and two days", "Fri-Sat,Mon-Wed", "12356", "Mon-Wed,Fri,Sat");
    row("range of one day", "Thu-Thu", "4", "Thu");
    row("day twice", "Thu,thu", "4", "Thu");
    row("all but Sunday", "Mon-Sat", "123456", "Mon-Sat");
    row("every day", "Mon-Sun", "1234567", "Mon-Sun");
    // A full week has no natural first day, so its text is the same wherever the input began.
    row("every day from Sunday", "Sun-Sat", "1234567", "Mon-Sun");
    row("every day from Tuesday", "Tue-Mon", "1234567", "Mon-Sun");
    row("every day listed", "Mon,Tue,Wed,Thu,Fri,Sat,Sun", "1234567", "Mon-Sun");
    // Thu-Wed alone covers 4, 5, 6, 7, 1, 2, 3; the overlapping pieces after it must do no harm.
    row("every day in pieces", "Thu-Wed,Mon,Wed-Wed", "1234567", "Mon-Sun");
}

// The days read, their shortest text, and that this text reads as the same days again.
void TestWeekdays::read()
{
    QFETCH(QString, text);
    QFETCH(QString, days);
    QFETCH(QString, canonical);

    const std::optional<Weekdays> read = parsed(text);
    // A failed QVERIFY leaves the function, so the dereference below is not reached without a
    // value.
    QVERIFY(read);
    const Weekdays weekdays = *read;
    QCOMPARE(digits(weekdays), days);
    QCOMPARE(weekdays.isEveryDay(), days == u"1234567");
    QCOMPARE(weekdays.text(), canonical);
    // An empty optional is unequal to a value, so a canonical text that cannot be read fails here
    // as well.
    QVERIFY(parsed(canonical) == weekdays);
    QCOMPARE(weekdays == Weekdays(), days == u"1234567");
}

void TestWeekdays::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("named");

    const QString allowed = QStringLiteral("Mon, Tue, Wed, Thu, Fri, Sat und Sun");
    QTest::newRow("not a day in a range") << "Mon-Fur" << QStringList{"„Fur“", allowed};
    QTest::newRow("not a day in a list") << "Mon,Wed,Fr" << QStringList{"„Fr“", allowed};
    QTest::newRow("German names") << "Mo-Fr" << QStringList{"„Mo“", allowed};
    QTest::newRow("long name") << "Monday" << QStringList{"„Monday“", allowed};
    QTest::newRow("empty") << "" << QStringList{"keine Wochentage", allowed};
    QTest::newRow("blanks") << "   " << QStringList{"keine Wochentage", allowed};
    QTest::newRow("dangling dash") << "Mon-" << QStringList{"„Mon-“", "Bindestrich"};
    // The faulty entry is expected without its leading blank and without its neighbour. The comma
    // rows below expect the whole text instead.
    QTest::newRow("leading dash") << "Sat, -Sun" << QStringList{"„-Sun“", "Bindestrich"};
    QTest::newRow("two dashes") << "Mon-Wed-Fri" << QStringList{"„Mon-Wed-Fri“", "Bindestrich"};
    QTest::newRow("dangling comma") << "Mon-Fri," << QStringList{"„Mon-Fri,“", "Komma"};
    QTest::newRow("leading comma") << ",Sat" << QStringList{"„,Sat“", "Komma"};
    QTest::newRow("two commas") << "Sat,,Sun" << QStringList{"„Sat,,Sun“", "Komma"};
    // The doubled backslash stands for one, so the message has to show the characters \x0a in
    // place of a raw line break.
    QTest::newRow("control character") << "Mon\nFri" << QStringList{"„Mon\\x0aFri“"};
}

// The message names the part that is wrong and what would be right.
void TestWeekdays::refused()
{
    QFETCH(QString, text);
    QFETCH(QStringList, named);

    // An empty string back means that the refusal was as expected; otherwise the text becomes the
    // failure message.
    const QString problem = refusalProblem(Weekdays::parse(text), named);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestWeekdays::displayText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    const auto row = [](const char* name, const QLocale& locale, const char* text,
                        const char* shown) {
        QTest::newRow(name) << locale << QString(text) << QString(shown);
    };
    // The shown text has an en dash and a comma with a blank where the stored one has a hyphen and
    // a bare comma.
    row("German range", german, "Mon-Fri", "Mo–Fr");
    row("German list", german, "Sat,Sun", "Sa, So");
    row("German every day", german, "Mon-Sun", "Mo–So");
    row("German over the week's end", german, "Wed,Fri-Mon", "Mi, Fr–Mo");
    row("English list", english, "Mon,Wed,Fri", "Mon, Wed, Fri");
    row("English range and day", english, "Mon-Wed,Sat", "Mon–Wed, Sat");
}

void TestWeekdays::displayText()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    const std::optional<Weekdays> weekdays = parsed(text);
    QVERIFY(weekdays);
    QCOMPARE(weekdays->displayText(locale), shown);
}

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestWeekdays)
#include "tst_weekdays.moc"
