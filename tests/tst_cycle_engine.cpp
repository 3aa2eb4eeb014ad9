#include "core_fixture.h"
#include "cycle_engine.h"
#include "log_lines.h"

#include <QSignalSpy>
#include <QTest>

#include <array>
#include <functional>

namespace {

CycleEngine& cycles(CoreFixture& fixture)
{
    return fixture.core().cycles;
}

// Selects output n; a null text leaves the row's text as it is (the design text "Edit1",
// "Edit2").
void select(CoreFixture& fixture, int output, const QString& runTime, const QString& restTime)
{
    if (!runTime.isNull())
        cycles(fixture).setRunTime(output, runTime);
    if (!restTime.isNull())
        cycles(fixture).setRestTime(output, restTime);
    cycles(fixture).setSelected(output, true);
}

// Automatic control switched on or off, as its switch or a command does.
void setAutomatic(CoreFixture& fixture, bool on)
{
    fixture.act([&fixture, on] { fixture.core().switchboard.setAutomaticControl(on); });
}

// The sixteen timers that differ from their design state (disabled; output 1's run timer
// 0 ms, the others 1000 ms), by the numbers users know them by, as "Timer3 enabled 1000":
// output n's run timer is Timer<2n-1>, its rest timer Timer<2n>.
QStringList changedTimers(CoreFixture& fixture)
{
    QStringList changed;
    for (int n = 1; n <= 8; ++n) {
        const std::array<std::pair<int, const Timer*>, 2> timers = {
            {{2 * n - 1, &cycles(fixture).runTimer(n)}, {2 * n, &cycles(fixture).restTimer(n)}}};
        for (const auto& [number, timer] : timers) {
            const quint32 design = number == 1 ? 0 : 1000;
            if (timer->enabled() || timer->interval() != design)
                changed << QStringLiteral("Timer%1 %2 %3")
                               .arg(number)
                               .arg(timer->enabled() ? "enabled" : "disabled")
                               .arg(timer->interval());
        }
    }
    return changed;
}

QString error(qint64 t, const QString& text)
{
    return at(t, QStringLiteral("error '%1' ist kein gültiger Integerwert").arg(text));
}

struct Selection {
    int output;
    QString runTime;
    QString restTime;
};

using Action = std::function<void(CoreFixture&, int output)>;

} // namespace

Q_DECLARE_METATYPE(Selection)
Q_DECLARE_METATYPE(Action)

// Automatic control on the engine alone, on virtual time: the run and rest cycles, switching
// them on and off, changes while they run, run counts and failing conversions.
class TestCycleEngine : public QObject {
    Q_OBJECT
private slots:
    void designState();
    void timeline_data();
    void timeline();
    void whileRunning_data();
    void whileRunning();
    void runCount_data();
    void runCount();
    void runCountStartsAfreshAtEverySwitchingOn();
    void failures_data();
    void failures();
    void clearingSelectionsLeavesCycles();
    void clearingEmptiesRowsThenRunTickFails();
};

void TestCycleEngine::designState()
{
    CoreFixture fixture;
    for (int n = 1; n <= 8; ++n) {
        QCOMPARE(cycles(fixture).row(n),
                 (CycleRow{false, QStringLiteral("Edit1"), QStringLiteral("Edit2"),
                           QStringLiteral("Edit3")}));
        QVERIFY(!cycles(fixture).runTimer(n).enabled());
        QVERIFY(!cycles(fixture).restTimer(n).enabled());
        QCOMPARE(cycles(fixture).runTimer(n).interval(), quint32(n == 1 ? 0 : 1000));
        QCOMPARE(cycles(fixture).restTimer(n).interval(), quint32(1000));
    }
    QCOMPARE(changedTimers(fixture), QStringList());
}

