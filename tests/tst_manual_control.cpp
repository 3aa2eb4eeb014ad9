/*
 * Checks switching the eight outputs by hand: through the switchboard, the LED buttons, the all-on
 * and all-off controls and the engine's outputs themselves. A test builds a Fixture, whose clock
 * moves only with advance(), and then compares either the log, with its times, or a snapshot of
 * the form. A snapshot has one character per output in each of two groups: the LED image (8 lit, 1
 * switched off, 0 to 7 in turn at the start) and x or - for the indicator. watchOutputs() has to
 * run before the actions whose form changes a test expects in the log.
 */
#include "fixture.h"
#include "led_button.h"
#include "main_window.h"
#include "output_snapshot.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace {

// Builds an expected snapshot in the same text form as the overload that reads the window, so both
// compare as strings. With output 1 alone switched on it gives "leds 81234567 on x-------".
QString outputs(const QString& leds, const QString& on)
{
    return QStringLiteral("leds %1 on %2").arg(leds, on);
}

// Logs each change of an indicator, and the outputs as they stand when a cue starts, so
// the log shows in which order a handler changes cue, LED image and indicator.
void watchOutputs(Fixture& fixture)
{
    TForm1& form = fixture.form1();
    // The number is captured by value because the loop variable is gone when a signal arrives; the
    // fixture is captured by reference and must outlive the connections. The signal comes only on
    // a change, so setting an indicator to the state it already has leaves no line in the log.
    for (int n = 1; n <= 8; ++n)
        QObject::connect(form.indicator(n), &QCheckBox::toggled, &form, [&fixture, &form, n] {
            fixture.log.add(QStringLiteral("CheckBox%1 changed: %2").arg(n).arg(outputs(form)));
        });
    // The snapshot is taken inside the play call, so it still shows whatever the handler has yet
    // to change after starting the cue.
    fixture.sound.onPlay = [&fixture, &form](const QString&) {
        fixture.log.add(QStringLiteral("at cue: ") + outputs(form));
    };
}

} // namespace

// Qt Test runs a slot ending in _data first and then calls its partner once per row. No fixture is
// kept as a member, so each row starts again at t=0 with the outputs off.
class TestManualControl : public QObject {
    Q_OBJECT
private slots:
    void toggle_data();
    void toggle();
    void userClickIsCodeClick();
    void allOnAllOff_data();
    void allOnAllOff();
    void allOnAllOffFailing_data();
    void allOnAllOffFailing();
    void indicatorsIgnoreTheUser();
    void indicatorsAndLedsFollowTheOutputs();
};

void TestManualControl::toggle_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<QString>("startCue");
    QTest::addColumn<QString>("endCue");
    // The port value with only this output on: bit output - 1, so output 4 gives 1 << 3 = 8.
    QTest::addColumn<int>("byte");
    QTest::newRow("output 1") << 1 << "Sounds\\A1Start.wav"
                              << "Sounds\\A1Ende.wav" << 1;
    QTest::newRow("output 2") << 2 << "Sounds\\A2Start.wav"
                              << "Sounds\\A2Ende.wav" << 2;
    QTest::newRow("output 3") << 3 << "Sounds\\A3Start.wav"
                              << "Sounds\\A3Ende.wav" << 4;
    QTest::newRow("output 4") << 4 << "Sounds\\A4Start.wav"
                              << "Sounds\\A4Ende.wav" << 8;
    QTest::newRow("output 5") << 5 << "Sounds\\A5Start.wav"
                              << "Sounds\\A5Ende.wav" << 16;
    QTest::newRow("output 6") << 6 << "Sounds\\A6Start.wav"
                              << "Sounds\\A6Ende.wav" << 32;
    QTest::newRow("output 7") << 7 << "Sounds\\A7Start.wav"
                              << "Sounds\\A7Ende.wav" << 64;
    QTest::newRow("output 8") << 8 << "Sounds\\A8Start.wav"
                              << "Sounds\\A8Ende.wav" << 128;
}

