#include "core_fixture.h"
#include "log_lines.h"
#include "time_switch.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <ctime>

namespace {

// A start or end moment as the user types it.
struct Moment {
    QString time;
    QString date;
};

TimeSwitch& timeSwitch(CoreFixture& fixture)
{
    return fixture.core().timeSwitch;
}

// Sets output n's start and end moments and selects it.
void plan(CoreFixture& fixture, int output, const Moment& start, const Moment& end)
{
    TimeSwitch& rows = timeSwitch(fixture);
    rows.setStartTime(output, start.time);
    rows.setStartDate(output, start.date);
    rows.setEndTime(output, end.time);
    rows.setEndDate(output, end.date);
    rows.setSelected(output, true);
}

// The time control switched on or off, as its switch or a command does.
void setTimeControl(CoreFixture& fixture, bool on)
{
    fixture.act([&fixture, on] { fixture.core().switchboard.setTimeControl(on); });
}

// Only the clock and the watchers matter: the refresh cycle is stopped.
void stopRefresh(CoreFixture& fixture)
{
    fixture.core().switchboard.setRefreshIntervalText(QStringLiteral("0"));
}

// The sixteen watchers that run, by the numbers users know them by, as "Timer3": output n's
// start watcher is Timer<n>, its end watcher Timer<n+8>.
QStringList runningWatchers(CoreFixture& fixture)
{
    QStringList running;
    for (int n = 1; n <= 8; ++n) {
        if (timeSwitch(fixture).startWatcher(n).enabled())
            running << QStringLiteral("Timer%1").arg(n);
    }
    for (int n = 1; n <= 8; ++n) {
        if (timeSwitch(fixture).endWatcher(n).enabled())
            running << QStringLiteral("Timer%1").arg(n + 8);
    }
    return running;
}

const QString today = QStringLiteral("15.12.26");

// The log's cue lines alone.
QStringList cueLines(CoreFixture& fixture)
{
    return fixture.log.filtered(QStringLiteral(" cue "));
}

// Each cue, stamped with the clock's moment at which it played, in the format
// given: "15.12. 08:00:00 A1Start".
QStringList cueMoments(CoreFixture& fixture, const QString& format)
{
    QStringList seen;
    for (const QString& line : cueLines(fixture)) {
        const qsizetype space = line.indexOf(u' ');
        const qint64 t = line.mid(2, space - 2).toLongLong();
        seen << fixture.clock.now().addMSecs(t - fixture.engine.now()).toString(format) + u' ' +
                    line.mid(space + 1).mid(11).chopped(4);
    }
    return seen;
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
    QString what; // "off", "on" (the time control) or "toggle" (output 3 by hand)
};

} // namespace

Q_DECLARE_METATYPE(Moment)
Q_DECLARE_METATYPE(QList<Action>)

// The time switch on the engine alone, on virtual time: the clock face it compares with, the
// watchers, every-day rows, clock steps and changes to and from summer time.
class TestTimeSwitch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void clockFaceShowsDesignTextsUntilTheFirstTick();
    void clockFaceFollowsTheClock();
    void clockFaceReadsTheClockOnce();
    void designState();
    void startWatchersFollowSelections();
    void selectionsTakeEffectAtSwitchingOn();
    void watchersTickInTheMiddleOfTheSecond();
    void timeline_data();
    void timeline();
    void everyDayCopiesTodaysDate();
    void everyDayDatesFollowTheClockFace();
    void everyDayRowSwitchesEveryDay();
    void clockSteps_data();
    void clockSteps();
    void summerTimeChanges_data();
    void summerTimeChanges();
    void editTakesEffectAtTheNextTick();
    void wholeDayWithLateTicks();
};

void TestTimeSwitch::initTestCase()
{
    // A fixed zone: without one the C library looks at the zone file again at every reading
    // of the local time, which would cost the day-long run below most of its time.
    qputenv("TZ", "UTC");
}

void TestTimeSwitch::clockFaceShowsDesignTextsUntilTheFirstTick()
{
    CoreFixture fixture;
    fixture.advance(1000);
    QCOMPARE(fixture.core().clockFace.timeText(), QStringLiteral("00:00:00"));
    QCOMPARE(fixture.core().clockFace.dateText(), QStringLiteral("00.00.00"));
}