void TestCycleEngine::timeline_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<QString>("runTime");
    QTest::addColumn<QString>("restTime");
    QTest::addColumn<bool>("alreadyOn");
    QTest::addColumn<int>("until");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("timers");

    // On at 0, off at R, on at 2R + S, off at 3R + 2S ...; at 5800 the rest timer counts.
    for (int n = 1; n <= 8; ++n) {
        const int bit = 1 << (n - 1);
        QTest::addRow("output %d", n)
            << n << QStringLiteral("1000") << QStringLiteral("500") << false << 5800
            << QStringList{cue(0, "AutoStart"), on(0, n),    port(10, bit),   off(1000, n),
                           port(1000, 0),       on(2500, n), port(2500, bit), off(4000, n),
                           port(4000, 0),       on(5500, n), port(5500, bit)}
            << (n == 1 ? QStringList{"Timer1 disabled 1000", "Timer2 enabled 500"}
                       : QStringList{QStringLiteral("Timer%1 enabled 500").arg(2 * n)});
    }
    QTest::newRow("already on goes off at once")
        << 4 << QStringLiteral("1000") << QStringLiteral("500") << true << 5800
        << QStringList{on(0, 4),      cue(0, "AutoStart"), off(0, 4),     on(1000, 4),
                       port(1000, 8), off(2500, 4),        port(2500, 0), on(4000, 4),
                       port(4000, 8), off(5500, 4),        port(5500, 0)}
        << QStringList{"Timer8 enabled 500"};
    QTest::newRow("run time 0 toggles once")
        << 2 << QStringLiteral("0") << QStringLiteral("500") << false << 60000
        << QStringList{cue(0, "AutoStart"), on(0, 2), port(10, 2)}
        << QStringList{"Timer3 enabled 0"};
    QTest::newRow("rest time 0 toggles twice")
        << 2 << QStringLiteral("1000") << QStringLiteral("0") << false << 60000
        << QStringList{cue(0, "AutoStart"), on(0, 2), port(10, 2), off(1000, 2), port(1000, 0)}
        << QStringList{"Timer4 enabled 0"};
    QTest::newRow("short phases, rest time in hexadecimal")
        << 7 << QStringLiteral("20") << QStringLiteral("$A") << false << 100
        << QStringList{cue(0, "AutoStart"), on(0, 7),     port(10, 64), off(20, 7), port(20, 0),
                       on(50, 7),           port(50, 64), off(80, 7),   port(80, 0)}
        << QStringList{"Timer13 enabled 20", "Timer14 disabled 10"};
    QTest::newRow("negative run time counts as unsigned")
        << 3 << QStringLiteral("-1") << QStringLiteral("500") << false << 60000
        << QStringList{cue(0, "AutoStart"), on(0, 3), port(10, 4)}
        << QStringList{"Timer5 enabled 4294967295"};
    QTest::newRow("no selection arms nothing")
        << 0 << QStringLiteral("") << QStringLiteral("") << false << 60000
        << QStringList{cue(0, "AutoStart")} << QStringList{};
}

void TestCycleEngine::timeline()
{
    QFETCH(int, output);
    QFETCH(QString, runTime);
    QFETCH(QString, restTime);
    QFETCH(bool, alreadyOn);
    QFETCH(int, until);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, timers);

    CoreFixture fixture;
    fixture.log.clear();
    if (output != 0) {
        select(fixture, output, runTime, restTime);
        if (alreadyOn)
            fixture.act([&] { fixture.core().switchboard.toggle(output); });
    }
    setAutomatic(fixture, true);
    fixture.advance(until);

    QCOMPARE(fixture.log.lines(), expected);
    QCOMPARE(changedTimers(fixture), timers);
}

