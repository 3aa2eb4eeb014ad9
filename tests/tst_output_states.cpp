/*
 * Checks that the eight output states have one owner, Outputs, and that whatever switches an
 * output goes through it. The first test drives an Outputs object alone; the other two use the
 * whole program in a Fixture, whose clock moves only by advance(), so the times in the log are
 * exact. Changes are observed through the signal changed(), the indicators and the byte that
 * arrives at port 888.
 */
#include "auto_window.h"
#include "control_names.h"
#include "cue_requests.h"
#include "fixture.h"
#include "main_window.h"
#include "outputs.h"
#include "time_window.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Logs every announcement of the output states, with the byte as it stands then.
void watchStates(Fixture& fixture)
{
    // The lambda keeps references to the fixture and its outputs, so both must outlive the
    // connection. The main form is the context object: the connection ends with it.
    const Outputs& states = fixture.core().outputs;
    QObject::connect(&states, &Outputs::changed, &fixture.form1(),
                     [&fixture, &states](int output, bool on) {
                         // Reading the byte inside the slot shows that the state is already stored
                         // when the signal is sent.
                         fixture.log.add(QStringLiteral("output %1 %2, byte %3")
                                             .arg(output)
                                             .arg(on ? "on" : "off")
                                             .arg(states.byte()));
                     });
}

} // namespace

class TestOutputStates : public QObject {
    Q_OBJECT
private slots:
    void announcesChangesOnly_data();
    void announcesChangesOnly();
    void everyRoadPassesThroughTheOwner();
    void indicatorsAndRefreshFollowTheOwner();
};

void TestOutputStates::announcesChangesOnly_data()
{
    QTest::addColumn<QList<int>>("steps"); // +n switches output n on, -n off
    QTest::addColumn<QStringList>("announced");
    QTest::addColumn<int>("byte");
    QTest::newRow("one on") << QList<int>{1} << QStringList{"1 on"} << 1;
    QTest::newRow("last on") << QList<int>{8} << QStringList{"8 on"} << 128;
    QTest::newRow("on twice") << QList<int>{3, 3} << QStringList{"3 on"} << 4;
    QTest::newRow("off while off") << QList<int>{-5} << QStringList{} << 0;
    // Outputs 1 and 3 give 1 + 4 = 5; switching 1 off again leaves 4.
    QTest::newRow("on, off") << QList<int>{1, 3, -1} << QStringList{"1 on", "3 on", "1 off"} << 4;
    QTest::newRow("all on") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8}
                            << QStringList{"1 on", "2 on", "3 on", "4 on",
                                           "5 on", "6 on", "7 on", "8 on"}
                            << 255;
}

// Without any window: a set that changes nothing is not announced, and the byte packs
// output n into bit n-1.
void TestOutputStates::announcesChangesOnly()
{
    QFETCH(QList<int>, steps);
    QFETCH(QStringList, announced);
    QFETCH(int, byte);
    // Declared before states, which is built on it, and so destroyed after it.
    CueRequests cues;
    Outputs states(cues);
    QStringList seen;
    connect(&states, &Outputs::changed, this, [&seen](int output, bool on) {
        seen << QStringLiteral("%1 %2").arg(output).arg(on ? "on" : "off");
    });
    for (const int step : steps)
        states.set(qAbs(step), step > 0);
    QCOMPARE(seen, announced);
    QCOMPARE(int(states.byte()), byte);
    // Asks for each output singly as well: with byte 4, isOn(3) is true and the other seven are
    // false.
    for (int n = 1; n <= outputCount; ++n)
        QCOMPARE(states.isOn(n), bool(byte & (1 << (n - 1))));
}

