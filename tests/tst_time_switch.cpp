#include "control_names.h"
#include "fixture.h"
#include "led_button.h"
#include "log_lines.h"
#include "main_window.h"
#include "refresh_interval_dialog.h"
#include "time_window.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <ctime>

namespace {

// A start or end moment as the user types it.
struct Moment {
    QString time;
    QString date;
};

TTime1& timeWindow(Fixture& fixture)
{
    return fixture.program->Time1();
}

// Types output n's start and end moments and ticks its selection box.
void plan(Fixture& fixture, int output, const Moment& start, const Moment& end)
{
    TTime1& window = timeWindow(fixture);
    const TimeRowNames& names = timeRowNames[output - 1];
    (window.*names.startTime)->setText(start.time);
    (window.*names.startDate)->setText(start.date);
    (window.*names.endTime)->setText(end.time);
    (window.*names.endDate)->setText(end.date);
    (window.*names.selection)->setChecked(true);
}

void setTimeControl(Fixture& fixture, bool on)
{
    fixture.form1().CheckBox10->setChecked(on);
}

// The sixteen watchers that run, as "Timer3".
QStringList runningWatchers(Fixture& fixture)
{
    QStringList running;
    TimeSwitch& timeSwitch = fixture.core().timeSwitch;
    for (int n = 1; n <= 8; ++n) {
        if (timeSwitch.startWatcher(n).enabled())
            running << QStringLiteral("Timer%1").arg(n);
    }
    for (int n = 1; n <= 8; ++n) {
        if (timeSwitch.endWatcher(n).enabled())
            running << QStringLiteral("Timer%1").arg(n + 8);
    }
    return running;
}

const QString today = QStringLiteral("15.12.26");

// The log's cue lines alone.
QStringList cueLines(Fixture& fixture)
{
    return fixture.log.filtered(QStringLiteral(" cue "));
}

// Sets the local time zone for one test and goes back to UTC after it.
class ZoneForTest {
public:
    explicit ZoneForTest(const char* zone) { use(zone); }
    ~ZoneForTest() { use("UTC"); }
    ZoneForTest(const ZoneForTest&) = delete;
    ZoneForTest& operator=(const ZoneForTest&) = delete;

private:
    static void use(const char* zone)
    {
        qputenv("TZ", zone);
        tzset();
    }
};

// Something the user does at a moment of virtual time.
struct Action {
    qint64 time;
    QString what; // "off", "on" (the time control) or "toggle" (output 3's LED button)
};

} // namespace

Q_DECLARE_METATYPE(Moment)
Q_DECLARE_METATYPE(QList<Action>)

class TestTimeSwitch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void window();
    void namesAndAccessibleNames();
    void startWatchersFollowSelectionBoxes();
    void selectionBoxesReadOnlyWhenSwitchedOn();
    void watchersTickInTheMiddleOfTheSecond();
    void timeline_data();
    void timeline();
    void everyDayCopiesTodaysDateAndLocksTheDates();
    void everyDayDatesFollowTheDateLabel();
    void everyDayRowSwitchesEveryDay();
    void clockSteps_data();
    void clockSteps();
    void summerTimeChanges_data();
    void summerTimeChanges();
    void editTakesEffectAtTheNextTick();
    void watchersRunWhileWindowIsShownAndAfterOk();
    void wholeDayWithLateTicks();
};

void TestTimeSwitch::initTestCase()
{
    // A fixed zone: without one the C library looks at the zone file again at every reading
    // of the local time, which would cost the day-long run below most of its time.
    qputenv("TZ", "UTC");
}

