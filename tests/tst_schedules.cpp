#include "core_fixture.h"
#include "log_lines.h"
#include "time_switch.h"

#include <QSignalSpy>
#include <QTest>

#include <ctime>

namespace {

// Output 3's row of the time switch, every day unless a start date is given.
struct Row {
    Row() = default;
    Row(QString start, QString end, QString days = QStringLiteral("Mon-Sun"),
        QString action = QStringLiteral("on"), QString startDate = {}, QString endDate = {})
        : start(std::move(start))
        , end(std::move(end))
        , days(std::move(days))
        , action(std::move(action))
        , startDate(std::move(startDate))
        , endDate(std::move(endDate))
    {
    }

    QString start;
    QString end;
    QString days;
    QString action;
    QString startDate;
    QString endDate;
    QString startNotBefore;
    QString startNotAfter;
};

// Sets output 3's row and selects it; the refresh cycle is stopped, so that a switch shows in the
// log by its cue alone.
void plan(CoreFixture& fixture, const Row& row)
{
    fixture.core().switchboard.setRefreshIntervalText(QStringLiteral("0"));
    TimeSwitch& rows = fixture.core().timeSwitch;
    TimeRow plan = rows.row(3);
    plan.startTime = row.start;
    plan.endTime = row.end;
    plan.days = row.days;
    plan.action = row.action;
    plan.startNotBefore = row.startNotBefore;
    plan.startNotAfter = row.startNotAfter;
    plan.everyDay = row.startDate.isEmpty();
    rows.setRow(3, plan);
    if (!row.startDate.isEmpty()) {
        rows.setStartDate(3, row.startDate);
        rows.setEndDate(3, row.endDate);
    }
    rows.setSelected(3, true);
}

// The time control switched on as a start of the run does it: on, then caught up.
void startWithTimeControl(CoreFixture& fixture)
{
    fixture.act([&fixture] {
        fixture.core().switchboard.setTimeControl(true);
        if (fixture.core().timeSwitch.catchesUp())
            fixture.core().timeSwitch.catchUp();
    });
}

// Output 3's switches, stamped with the wall clock's moment as they happen: "Fri 22:00:00 on".
class Switches {
public:
    explicit Switches(CoreFixture& fixture)
    {
        QObject::connect(&fixture.core().outputs, &Outputs::changed, &fixture.core().outputs,
                         [this, &fixture](int output, bool on) {
                             if (output == 3)
                                 m_seen
                                     << QLocale::c().toString(fixture.clock.now(),
                                                              QStringLiteral("ddd HH:mm:ss")) +
                                            (on ? QStringLiteral(" on") : QStringLiteral(" off"));
                         });
    }
    const QStringList& seen() const { return m_seen; }

private:
    QStringList m_seen;
};

// Moves the wall clock on to moment, as a resumed machine's clock does, and lets the watchers
// see it.
void stepTo(CoreFixture& fixture, const QDateTime& moment)
{
    fixture.clock.step(fixture.clock.now().msecsTo(moment));
    fixture.advance(1000);
}

const Place berlin{52.52, 13.405};
const Place tromso{69.65, 18.96};

} // namespace

Q_DECLARE_METATYPE(Row)

// Weekdays, the actions, catching up, the sun's moments with their limits, and what comes next,
// on the engine alone, on virtual time, in Berlin's time.
class TestSchedules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void weekdaysAcrossMidnightAndTheWeekend();
    void catchUp_data();
    void catchUp();
    void clockSetBackFarCatchesUp();
    void sunMomentKeptInsideItsLimits();
    void sunMomentThatDoesNotHappenIsToldOnce();
    void nextMoments_data();
    void nextMoments();
    void rowThatCannotSwitchSaysWhyWhenTicked_data();
    void rowThatCannotSwitchSaysWhyWhenTicked();
};

void TestSchedules::initTestCase()
{
    // The wall clock of the fixture reads Berlin's local time; the machine's zone plays no part.
    qputenv("TZ", "UTC");
    tzset();
}

