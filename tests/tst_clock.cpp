/*
 * Compares the text helpers with fixed strings for three locales, then drives the real main window
 * through Fixture's virtual time and looks at its time and date labels, Label3 and Label4. Each
 * clock tick has to be advanced by hand, so every expected second follows from the start time plus
 * the milliseconds advanced. Tests that need another locale from the outset build the fixture with
 * false, set the locale on its clock and only then call start(). EventReceivers listens on the
 * application to tell which widgets a tick lays out again or draws.
 */
#include "clock.h"
#include "fixture.h"
#include "main_window.h"
#include "system_clock.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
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
    void newTimeRepaintsTheLabelsAlone_data();
    void newTimeRepaintsTheLabelsAlone();
    void labelsHoldEveryTimeAndDate_data();
    void labelsHoldEveryTimeAndDate();
};

namespace {

// Records which widgets of a window get events of one type, by class and object name, each
// once. A layout request lays out that widget's children again, and its size hint may carry
// the request up to the window; a paint event draws the widget.
class EventReceivers : public QObject {
public:
    // Recording lasts from construction to destruction, so an instance has to be created after the
    // events that are not to count.
    EventReceivers(QWidget& window, QEvent::Type type)
        : m_window(window)
        , m_type(type)
    {
        qApp->installEventFilter(this);
    }
    ~EventReceivers() override { qApp->removeEventFilter(this); }

    QStringList names() const { return m_names; }

protected:
    // The filter sits on the application and sees events of objects outside the window too, hence
    // the checks. It returns false so that each event still reaches its receiver; true would
    // swallow the paints and layouts under test.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const QString name = QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                                 widget->objectName();
            // isAncestorOf() is false for the window itself, so that is compared separately.
            if ((widget == &m_window || m_window.isAncestorOf(widget)) && !m_names.contains(name))
                m_names << name;
        }
        return false;
    }

private:
    QWidget& m_window;
    QEvent::Type m_type;
    QStringList m_names;
};

} // namespace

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
    // Guards the premise of the row: without a zone field in the long format, the comparison below
    // would not show that longTimeText() leaves it out.
    QVERIFY(locale.timeFormat(QLocale::LongFormat).contains(u't'));
    QCOMPARE(longTimeText(locale, QTime(13, 5, 9)), time);
    QCOMPARE(shortDateText(locale, QDate(2026, 12, 15)), date);
}

void TestClock::systemClockRereadsTheSettingsOnChange()
{
    QLocale system(QStringLiteral("de_DE"));
    // The lambda captures by reference, so assigning to system stands for a change of the regional
    // settings.
    SystemClock clock([&system] { return system; });
    QCOMPARE(clock.locale(), QLocale(QStringLiteral("de_DE")));
    system = QLocale(QStringLiteral("en_US"));
    // The clock keeps the locale it has read until the change event arrives.
    QCOMPARE(clock.locale(), QLocale(QStringLiteral("de_DE")));
    QEvent change(QEvent::LocaleChange);
    // sendEvent() delivers before it returns, so no event loop is needed here.
    QCoreApplication::sendEvent(qApp, &change);
    QCOMPARE(clock.locale(), QLocale(QStringLiteral("en_US")));
}

void TestClock::labelsTakeNewSettingsAtTheNextTick()
{
    Fixture f;
    f.advance(1010);
    QCOMPARE(f.form1().Label3->text(), QStringLiteral("13:05:10"));
    QCOMPARE(f.form1().Label4->text(), QStringLiteral("15.12.26"));
    f.clock.setLocale(QLocale(QStringLiteral("en_US")));
    // Now at 1510 ms, between two seconds: the label still has the old format. The next 500 ms
    // reach 2010 ms, and the new second brings both new texts.
    f.advance(500);
    QCOMPARE(f.form1().Label4->text(), QStringLiteral("15.12.26"));
    f.advance(500);
    QCOMPARE(f.form1().Label3->text(), QStringLiteral("1:05:11 PM"));
    QCOMPARE(f.form1().Label4->text(), QStringLiteral("12/15/26"));
}