void TestCycleEngine::whileRunning_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("timers");

    // Each cycle runs with R = 1000 and S = 500 from 0; at 1200 the output is off and its
    // rest timer counts until 1500.
    QTest::newRow("switched off while resting")
        << 1 << Action([](CoreFixture& f, int) { setAutomatic(f, false); })
        << QStringList{cue(0, "AutoStart"), on(0, 1), off(1000, 1), cue(1200, "AutoStop")}
        << QStringList{"Timer1 disabled 1000", "Timer2 disabled 500"};
    QTest::newRow("off and on again with a new run time")
        << 1 << Action([](CoreFixture& f, int n) {
               setAutomatic(f, false);
               cycles(f).setRunTime(n, "300");
               setAutomatic(f, true);
           })
        << QStringList{cue(0, "AutoStart"),    on(0, 1),    off(1000, 1), cue(1200, "AutoStop"),
                       cue(1200, "AutoStart"), on(1200, 1), off(1500, 1), on(2300, 1),
                       off(3100, 1),           on(3900, 1), off(4700, 1)}
        << QStringList{"Timer1 disabled 300", "Timer2 enabled 500"};
    QTest::newRow("off and on again with a run time that is no number")
        << 1 << Action([](CoreFixture& f, int n) {
               setAutomatic(f, false);
               cycles(f).setRunTime(n, "x");
               setAutomatic(f, true);
           })
        << QStringList{cue(0, "AutoStart"),
                       on(0, 1),
                       off(1000, 1),
                       cue(1200, "AutoStop"),
                       cue(1200, "AutoStart"),
                       error(1200, "x"),
                       on(2200, 1),
                       off(3700, 1)}
        << QStringList{"Timer1 enabled 1000", "Timer2 disabled 500"};
    QTest::newRow("rest time changed")
        << 4 << Action([](CoreFixture& f, int n) { cycles(f).setRestTime(n, "200"); })
        << QStringList{cue(0, "AutoStart"), on(0, 4),     off(1000, 4),
                       on(2500, 4),         off(3700, 4), on(4900, 4)}
        << QStringList{"Timer8 enabled 200"};
    QTest::newRow("run time changed")
        << 4 << Action([](CoreFixture& f, int n) { cycles(f).setRunTime(n, "300"); })
        << QStringList{cue(0, "AutoStart"), on(0, 4), off(1000, 4), on(2500, 4), off(4000, 4)}
        << QStringList{"Timer7 enabled 1000", "Timer8 disabled 500"};
    QTest::newRow("toggled by hand")
        << 6 << Action([](CoreFixture& f, int n) { f.core().switchboard.toggle(n); })
        << QStringList{cue(0, "AutoStart"), on(0, 6),     off(1000, 6),
                       on(1200, 6),         off(2500, 6), on(4000, 6)}
        << QStringList{"Timer11 enabled 1000", "Timer12 disabled 500"};
    QTest::newRow("all on switches every output on")
        << 6 << Action([](CoreFixture& f, int) { f.core().switchboard.allOn(); })
        << QStringList{cue(0, "AutoStart"), on(0, 6), off(1000, 6), off(2500, 6), on(4000, 6)}
        << QStringList{"Timer11 enabled 1000", "Timer12 disabled 500"};
    QTest::newRow("selections cleared, as opening the window does")
        << 8 << Action([](CoreFixture& f, int) { cycles(f).clearSelections(); })
        << QStringList{cue(0, "AutoStart"), on(0, 8), off(1000, 8), on(2500, 8), off(4000, 8)}
        << QStringList{"Timer15 enabled 1000", "Timer16 disabled 500"};
}

void TestCycleEngine::whileRunning()
{
    QFETCH(int, output);
    QFETCH(Action, action);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, timers);

    CoreFixture fixture;
    fixture.log.clear();
    select(fixture, output, "1000", "500");
    setAutomatic(fixture, true);
    fixture.advance(1200);
    fixture.act([&] { action(fixture, output); });
    fixture.engine.advanceTo(5000);

    QCOMPARE(fixture.log.without(QStringLiteral(" port ")), expected);
    QCOMPARE(changedTimers(fixture), timers);
}

void TestCycleEngine::runCount_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<QString>("runCount");
    QTest::addColumn<QString>("restTime");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("timers");

    // R = 200 and S = 100 from 0: the run ticks come at 200, 500, 800, 1100 ...
    for (int n : {1, 5}) {
        QTest::addRow("one run is one pulse, output %d", n)
            << n << QStringLiteral("1") << QStringLiteral("100")
            << QStringList{cue(0, "AutoStart"), on(0, n), off(200, n)}
            << QStringList{QStringLiteral("Timer%1 disabled 200").arg(2 * n - 1)};
        QTest::addRow("three runs, output %d", n)
            << n << QStringLiteral("3") << QStringLiteral("100")
            << QStringList{cue(0, "AutoStart"), on(0, n), off(200, n), on(500, n), off(800, n)}
            << QStringList{QStringLiteral("Timer%1 disabled 200").arg(2 * n - 1),
                           QStringLiteral("Timer%1 disabled 100").arg(2 * n)};
    }
    QTest::newRow("the last run does not read the rest time")
        << 2 << QStringLiteral("1") << QStringLiteral("Edit2")
        << QStringList{cue(0, "AutoStart"), on(0, 2), off(200, 2)}
        << QStringList{"Timer3 disabled 200"};
    QTest::newRow("a run count in hexadecimal")
        << 2 << QStringLiteral("$2") << QStringLiteral("100")
        << QStringList{cue(0, "AutoStart"), on(0, 2), off(200, 2), on(500, 2)}
        << QStringList{"Timer3 disabled 200", "Timer4 disabled 100"};

    // Everything else is no limit and no error: the cycle runs on.
    const QStringList unlimited = {cue(0, "AutoStart"), on(0, 2),    off(200, 2),  on(500, 2),
                                   off(800, 2),         on(1100, 2), off(1400, 2), on(1700, 2)};
    const QStringList running = {"Timer3 enabled 200", "Timer4 disabled 100"};
    for (const char* text : {"Edit3", "", "0", "-3", "drei", "3 ", "2.5", "99999999999"})
        QTest::addRow("no limit: \"%s\"", text)
            << 2 << QString::fromUtf8(text) << QStringLiteral("100") << unlimited << running;
}