// Monday to Friday from 22:00 to 06:00: a Friday evening's period ends on Saturday morning, and
// Saturday and Sunday evenings switch nothing, though the clock passes them.
void TestSchedules::weekdaysAcrossMidnightAndTheWeekend()
{
    // Friday 18 December 2026, 21:59:50.
    CoreFixture fixture(true, QDateTime(QDate(2026, 12, 18), QTime(21, 59, 50)));
    plan(fixture,
         {QStringLiteral("22:00:00"), QStringLiteral("06:00:00"), QStringLiteral("Mon-Fri")});
    const Switches switches(fixture);
    fixture.act([&fixture] { fixture.core().switchboard.setTimeControl(true); });
    fixture.advance(20'000);
    stepTo(fixture, QDateTime(QDate(2026, 12, 19), QTime(5, 59, 50)));
    fixture.advance(20'000);
    stepTo(fixture, QDateTime(QDate(2026, 12, 19), QTime(21, 59, 50)));
    fixture.advance(20'000);
    stepTo(fixture, QDateTime(QDate(2026, 12, 20), QTime(21, 59, 50)));
    fixture.advance(20'000);
    stepTo(fixture, QDateTime(QDate(2026, 12, 21), QTime(21, 59, 50)));
    fixture.advance(20'000);
    QCOMPARE(switches.seen(),
             (QStringList{"Fri 22:00:00 on", "Sat 06:00:00 off", "Mon 22:00:00 on"}));
}

void TestSchedules::catchUp_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<Row>("row");
    QTest::addColumn<bool>("catchUp");
    // Where the clock is moved on to, a little before the period's end; nowhere for a start
    // outside the period.
    QTest::addColumn<QDateTime>("beforeTheEnd");
    QTest::addColumn<QStringList>("expected");

    const QDate tuesday(2026, 12, 15);
    const QDateTime before17(tuesday, QTime(16, 59, 50));
    const Row day{QStringLiteral("08:00:00"), QStringLiteral("17:00:00")};
    const Row night{QStringLiteral("22:00:00"), QStringLiteral("06:00:00")};
    const Row dated{QStringLiteral("08:00:00"), QStringLiteral("17:00:00"),
                    QStringLiteral("Mon-Sun"),  QStringLiteral("on"),
                    QStringLiteral("15.12.26"), QStringLiteral("15.12.26")};
    Row off = day;
    off.action = QStringLiteral("off");
    Row weekend = day;
    weekend.days = QStringLiteral("Sat,Sun");

    QTest::newRow("every day, within: on now, off at the end")
        << QDateTime(tuesday, QTime(13, 0, 0)) << day << true << before17
        << QStringList{"Tue 13:00:00 on", "Tue 17:00:00 off"};
    QTest::newRow("every day, outside: nothing until the next start")
        << QDateTime(tuesday, QTime(18, 0, 0)) << day << true << QDateTime() << QStringList{};
    QTest::newRow("overnight, after its start")
        << QDateTime(tuesday, QTime(23, 0, 0)) << night << true
        << QDateTime(tuesday.addDays(1), QTime(5, 59, 50))
        << QStringList{"Tue 23:00:00 on", "Wed 06:00:00 off"};
    QTest::newRow("overnight, before its end: the period of the day before")
        << QDateTime(tuesday, QTime(5, 0, 0)) << night << true
        << QDateTime(tuesday, QTime(5, 59, 50))
        << QStringList{"Tue 05:00:00 on", "Tue 06:00:00 off"};
    QTest::newRow("overnight, outside")
        << QDateTime(tuesday, QTime(13, 0, 0)) << night << true << QDateTime() << QStringList{};
    QTest::newRow("dated, within")
        << QDateTime(tuesday, QTime(13, 0, 0)) << dated << true << before17
        << QStringList{"Tue 13:00:00 on", "Tue 17:00:00 off"};
    QTest::newRow("dated, after it")
        << QDateTime(tuesday, QTime(18, 0, 0)) << dated << true << QDateTime() << QStringList{};
    // The old rule: a moment already past is not switched, and the period's end is not watched.
    QTest::newRow("within, catching up switched off")
        << QDateTime(tuesday, QTime(13, 0, 0)) << day << false << before17 << QStringList{};
    QTest::newRow("within a day of the week it does not name")
        << QDateTime(tuesday, QTime(13, 0, 0)) << weekend << true << before17 << QStringList{};
    // Output 3 is off after the start-up clear: "off" leaves it so, and switches it on at the
    // period's end.
    QTest::newRow("off, within") << QDateTime(tuesday, QTime(13, 0, 0)) << off << true << before17
                                 << QStringList{"Tue 17:00:00 on"};
}

// A start in the middle of a period (a power cut, a restart) puts the output in the state the
// row gives it now, and its end still switches.
void TestSchedules::catchUp()
{
    QFETCH(QDateTime, start);
    QFETCH(Row, row);
    QFETCH(bool, catchUp);
    QFETCH(QDateTime, beforeTheEnd);
    QFETCH(QStringList, expected);
    CoreFixture fixture(true, start);
    fixture.core().timeSwitch.setCatchUp(catchUp);
    plan(fixture, row);
    const Switches switches(fixture);
    startWithTimeControl(fixture);
    fixture.advance(20'000);
    if (beforeTheEnd.isValid()) {
        stepTo(fixture, beforeTheEnd);
        fixture.advance(20'000);
    }
    QCOMPARE(switches.seen(), expected);
}

// A clock that ran ahead and is set right, back by more than two hours, starts the watchers
// afresh and catches up: the row's period holds the new reading.
void TestSchedules::clockSetBackFarCatchesUp()
{
    CoreFixture fixture(true, QDateTime(QDate(2026, 12, 15), QTime(20, 0, 0)));
    plan(fixture, {QStringLiteral("08:00:00"), QStringLiteral("17:00:00")});
    const Switches switches(fixture);
    startWithTimeControl(fixture);
    fixture.advance(5000);
    QCOMPARE(switches.seen(), QStringList{});
    fixture.clock.step(-7 * 3600 * 1000);
    fixture.advance(5000);
    // Seen at the watcher's first tick after the step.
    QCOMPARE(switches.seen().size(), 1);
    QVERIFY2(switches.seen().first().startsWith(QStringLiteral("Tue 13:00:0")) &&
                 switches.seen().first().endsWith(QStringLiteral(" on")),
             qPrintable(switches.seen().first()));
}

// Half an hour before sunset, but not before 16:00: in mid-December Berlin's sun sets at
// 15:53, so the row switches at the limit.
void TestSchedules::sunMomentKeptInsideItsLimits()
{
    CoreFixture fixture(true, QDateTime(QDate(2026, 12, 15), QTime(15, 0, 0)));
    fixture.core().timeSwitch.setPlace(berlin);
    Row row{QStringLiteral("sunset-00:30"), QStringLiteral("23:00:00")};
    row.startNotBefore = QStringLiteral("16:00:00");
    plan(fixture, row);
    const Switches switches(fixture);
    fixture.act([&fixture] { fixture.core().switchboard.setTimeControl(true); });
    fixture.advance(20 * 60 * 1000);
    QCOMPARE(switches.seen(), QStringList{});
    stepTo(fixture, QDateTime(QDate(2026, 12, 15), QTime(15, 59, 50)));
    fixture.advance(20'000);
    QCOMPARE(switches.seen(), QStringList{"Tue 16:00:00 on"});

    // Without the limit the moment is the sun's, to the second.
    const std::optional<QDateTime> sunset =
        SunTime(SunEvent::Sunset, -1800).on(QDate(2026, 12, 16), berlin, fixture.clock.timeZone());
    QVERIFY(sunset);
    TimeRow unlimited = fixture.core().timeSwitch.row(3);
    unlimited.startNotBefore.clear();
    fixture.core().timeSwitch.setRow(3, unlimited);
    const QList<TimeSwitch::Next> next = fixture.core().timeSwitch.nextMoments();
    QCOMPARE(next.size(), 1);
    QCOMPARE(next.first().start->toMSecsSinceEpoch(), sunset->toMSecsSinceEpoch());
}

// Beyond the polar circle the sun does not rise in December: the row's start does not happen,
// nothing switches, and it is said once.
void TestSchedules::sunMomentThatDoesNotHappenIsToldOnce()
{
    CoreFixture fixture(true, QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0)));
    fixture.clock.setTimeZone(QTimeZone(QByteArrayLiteral("Europe/Oslo")));
    fixture.core().timeSwitch.setPlace(tromso);
    QSignalSpy notices(&fixture.core().timeSwitch, &TimeSwitch::notice);
    plan(fixture, {QStringLiteral("sunrise"), QStringLiteral("23:00:00")});
    const Switches switches(fixture);
    fixture.act([&fixture] { fixture.core().switchboard.setTimeControl(true); });
    fixture.advance(3 * 60 * 60 * 1000);
    QCOMPARE(switches.seen(), QStringList{});
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().first().toString(),
             QStringLiteral("Zeitschaltung, Anschluss 3: Sonnenaufgang am 15.12.26 findet nicht "
                            "statt; die Zeile schaltet dafür nichts."));
    const QList<TimeSwitch::Next> next = fixture.core().timeSwitch.nextMoments();
    QCOMPARE(next.size(), 1);
    // The next sunrise comes in January.
    QVERIFY(next.first().start);
    QCOMPARE(next.first().start->date().month(), 1);
    QVERIFY(next.first().remark.contains(QStringLiteral("Sonnenaufgang am 15.12.26")));
}

void TestSchedules::nextMoments_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<Row>("row");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("remark");
    const QDateTime friday(QDate(2026, 12, 18), QTime(12, 0, 0));
    QTest::newRow("weekdays, on a Friday: this evening's period")
        << friday << Row{"22:00:00", "06:00:00", "Mon-Fri"} << "2026-12-18T22:00:00+01:00"
        << "2026-12-19T06:00:00+01:00"
        << "";
    QTest::newRow("weekdays, during Friday's night: its end, then Monday")
        << QDateTime(QDate(2026, 12, 18), QTime(23, 0, 0)) << Row{"22:00:00", "06:00:00", "Mon-Fri"}
        << "2026-12-21T22:00:00+01:00"
        << "2026-12-19T06:00:00+01:00"
        << "";
    QTest::newRow("dated, ahead") << friday << Row{"08:00:00", "09:00:00", "Mon-Sun",
                                                   "on",       "24.12.26", "24.12.26"}
                                  << "2026-12-24T08:00:00+01:00"
                                  << "2026-12-24T09:00:00+01:00"
                                  << "";
    QTest::newRow("dated, over")
        << friday << Row{"08:00:00", "09:00:00", "Mon-Sun", "on", "14.12.26", "14.12.26"} << ""
        << ""
        << "Der Zeitraum ist vorbei; die Zeile schaltet erst wieder, wenn er geändert wird.";
    QTest::newRow("dated, end not after start")
        << friday << Row{"08:00:00", "07:00:00", "Mon-Sun", "on", "24.12.26", "24.12.26"}
        << "2026-12-24T08:00:00+01:00"
        << ""
        << "Das Ende liegt nicht nach dem Start und schaltet nie zurück.";
    QTest::newRow("across the change to summer time")
        << QDateTime(QDate(2027, 3, 27), QTime(12, 0, 0)) << Row{"22:00:00", "06:00:00"}
        << "2027-03-27T22:00:00+01:00"
        << "2027-03-28T06:00:00+02:00"
        << "";
}

// What each selected row does next, with the zone's offset, as remote control and the bus
// publish it.
void TestSchedules::nextMoments()
{
    QFETCH(QDateTime, now);
    QFETCH(Row, row);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, remark);
    CoreFixture fixture(true, now);
    plan(fixture, row);
    const QList<TimeSwitch::Next> next = fixture.core().timeSwitch.nextMoments();
    QCOMPARE(next.size(), 1);
    QCOMPARE(next.first().output, 3);
    QCOMPARE(next.first().start ? next.first().start->toString(Qt::ISODate) : QString(), start);
    QCOMPARE(next.first().end ? next.first().end->toString(Qt::ISODate) : QString(), end);
    QCOMPARE(next.first().remark, remark);
}

void TestSchedules::rowThatCannotSwitchSaysWhyWhenTicked_data()
{
    QTest::addColumn<Row>("row");
    QTest::addColumn<QString>("why");
    Row maybe{"22:00:00", "06:00:00"};
    maybe.action = QStringLiteral("maybe");
    QTest::newRow("no action") << maybe << "»maybe« ist keine Schaltart";
    QTest::newRow("no weekday") << Row{"22:00:00", "06:00:00", "Mon-Fur"} << "Fur";
    QTest::newRow("sun without a place")
        << Row{"sunset", "23:00:00"} << "[Location] Latitude und Longitude";
    QTest::newRow("offset that is none") << Row{"sunset+25:00", "23:00:00"} << "25:00";
    Row limits{"sunset", "23:00:00"};
    limits.startNotBefore = QStringLiteral("20:00:00");
    limits.startNotAfter = QStringLiteral("18:00:00");
    QTest::newRow("limits that cannot be met") << limits << "lassen sich nicht einhalten";
}

// Ticking such a row ends in the error box, naming the row and why; the row stays ticked and
// switches nothing, however long the time control runs.
void TestSchedules::rowThatCannotSwitchSaysWhyWhenTicked()
{
    QFETCH(Row, row);
    QFETCH(QString, why);
    CoreFixture fixture(true, QDateTime(QDate(2026, 12, 15), QTime(21, 59, 50)));
    fixture.act([&] { plan(fixture, row); });
    const QStringList errors = fixture.log.filtered(QStringLiteral(" error "));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("Zeitschaltung, Anschluss 3: ")) &&
                 errors.first().contains(why),
             qPrintable(errors.first()));
    QVERIFY(fixture.core().timeSwitch.row(3).selected);
    const Switches switches(fixture);
    startWithTimeControl(fixture);
    fixture.advance(30'000);
    QCOMPARE(switches.seen(), QStringList{});
}

QTEST_GUILESS_MAIN(TestSchedules)
#include "tst_schedules.moc"