// Two toggles: on with the start cue and the lit LED, off with the end cue and the unlit
// LED; the cue comes first, then the LED image, then the indicator, and the port follows at
// the next refresh tick.
void TestManualControl::toggle()
{
    QFETCH(int, output);
    QFETCH(QString, startCue);
    QFETCH(QString, endCue);
    QFETCH(int, byte);

    // The start picture, which the lines below edit in place. For output 3 it becomes "01834567"
    // with "--x-----", and then "01134567" with all dashes.
    QString leds = QStringLiteral("01234567");
    QString on = QStringLiteral("--------");
    const QString atStart = outputs(leds, on);
    leds[output - 1] = u'8';
    on[output - 1] = u'x';
    const QString switchedOn = outputs(leds, on);
    // Switching off gives image 1, not the digit from the start: output 5 goes from 4 to 8 to 1.
    // The picture after two toggles therefore differs from the first one, except for output 2,
    // which starts with 1.
    leds[output - 1] = u'1';
    on[output - 1] = u'-';
    const QString switchedOff = outputs(leds, on);
    const QString indicator = QStringLiteral("CheckBox%1 changed: ").arg(output);

    Fixture fixture;
    TForm1& form = fixture.form1();
    watchOutputs(fixture);
    // Stops on a refresh tick that is already over when the toggle comes, so the port must wait
    // for the next one at t=20.
    fixture.advance(15);
    fixture.core().switchboard.toggle(output);
    // Compared before time moves on: the form changes within the call and needs no tick.
    QCOMPARE(outputs(form), switchedOn);
    fixture.advance(10);
    fixture.core().switchboard.toggle(output);
    QCOMPARE(outputs(form), switchedOff);
    fixture.advance(5);

    // The whole log is compared, so an extra port line, a second cue or a changed order fails the
    // test as well. The snapshot at each cue equals the one before the toggle, which proves that
    // the cue comes first.
    const QStringList expected = {
        QStringLiteral("t=0 port 888 = 0"),
        QStringLiteral("t=15 cue ") + startCue,
        QStringLiteral("t=15 at cue: ") + atStart,
        QStringLiteral("t=15 ") + indicator + switchedOn,
        QStringLiteral("t=20 port 888 = %1").arg(byte),
        QStringLiteral("t=25 cue ") + endCue,
        QStringLiteral("t=25 at cue: ") + switchedOn,
        QStringLiteral("t=25 ") + indicator + switchedOff,
        QStringLiteral("t=30 port 888 = 0"),
    };
    QCOMPARE(fixture.log.lines(), expected);
}

// Every LED button's click runs the toggle of its own output, exactly as the code click
// does, cue included.
void TestManualControl::userClickIsCodeClick()
{
    // Output 3 comes twice, so that one button is also tried for switching off.
    const QList<int> clicks = {1, 2, 3, 4, 5, 6, 7, 8, 3};
    Fixture byUser;
    Fixture byCode;
    byUser.program->showMainWindow();
    byCode.program->showMainWindow();
    for (const int n : clicks) {
        // Both fixtures move by the same steps, because the logs compared below carry the times.
        byUser.advance(7);
        byCode.advance(7);
        QTest::mouseClick(byUser.form1().ledButton(n), Qt::LeftButton);
        byCode.core().switchboard.toggle(n);
    }
    byUser.advance(10);
    byCode.advance(10);

    QCOMPARE(byUser.log.lines(), byCode.log.lines());
    // One cue per click, nine in all: eight start cues and one end cue. Without this count, two
    // logs that both lack the cues would still be equal.
    QCOMPARE(byUser.log.filtered(QStringLiteral(" cue ")).size(), clicks.size());
    QCOMPARE(outputs(byUser.form1()), QStringLiteral("leds 88188888 on xx-xxxxx"));
    QCOMPARE(outputs(byCode.form1()), QStringLiteral("leds 88188888 on xx-xxxxx"));
    // All outputs but number 3 are on: 255 - 4 = 251.
    QCOMPARE(byUser.port.byteAt(888), 251);
}

void TestManualControl::allOnAllOff_data()
{
    // Chooses the way in: both rows expect the same log, so menu items and push buttons must
    // behave alike.
    QTest::addColumn<bool>("menu");
    QTest::newRow("push buttons") << false;
    QTest::newRow("menu items") << true;
}