// A tick a few milliseconds after each second of the clock, the first one a second after the
// start: the time every tick, the date only when it shows another day, the locale first when
// it changed.
void TestTimeSwitch::clockFaceFollowsTheClock()
{
    CoreFixture fixture(true, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));
    const ClockFace& face = fixture.core().clockFace;
    QObject::connect(&face, &ClockFace::timeChanged, &face,
                     [&](const QString& time) { fixture.log.add("time " + time); });
    QObject::connect(&face, &ClockFace::dateChanged, &face,
                     [&](const QString& date) { fixture.log.add("date " + date); });
    QObject::connect(&face, &ClockFace::localeChanged, &face,
                     [&](const QLocale& locale) { fixture.log.add("locale " + locale.name()); });
    fixture.log.clear();
    fixture.advance(3010);
    fixture.clock.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    fixture.advance(1000);

    QCOMPARE(fixture.log.lines(),
             (QStringList{at(1010, "time 23:59:59"), at(1010, "date 31.12.26"),
                          at(2010, "time 00:00:00"), at(2010, "date 01.01.27"),
                          at(3010, "time 00:00:01"), at(4010, "locale en_US"),
                          at(4010, "time 12:00:02 AM"), at(4010, "date 1/1/27")}));
    QCOMPARE(face.todayText(), QStringLiteral("1/1/27"));
}

void TestTimeSwitch::clockFaceReadsTheClockOnce()
{
    // The first tick comes 989 ms late, at 23:59:59.999, and the clock moves on by 1 ms at
    // every reading: a second reading would give the next day's date.
    CoreFixture fixture(false, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));
    fixture.engine.setLateness([] { return qint64(989); });
    fixture.start();
    fixture.clock.setAdvancePerReading(1);
    fixture.engine.advanceTo(1999);
    QCOMPARE(fixture.core().clockFace.timeText(), QStringLiteral("23:59:59"));
    QCOMPARE(fixture.core().clockFace.dateText(), QStringLiteral("31.12.26"));
}

void TestTimeSwitch::designState()
{
    CoreFixture fixture;
    for (int n = 1; n <= 8; ++n) {
        QCOMPARE(timeSwitch(fixture).row(n), (TimeRow{false,
                                                      false,
                                                      QStringLiteral("00:00:00"),
                                                      QStringLiteral("00.00.00"),
                                                      QStringLiteral("00:00:00"),
                                                      QStringLiteral("00.00.00"),
                                                      QStringLiteral("on"),
                                                      QStringLiteral("Mon-Sun"),
                                                      {},
                                                      {},
                                                      {},
                                                      {}}));
        QCOMPARE(timeSwitch(fixture).startWatcher(n).interval(), quint32(1000));
        QCOMPARE(timeSwitch(fixture).endWatcher(n).interval(), quint32(1000));
    }
    QCOMPARE(runningWatchers(fixture), QStringList());
}

void TestTimeSwitch::startWatchersFollowSelections()
{
    CoreFixture fixture;
    timeSwitch(fixture).setSelected(2, true);
    timeSwitch(fixture).setSelected(5, true);
    timeSwitch(fixture).setSelected(8, true);
    fixture.advance(1234);
    fixture.log.clear();

    setTimeControl(fixture, true);
    QCOMPARE(runningWatchers(fixture), (QStringList{"Timer2", "Timer5", "Timer8"}));

    // An armed end watcher is left alone by switching the time control off.
    timeSwitch(fixture).endWatcher(5).setEnabled(true);
    setTimeControl(fixture, false);
    QCOMPARE(runningWatchers(fixture), QStringList{"Timer13"});
    QCOMPARE(fixture.log.lines(), (QStringList{cue(1234, "ZeitStart"), cue(1234, "Zeitstop")}));
}

void TestTimeSwitch::selectionsTakeEffectAtSwitchingOn()
{
    CoreFixture fixture;
    timeSwitch(fixture).setSelected(1, true);
    setTimeControl(fixture, true);
    timeSwitch(fixture).setSelected(1, false);
    timeSwitch(fixture).setSelected(4, true);
    fixture.advance(5000);
    QCOMPARE(runningWatchers(fixture), QStringList{"Timer1"});

    setTimeControl(fixture, false);
    setTimeControl(fixture, true);
    QCOMPARE(runningWatchers(fixture), QStringList{"Timer4"});
}