void TestTimeSwitch::window()
{
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    QCOMPARE(window.objectName(), QStringLiteral("Time1"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Zeitschaltung"));
    QCOMPARE(window.size(), QSize(607, 593));
    QCOMPARE(window.Datei1->title(), QStringLiteral("Datei"));
    QCOMPARE(window.ffnen1->text(), QStringLiteral("Öffnen"));
    QCOMPARE(window.Speicher1->text(), QStringLiteral("Speicher"));
    QCOMPARE(window.Datei1->actions(), (QList<QAction*>{window.ffnen1, window.Speicher1}));
    QCOMPARE(window.Button2->text(), QStringLiteral("O.K."));
    QCOMPARE(window.Memo1->toPlainText(), QStringLiteral("\n"));
    QCOMPARE(window.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(window.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(window.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!window.Memo1->isReadOnly());
    QCOMPARE(window.SaveDialog1.fileName(), QString());
    QCOMPARE(window.OpenDialog1.fileName(), QString());
    QCOMPARE(runningWatchers(fixture), QStringList());
    for (int n = 1; n <= 8; ++n) {
        const TimeRowNames& names = timeRowNames[n - 1];
        QCOMPARE((window.*names.selection)->text(), QStringLiteral("Anschluss %1").arg(n));
        QVERIFY(!(window.*names.selection)->isChecked());
        QCOMPARE((window.*names.everyDay)->text(), QStringLiteral("jeden Tag"));
        QVERIFY(!(window.*names.everyDay)->isChecked());
        for (QLineEdit* edit : {window.*names.startTime, window.*names.endTime}) {
            QCOMPARE(edit->text(), QStringLiteral("00:00:00"));
            QVERIFY(edit->isEnabled());
        }
        for (QLineEdit* edit : {window.*names.startDate, window.*names.endDate}) {
            QCOMPARE(edit->text(), QStringLiteral("00.00.00"));
            QVERIFY(edit->isEnabled());
        }
        for (const Timer* watcher :
             {&fixture.core().timeSwitch.startWatcher(n), &fixture.core().timeSwitch.endWatcher(n)})
            QCOMPARE(watcher->interval(), quint32(1000));
        // 209 and 177 pixels wide, or more where the fonts need it.
        QCOMPARE((window.*names.startPanel)->height(), 57);
        QCOMPARE((window.*names.endPanel)->height(), 57);
        QVERIFY((window.*names.startPanel)->width() >= 209);
        QVERIFY((window.*names.endPanel)->width() >= 177);
        QVERIFY((window.*names.startPanel)->isAncestorOf(window.*names.everyDay));
        QVERIFY((window.*names.startPanel)->isAncestorOf(window.*names.selection));
        QVERIFY((window.*names.endPanel)->isAncestorOf(window.*names.endDate));
    }
}

void TestTimeSwitch::namesAndAccessibleNames()
{
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    for (int n = 1; n <= 32; ++n)
        QVERIFY2(window.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n)),
                 qPrintable(QStringLiteral("Edit%1").arg(n)));
    for (int n = 1; n <= 8; ++n) {
        const TimeRowNames& names = timeRowNames[n - 1];
        QCOMPARE((window.*names.selection)->objectName(), QStringLiteral("CheckBox%1").arg(n));
        QCOMPARE((window.*names.everyDay)->objectName(), QStringLiteral("CheckBox%1").arg(n + 8));
        QCOMPARE((window.*names.startPanel)->objectName(), QStringLiteral("Panel%1").arg(n));
        QCOMPARE((window.*names.endPanel)->objectName(),
                 QStringLiteral("Panel%1").arg(n == 1 ? 16 : n + 7));
        QCOMPARE((window.*names.startTime)->accessibleName(),
                 QStringLiteral("Startzeit Anschluss %1").arg(n));
        QCOMPARE((window.*names.startDate)->accessibleName(),
                 QStringLiteral("Startdatum Anschluss %1").arg(n));
        QCOMPARE((window.*names.endTime)->accessibleName(),
                 QStringLiteral("Endzeit Anschluss %1").arg(n));
        QCOMPARE((window.*names.endDate)->accessibleName(),
                 QStringLiteral("Enddatum Anschluss %1").arg(n));
        QCOMPARE((window.*names.everyDay)->accessibleName(),
                 QStringLiteral("jeden Tag Anschluss %1").arg(n));
    }
    for (QLineEdit* edit : window.findChildren<QLineEdit*>())
        QVERIFY2(edit->objectName().startsWith(QLatin1String("Edit")),
                 qPrintable(edit->accessibleName()));
}

void TestTimeSwitch::startWatchersFollowSelectionBoxes()
{
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    window.CheckBox2->setChecked(true);
    window.CheckBox5->setChecked(true);
    window.CheckBox8->setChecked(true);
    fixture.advance(1234);
    fixture.log.clear();

    setTimeControl(fixture, true);
    QCOMPARE(runningWatchers(fixture), (QStringList{"Timer2", "Timer5", "Timer8"}));

    // An armed end watcher is left alone by switching the time control off.
    fixture.core().timeSwitch.endWatcher(5).setEnabled(true);
    setTimeControl(fixture, false);
    QCOMPARE(runningWatchers(fixture), QStringList{"Timer13"});
    QCOMPARE(fixture.log.lines(), (QStringList{cue(1234, "ZeitStart"), cue(1234, "Zeitstop")}));
}

void TestTimeSwitch::selectionBoxesReadOnlyWhenSwitchedOn()
{
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    window.CheckBox1->setChecked(true);
    setTimeControl(fixture, true);
    window.CheckBox1->setChecked(false);
    window.CheckBox4->setChecked(true);
    fixture.advance(5000);
    QCOMPARE(runningWatchers(fixture), QStringList{"Timer1"});

    setTimeControl(fixture, false);
    setTimeControl(fixture, true);
    QCOMPARE(runningWatchers(fixture), QStringList{"Timer4"});
}

void TestTimeSwitch::watchersTickInTheMiddleOfTheSecond()
{
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    window.CheckBox3->setChecked(true);
    fixture.advance(1234);
    setTimeControl(fixture, true);
    // One interval after switching on is 2234: the nearest middle of a second is 2500.
    QCOMPARE(fixture.engine.nextTick(fixture.core().timeSwitch.startWatcher(3)), qint64(2500));
    fixture.engine.advanceTo(2600);
    QCOMPARE(fixture.engine.nextTick(fixture.core().timeSwitch.startWatcher(3)), qint64(3500));

    fixture.engine.advanceTo(3000);
    setTimeControl(fixture, false);
    QVERIFY(!fixture.engine.isScheduled(fixture.core().timeSwitch.startWatcher(3)));
    fixture.engine.advanceTo(3300);
    setTimeControl(fixture, true);
    // Switched on again at 3300: the first comparison at 4500, a fresh period.
    QCOMPARE(fixture.engine.nextTick(fixture.core().timeSwitch.startWatcher(3)), qint64(4500));
}

void TestTimeSwitch::timeline_data()
{
    QTest::addColumn<Moment>("start");
    QTest::addColumn<Moment>("end");
    QTest::addColumn<QList<Action>>("actions");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("watchersAfter");

    // The time control is switched on at t=0 (clock 13:05:09); the clock label shows
    // 13:05:1x from 1010 + 1000x ms on, and output 3's watchers tick at 1500 + 1000x.
    const QString on = QStringLiteral("A3Start");
    const QString off = QStringLiteral("A3Ende");

    QTest::newRow("switches on at the start and off at the end")
        << Moment{"13:05:13", today} << Moment{"13:05:16", today} << QList<Action>{}
        << QStringList{cue(0, "ZeitStart"), cue(4500, on), port(4500, 4), cue(7500, off),
                       port(7500, 0)}
        << QStringList{};

    QTest::newRow("untouched row never switches")
        << Moment{"00:00:00", "00.00.00"} << Moment{"00:00:00", "00.00.00"} << QList<Action>{}
        << QStringList{cue(0, "ZeitStart")} << QStringList{"Timer3"};

    QTest::newRow("switched off between start and end, the end still switches back")
        << Moment{"13:05:13", today} << Moment{"13:05:16", today} << QList<Action>{{5200, "off"}}
        << QStringList{cue(0, "ZeitStart"),   cue(4500, on),  port(4500, 4),
                       cue(5200, "Zeitstop"), cue(7500, off), port(7500, 0)}
        << QStringList{};

    QTest::newRow("switched off and on while the end is pending")
        << Moment{"13:05:13", today} << Moment{"13:05:16", today}
        << QList<Action>{{5200, "off"}, {5300, "on"}}
        << QStringList{cue(0, "ZeitStart"),    cue(4500, on),  port(4500, 4), cue(5200, "Zeitstop"),
                       cue(5300, "ZeitStart"), cue(7500, off), port(7500, 0)}
        << QStringList{};

    QTest::newRow("end before start: switched at the start and left so")
        << Moment{"13:05:13", today} << Moment{"13:05:11", today} << QList<Action>{}
        << QStringList{cue(0, "ZeitStart"), cue(4500, on), port(4500, 4)}
        << QStringList{"Timer3", "Timer11"};

    QTest::newRow("start equal to end: the end is never seen")
        << Moment{"13:05:13", today} << Moment{"13:05:13", today} << QList<Action>{}
        << QStringList{cue(0, "ZeitStart"), cue(4500, on), port(4500, 4)}
        << QStringList{"Timer3", "Timer11"};

    QTest::newRow("on at its start: switched off at the start, on at the end")
        << Moment{"13:05:13", today} << Moment{"13:05:16", today} << QList<Action>{{3000, "toggle"}}
        << QStringList{cue(0, "ZeitStart"), cue(3000, on), port(3010, 4), cue(4500, off),
                       port(4500, 0),       cue(7500, on), port(7500, 4)}
        << QStringList{};

    QTest::newRow("toggled by hand between start and end: inverted after the end")
        << Moment{"13:05:13", today} << Moment{"13:05:16", today} << QList<Action>{{6000, "toggle"}}
        << QStringList{cue(0, "ZeitStart"), cue(4500, on), port(4500, 4), cue(6000, off),
                       port(6010, 0),       cue(7500, on), port(7500, 4)}
        << QStringList{};

    QTest::newRow("start moment before switching on is missed")
        << Moment{"13:05:13", today} << Moment{"13:05:16", today}
        << QList<Action>{{0, "off"}, {4800, "on"}}
        << QStringList{cue(0, "ZeitStart"), cue(0, "Zeitstop"), cue(4800, "ZeitStart")}
        << QStringList{"Timer3"};

    QTest::newRow("another day's date never matches")
        << Moment{"13:05:13", "16.12.26"} << Moment{"13:05:16", today} << QList<Action>{}
        << QStringList{cue(0, "ZeitStart")} << QStringList{"Timer3"};
}

void TestTimeSwitch::timeline()
{
    QFETCH(Moment, start);
    QFETCH(Moment, end);
    QFETCH(QList<Action>, actions);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, watchersAfter);

    Fixture fixture;
    plan(fixture, 3, start, end);
    fixture.log.clear();
    setTimeControl(fixture, true);
    for (const Action& action : actions) {
        fixture.engine.advanceTo(action.time);
        if (action.what == QLatin1String("toggle"))
            fixture.form1().ToolButton6->click();
        else
            setTimeControl(fixture, action.what == QLatin1String("on"));
    }
    fixture.engine.advanceTo(12000);

    QCOMPARE(fixture.log.lines(), expected);
    QCOMPARE(runningWatchers(fixture), watchersAfter);
}

void TestTimeSwitch::everyDayCopiesTodaysDateAndLocksTheDates()
{
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    window.Edit4->setText(QStringLiteral("13:10:00"));
    window.Edit16->setText(QStringLiteral("01.01.27"));
    window.CheckBox3->setChecked(true);
    setTimeControl(fixture, true);
    fixture.advance(1100);

    window.CheckBox11->setChecked(true);
    QCOMPARE(window.Edit16->text(), today);
    QCOMPARE(window.Edit8->text(), today);
    QVERIFY(!window.Edit16->isEnabled());
    QVERIFY(!window.Edit8->isEnabled());
    QCOMPARE(window.Edit4->text(), QStringLiteral("13:10:00"));
    QCOMPARE(window.Edit11->text(), QStringLiteral("00:00:00"));
    QVERIFY(window.Edit4->isEnabled());
    QVERIFY(window.CheckBox3->isChecked());
    QCOMPARE(runningWatchers(fixture), QStringList{"Timer3"});

    window.Edit16->setText(QStringLiteral("typed"));
    window.CheckBox11->setChecked(false);
    QVERIFY(window.Edit16->isEnabled());
    QVERIFY(window.Edit8->isEnabled());
    QCOMPARE(window.Edit16->text(), QStringLiteral("typed"));
    QCOMPARE(window.Edit8->text(), today);
    QCOMPARE(runningWatchers(fixture), QStringList{"Timer3"});

    // The other rows are not touched.
    QCOMPARE(window.Edit13->text(), QStringLiteral("00.00.00"));
    QCOMPARE(window.Edit23->text(), QStringLiteral("00.00.00"));
}

void TestTimeSwitch::everyDayDatesFollowTheDateLabel()
{
    // Ten seconds before midnight; the labels read 23:59:51 15.12.26 from 1010 ms on.
    Fixture fixture(true, QDateTime(QDate(2026, 12, 15), QTime(23, 59, 50)));
    TTime1& window = timeWindow(fixture);
    fixture.advance(1100);
    window.CheckBox9->setChecked(true);
    QCOMPARE(window.Edit13->text(), today);
    QCOMPARE(window.Edit23->text(), today);

    // Midnight.
    fixture.engine.advanceTo(11000);
    QCOMPARE(window.Edit13->text(), QStringLiteral("16.12.26"));
    QCOMPARE(window.Edit23->text(), QStringLiteral("16.12.26"));
    QVERIFY(!window.Edit13->isEnabled());
    QVERIFY(!window.Edit23->isEnabled());

    // A schedule opened meanwhile overwrites the dates until the date changes; a clock step
    // across days renews them.
    window.Edit13->setText(QStringLiteral("01.01.27"));
    fixture.advance(5000);
    QCOMPARE(window.Edit13->text(), QStringLiteral("01.01.27"));
    fixture.clock.step(86'400'000);
    fixture.advance(1000);
    QCOMPARE(window.Edit13->text(), QStringLiteral("17.12.26"));
    QCOMPARE(window.Edit23->text(), QStringLiteral("17.12.26"));

    // Other regional settings: the dates follow the label's new format at the next tick.
    fixture.clock.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    fixture.advance(1000);
    QCOMPARE(fixture.form1().Label4->text(), QStringLiteral("12/17/26"));
    QCOMPARE(window.Edit13->text(), QStringLiteral("12/17/26"));
    QCOMPARE(window.Edit23->text(), QStringLiteral("12/17/26"));

    // Cleared, the box keeps the dates and no longer follows.
    window.CheckBox9->setChecked(false);
    QVERIFY(window.Edit13->isEnabled());
    QVERIFY(window.Edit23->isEnabled());
    fixture.clock.step(86'400'000);
    fixture.advance(1000);
    QCOMPARE(fixture.form1().Label4->text(), QStringLiteral("12/18/26"));
    QCOMPARE(window.Edit13->text(), QStringLiteral("12/17/26"));
    QCOMPARE(window.Edit23->text(), QStringLiteral("12/17/26"));
    // Rows without the box are not touched.
    QCOMPARE(window.Edit15->text(), QStringLiteral("00.00.00"));
    QCOMPARE(window.Edit3->text(), QStringLiteral("00.00.00"));
}

void TestTimeSwitch::everyDayRowSwitchesEveryDay()
{
    // From 07:00 on 15 December for 47.5 hours, the refresh cycle stopped.
    Fixture fixture(true, QDateTime(QDate(2026, 12, 15), QTime(7, 0, 0)));
    TTime1& window = timeWindow(fixture);
    fixture.program->Aktualisierung().Edit1->setText(QStringLiteral("0"));
    fixture.advance(1100);
    plan(fixture, 1, {"08:00:00", "x"}, {"09:00:00", "x"});
    plan(fixture, 2, {"22:00:00", "x"}, {"06:00:00", "x"});
    window.CheckBox9->setChecked(true);
    window.CheckBox10->setChecked(true);
    // Without the box: once.
    plan(fixture, 3, {"08:00:00", today}, {"09:00:00", today});
    fixture.log.clear();
    setTimeControl(fixture, true);
    fixture.advance(qint64(47.5 * 3600 * 1000));

    QStringList seen;
    for (const QString& line : cueLines(fixture)) {
        const qsizetype space = line.indexOf(u' ');
        const qint64 t = line.mid(2, space - 2).toLongLong();
        seen << fixture.clock.now().addMSecs(t - fixture.engine.now()).toString("dd.MM. HH:mm:ss") +
                    u' ' + line.mid(space + 1).mid(11).chopped(4);
    }
    QCOMPARE(seen, (QStringList{"15.12. 07:00:01 ZeitStart", "15.12. 08:00:00 A1Start",
                                "15.12. 08:00:00 A3Start", "15.12. 09:00:00 A1Ende",
                                "15.12. 09:00:00 A3Ende", "15.12. 22:00:00 A2Start",
                                "16.12. 06:00:00 A2Ende", "16.12. 08:00:00 A1Start",
                                "16.12. 09:00:00 A1Ende", "16.12. 22:00:00 A2Start",
                                "17.12. 06:00:00 A2Ende"}));
    // The every-day rows watch on; the one-shot row has stopped.
    QCOMPARE(runningWatchers(fixture), (QStringList{"Timer1", "Timer2"}));
}

void TestTimeSwitch::clockSteps_data()
{
    QTest::addColumn<QDateTime>("begin");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Moment>("start");
    QTest::addColumn<Moment>("end");
    QTest::addColumn<bool>("everyDay");
    QTest::addColumn<qint64>("stepAt");
    QTest::addColumn<qint64>("stepMs");
    QTest::addColumn<qint64>("until");
    QTest::addColumn<QStringList>("expected");

    // As in the timeline: switched on at 0 (clock 13:05:09), the clock label shows 13:05:1x
    // from 1010 + 1000x ms on, output 3's watchers tick at 1500 + 1000x. A step at 2600 shows
    // at 3010; the watchers last saw 13:05:11.
    const QDateTime begin = Fixture::defaultStart();
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString on = QStringLiteral("A3Start");
    const QString off = QStringLiteral("A3Ende");
    const qint64 hour = 3'600'000;

    QTest::newRow("5 s forward over the start")
        << begin << german << Moment{"13:05:13", today} << Moment{"13:05:20", today} << false
        << qint64(2600) << qint64(5000) << qint64(10000)
        << QStringList{cue(3500, on), cue(6500, off)};
    QTest::newRow("5 s forward over start and end, start first")
        << begin << german << Moment{"13:05:13", today} << Moment{"13:05:15", today} << false
        << qint64(2600) << qint64(5000) << qint64(10000)
        << QStringList{cue(3500, on), cue(4500, off)};
    QTest::newRow("3 hours forward over start and end")
        << begin << german << Moment{"14:00:00", today} << Moment{"15:30:00", today} << false
        << qint64(2600) << 3 * hour << qint64(10000) << QStringList{cue(3500, on), cue(4500, off)};
    QTest::newRow("12 hours forward across midnight")
        << begin << german << Moment{"23:00:00", today} << Moment{"01:00:00", "16.12.26"} << false
        << qint64(2600) << 12 * hour << qint64(10000) << QStringList{cue(3500, on), cue(4500, off)};
    QTest::newRow("5 s back before the start")
        << begin << german << Moment{"13:05:13", today} << Moment{"13:05:16", today} << false
        << qint64(2600) << qint64(-5000) << qint64(20000)
        << QStringList{cue(9500, on), cue(12500, off)};
    QTest::newRow("1 s back into the start's second: switched once")
        << begin << german << Moment{"13:05:13", today} << Moment{"13:05:16", today} << false
        << qint64(4600) << qint64(-1000) << qint64(20000)
        << QStringList{cue(4500, on), cue(8500, off)};
    QTest::newRow("5 s back after the start: switched once")
        << begin << german << Moment{"13:05:13", today} << Moment{"13:05:20", today} << false
        << qint64(4600) << qint64(-5000) << qint64(20000)
        << QStringList{cue(4500, on), cue(16500, off)};
    QTest::newRow("every day, 2 hours back after the end: not again that day")
        << begin << german << Moment{"13:05:12", today} << Moment{"13:05:14", today} << true
        << qint64(5600) << -2 * hour << 3 * hour << QStringList{cue(3500, on), cue(5500, off)};
    // Further back than two hours the watchers start afresh from the present reading: a
    // clock that ran ahead and was set right leaves no moment after it unswitched.
    QTest::newRow("a day back, after running a day ahead: today's moments switch")
        << QDateTime(QDate(2026, 12, 16), QTime(13, 5, 9)) << german << Moment{"13:05:13", today}
        << Moment{"13:05:16", today} << false << qint64(2600) << -24 * hour << qint64(20000)
        << QStringList{cue(4500, on), cue(7500, off)};
    QTest::newRow("every day, 3 hours back after the end: switched again as they come")
        << begin << german << Moment{"13:05:12", today} << Moment{"13:05:14", today} << true
        << qint64(5600) << -3 * hour << 3 * hour + 10000
        << QStringList{cue(3500, on), cue(5500, off), cue(3 * hour + 3500, on),
                       cue(3 * hour + 5500, off)};
    QTest::newRow("every day, 1 hour back after the end: not again that day")
        << begin << german << Moment{"13:05:12", today} << Moment{"13:05:14", today} << true
        << qint64(5600) << -hour << 2 * hour << QStringList{cue(3500, on), cue(5500, off)};
    // From 4600 the labels show 13:03:39 plus the time: the start's second comes again at
    // 93010, the end's at 141010.
    QTest::newRow("90 s back after the start: the end switches, the start not again")
        << begin << german << Moment{"13:05:12", today} << Moment{"13:06:00", today} << false
        << qint64(4600) << qint64(-90000) << qint64(150000)
        << QStringList{cue(3500, on), cue(141500, off)};
    QTest::newRow("two-digit year: 29 February 2000, stepped over")
        << QDateTime(QDate(2000, 2, 28), QTime(23, 59, 50)) << german
        << Moment{"00:00:05", "29.02.00"} << Moment{"00:00:10", "29.02.00"} << false << qint64(2600)
        << qint64(60000) << qint64(10000) << QStringList{cue(3500, on), cue(4500, off)};
    QTest::newRow("American formats, stepped over")
        << begin << QLocale(QLocale::English, QLocale::UnitedStates)
        << Moment{"1:05:13 PM", "12/15/26"} << Moment{"1:05:15 PM", "12/15/26"} << false
        << qint64(2600) << qint64(5000) << qint64(10000)
        << QStringList{cue(3500, on), cue(4500, off)};
    QTest::newRow("other formats match as plain text only")
        << begin << german << Moment{"13:05:13", "15.12.2026"} << Moment{"13:05:15", "15.12.2026"}
        << false << qint64(2600) << qint64(5000) << qint64(10000) << QStringList{};
}

void TestTimeSwitch::clockSteps()
{
    QFETCH(QDateTime, begin);
    QFETCH(QLocale, locale);
    QFETCH(Moment, start);
    QFETCH(Moment, end);
    QFETCH(bool, everyDay);
    QFETCH(qint64, stepAt);
    QFETCH(qint64, stepMs);
    QFETCH(qint64, until);
    QFETCH(QStringList, expected);

    Fixture fixture(false, begin);
    fixture.clock.setLocale(locale);
    fixture.start();
    fixture.program->Aktualisierung().Edit1->setText(QStringLiteral("0"));
    plan(fixture, 3, start, end);
    // The dates follow the date label from its first tick on.
    timeWindow(fixture).CheckBox11->setChecked(everyDay);
    setTimeControl(fixture, true);
    fixture.log.clear();
    fixture.engine.advanceTo(stepAt);
    fixture.clock.step(stepMs);
    fixture.engine.advanceTo(until);

    QCOMPARE(cueLines(fixture), expected);
}

void TestTimeSwitch::summerTimeChanges_data()
{
    QTest::addColumn<QDateTime>("beginUtc");
    QTest::addColumn<Moment>("start");
    QTest::addColumn<Moment>("end");
    QTest::addColumn<bool>("everyDay");
    QTest::addColumn<qint64>("until");
    QTest::addColumn<QStringList>("expected");

    // The labels jump from 01:59:59 to 03:00:00 at 10010 ms: a start in the skipped hour is
    // switched at the first tick after the change.
    QTest::newRow("spring: a start in the skipped hour")
        << QDateTime(QDate(2027, 3, 28), QTime(0, 59, 50), Qt::UTC)
        << Moment{"02:30:00", "28.03.27"} << Moment{"03:00:03", "28.03.27"} << false
        << qint64(20000) << QStringList{cue(10500, "A3Start"), cue(13500, "A3Ende")};
    // The labels run from 02:29:50 summer time, and again from 02:00:00 at 1800 s + 10010 ms.
    QTest::newRow("autumn: a start in the repeated hour switches once")
        << QDateTime(QDate(2026, 10, 25), QTime(0, 29, 50), Qt::UTC)
        << Moment{"02:30:00", "25.10.26"} << Moment{"03:00:00", "25.10.26"} << false
        << qint64(5'420'000) << QStringList{cue(10500, "A3Start"), cue(5'410'500, "A3Ende")};
    // An every-day row watches on after its end: the repeated hour brings neither its start
    // (02:29:55 again at 3605010 ms) nor its end back.
    QTest::newRow("autumn: an every-day row in the repeated hour switches once")
        << QDateTime(QDate(2026, 10, 25), QTime(0, 29, 50), Qt::UTC)
        << Moment{"02:29:55", "25.10.26"} << Moment{"02:45:00", "25.10.26"} << true
        << qint64(5'420'000) << QStringList{cue(5500, "A3Start"), cue(910'500, "A3Ende")};
}

void TestTimeSwitch::summerTimeChanges()
{
    QFETCH(QDateTime, beginUtc);
    QFETCH(Moment, start);
    QFETCH(Moment, end);
    QFETCH(bool, everyDay);
    QFETCH(qint64, until);
    QFETCH(QStringList, expected);

    const ZoneForTest berlin("Europe/Berlin");
    Fixture fixture(true, beginUtc.toLocalTime());
    fixture.program->Aktualisierung().Edit1->setText(QStringLiteral("0"));
    plan(fixture, 3, start, end);
    timeWindow(fixture).CheckBox11->setChecked(everyDay);
    setTimeControl(fixture, true);
    fixture.log.clear();
    fixture.engine.advanceTo(until);

    QCOMPARE(cueLines(fixture), expected);
}

void TestTimeSwitch::editTakesEffectAtTheNextTick()
{
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    plan(fixture, 5, {"13:05:30", today}, {"13:05:40", today});
    setTimeControl(fixture, true);
    fixture.engine.advanceTo(3600);
    window.Edit7->setText(QStringLiteral("13:05:13"));
    window.Edit26->setText(QStringLiteral("13:05:14"));
    fixture.log.clear();
    fixture.engine.advanceTo(8000);
    QCOMPARE(fixture.log.lines(), (QStringList{cue(4500, "A5Start"), port(4500, 16),
                                               cue(5500, "A5Ende"), port(5500, 0)}));
}

void TestTimeSwitch::watchersRunWhileWindowIsShownAndAfterOk()
{
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    plan(fixture, 8, {"13:05:12", today}, {"13:05:16", today});
    setTimeControl(fixture, true);
    fixture.modality.scripts[QStringLiteral("Time1")] = [&](QDialog&) {
        fixture.engine.advanceTo(4000);
        QTest::mouseClick(window.Button2, Qt::LeftButton);
    };
    fixture.engine.advanceTo(500);
    fixture.log.clear();
    fixture.form1().Zeitschalter1->trigger();
    QVERIFY(!window.isVisible());
    fixture.engine.advanceTo(8000);
    QCOMPARE(fixture.log.lines(),
             (QStringList{at(500, "show Time1"), cue(3500, "A8Start"), port(3500, 128),
                          at(4000, "hidden Time1"), cue(7500, "A8Ende"), port(7500, 0)}));
}

void TestTimeSwitch::wholeDayWithLateTicks()
{
    Fixture fixture;
    // Only the clock and the watchers matter here: the refresh cycle is stopped.
    fixture.program->Aktualisierung().Edit1->setText(QStringLiteral("0"));
    fixture.advance(10);
    QRandomGenerator random(20261215);
    fixture.engine.setLateness([&random] { return qint64(random.bounded(201)); });

    const QString tomorrow = QStringLiteral("16.12.26");
    const std::array<std::pair<Moment, Moment>, 8> moments = {{
        {{"13:05:15", today}, {"13:05:16", today}},
        {{"14:00:00", today}, {"18:30:00", today}},
        {{"23:59:59", today}, {"00:00:00", tomorrow}},
        {{"00:00:01", tomorrow}, {"00:00:02", tomorrow}},
        {{"06:15:30", tomorrow}, {"12:00:00", tomorrow}},
        {{"12:00:00", tomorrow}, {"13:05:00", tomorrow}},
        {{"20:20:20", today}, {"20:20:21", today}},
        {{"13:05:11", today}, {"13:05:08", tomorrow}},
    }};
    QStringList expected;
    for (int n = 1; n <= 8; ++n) {
        const auto& [start, end] = moments[n - 1];
        plan(fixture, n, start, end);
        const auto key = [](const Moment& m) {
            return m.date.right(2) + m.date.mid(3, 2) + m.date.left(2) + u' ' + m.time;
        };
        expected << key(start) + QStringLiteral(" A%1Start").arg(n)
                 << key(end) + QStringLiteral(" A%1Ende").arg(n);
    }
    expected.sort();
    fixture.log.clear();
    setTimeControl(fixture, true);
    fixture.advance(86'400'000 - 10);

    // Each cue, stamped with the clock's second at which it played.
    QStringList seen;
    for (const QString& line : fixture.log.lines()) {
        const qsizetype space = line.indexOf(u' ');
        const qint64 t = line.mid(2, space - 2).toLongLong();
        const QString what = line.mid(space + 1);
        if (!what.startsWith(QLatin1String("cue Sounds\\A")))
            continue;
        const QString cueName = what.mid(11).chopped(4);
        seen << fixture.clock.now().addMSecs(t - fixture.engine.now()).toString("yyMMdd HH:mm:ss") +
                    u' ' + cueName;
    }
    // Two moments in one second may be seen in either order.
    seen.sort();
    QCOMPARE(seen, expected);
    QCOMPARE(runningWatchers(fixture), QStringList());
    for (int n = 1; n <= 8; ++n)
        QVERIFY(!fixture.form1().indicator(n)->isChecked());
}

QTEST_MAIN(TestTimeSwitch)
#include "tst_time_switch.moc"