// "Alle an" sets the indicators 1 to 8, then the LEDs, then writes the packed byte at once;
// "Alle aus" writes 0 at once, then clears the indicators and the LEDs. Neither sounds.
void TestManualControl::allOnAllOff()
{
    QFETCH(bool, menu);
    Fixture fixture;
    fixture.program->showMainWindow();
    TForm1& form = fixture.form1();
    // Button1 is the one for all off and Button2 the one for all on.
    const auto allOff = [&] {
        if (menu)
            form.Alleaus1->trigger();
        else
            QTest::mouseClick(form.Button1, Qt::LeftButton);
    };
    const auto allOn = [&] {
        if (menu)
            form.Allean1->trigger();
        else
            QTest::mouseClick(form.Button2, Qt::LeftButton);
    };
    watchOutputs(fixture);

    fixture.advance(3);
    allOff();
    // One write at the start and one from the click at t=3, before the first refresh tick, so the
    // second can only come from the click itself.
    QCOMPARE(fixture.port.writes().size(), 2);
    QCOMPARE(fixture.port.writes().last().time, 3);
    QCOMPARE(fixture.port.writes().last().value, 0);
    // Nothing was on, yet the LEDs leave their start images: all off sets each of them to 1.
    QCOMPARE(outputs(form), QStringLiteral("leds 11111111 on --------"));
    fixture.advance(10);
    allOn();
    QCOMPARE(outputs(form), QStringLiteral("leds 88888888 on xxxxxxxx"));
    fixture.advance(4);
    // Switches one output off in between, so the all-off that follows meets a mixed state.
    fixture.core().switchboard.toggle(3);
    fixture.advance(8);
    allOff();
    QCOMPARE(outputs(form), QStringLiteral("leds 11111111 on --------"));
    fixture.advance(10);

    // The missing lines count too. The write of 0 at t=3 repeats the value on the port and does
    // not show in the log, and CheckBox3 has no line at t=25 because it went off at t=17. At t=13
    // the LEDs still read 1 while the indicators fill up, which shows that they are lit
    // afterwards.
    const QStringList expected = {
        QStringLiteral("t=0 port 888 = 0"),
        QStringLiteral("t=13 CheckBox1 changed: leds 11111111 on x-------"),
        QStringLiteral("t=13 CheckBox2 changed: leds 11111111 on xx------"),
        QStringLiteral("t=13 CheckBox3 changed: leds 11111111 on xxx-----"),
        QStringLiteral("t=13 CheckBox4 changed: leds 11111111 on xxxx----"),
        QStringLiteral("t=13 CheckBox5 changed: leds 11111111 on xxxxx---"),
        QStringLiteral("t=13 CheckBox6 changed: leds 11111111 on xxxxxx--"),
        QStringLiteral("t=13 CheckBox7 changed: leds 11111111 on xxxxxxx-"),
        QStringLiteral("t=13 CheckBox8 changed: leds 11111111 on xxxxxxxx"),
        QStringLiteral("t=13 port 888 = 255"),
        QStringLiteral("t=17 cue Sounds\\A3Ende.wav"),
        QStringLiteral("t=17 at cue: leds 88888888 on xxxxxxxx"),
        QStringLiteral("t=17 CheckBox3 changed: leds 88188888 on xx-xxxxx"),
        QStringLiteral("t=20 port 888 = 251"),
        QStringLiteral("t=25 port 888 = 0"),
        QStringLiteral("t=25 CheckBox1 changed: leds 88188888 on -x-xxxxx"),
        QStringLiteral("t=25 CheckBox2 changed: leds 88188888 on ---xxxxx"),
        QStringLiteral("t=25 CheckBox4 changed: leds 88188888 on ----xxxx"),
        QStringLiteral("t=25 CheckBox5 changed: leds 88188888 on -----xxx"),
        QStringLiteral("t=25 CheckBox6 changed: leds 88188888 on ------xx"),
        QStringLiteral("t=25 CheckBox7 changed: leds 88188888 on -------x"),
        QStringLiteral("t=25 CheckBox8 changed: leds 88188888 on --------"),
    };
    QCOMPARE(fixture.log.lines(), expected);
}

