/*
 * Checks the run and rest cycles through the window, to the millisecond, and then the window's own
 * behaviour. Many cases are table rows: a test function selects outputs, switches automatic
 * control on, advances virtual time and compares both the log and the list from changedTimers(),
 * so a wrong toggle and a wrongly armed timer each show. With run time R and rest time S an output
 * toggles at switching on, at R and then every R + S, because the pause S is counted before the
 * next R begins.
 */
#include "auto_window.h"
#include "control_names.h"
#include "fixture.h"
#include "led_button.h"
#include "log_lines.h"
#include "main_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <array>
#include <functional>
#include <limits>

namespace {

TAuto& autoWindow(Fixture& fixture)
{
    return fixture.program->Auto();
}

QLineEdit* runTimeEdit(Fixture& fixture, int output)
{
    return autoWindow(fixture).*autoRowNames[output - 1].runTime;
}

QLineEdit* restTimeEdit(Fixture& fixture, int output)
{
    return autoWindow(fixture).*autoRowNames[output - 1].restTime;
}

// Ticks output n's selection box; a null text leaves the edit's design text.
void select(Fixture& fixture, int output, const QString& runTime, const QString& restTime)
{
    // failures_data() relies on this: its {} texts are null and leave Edit1 and Edit2 standing,
    // while an empty text would be set.
    if (!runTime.isNull())
        runTimeEdit(fixture, output)->setText(runTime);
    if (!restTime.isNull())
        restTimeEdit(fixture, output)->setText(restTime);
    (autoWindow(fixture).*autoRowNames[output - 1].selection)->setChecked(true);
}

// A user's click on the automatic-control switch; the event loop then shows any error box.
void setSwitch(Fixture& fixture, bool on)
{
    fixture.form1().CheckBox9->setChecked(on);
    // Boxes are shown from posted events, so an error at the start is in the log once this
    // returns.
    Fixture::settle();
}

// The sixteen timers that differ from their design state (disabled; Timer1 0 ms, the
// others 1000 ms), as "Timer3 enabled 1000".
QStringList changedTimers(Fixture& fixture)
{
    QStringList changed;
    CycleEngine& cycles = fixture.core().cycles;
    for (int n = 1; n <= 8; ++n) {
        // Output n owns two numbers: its run timer is 2n - 1 and its rest timer 2n, so output 4
        // has Timer7 and Timer8.
        const std::array<std::pair<int, const Timer*>, 2> timers = {
            {{2 * n - 1, &cycles.runTimer(n)}, {2 * n, &cycles.restTimer(n)}}};
        for (const auto& [number, timer] : timers) {
            const quint32 design = number == 1 ? 0 : 1000;
            // A disabled timer is listed as well if its interval was changed, which tells a cycle
            // that has run from one that never did. One that is disabled at 1000 is left out,
            // except Timer1, whose design interval is 0.
            if (timer->enabled() || timer->interval() != design)
                changed << QStringLiteral("Timer%1 %2 %3")
                               .arg(number)
                               .arg(timer->enabled() ? "enabled" : "disabled")
                               .arg(timer->interval());
        }
    }
    return changed;
}

QStringList withoutPort(const EventLog& log)
{
    QStringList lines;
    for (const QString& line : log.lines())
        if (!line.contains(QLatin1String(" port ")))
            lines << line;
    return lines;
}

QString on(qint64 t, int output)
{
    return cue(t, QStringLiteral("A%1Start").arg(output));
}

QString off(qint64 t, int output)
{
    return cue(t, QStringLiteral("A%1Ende").arg(output));
}

QString error(qint64 t, const QString& text)
{
    return at(t, QStringLiteral("error Velumat: '%1' ist kein gültiger Integerwert.").arg(text));
}

// What failures() passes to select() for one output; a case can list several to show where a
// failing start breaks off.
struct Selection {
    int output;
    QString runTime;
    QString restTime;
};

using Action = std::function<void(Fixture&, int output)>;

} // namespace