void TestTimeSwitch::watchersTickInTheMiddleOfTheSecond()
{
    CoreFixture fixture;
    const Timer& watcher = timeSwitch(fixture).startWatcher(3);
    timeSwitch(fixture).setSelected(3, true);
    fixture.advance(1234);
    setTimeControl(fixture, true);
    // One interval after switching on is 2234: the nearest middle of a second is 2500.
    QCOMPARE(fixture.engine.nextTick(watcher), qint64(2500));
    fixture.engine.advanceTo(2600);
    QCOMPARE(fixture.engine.nextTick(watcher), qint64(3500));

    fixture.engine.advanceTo(3000);
    setTimeControl(fixture, false);
    QVERIFY(!fixture.engine.isScheduled(watcher));
    fixture.engine.advanceTo(3300);
    setTimeControl(fixture, true);
    // Switched on again at 3300: the first comparison at 4500, a fresh period.
    QCOMPARE(fixture.engine.nextTick(watcher), qint64(4500));
}

void TestTimeSwitch::timeline_data()
{
    QTest::addColumn<Moment>("start");
    QTest::addColumn<Moment>("end");
    QTest::addColumn<QList<Action>>("actions");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("watchersAfter");
    // What the row's start does: on (the end off), off (the reverse) or toggle (both toggle).
    QTest::addColumn<QString>("rowAction");

    // The time control is switched on at t=0 (clock 13:05:09); the clock face shows
    // 13:05:1x from 1010 + 1000x ms on, and output 3's watchers tick at 1500 + 1000x.
    const QString on = QStringLiteral("A3Start");
    const QString off = QStringLiteral("A3Ende");

    QTest::newRow("switches on at the start and off at the end")
        << Moment{"13:05:13", today} << Moment{"13:05:16", today} << QList<Action>{}
        << QStringList{cue(0, "ZeitStart"), cue(4500, on), port(4500, 4), cue(7500, off),
                       port(7500, 0)}
        << QStringList{} << QStringLiteral("on");

    QTest::newRow("untouched row never switches")
        << Moment{"00:00:00", "00.00.00"} << Moment{"00:00:00", "00.00.00"} << QList<Action>{}
        << QStringList{cue(0, "ZeitStart")} << QStringList{"Timer3"} << QStringLiteral("on");

    QTest::newRow("switched off between start and end, the end still switches back")
        << Moment{"13:05:13", today} << Moment{"13:05:16", today} << QList<Action>{{5200, "off"}}
        << QStringList{cue(0, "ZeitStart"),   cue(4500, on),  port(4500, 4),
                       cue(5200, "Zeitstop"), cue(7500, off), port(7500, 0)}
        << QStringList{} << QStringLiteral("on");

    QTest::newRow("switched off and on while the end is pending")
        << Moment{"13:05:13", today} << Moment{"13:05:16", today}
        << QList<Action>{{5200, "off"}, {5300, "on"}}
        << QStringList{cue(0, "ZeitStart"),    cue(4500, on),  port(4500, 4), cue(5200, "Zeitstop"),
                       cue(5300, "ZeitStart"), cue(7500, off), port(7500, 0)}
        << QStringList{} << QStringLiteral("on");

    QTest::newRow("end before start: switched at the start and left so")
        << Moment{"13:05:13", today} << Moment{"13:05:11", today} << QList<Action>{}
        << QStringList{cue(0, "ZeitStart"), cue(4500, on), port(4500, 4)}
        << QStringList{"Timer3", "Timer11"} << QStringLiteral("on");

    QTest::newRow("start equal to end: the end is never seen")
        << Moment{"13:05:13", today} << Moment{"13:05:13", today} << QList<Action>{}
        << QStringList{cue(0, "ZeitStart"), cue(4500, on), port(4500, 4)}
        << QStringList{"Timer3", "Timer11"} << QStringLiteral("on");

    QTest::newRow("toggling, on at its start: switched off at the start, on at the end")
        << Moment{"13:05:13", today} << Moment{"13:05:16", today} << QList<Action>{{3000, "toggle"}}
        << QStringList{cue(0, "ZeitStart"), cue(3000, on), port(3010, 4), cue(4500, off),
                       port(4500, 0),       cue(7500, on), port(7500, 4)}
        << QStringList{} << QStringLiteral("toggle");

    QTest::newRow("toggling, toggled by hand between start and end: inverted after the end")
        << Moment{"13:05:13", today} << Moment{"13:05:16", today} << QList<Action>{{6000, "toggle"}}
        << QStringList{cue(0, "ZeitStart"), cue(4500, on), port(4500, 4), cue(6000, off),
                       port(6010, 0),       cue(7500, on), port(7500, 4)}
        << QStringList{} << QStringLiteral("toggle");

    QTest::newRow("on at its start: stays on, switched off at the end")
        << Moment{"13:05:13", today} << Moment{"13:05:16", today} << QList<Action>{{3000, "toggle"}}
        << QStringList{cue(0, "ZeitStart"), cue(3000, on), port(3010, 4), cue(7500, off),
                       port(7500, 0)}
        << QStringList{} << QStringLiteral("on");

    QTest::newRow("switched off by hand between start and end: stays off at the end")
        << Moment{"13:05:13", today} << Moment{"13:05:16", today} << QList<Action>{{6000, "toggle"}}
        << QStringList{cue(0, "ZeitStart"), cue(4500, on), port(4500, 4), cue(6000, off),
                       port(6010, 0)}
        << QStringList{} << QStringLiteral("on");

    QTest::newRow("off: switched off at the start and on at the end")
        << Moment{"13:05:13", today} << Moment{"13:05:16", today} << QList<Action>{{3000, "toggle"}}
        << QStringList{cue(0, "ZeitStart"), cue(3000, on), port(3010, 4), cue(4500, off),
                       port(4500, 0),       cue(7500, on), port(7500, 4)}
        << QStringList{} << QStringLiteral("off");

    QTest::newRow("off, already off at its start: switched on at the end")
        << Moment{"13:05:13", today} << Moment{"13:05:16", today} << QList<Action>{}
        << QStringList{cue(0, "ZeitStart"), cue(7500, on), port(7500, 4)} << QStringList{}
        << QStringLiteral("off");

    QTest::newRow("start moment before switching on is missed")
        << Moment{"13:05:13", today} << Moment{"13:05:16", today}
        << QList<Action>{{0, "off"}, {4800, "on"}}
        << QStringList{cue(0, "ZeitStart"), cue(0, "Zeitstop"), cue(4800, "ZeitStart")}
        << QStringList{"Timer3"} << QStringLiteral("on");

    QTest::newRow("another day's date never matches")
        << Moment{"13:05:13", "16.12.26"} << Moment{"13:05:16", today} << QList<Action>{}
        << QStringList{cue(0, "ZeitStart")} << QStringList{"Timer3"} << QStringLiteral("on");
}

