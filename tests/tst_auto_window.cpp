/*
 * Drives the automatic-control window through a Fixture and compares the time-stamped log lines,
 * the controls and the engine's rows with what is expected. Time is virtual: a test fills rows
 * with select(), flips the switch with setSwitch() and then advances the fixture, so a cycle of
 * several seconds runs at once and with exact times. Clearing the log marks the point from which
 * lines count. Scripts stored under the window's name act as the user while it is open.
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
#include <limits>

namespace {

TAuto& autoWindow(Fixture& fixture)
{
    return fixture.program->Auto();
}

// Outputs count from 1 to 8, the table from 0. Its entries are pointers to members, so .* picks
// the edit out of this fixture's window.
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
    // Null and empty differ here: an empty text is set like any other and empties the edit.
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
    Fixture::settle();
}

QString error(qint64 t, const QString& text)
{
    return at(t, QStringLiteral("error Velumat: '%1' ist kein gültiger Integerwert.").arg(text));
}

} // namespace

// The automatic-control window as a view of the cycle engine: its controls, what is typed and
// ticked reaching the engine and the engine's rows shown, the switch, the boxes of failing
// cycles and the window's own buttons. The cycles themselves are tested on the engine alone.
class TestAutoWindow : public QObject {
    Q_OBJECT
private slots:
    void window();
    void rowControls_data();
    void rowControls();
    void typedTextsAndTicksReachTheEngine_data();
    void typedTextsAndTicksReachTheEngine();
    void switchRunsTheCycles();
    void failingStartShowsTheBoxWithTheSwitchOn();
    void openingClearsSelectionAndLeavesCycles();
    void loeschenEmptiesEditsThenRunTickFails();
    void repeatingFailureShowsOneBoxAtATime();
};

void TestAutoWindow::window()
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
    // QRect::bottom() is top + height - 1, so a bar flush with the lower edge of a 538 pixel high
    // window ends at 537.
    QCOMPARE(window.StatusBar1->geometry().bottom(), 538 - 1);

    QStringList names;
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>())
        names << edit->objectName();
    // Sorting is by text, which puts Edit10 before Edit2; as both lists are sorted alike, the
    // order in which findChildren() meets the edits does not matter.
    names.sort();
    QStringList expected;
    for (int number = 1; number <= 24; ++number)
        expected << QStringLiteral("Edit%1").arg(number);
    expected.sort();
    QCOMPARE(names, expected);
}

// Qt Test calls this before rowControls() and runs that once for each row added here.
void TestAutoWindow::rowControls_data()
{
    QTest::addColumn<int>("output");
    for (int n = 1; n <= 8; ++n)
        QTest::addRow("output %d", n) << n;
}

void TestAutoWindow::rowControls()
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
        // The design texts are the same in each row, whatever the edit's object name: output 5
        // also starts with Edit1, Edit2 and Edit3.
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
    // Both rectangles are in the panel's coordinates, which holds because the line above has shown
    // the panel to be the edit's parent.
    QVERIFY(edits[1]->geometry().contains(panel->rect().center()));
}

void TestAutoWindow::typedTextsAndTicksReachTheEngine_data()
{
    rowControls_data();
}

// What is typed and ticked in a row is the engine's at once, and what the engine's row holds
// (restored, cleared) shows in the controls.
void TestAutoWindow::typedTextsAndTicksReachTheEngine()
{
    QFETCH(int, output);
    Fixture fixture;
    TAuto& window = autoWindow(fixture);
    const AutoRowNames& names = autoRowNames[output - 1];
    CycleEngine& cycles = fixture.core().cycles;

    // The key goes to the end of the design text, so Edit1 becomes Edit10; typing, unlike
    // setText(), takes the path of a user's keystroke.
    QTest::keyClicks(window.*names.runTime, QStringLiteral("0"));
    (window.*names.restTime)->setText(QStringLiteral("250"));
    (window.*names.runCount)->setText(QStringLiteral("$3"));
    QTest::mouseClick(window.*names.selection, Qt::LeftButton);
    // The engine keeps the texts unconverted: $3 arrives as typed and is not turned into a number
    // here.
    QCOMPARE(cycles.row(output), (CycleRow{true, QStringLiteral("Edit10"), QStringLiteral("250"),
                                           QStringLiteral("$3")}));

    cycles.setRunTime(output, QStringLiteral("1500"));
    cycles.setSelected(output, false);
    QCOMPARE((window.*names.runTime)->text(), QStringLiteral("1500"));
    QVERIFY(!(window.*names.selection)->isChecked());
    // The other seven rows must still equal a default row, which would catch a control wired to
    // the wrong output.
    for (int n = 1; n <= 8; ++n)
        if (n != output)
            QCOMPARE(cycles.row(n), CycleRow());
}

// The switch "Automatischesteuerung" starts and stops the cycles selected in the window; an
// LED click toggles as in any cycle.
void TestAutoWindow::switchRunsTheCycles()
{
    Fixture fixture;
    fixture.log.clear();
    select(fixture, 4, "1000", "500");
    // Switched on by hand first, so that automatic control begins by toggling output 4 off. Both
    // happen at 0, before the port is written, so the first port line is the 8 (output 4's bit) at
    // 1000.
    fixture.form1().ledButton(4)->click();
    setSwitch(fixture, true);
    fixture.engine.advanceTo(3000);
    setSwitch(fixture, false);
    // A cycle still running would toggle at 4000, so these five seconds prove the stop.
    fixture.advance(5000);

    QCOMPARE(fixture.log.lines(),
             (QStringList{on(0, 4), cue(0, "AutoStart"), off(0, 4), on(1000, 4), port(1000, 8),
                          off(2500, 4), port(2500, 0), cue(3000, "AutoStop")}));
    QVERIFY(!fixture.core().switchboard.automaticControl());
}

// A run time that is no number stops the start at its output: the box tells it, and the switch
// shows automatic control on, as it is.
void TestAutoWindow::failingStartShowsTheBoxWithTheSwitchOn()
{
    Fixture fixture;
    fixture.log.clear();
    select(fixture, 2, "1000", "500");
    // Outputs start in ascending order: 2 is on before 5 fails, and the failing text is read
    // before output 5 is toggled, so no line for 5 appears.
    select(fixture, 5, "abc", "500");
    setSwitch(fixture, true);

    QCOMPARE(fixture.log.without(QStringLiteral(" port ")),
             (QStringList{cue(0, "AutoStart"), on(0, 2), error(0, "abc")}));
    QVERIFY(fixture.form1().CheckBox9->isChecked());
    QVERIFY(fixture.core().switchboard.automaticControl());
}

void TestAutoWindow::openingClearsSelectionAndLeavesCycles()
{
    Fixture fixture;
    TAuto& window = autoWindow(fixture);
    select(fixture, 2, "1000", "500");
    select(fixture, 5, "700", "300");
    setSwitch(fixture, true);
    // All boxes are ticked after the start, so that the clearing on opening is seen on all eight,
    // while cycles run for 2 and 5 alone.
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
    // Output 2 toggles at 1000, 2500 and 4000, output 5 at 700, 1700, 2700 and 3700; the window is
    // open from 1200 to 3200 and the log shows the toggles that fall in between.
    QCOMPARE(fixture.log.without(QStringLiteral(" port ")),
             (QStringList{at(1200, "show Auto"), on(1700, 5), on(2500, 2), off(2700, 5),
                          at(3200, "hidden Auto")}));
    QCOMPARE(runTimeEdit(fixture, 2)->text(), QStringLiteral("1000"));
    QCOMPARE(restTimeEdit(fixture, 5)->text(), QStringLiteral("300"));
    QVERIFY(window.CheckBox3->isChecked());
}

void TestAutoWindow::loeschenEmptiesEditsThenRunTickFails()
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
    fixture.log.clear();

    fixture.modality.scripts[QStringLiteral("Auto")] = [&](QDialog&) {
        // Opening has just cleared the boxes. They are ticked again because toggled is emitted
        // only on a change, and the list is then emptied so that it holds nothing but what the two
        // button clicks do.
        for (int n = 1; n <= 8; ++n)
            (window.*autoRowNames[n - 1].selection)->setChecked(true);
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

    // The run interval was set at the start, so nothing fails at 1500 when the rest ends. The run
    // ticks at 2500 and 3500 toggle, then fail on the emptied rest time; the run timer stays armed
    // and ticks again after 1000, and 4200 ends before the tick at 4500.
    fixture.engine.advanceTo(4200);
    QCOMPARE(fixture.log.without(QStringLiteral(" port ")),
             (QStringList{at(1200, "show Auto"), at(1200, "hidden Auto"), on(2500, 2),
                          error(2500, ""), on(2500, 7), error(2500, ""), off(3500, 2),
                          error(3500, ""), off(3500, 7), error(3500, "")}));
}

void TestAutoWindow::repeatingFailureShowsOneBoxAtATime()
{
    Fixture fixture;
    select(fixture, 2, "1000", "x");
    // The user reads each box for 2.5 s before clicking OK; the timers go on meanwhile.
    fixture.prompts.whileErrorOpen = [&fixture] { fixture.advance(2500); };
    fixture.log.clear();
    setSwitch(fixture, true);
    fixture.advance(6000);

    // The first box is open from 1000 to 3500, so the failures at 2000 and 3000 bring no box of
    // their own. The one at 4000 opens the second, which lasts to 6500; that nested advance is
    // what delivers the ticks at 5000 and 6000.
    QCOMPARE(fixture.log.lines(),
             (QStringList{cue(0, "AutoStart"), on(0, 2), port(10, 2), off(1000, 2),
                          error(1000, "x"), port(1000, 0), on(2000, 2), port(2000, 2), off(3000, 2),
                          port(3000, 0), on(4000, 2), error(4000, "x"), port(4000, 2), off(5000, 2),
                          port(5000, 0), on(6000, 2), port(6000, 2)}));
    QCOMPARE(fixture.prompts.maxOpenErrors, 1);
}

QTEST_MAIN(TestAutoWindow)
#include "tst_auto_window.moc"