void TestClock::newTimeRepaintsTheLabelsAlone_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("start");
    const QLocale german(QStringLiteral("de_DE"));
    const QLocale american(QStringLiteral("en_US"));
    QTest::newRow("German, seconds") << german << Fixture::defaultStart();
    QTest::newRow("German, a new year")
        << german << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 57));
    // Times and dates that grow or shrink by a digit.
    QTest::newRow("American, 9 to 10 o'clock")
        << american << QDateTime(QDate(2026, 12, 15), QTime(9, 59, 57));
    QTest::newRow("American, 12 to 1 o'clock and a new year")
        << american << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 57));
}

// Starting at 9:59:57, the first advance shows 9:59:58 and the four counted seconds run to
// 10:00:02, so the text gains a digit while being watched.
void TestClock::newTimeRepaintsTheLabelsAlone()
{
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, start);
    Fixture f(false, start);
    f.clock.setLocale(locale);
    f.start();
    TForm1& form = f.form1();
    form.show();
    // The window appears and is drawn.
    QApplication::processEvents();
    f.advance(1010);
    Fixture::settle();
    const QRect clockPlace = form.Label3->geometry();
    const QRect datePlace = form.Label4->geometry();
    const QString firstTime = form.Label3->text();
    const QString firstDate = form.Label4->text();

    // Created only after the first drawing and the first tick, so the layout and painting of the
    // start-up are not counted.
    const EventReceivers layouts(form, QEvent::LayoutRequest);
    const EventReceivers paints(form, QEvent::Paint);
    for (int second = 0; second < 4; ++second) {
        f.advance(1000);
        Fixture::settle();
    }
    // Without this, a clock that stood still would pass the layout and geometry checks.
    QVERIFY(form.Label3->text() != firstTime);
    // The advances add up to 5010 ms, so five seconds decide whether midnight is crossed: 23:59:57
    // ends at 00:00:02 on the next day.
    const bool newDate = start.date() != start.addSecs(5).date();
    QCOMPARE(form.Label4->text() != firstDate, newDate);
    QCOMPARE(layouts.names(), QStringList());
    // The order counts in this comparison. Midnight comes at the third second after the start,
    // when Label3 has already been recorded for the second before, so Label4 follows it.
    QCOMPARE(paints.names(), newDate ? QStringList({"OpaqueLabel Label3", "OpaqueLabel Label4"})
                                     : QStringList{"OpaqueLabel Label3"});
    QCOMPARE(form.Label3->geometry(), clockPlace);
    QCOMPARE(form.Label4->geometry(), datePlace);
}

void TestClock::labelsHoldEveryTimeAndDate_data()
{
    QTest::addColumn<QLocale>("locale");
    for (const char* name : {"de_DE", "en_US", "fr_FR", "en_GB", "ar_EG"})
        QTest::newRow(name) << QLocale(QLatin1String(name));
}

void TestClock::labelsHoldEveryTimeAndDate()
{
    QFETCH(QLocale, locale);
    Fixture f(false);
    f.clock.setLocale(locale);
    f.start();
    f.form1().show();
    f.advance(1010);
    Fixture::settle();
    const QLabel& clock = *f.form1().Label3;
    const QLabel& date = *f.form1().Label4;
    const QFontMetrics clockMetrics(clock.font());
    const QFontMetrics dateMetrics(date.font());
    for (int hour = 0; hour < 24; ++hour) {
        // Minutes 0, 11, 22, 33, 44 and 55 pair with seconds 59, 48, 37, 26, 15 and 4, which
        // varies the digits with six times an hour instead of 3600.
        for (int minute = 0; minute < 60; minute += 11) {
            const QString text = longTimeText(locale, QTime(hour, minute, 59 - minute));
            QVERIFY2(clockMetrics.horizontalAdvance(text) <= clock.contentsRect().width(),
                     qPrintable(text));
        }
    }
    // Runs through all days of 2026 and 2027, so one- and two-digit days and months are both
    // measured; a failure prints the text that did not fit.
    for (QDate day(2026, 1, 1); day.year() < 2028; day = day.addDays(1)) {
        const QString text = shortDateText(locale, day);
        QVERIFY2(dateMetrics.horizontalAdvance(text) <= date.contentsRect().width(),
                 qPrintable(text));
    }
}

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