// addColumn() and QFETCH work on types known to Qt's metatype system, so own types must be
// declared; QList<Selection> then comes along by itself. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Selection)
Q_DECLARE_METATYPE(Action)

// The automatic-control window on virtual time: the run and rest cycles, switching them on
// and off, changes while they run, failing conversions and the window's own buttons.
class TestAutomatic : public QObject {
    Q_OBJECT
private slots:
    void window();
    void rowControls_data();
    void rowControls();
    void timeline_data();
    void timeline();
    void whileRunning_data();
    void whileRunning();
    void runCount_data();
    void runCount();
    void runCountStartsAfreshAtEverySwitchingOn();
    void failures_data();
    void failures();
    void openingClearsSelectionAndLeavesCycles();
    void loeschenEmptiesEditsThenRunTickFails();
    void repeatingFailureShowsOneBoxAtATime();
};

void TestAutomatic::window()
{
    Fixture fixture;
    TAuto& window = autoWindow(fixture);
    QCOMPARE(window.objectName(), QStringLiteral("Auto"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Automatisierung"));
    QVERIFY(!window.isVisible());
    QCOMPARE(window.minimumSize(), QSize(617, 538));
    QCOMPARE(window.maximumSize(), QSize(617, 538));
    QCOMPARE(window.Button1->text(), QStringLiteral("löschen"));
    QCOMPARE(window.Button2->text(), QStringLiteral("O.K."));
    QVERIFY(window.Button2->geometry().top() > window.Button1->geometry().bottom());
    QVERIFY(window.Button1->geometry().left() > window.Panel1->geometry().right());
    QCOMPARE(window.StatusBar1->geometry().bottom(), 538 - 1);

    QStringList names;
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>())
        names << edit->objectName();
    // Sorted as text on both sides, Edit10 before Edit2, so the order of the children does not
    // matter.
    names.sort();
    QStringList expected;
    for (int number = 1; number <= 24; ++number)
        expected << QStringLiteral("Edit%1").arg(number);
    expected.sort();
    QCOMPARE(names, expected);
}

void TestAutomatic::rowControls_data()
{
    QTest::addColumn<int>("output");
    for (int n = 1; n <= 8; ++n)
        QTest::addRow("output %d", n) << n;
}

void TestAutomatic::rowControls()
{
    QFETCH(int, output);
    Fixture fixture;
    TAuto& window = autoWindow(fixture);
    const AutoRowNames& names = autoRowNames[output - 1];
    const QString suffix = QStringLiteral(" Anschluss %1").arg(output);

    QCheckBox* selection = window.*names.selection;
    QCOMPARE(selection->objectName(), QStringLiteral("CheckBox%1").arg(output));
    QCOMPARE(selection->text(), QStringLiteral("Anschluss %1").arg(output));
    QVERIFY(!selection->isChecked());

    const std::array<QLineEdit*, 3> edits = {window.*names.runTime, window.*names.restTime,
                                             window.*names.runCount};
    const QStringList captions = {QStringLiteral("Laufzeit"), QStringLiteral("Ruhezeit"),
                                  QStringLiteral("Anzahl der Laufzeiten")};
    const QStringList designTexts = {QStringLiteral("Edit1"), QStringLiteral("Edit2"),
                                     QStringLiteral("Edit3")};
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(edits[k]->text(), designTexts[k]);
        QCOMPARE(edits[k]->accessibleName(), captions[k] + suffix);
        QCOMPARE(edits[k]->maxLength(), std::numeric_limits<int>::max());
        QLabel* label = window.*names.labels[k];
        QCOMPARE(label->text(), captions[k]);
        QCOMPARE(label->buddy(), edits[k]);
        QVERIFY(label->geometry().bottom() < edits[k]->geometry().top());
    }

    QLabel* panel = window.*names.panel;
    QCOMPARE(panel->objectName(), QStringLiteral("Panel%1").arg(output));
    QCOMPARE(panel->text(), QStringLiteral("Panel1"));
    QCOMPARE(panel->frameShadow(), QFrame::Raised);
    QCOMPARE(panel->geometry(), QRect(8, 8 + 64 * (output - 1), 449, 57));
    // The caption lies behind the rest-time edit.
    QCOMPARE(edits[1]->parentWidget(), panel);
    QVERIFY(edits[1]->geometry().contains(panel->rect().center()));

    const Timer& runTimer = fixture.core().cycles.runTimer(output);
    const Timer& restTimer = fixture.core().cycles.restTimer(output);
    QVERIFY(!runTimer.enabled());
    QVERIFY(!restTimer.enabled());
    // Timer1 alone starts with 0 instead of 1000, the same exception changedTimers() makes.
    QCOMPARE(runTimer.interval(), quint32(output == 1 ? 0 : 1000));
    QCOMPARE(restTimer.interval(), quint32(1000));
}