void TestTimeSwitch::timeline()
{
    QFETCH(Moment, start);
    QFETCH(Moment, end);
    QFETCH(QList<Action>, actions);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, watchersAfter);
    QFETCH(QString, rowAction);

    CoreFixture fixture;
    plan(fixture, 3, start, end);
    TimeRow row = timeSwitch(fixture).row(3);
    row.action = rowAction;
    timeSwitch(fixture).setRow(3, row);
    fixture.log.clear();
    setTimeControl(fixture, true);
    for (const Action& action : actions) {
        fixture.engine.advanceTo(action.time);
        if (action.what == QLatin1String("toggle"))
            fixture.act([&fixture] { fixture.core().switchboard.toggle(3); });
        else
            setTimeControl(fixture, action.what == QLatin1String("on"));
    }
    fixture.engine.advanceTo(12000);

    QCOMPARE(fixture.log.lines(), expected);
    QCOMPARE(runningWatchers(fixture), watchersAfter);
}

// Ticking "jeden Tag" puts the clock face's date into both date texts; clearing it keeps them.
void TestTimeSwitch::everyDayCopiesTodaysDate()
{
    CoreFixture fixture;
    TimeSwitch& rows = timeSwitch(fixture);
    rows.setStartTime(3, QStringLiteral("13:10:00"));
    rows.setStartDate(3, QStringLiteral("01.01.27"));
    rows.setSelected(3, true);
    setTimeControl(fixture, true);
    fixture.advance(1100);

    QSignalSpy changedRows(&rows, &TimeSwitch::rowChanged);
    rows.setEveryDay(3, true);
    QCOMPARE(rows.row(3), (TimeRow{true,
                                   true,
                                   QStringLiteral("13:10:00"),
                                   today,
                                   QStringLiteral("00:00:00"),
                                   today,
                                   TimeRow::switchOn(),
                                   TimeRow::everyDayOfTheWeek(),
                                   {},
                                   {},
                                   {},
                                   {}}));
    QCOMPARE(changedRows, QList<QVariantList>{{3}});
    QCOMPARE(runningWatchers(fixture), QStringList{"Timer3"});

    rows.setStartDate(3, QStringLiteral("typed"));
    rows.setEveryDay(3, false);
    QCOMPARE(rows.row(3), (TimeRow{true,
                                   false,
                                   QStringLiteral("13:10:00"),
                                   QStringLiteral("typed"),
                                   QStringLiteral("00:00:00"),
                                   today,
                                   TimeRow::switchOn(),
                                   TimeRow::everyDayOfTheWeek(),
                                   {},
                                   {},
                                   {},
                                   {}}));
    QCOMPARE(runningWatchers(fixture), QStringList{"Timer3"});

    // The other rows are not touched.
    QCOMPARE(rows.row(1).startDate, QStringLiteral("00.00.00"));
    QCOMPARE(rows.row(1).endDate, QStringLiteral("00.00.00"));
}

