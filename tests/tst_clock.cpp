#include "clock.h"
#include "fixture.h"
#include "main_window.h"
#include "system_clock.h"

#include <QApplication>
#include <QEvent>
#include <QTest>

// The regional formats of the clock and date labels, and a change of the regional settings
// while the program runs.
class TestClock : public QObject {
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void systemClockRereadsTheSettingsOnChange();
    void labelsTakeNewSettingsAtTheNextTick();
};

void TestClock::formats_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("date");
    // The long time formats of these locales end in a time-zone field, which is left out.
    QTest::newRow("en_US") << QLocale(QStringLiteral("en_US")) << "1:05:09 PM"
                           << "12/15/26";
    QTest::newRow("fr_FR") << QLocale(QStringLiteral("fr_FR")) << "13:05:09"
                           << "15/12/2026";
    QTest::newRow("de_DE") << QLocale(QStringLiteral("de_DE")) << "13:05:09"
                           << "15.12.26";
}

void TestClock::formats()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, time);
    QFETCH(QString, date);
    QVERIFY(locale.timeFormat(QLocale::LongFormat).contains(u't'));
    QCOMPARE(longTimeText(locale, QTime(13, 5, 9)), time);
    QCOMPARE(shortDateText(locale, QDate(2026, 12, 15)), date);
}

void TestClock::systemClockRereadsTheSettingsOnChange()
{
    QLocale system(QStringLiteral("de_DE"));
    SystemClock clock([&system] { return system; });
    QCOMPARE(clock.locale(), QLocale(QStringLiteral("de_DE")));
    system = QLocale(QStringLiteral("en_US"));
    QCOMPARE(clock.locale(), QLocale(QStringLiteral("de_DE")));
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
    QCOMPARE(clock.locale(), QLocale(QStringLiteral("en_US")));
}

void TestClock::labelsTakeNewSettingsAtTheNextTick()
{
    Fixture f;
    f.advance(1010);
    QCOMPARE(f.form1().clockLabelText(), QStringLiteral("13:05:10"));
    QCOMPARE(f.form1().dateLabelText(), QStringLiteral("15.12.26"));
    f.clock.setLocale(QLocale(QStringLiteral("en_US")));
    f.advance(500);
    QCOMPARE(f.form1().dateLabelText(), QStringLiteral("15.12.26"));
    f.advance(500);
    QCOMPARE(f.form1().clockLabelText(), QStringLiteral("1:05:11 PM"));
    QCOMPARE(f.form1().dateLabelText(), QStringLiteral("12/15/26"));
}

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