void TestAutomatic::timeline_data()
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
        // The port value while output n is on: 1 for output 1, 8 for output 4, 128 for output 8.
        // No other output is on in these cases, so off gives 0.
        const int bit = 1 << (n - 1);
        // With 1000 and 500 the toggles come at 0, 1000, 2500, 4000 and 5500, and the rest begun
        // at 5500 lasts to 6000. The first port line is at 10, the later ones carry the toggle's
        // own time. Timer3 and its like are disabled at 1000, their design state, and so are
        // missing from the list; Timer1 is not.
        QTest::addRow("output %d", n)
            << n << QStringLiteral("1000") << QStringLiteral("500") << false << 5800
            << QStringList{cue(0, "AutoStart"), on(0, n),    port(10, bit),   off(1000, n),
                           port(1000, 0),       on(2500, n), port(2500, bit), off(4000, n),
                           port(4000, 0),       on(5500, n), port(5500, bit)}
            << (n == 1 ? QStringList{"Timer1 disabled 1000", "Timer2 enabled 500"}
                       : QStringList{QStringLiteral("Timer%1 enabled 500").arg(2 * n)});
    }
    // Switching on toggles instead of setting, so an output already on goes off and the whole
    // pattern is inverted. On and off both fall at 0, before the first port write, and leave no
    // port line.
    QTest::newRow("already on goes off at once")
        << 4 << QStringLiteral("1000") << QStringLiteral("500") << true << 5800
        << QStringList{on(0, 4),      cue(0, "AutoStart"), off(0, 4),     on(1000, 4),
                       port(1000, 8), off(2500, 4),        port(2500, 0), on(4000, 4),
                       port(4000, 8), off(5500, 4),        port(5500, 0)}
        << QStringList{"Timer8 enabled 500"};
    // An interval of 0 leaves the timer enabled but never ticking, so the output stays on for the
    // whole minute.
    QTest::newRow("run time 0 toggles once")
        << 2 << QStringLiteral("0") << QStringLiteral("500") << false << 60000
        << QStringList{cue(0, "AutoStart"), on(0, 2), port(10, 2)}
        << QStringList{"Timer3 enabled 0"};
    // The run tick at 1000 switches off and arms the rest timer with 0; that never ticks, so the
    // run timer is not armed again.
    QTest::newRow("rest time 0 toggles twice")
        << 2 << QStringLiteral("1000") << QStringLiteral("0") << false << 60000
        << QStringList{cue(0, "AutoStart"), on(0, 2), port(10, 2), off(1000, 2), port(1000, 0)}
        << QStringList{"Timer4 enabled 0"};
    // $A is 10, so after the first tick at 20 the toggles come every 30: 50, 80, 110. At 100 the
    // rest from 80 to 90 is over and Timer13 counts towards 110.
    QTest::newRow("short phases, rest time in hexadecimal")
        << 7 << QStringLiteral("20") << QStringLiteral("$A") << false << 100
        << QStringList{cue(0, "AutoStart"), on(0, 7),     port(10, 64), off(20, 7), port(20, 0),
                       on(50, 7),           port(50, 64), off(80, 7),   port(80, 0)}
        << QStringList{"Timer13 enabled 20", "Timer14 disabled 10"};
    // -1 becomes 2^32 - 1 ms, close to 50 days, so no run tick comes within the minute.
    QTest::newRow("negative run time counts as unsigned")
        << 3 << QStringLiteral("-1") << QStringLiteral("500") << false << 60000
        << QStringList{cue(0, "AutoStart"), on(0, 3), port(10, 4)}
        << QStringList{"Timer5 enabled 4294967295"};
    // Output 0 stands for no selection; timeline() skips select() for it, as there is no such row.
    QTest::newRow("no selection arms nothing")
        << 0 << QStringLiteral("") << QStringLiteral("") << false << 60000
        << QStringList{cue(0, "AutoStart")} << QStringList{};
}