void TestCycleEngine::runCount()
{
    QFETCH(int, output);
    QFETCH(QString, runCount);
    QFETCH(QString, restTime);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, timers);

    CoreFixture fixture;
    fixture.log.clear();
    select(fixture, output, "200", restTime);
    cycles(fixture).setRunCount(output, runCount);
    setAutomatic(fixture, true);
    fixture.advance(1800);

    QCOMPARE(fixture.log.without(QStringLiteral(" port ")), expected);
    QCOMPARE(changedTimers(fixture), timers);
}

void TestCycleEngine::runCountStartsAfreshAtEverySwitchingOn()
{
    CoreFixture fixture;
    select(fixture, 3, "200", "100");
    cycles(fixture).setRunCount(3, QStringLiteral("2"));
    fixture.log.clear();
    setAutomatic(fixture, true);
    // Switched off after the first run, on again: two more runs, not one.
    fixture.engine.advanceTo(250);
    setAutomatic(fixture, false);
    fixture.engine.advanceTo(1000);
    setAutomatic(fixture, true);
    // A new count typed while the cycle runs waits for the next switching-on.
    cycles(fixture).setRunCount(3, QStringLiteral("1"));
    fixture.engine.advanceTo(3000);

    QCOMPARE(fixture.log.without(QStringLiteral(" port ")),
             (QStringList{cue(0, "AutoStart"), on(0, 3), off(200, 3), cue(250, "AutoStop"),
                          cue(1000, "AutoStart"), on(1000, 3), off(1200, 3), on(1500, 3)}));
    QCOMPARE(changedTimers(fixture), (QStringList{"Timer5 disabled 200", "Timer6 disabled 100"}));
}

void TestCycleEngine::failures_data()
{
    QTest::addColumn<QList<Selection>>("selections");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("timers");

    // Null texts keep the design texts "Edit1" and "Edit2".
    QTest::newRow("design texts, output 1 first")
        << QList<Selection>{{1, {}, {}}, {3, "1000", "500"}}
        << QStringList{cue(0, "AutoStart"), error(0, "Edit1")} << QStringList{"Timer1 enabled 0"};
    QTest::newRow("design texts, output 4 first")
        << QList<Selection>{{4, {}, {}}, {5, "1000", "500"}}
        << QStringList{cue(0, "AutoStart"), error(0, "Edit1"),    on(1000, 4), error(1000, "Edit2"),
                       off(2000, 4),        error(2000, "Edit2"), on(3000, 4), error(3000, "Edit2")}
        << QStringList{"Timer7 enabled 1000", "Timer8 enabled 1000"};
    QTest::newRow("run time fails after an output started")
        << QList<Selection>{{2, "1000", "500"}, {5, "abc", "500"}, {7, "1000", "500"}}
        << QStringList{cue(0, "AutoStart"), on(0, 2),    error(0, "abc"), off(1000, 2),
                       on(1000, 5),         on(2500, 2), off(2500, 5)}
        << QStringList{"Timer3 enabled 1000", "Timer4 disabled 500", "Timer9 enabled 1000",
                       "Timer10 disabled 500"};
    QTest::newRow("rest time fails, output 1 arms before toggling")
        << QList<Selection>{{1, "1000", "x"}}
        << QStringList{cue(0, "AutoStart"), on(0, 1), error(1000, "x"), error(2000, "x"),
                       error(3000, "x")}
        << QStringList{"Timer1 enabled 1000", "Timer2 enabled 1000"};
    QTest::newRow("rest time fails, output 6 toggles first")
        << QList<Selection>{{6, "1000", "500 "}}
        << QStringList{cue(0, "AutoStart"), on(0, 6),           off(1000, 6),
                       error(1000, "500 "), on(2000, 6),        error(2000, "500 "),
                       off(3000, 6),        error(3000, "500 ")}
        << QStringList{"Timer11 enabled 1000", "Timer12 enabled 1000"};
}