// Hand, "Alle an", "Alle aus", an automatic cycle, the time switch and the exit clear all
// change the outputs through their one owner, so one listener sees every change.
void TestOutputStates::everyRoadPassesThroughTheOwner()
{
    Fixture fixture; // 13:05:09.000
    fixture.program->showMainWindow();
    TForm1& form = fixture.form1();
    watchStates(fixture);

    fixture.core().switchboard.toggle(2);
    fixture.advance(10);
    // Output 2 is already on, so this announces seven changes and not eight.
    form.Button2->click();
    fixture.advance(10);
    form.Button1->click();
    fixture.advance(10);

    // Row index 2 belongs to output 3. It goes on at t=30 and off 300 ms later at t=330; one run
    // and a rest of 10000 ms keep it from coming again before the test ends at t=4030.
    TAuto& automatic = fixture.program->Auto();
    (automatic.*autoRowNames[2].runTime)->setText(QStringLiteral("300"));
    (automatic.*autoRowNames[2].restTime)->setText(QStringLiteral("10000"));
    (automatic.*autoRowNames[2].runCount)->setText(QStringLiteral("1"));
    (automatic.*autoRowNames[2].selection)->setChecked(true);
    form.CheckBox9->setChecked(true);
    fixture.advance(400);

    TTime1& timeSwitch = fixture.program->Time1();
    // Row index 4 belongs to output 5. The clock starts at 13:05:09, so 13:05:11 begins at t=2000
    // and 13:05:12 at t=3000; the log shows the switching 500 ms after each.
    const TimeRowNames& row = timeRowNames[4];
    (timeSwitch.*row.startTime)->setText(QStringLiteral("13:05:11"));
    (timeSwitch.*row.startDate)->setText(QStringLiteral("15.12.26"));
    (timeSwitch.*row.endTime)->setText(QStringLiteral("13:05:12"));
    (timeSwitch.*row.endDate)->setText(QStringLiteral("15.12.26"));
    (timeSwitch.*row.selection)->setChecked(true);
    form.CheckBox10->setChecked(true);
    fixture.advance(3600);

    // Gives the exit something to clear; with the outputs already off it would announce nothing.
    fixture.core().switchboard.toggle(7);
    form.Anschlsselschen1->trigger();

    // The filter drops the log's other entries. Within one click the outputs follow in rising
    // order, and the byte changes by one bit per entry.
    QCOMPARE(fixture.log.filtered(QStringLiteral(" output ")),
             QStringList({
                 "t=0 output 2 on, byte 2",     "t=10 output 1 on, byte 3",
                 "t=10 output 3 on, byte 7",    "t=10 output 4 on, byte 15",
                 "t=10 output 5 on, byte 31",   "t=10 output 6 on, byte 63",
                 "t=10 output 7 on, byte 127",  "t=10 output 8 on, byte 255",
                 "t=20 output 1 off, byte 254", "t=20 output 2 off, byte 252",
                 "t=20 output 3 off, byte 248", "t=20 output 4 off, byte 240",
                 "t=20 output 5 off, byte 224", "t=20 output 6 off, byte 192",
                 "t=20 output 7 off, byte 128", "t=20 output 8 off, byte 0",
                 "t=30 output 3 on, byte 4",    "t=330 output 3 off, byte 0",
                 "t=2500 output 5 on, byte 16", "t=3500 output 5 off, byte 0",
                 "t=4030 output 7 on, byte 64", "t=4030 output 7 off, byte 0",
             }));
    // The clock has not moved since the exit was triggered, so the zero at the port does not come
    // from a later refresh.
    QCOMPARE(fixture.port.byteAt(888), 0);
}

// The indicators show the owner's states, and the refresh cycle writes the owner's byte.
void TestOutputStates::indicatorsAndRefreshFollowTheOwner()
{
    Fixture fixture;
    TForm1& form = fixture.form1();
    fixture.core().switchboard.toggle(1);
    fixture.core().switchboard.toggle(6);
    // The clock has not moved yet: the indicators change with the toggle and do not wait for the
    // refresh.
    QVERIFY(form.indicator(1)->isChecked());
    QVERIFY(form.indicator(6)->isChecked());
    // Output 1 is bit 0 and output 6 is bit 5: 1 + 32 = 33.
    QCOMPARE(int(fixture.core().outputs.byte()), 33);
    // The port gets the byte with the refresh, so time has to pass before it is read.
    fixture.advance(10);
    QCOMPARE(fixture.port.byteAt(888), 33);
    fixture.core().switchboard.toggle(1);
    QVERIFY(!form.indicator(1)->isChecked());
    fixture.advance(10);
    QCOMPARE(fixture.port.byteAt(888), 32);
}

QTEST_MAIN(TestOutputStates)
#include "tst_output_states.moc"