void TestAutomatic::timeline()
{
    QFETCH(int, output);
    QFETCH(QString, runTime);
    QFETCH(QString, restTime);
    QFETCH(bool, alreadyOn);
    QFETCH(int, until);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, timers);

    Fixture fixture;
    fixture.log.clear();
    if (output != 0) {
        select(fixture, output, runTime, restTime);
        if (alreadyOn)
            fixture.form1().ledButton(output)->click();
    }
    setSwitch(fixture, true);
    fixture.advance(until);

    QCOMPARE(fixture.log.lines(), expected);
    QCOMPARE(changedTimers(fixture), timers);
}

void TestAutomatic::whileRunning_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("timers");

    // Each cycle runs with R = 1000 and S = 500 from 0; at 1200 the output is off and its
    // rest timer counts until 1500.
    QTest::newRow("switched off while resting")
        << 1 << Action([](Fixture& f, int) { setSwitch(f, false); })
        << QStringList{cue(0, "AutoStart"), on(0, 1), off(1000, 1), cue(1200, "AutoStop")}
        << QStringList{"Timer1 disabled 1000", "Timer2 disabled 500"};
    // The run time is read when switched on: 300 from 1200 gives 1500, then a toggle every 800 up
    // to 4700. At 5000 the rest still lasts until 5200, hence Timer2 enabled.
    QTest::newRow("off and on again with a new run time")
        << 1 << Action([](Fixture& f, int n) {
               setSwitch(f, false);
               runTimeEdit(f, n)->setText("300");
               setSwitch(f, true);
           })
        << QStringList{cue(0, "AutoStart"),    on(0, 1),    off(1000, 1), cue(1200, "AutoStop"),
                       cue(1200, "AutoStart"), on(1200, 1), off(1500, 1), on(2300, 1),
                       off(3100, 1),           on(3900, 1), off(4700, 1)}
        << QStringList{"Timer1 disabled 300", "Timer2 enabled 500"};
    // Output 1's run timer is armed before its text is converted, and the output would be toggled
    // after that, so the failure at 1200 leaves the old 1000 counting and the output off. The tick
    // at 2200 switches on, and with a rest of 500 the next follows at 3700.
    QTest::newRow("off and on again with a run time that is no number")
        << 1 << Action([](Fixture& f, int n) {
               setSwitch(f, false);
               runTimeEdit(f, n)->setText("x");
               setSwitch(f, true);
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
    // The rest under way keeps its 500. The new 200 is read by the run tick at 2500, so the
    // toggles after that are 1200 apart: 3700 and 4900.
    QTest::newRow("rest time changed")
        << 4 << Action([](Fixture& f, int n) { restTimeEdit(f, n)->setText("200"); })
        << QStringList{cue(0, "AutoStart"), on(0, 4),     off(1000, 4),
                       on(2500, 4),         off(3700, 4), on(4900, 4)}
        << QStringList{"Timer8 enabled 200"};
    // A run time typed during the cycle is not taken up, as Timer7 still has 1000; it needs
    // switching on again.
    QTest::newRow("run time changed")
        << 4 << Action([](Fixture& f, int n) { runTimeEdit(f, n)->setText("300"); })
        << QStringList{cue(0, "AutoStart"), on(0, 4), off(1000, 4), on(2500, 4), off(4000, 4)}
        << QStringList{"Timer7 enabled 1000", "Timer8 disabled 500"};
    // The click inverts the output but leaves the timers alone: the ticks stay at 2500 and 4000
    // and now switch off and on.
    QTest::newRow("manual toggle")
        << 6 << Action([](Fixture& f, int n) { f.form1().ledButton(n)->click(); })
        << QStringList{cue(0, "AutoStart"), on(0, 6),     off(1000, 6),
                       on(1200, 6),         off(2500, 6), on(4000, 6)}
        << QStringList{"Timer11 enabled 1000", "Timer12 disabled 500"};
    // Here output 6 goes on at 1200 without a cue of its own, so the change shows in the tick at
    // 2500 switching off.
    QTest::newRow("Alle an switches every output on")
        << 6 << Action([](Fixture& f, int) { f.form1().Button2->click(); })
        << QStringList{cue(0, "AutoStart"), on(0, 6), off(1000, 6), off(2500, 6), on(4000, 6)}
        << QStringList{"Timer11 enabled 1000", "Timer12 disabled 500"};
    QTest::newRow("window opened and closed")
        << 8 << Action([](Fixture& f, int) { f.form1().Automatisierung1Click(); })
        << QStringList{cue(0, "AutoStart"),     on(0, 8),    off(1000, 8), at(1200, "show Auto"),
                       at(1200, "hidden Auto"), on(2500, 8), off(4000, 8)}
        << QStringList{"Timer15 enabled 1000", "Timer16 disabled 500"};
}

void TestAutomatic::whileRunning()
{
    QFETCH(int, output);
    QFETCH(Action, action);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, timers);

    Fixture fixture;
    fixture.log.clear();
    select(fixture, output, "1000", "500");
    setSwitch(fixture, true);
    fixture.advance(1200);
    // At 1200 every case is in the rest that began at 1000, so the actions all meet the same
    // state.
    action(fixture, output);
    fixture.engine.advanceTo(5000);

    QCOMPARE(withoutPort(fixture.log), expected);
    QCOMPARE(changedTimers(fixture), timers);
}