// A failing start still leaves automatic control on, and says so.
void TestCycleEngine::failures()
{
    QFETCH(QList<Selection>, selections);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, timers);

    CoreFixture fixture;
    fixture.log.clear();
    for (const Selection& selection : selections)
        select(fixture, selection.output, selection.runTime, selection.restTime);
    QSignalSpy announced(&fixture.core().switchboard, &Switchboard::automaticControlChanged);
    setAutomatic(fixture, true);
    fixture.advance(3500);

    QCOMPARE(fixture.log.without(QStringLiteral(" port ")), expected);
    QCOMPARE(changedTimers(fixture), timers);
    QVERIFY(fixture.core().switchboard.automaticControl());
    QCOMPARE(announced, QList<QVariantList>{{true}});
}

// Clearing the selections (the window does it at every opening) starts and stops nothing;
// a selection made while cycles run waits for the next switching-on.
void TestCycleEngine::clearingSelectionsLeavesCycles()
{
    CoreFixture fixture;
    select(fixture, 2, "1000", "500");
    select(fixture, 5, "700", "300");
    setAutomatic(fixture, true);
    for (int n = 1; n <= 8; ++n)
        cycles(fixture).setSelected(n, true);
    fixture.advance(1200);
    fixture.log.clear();

    QSignalSpy changedRows(&cycles(fixture), &CycleEngine::rowChanged);
    cycles(fixture).clearSelections();
    QCOMPARE(changedRows.size(), 8);
    for (int n = 1; n <= 8; ++n)
        QVERIFY(!cycles(fixture).row(n).selected);
    cycles(fixture).setSelected(3, true);
    fixture.advance(2000);

    QCOMPARE(fixture.log.without(QStringLiteral(" port ")),
             (QStringList{on(1700, 5), on(2500, 2), off(2700, 5)}));
    QCOMPARE(changedTimers(fixture), (QStringList{"Timer3 enabled 1000", "Timer4 disabled 500",
                                                  "Timer9 enabled 700", "Timer10 disabled 300"}));
    QCOMPARE(cycles(fixture).row(2).runTime, QStringLiteral("1000"));
    QCOMPARE(cycles(fixture).row(5).restTime, QStringLiteral("300"));
    QVERIFY(cycles(fixture).row(3).selected);
}

// Clearing ("löschen") empties every text and unselects every output; the cycles go on and
// fail at their next run tick, on the empty rest time.
void TestCycleEngine::clearingEmptiesRowsThenRunTickFails()
{
    CoreFixture fixture;
    select(fixture, 2, "1000", "500");
    select(fixture, 7, "1000", "500");
    setAutomatic(fixture, true);
    fixture.advance(1200);
    for (int n = 1; n <= 8; ++n)
        cycles(fixture).setSelected(n, true);
    const QStringList timersBefore = changedTimers(fixture);
    fixture.log.clear();

    QSignalSpy changedRows(&cycles(fixture), &CycleEngine::rowChanged);
    fixture.act([&] { cycles(fixture).clear(); });
    QList<QVariantList> everyRow;
    for (int n = 1; n <= 8; ++n)
        everyRow << QVariantList{n};
    QCOMPARE(changedRows, everyRow);
    for (int n = 1; n <= 8; ++n)
        QCOMPARE(cycles(fixture).row(n), (CycleRow{false, {}, {}, {}}));
    QCOMPARE(changedTimers(fixture), timersBefore);

    fixture.engine.advanceTo(4200);
    QCOMPARE(fixture.log.without(QStringLiteral(" port ")),
             (QStringList{on(2500, 2), error(2500, ""), on(2500, 7), error(2500, ""), off(3500, 2),
                          error(3500, ""), off(3500, 7), error(3500, "")}));
}

QTEST_GUILESS_MAIN(TestCycleEngine)
#include "tst_cycle_engine.moc"