void TestTimeSwitch::everyDayDatesFollowTheClockFace()
{
    // Ten seconds before midnight; the clock face reads 23:59:51 15.12.26 from 1010 ms on.
    CoreFixture fixture(true, QDateTime(QDate(2026, 12, 15), QTime(23, 59, 50)));
    TimeSwitch& rows = timeSwitch(fixture);
    const auto dates = [&rows] { return QStringList{rows.row(1).startDate, rows.row(1).endDate}; };
    fixture.advance(1100);
    rows.setEveryDay(1, true);
    QCOMPARE(dates(), (QStringList{today, today}));

    // Midnight.
    fixture.engine.advanceTo(11000);
    QCOMPARE(dates(), (QStringList{"16.12.26", "16.12.26"}));

    // A schedule opened meanwhile overwrites the dates until the date changes; a clock step
    // across days renews them.
    rows.setStartDate(1, QStringLiteral("01.01.27"));
    fixture.advance(5000);
    QCOMPARE(dates(), (QStringList{"01.01.27", "16.12.26"}));
    fixture.clock.step(86'400'000);
    fixture.advance(1000);
    QCOMPARE(dates(), (QStringList{"17.12.26", "17.12.26"}));

    // Other regional settings: the dates follow the clock face's new format at the next tick.
    fixture.clock.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    fixture.advance(1000);
    QCOMPARE(fixture.core().clockFace.dateText(), QStringLiteral("12/17/26"));
    QCOMPARE(dates(), (QStringList{"12/17/26", "12/17/26"}));

    // Cleared, the row keeps the dates and no longer follows.
    rows.setEveryDay(1, false);
    fixture.clock.step(86'400'000);
    fixture.advance(1000);
    QCOMPARE(fixture.core().clockFace.dateText(), QStringLiteral("12/18/26"));
    QCOMPARE(dates(), (QStringList{"12/17/26", "12/17/26"}));
    // Rows without it are not touched.
    QCOMPARE(rows.row(2).startDate, QStringLiteral("00.00.00"));
    QCOMPARE(rows.row(2).endDate, QStringLiteral("00.00.00"));
}