void TestAutomatic::runCount_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<QString>("runCount");
    QTest::addColumn<QString>("restTime");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("timers");

    // R = 200 and S = 100 from 0: the run ticks come at 200, 500, 800, 1100 ...
    for (int n : {1, 5}) {
        // The count is of run ticks, not of toggles: the switching on at 0 is not counted, so 1
        // means on at 0 and off at 200. The rest timer keeps its design state, since the last run
        // does not arm it. Output 1 is worth its own case beside 5, as it differs in the order of
        // arming and toggling.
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
    // An even count leaves the output on: off at 200, on at 500, then no more ticks.
    QTest::newRow("a run count in hexadecimal")
        << 2 << QStringLiteral("$2") << QStringLiteral("100")
        << QStringList{cue(0, "AutoStart"), on(0, 2), off(200, 2), on(500, 2)}
        << QStringList{"Timer3 disabled 200", "Timer4 disabled 100"};

    // Everything else is no limit and no error: the cycle runs on.
    const QStringList unlimited = {cue(0, "AutoStart"), on(0, 2),    off(200, 2),  on(500, 2),
                                   off(800, 2),         on(1100, 2), off(1400, 2), on(1700, 2)};
    // At 1800 exactly the rest that began at 1700 ends. A tick due at the limit still fires, so
    // Timer3 is already armed again and Timer4 disabled.
    const QStringList running = {"Timer3 enabled 200", "Timer4 disabled 100"};
    // A trailing blank, a fraction, zero, a negative number and one beyond 32 bits all count as no
    // limit, too.
    for (const char* text : {"Edit3", "", "0", "-3", "drei", "3 ", "2.5", "99999999999"})
        QTest::addRow("no limit: \"%s\"", text)
            << 2 << QString::fromUtf8(text) << QStringLiteral("100") << unlimited << running;
}