void TestManualControl::allOnAllOffFailing_data()
{
    QTest::addColumn<bool>("allOn");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("error");
    const QString notANumber = QStringLiteral("'$' ist kein gültiger Integerwert.");
    const QString refusedWrite = QStringLiteral("Privilegierte Anweisung.");
    // Outputs 1 and 8 as the test leaves them before the click; "Alle aus" must not touch them.
    const QString unchanged = QStringLiteral("leds 81234568 on x------x");
    const QString allLit = QStringLiteral("leds 88888888 on xxxxxxxx");
    QTest::newRow("Alle aus, address no number") << false << false << unchanged << notANumber;
    QTest::newRow("Alle aus, write refused") << false << true << unchanged << refusedWrite;
    QTest::newRow("Alle an, address no number") << true << false << allLit << notANumber;
    QTest::newRow("Alle an, write refused") << true << true << allLit << refusedWrite;
}

// "Alle aus" fails at its first step and changes nothing; "Alle an" has switched and lit
// everything when its write fails. Either way the port is not written.
void TestManualControl::allOnAllOffFailing()
{
    QFETCH(bool, allOn);
    QFETCH(bool, refused);
    QFETCH(QString, after);
    QFETCH(QString, error);
    Fixture fixture;
    fixture.program->showMainWindow();
    TForm1& form = fixture.form1();
    fixture.core().switchboard.toggle(1);
    fixture.core().switchboard.toggle(8);
    fixture.advance(13);
    // Outputs 1 and 8 give 1 + 128 = 129. The check makes sure that the port holds a value other
    // than 0 and 255, so a write by either button would show.
    QCOMPARE(fixture.port.byteAt(888), 129);
    // Cleared before the fault is set up, so that the comparison below admits exactly one error
    // line and nothing else.
    fixture.log.clear();

    if (refused)
        fixture.port.refusing = true;
    else
        fixture.program->port().setAddress(OutputAddress::fromDialogText(QString()));
    QTest::mouseClick(allOn ? form.Button2 : form.Button1, Qt::LeftButton);
    Fixture::settle();

    QCOMPARE(fixture.log.lines(), QStringList{QStringLiteral("t=13 error Velumat: ") + error});
    QCOMPARE(outputs(form), after);
    // The last write is still that of the refresh tick at t=10; one made by the click would carry
    // t=13.
    QCOMPARE(fixture.port.writes().last().time, 10);
    QCOMPARE(fixture.port.byteAt(888), 129);
}

void TestManualControl::indicatorsIgnoreTheUser()
{
    Fixture fixture;
    fixture.program->showMainWindow();
    TForm1& form = fixture.form1();
    for (int n = 1; n <= 8; ++n) {
        QCheckBox* box = form.indicator(n);
        // Aims near the left edge, at the box itself; without a position the click would go to the
        // centre of the widget.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    // Checked before the keys are tried, since a Space that worked would undo a click that worked
    // and hide both.
    QCOMPARE(outputs(form), QStringLiteral("leds 01234567 on --------"));
    for (int n = 1; n <= 8; ++n) {
        form.indicator(n)->setFocus();
        QTest::keyClick(form.indicator(n), Qt::Key_Space);
    }
    fixture.advance(20);
    QCOMPARE(outputs(form), QStringLiteral("leds 01234567 on --------"));
    QCOMPARE(fixture.log.lines(), QStringList{QStringLiteral("t=0 port 888 = 0")});
}

// Whatever changes the engine's outputs (a cycle, the time switch, a command), the indicators
// and LED buttons show it: one output's LED and indicator at once, after all on or all off
// every LED.
void TestManualControl::indicatorsAndLedsFollowTheOutputs()
{
    Fixture fixture;
    TForm1& form = fixture.form1();
    Outputs& states = fixture.core().outputs;
    // Goes to the outputs directly, past the switchboard. No time is advanced in this test, so the
    // form has to follow within each call.
    states.toggle(1);
    states.set(6, true);
    QCOMPARE(outputs(form), QStringLiteral("leds 81234867 on x----x--"));
    // Only the first LED changes, from 8 to 1; the outputs not yet switched keep their start
    // digits.
    states.set(1, false);
    QCOMPARE(outputs(form), QStringLiteral("leds 11234867 on -----x--"));
    states.setAll(false);
    QCOMPARE(outputs(form), QStringLiteral("leds 11111111 on --------"));
    states.setAll(true);
    QCOMPARE(outputs(form), QStringLiteral("leds 88888888 on xxxxxxxx"));
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(TestManualControl)
#include "tst_manual_control.moc"