void TestTimeSwitch::everyDayRowSwitchesEveryDay()
{
    // From 07:00 on 15 December for 47.5 hours, the refresh cycle stopped.
    CoreFixture fixture(true, QDateTime(QDate(2026, 12, 15), QTime(7, 0, 0)));
    stopRefresh(fixture);
    fixture.advance(1100);
    plan(fixture, 1, {"08:00:00", "x"}, {"09:00:00", "x"});
    plan(fixture, 2, {"22:00:00", "x"}, {"06:00:00", "x"});
    timeSwitch(fixture).setEveryDay(1, true);
    timeSwitch(fixture).setEveryDay(2, true);
    // Not every day: once.
    plan(fixture, 3, {"08:00:00", today}, {"09:00:00", today});
    fixture.log.clear();
    setTimeControl(fixture, true);
    fixture.advance(qint64(47.5 * 3600 * 1000));

    QCOMPARE(cueMoments(fixture, QStringLiteral("dd.MM. HH:mm:ss")),
             (QStringList{
                 "15.12. 07:00:01 ZeitStart", "15.12. 08:00:00 A1Start", "15.12. 08:00:00 A3Start",
                 "15.12. 09:00:00 A1Ende", "15.12. 09:00:00 A3Ende", "15.12. 22:00:00 A2Start",
                 "16.12. 06:00:00 A2Ende", "16.12. 08:00:00 A1Start", "16.12. 09:00:00 A1Ende",
                 "16.12. 22:00:00 A2Start", "17.12. 06:00:00 A2Ende"}));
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

    // As in the timeline: switched on at 0 (clock 13:05:09), the clock face shows 13:05:1x
    // from 1010 + 1000x ms on, output 3's watchers tick at 1500 + 1000x. A step at 2600 shows
    // at 3010; the watchers last saw 13:05:11.
    const QDateTime begin = CoreFixture::defaultStart();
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
    // The boundary: a step back of two hours exactly is still a small one, a second more is
    // not.
    QTest::newRow("every day, 2 hours back after the end: not again that day")
        << begin << german << Moment{"13:05:12", today} << Moment{"13:05:14", today} << true
        << qint64(5600) << -2 * hour << 3 * hour << QStringList{cue(3500, on), cue(5500, off)};
    QTest::newRow("every day, 2 hours and 1 s back after the end: switched again as they come")
        << begin << german << Moment{"13:05:12", today} << Moment{"13:05:14", today} << true
        << qint64(5600) << -2 * hour - 1000 << 2 * hour + 10000
        << QStringList{cue(3500, on), cue(5500, off), cue(2 * hour + 4500, on),
                       cue(2 * hour + 6500, off)};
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
    // From 4600 the clock face shows 13:03:39 plus the time: the start's second comes again at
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

    CoreFixture fixture(false, begin);
    fixture.clock.setLocale(locale);
    fixture.start();
    stopRefresh(fixture);
    plan(fixture, 3, start, end);
    // The dates follow the clock face's date from its first tick on.
    timeSwitch(fixture).setEveryDay(3, everyDay);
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

    // The clock face jumps from 01:59:59 to 03:00:00 at 10010 ms: a start in the skipped hour is
    // switched at the first tick after the change.
    QTest::newRow("spring: a start in the skipped hour")
        << QDateTime(QDate(2027, 3, 28), QTime(0, 59, 50), Qt::UTC)
        << Moment{"02:30:00", "28.03.27"} << Moment{"03:00:03", "28.03.27"} << false
        << qint64(20000) << QStringList{cue(10500, "A3Start"), cue(13500, "A3Ende")};
    // The clock face runs from 02:29:50 summer time, and again from 02:00:00 at 1800 s + 10010 ms.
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
    CoreFixture fixture(true, beginUtc.toLocalTime());
    stopRefresh(fixture);
    plan(fixture, 3, start, end);
    timeSwitch(fixture).setEveryDay(3, everyDay);
    setTimeControl(fixture, true);
    fixture.log.clear();
    fixture.engine.advanceTo(until);

    QCOMPARE(cueLines(fixture), expected);
}

void TestTimeSwitch::editTakesEffectAtTheNextTick()
{
    CoreFixture fixture;
    plan(fixture, 5, {"13:05:30", today}, {"13:05:40", today});
    setTimeControl(fixture, true);
    fixture.engine.advanceTo(3600);
    timeSwitch(fixture).setStartTime(5, QStringLiteral("13:05:13"));
    timeSwitch(fixture).setEndTime(5, QStringLiteral("13:05:14"));
    fixture.log.clear();
    fixture.engine.advanceTo(8000);
    QCOMPARE(fixture.log.lines(), (QStringList{cue(4500, "A5Start"), port(4500, 16),
                                               cue(5500, "A5Ende"), port(5500, 0)}));
}

void TestTimeSwitch::wholeDayWithLateTicks()
{
    CoreFixture fixture;
    stopRefresh(fixture);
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
    setTimeControl(fixture, true);
    fixture.log.clear();
    fixture.advance(86'400'000 - 10);

    // Each cue, stamped with the clock's second at which it played. Two moments in one second
    // may be seen in either order.
    QStringList seen = cueMoments(fixture, QStringLiteral("yyMMdd HH:mm:ss"));
    seen.sort();
    QCOMPARE(seen, expected);
    QCOMPARE(runningWatchers(fixture), QStringList());
    for (int n = 1; n <= 8; ++n)
        QVERIFY(!fixture.core().outputs.isOn(n));
}

QTEST_GUILESS_MAIN(TestTimeSwitch)
#include "tst_time_switch.moc"