void TestAutomatic::runCount()
{
    QFETCH(int, output);
    QFETCH(QString, runCount);
    QFETCH(QString, restTime);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, timers);

    Fixture fixture;
    fixture.log.clear();
    select(fixture, output, "200", restTime);
    (autoWindow(fixture).*autoRowNames[output - 1].runCount)->setText(runCount);
    setSwitch(fixture, true);
    fixture.advance(1800);

    QCOMPARE(withoutPort(fixture.log), expected);
    QCOMPARE(changedTimers(fixture), timers);
}

void TestAutomatic::runCountStartsAfreshAtEverySwitchingOn()
{
    Fixture fixture;
    select(fixture, 3, "200", "100");
    // Edit8 is output 3's run count: with 2 in it the cycle ends after two run ticks.
    autoWindow(fixture).Edit8->setText(QStringLiteral("2"));
    fixture.log.clear();
    setSwitch(fixture, true);
    // Switched off after the first run, on again: two more runs, not one.
    fixture.engine.advanceTo(250);
    setSwitch(fixture, false);
    fixture.engine.advanceTo(1000);
    setSwitch(fixture, true);
    // A new count typed while the cycle runs waits for the next switching-on.
    autoWindow(fixture).Edit8->setText(QStringLiteral("1"));
    fixture.engine.advanceTo(3000);

    // One of two runs was used at 200. After switching on at 1000 the ticks at 1200 and 1500 both
    // come, so the count began anew; the 1 typed meanwhile would have ended it at 1200.
    QCOMPARE(withoutPort(fixture.log),
             (QStringList{cue(0, "AutoStart"), on(0, 3), off(200, 3), cue(250, "AutoStop"),
                          cue(1000, "AutoStart"), on(1000, 3), off(1200, 3), on(1500, 3)}));
    QCOMPARE(changedTimers(fixture), (QStringList{"Timer5 disabled 200", "Timer6 disabled 100"}));
}

void TestAutomatic::failures_data()
{
    QTest::addColumn<QList<Selection>>("selections");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("timers");

    // Null texts keep the design texts "Edit1" and "Edit2".
    QTest::newRow("design texts, output 1 first")
        << QList<Selection>{{1, {}, {}}, {3, "1000", "500"}}
        << QStringList{cue(0, "AutoStart"), error(0, "Edit1")} << QStringList{"Timer1 enabled 0"};
    // The start breaks off at output 4, so 5 never begins. Output 4's run timer is nevertheless
    // enabled at its design 1000 and ticks; each tick toggles, then fails on Edit2, and the run
    // timer goes on every 1000 without a rest.
    QTest::newRow("design texts, output 4 first")
        << QList<Selection>{{4, {}, {}}, {5, "1000", "500"}}
        << QStringList{cue(0, "AutoStart"), error(0, "Edit1"),    on(1000, 4), error(1000, "Edit2"),
                       off(2000, 4),        error(2000, "Edit2"), on(3000, 4), error(3000, "Edit2")}
        << QStringList{"Timer7 enabled 1000", "Timer8 enabled 1000"};
    // Output 2 is already running when 5 fails at 0, and 7 is not reached. Output 5 was not
    // toggled but its timer is armed with the design 1000, so it comes on at 1000 and goes off at
    // 2500, opposite to output 2.
    QTest::newRow("run time fails after an output started")
        << QList<Selection>{{2, "1000", "500"}, {5, "abc", "500"}, {7, "1000", "500"}}
        << QStringList{cue(0, "AutoStart"), on(0, 2),    error(0, "abc"), off(1000, 2),
                       on(1000, 5),         on(2500, 2), off(2500, 5)}
        << QStringList{"Timer3 enabled 1000", "Timer4 disabled 500", "Timer9 enabled 1000",
                       "Timer10 disabled 500"};
    // Output 1 reads the rest time before it toggles: each run tick fails first, so the output
    // stays on and a box comes every 1000.
    QTest::newRow("rest time fails, output 1 arms before toggling")
        << QList<Selection>{{1, "1000", "x"}}
        << QStringList{cue(0, "AutoStart"), on(0, 1), error(1000, "x"), error(2000, "x"),
                       error(3000, "x")}
        << QStringList{"Timer1 enabled 1000", "Timer2 enabled 1000"};
    // Output 6 toggles and then reads the rest time; the trailing blank makes it no number, so it
    // toggles every 1000 instead of every 1500.
    QTest::newRow("rest time fails, output 6 toggles first")
        << QList<Selection>{{6, "1000", "500 "}}
        << QStringList{cue(0, "AutoStart"), on(0, 6),           off(1000, 6),
                       error(1000, "500 "), on(2000, 6),        error(2000, "500 "),
                       off(3000, 6),        error(3000, "500 ")}
        << QStringList{"Timer11 enabled 1000", "Timer12 enabled 1000"};
}

void TestAutomatic::failures()
{
    QFETCH(QList<Selection>, selections);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, timers);

    Fixture fixture;
    fixture.log.clear();
    for (const Selection& selection : selections)
        select(fixture, selection.output, selection.runTime, selection.restTime);
    setSwitch(fixture, true);
    fixture.advance(3500);

    QCOMPARE(withoutPort(fixture.log), expected);
    QCOMPARE(changedTimers(fixture), timers);
    // A start that failed does not untick the switch.
    QVERIFY(fixture.form1().CheckBox9->isChecked());
}

void TestAutomatic::openingClearsSelectionAndLeavesCycles()
{
    Fixture fixture;
    TAuto& window = autoWindow(fixture);
    select(fixture, 2, "1000", "500");
    select(fixture, 5, "700", "300");
    setSwitch(fixture, true);
    for (int n = 1; n <= 8; ++n)
        (window.*autoRowNames[n - 1].selection)->setChecked(true);
    fixture.advance(1200);
    fixture.log.clear();

    QList<bool> checkedWhenShown;
    fixture.modality.maxOpenMs = 60000;
    fixture.modality.scripts[QStringLiteral("Auto")] = [&](QDialog&) {
        for (int n = 1; n <= 8; ++n)
            checkedWhenShown << (window.*autoRowNames[n - 1].selection)->isChecked();
        // Ticking a box while cycles run starts nothing.
        window.CheckBox3->setChecked(true);
        fixture.advance(2000);
        QTest::mouseClick(window.Button2, Qt::LeftButton);
    };
    fixture.form1().Automatisierung1Click();

    QCOMPARE(checkedWhenShown, QList<bool>(8, false));
    QVERIFY(!window.isVisible());
    QCOMPARE(withoutPort(fixture.log), (QStringList{at(1200, "show Auto"), on(1700, 5), on(2500, 2),
                                                    off(2700, 5), at(3200, "hidden Auto")}));
    // Both rests ended at 3000, so at 3200 the run timers count: output 2 to 4000, output 5 to
    // 3700. Output 3, ticked meanwhile, has no timer in the list.
    QCOMPARE(changedTimers(fixture), (QStringList{"Timer3 enabled 1000", "Timer4 disabled 500",
                                                  "Timer9 enabled 700", "Timer10 disabled 300"}));
    QCOMPARE(runTimeEdit(fixture, 2)->text(), QStringLiteral("1000"));
    QCOMPARE(restTimeEdit(fixture, 5)->text(), QStringLiteral("300"));
    // Opening clears the boxes, closing does not, so the tick made inside stays.
    QVERIFY(window.CheckBox3->isChecked());
}

void TestAutomatic::loeschenEmptiesEditsThenRunTickFails()
{
    Fixture fixture;
    TAuto& window = autoWindow(fixture);
    select(fixture, 2, "1000", "500");
    select(fixture, 7, "1000", "500");
    setSwitch(fixture, true);
    fixture.advance(1200);

    QStringList changes;
    for (QLineEdit* edit : window.findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textChanged, edit,
                [&changes, edit] { changes << edit->objectName(); });
    for (int n = 1; n <= 8; ++n) {
        QCheckBox* box = window.*autoRowNames[n - 1].selection;
        connect(box, &QCheckBox::toggled, box, [&changes, box] { changes << box->objectName(); });
    }
    // Taken while both rest timers count (1000 to 1500), to show afterwards that emptying the
    // edits touches no timer.
    const QStringList timersBefore = changedTimers(fixture);
    fixture.log.clear();

    fixture.modality.scripts[QStringLiteral("Auto")] = [&](QDialog&) {
        for (int n = 1; n <= 8; ++n)
            (window.*autoRowNames[n - 1].selection)->setChecked(true);
        // Drops the changes from opening and ticking, so that the list holds what the button
        // clicks cause. toggled needs a real change, hence the ticking before.
        changes.clear();
        QTest::mouseClick(window.Button1, Qt::LeftButton);
        QTest::mouseClick(window.Button2, Qt::LeftButton);
    };
    fixture.form1().Automatisierung1Click();

    QStringList expectedChanges;
    for (int number = 1; number <= 24; ++number)
        expectedChanges << QStringLiteral("Edit%1").arg(number);
    for (int n = 1; n <= 8; ++n)
        expectedChanges << QStringLiteral("CheckBox%1").arg(n);
    QCOMPARE(changes, expectedChanges);
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>())
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    QCOMPARE(changedTimers(fixture), timersBefore);

    // The rest ends at 1500 without reading a text. The run ticks at 2500 and 3500 toggle and then
    // fail on the emptied rest time, 2 before 7 as armed; the next would be at 4500.
    fixture.engine.advanceTo(4200);
    QCOMPARE(withoutPort(fixture.log),
             (QStringList{at(1200, "show Auto"), at(1200, "hidden Auto"), on(2500, 2),
                          error(2500, ""), on(2500, 7), error(2500, ""), off(3500, 2),
                          error(3500, ""), off(3500, 7), error(3500, "")}));
}

void TestAutomatic::repeatingFailureShowsOneBoxAtATime()
{
    Fixture fixture;
    select(fixture, 2, "1000", "x");
    // The user reads each box for 2.5 s before clicking OK; the timers go on meanwhile.
    fixture.prompts.whileErrorOpen = [&fixture] { fixture.advance(2500); };
    fixture.log.clear();
    setSwitch(fixture, true);
    fixture.advance(6000);

    // The first box is open from 1000 to 3500 and covers the failures at 2000 and 3000; the
    // failure at 4000 opens the second, open to 6500. The port lines at 1000 and 4000 follow the
    // error line because the port is written during the nested advance.
    QCOMPARE(fixture.log.lines(),
             (QStringList{cue(0, "AutoStart"), on(0, 2), port(10, 2), off(1000, 2),
                          error(1000, "x"), port(1000, 0), on(2000, 2), port(2000, 2), off(3000, 2),
                          port(3000, 0), on(4000, 2), error(4000, "x"), port(4000, 2), off(5000, 2),
                          port(5000, 0), on(6000, 2), port(6000, 2)}));
    QCOMPARE(fixture.prompts.maxOpenErrors, 1);
}

QTEST_MAIN(TestAutomatic)
#include "tst_automatic.moc"
