#include "board_rigs.h"
#include "control_names.h"
#include "eliding_label.h"
#include "fixture.h"
#include "main_window.h"
#include "port_held.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

// The whole program with a relay board's address in place of a port: every way the outputs
// are written goes through the board's writer, on virtual time, against an LCUS board on a
// real pseudo-terminal and HID and FT245 boards on the fake libraries. Another lock object on
// the fixture's lock folder stands for another program.
class TestBoardWiring : public QObject {
    Q_OBJECT
private slots:
    void lcusBoardFollowsHandCycleTimeSwitchAndExitClear();
    void commandsInAnOutageShowTheirBoxTheRefreshOnce();
    void wrongBoardTextFailsBeforeAnythingIsWritten();
    void anotherAddressClosesTheBoard();
    void refreshRestsWhileTheBoardHasTheOutputs();
    void statusBarSaysWhenTheBoardIsBack();
    void startOnABoardAnotherProgramDrives_data();
    void startOnABoardAnotherProgramDrives();
    void boardFoundLaterIsNotWrittenWhileAnotherProgramHasIt();
};

namespace {

// The frames of outputs switched to one level, as the LCUS board gets them.
QStringList lcusFrames(const QList<int>& relays, bool on)
{
    QStringList frames;
    for (const int relay : relays)
        frames << QStringLiteral("A0 %1 %2 %3")
                      .arg(relay, 2, 10, QLatin1Char('0'))
                      .arg(on ? QStringLiteral("01") : QStringLiteral("00"))
                      .arg(0xA0 + relay + (on ? 1 : 0), 2, 16)
                      .toUpper();
    return frames;
}

const QList<int> allRelays = {1, 2, 3, 4, 5, 6, 7, 8};

// Lets ms pass in steps of 10 ms and stamps what the board received with the time it came.
QStringList run(Fixture& fixture, PtyBoard& board, qint64 ms)
{
    QStringList stamped;
    for (qint64 step = 0; step < ms; step += 10) {
        fixture.advance(10);

        for (const QString& frame : board.frames())
            stamped << QStringLiteral("t=%1 %2").arg(fixture.engine.now()).arg(frame);
    }
    return stamped;
}

// The stamped frames without the whole state sent again every second.
QStringList changesOnly(const QStringList& stamped)
{
    QMap<qint64, QStringList> byTime;
    for (const QString& line : stamped)
        byTime[line.section(u' ', 0, 0).mid(2).toLongLong()] << line;
    QStringList changes;
    for (const QStringList& lines : byTime)
        if (lines.size() < allRelays.size())
            changes << lines;
    return changes;
}

QStringList errorBoxes(Fixture& fixture)
{
    return fixture.log.filtered(QStringLiteral(" error "));
}

} // namespace

// The start-up clear, a LED button, a cycle, the time switch and "Anschlüsse löschen", each
// seen as the exact frames on the far end of the terminal; the whole state comes again once a
// second and nothing is sent more often than every 50 ms.
void TestBoardWiring::lcusBoardFollowsHandCycleTimeSwitchAndExitClear()
{
    PtyBoard board;
    Fixture f(false);
    f.options.port = OutputAddress::fromCommandLine(QStringLiteral("lcus:") + board.path());
    f.start();
    QCOMPARE(board.frames(), lcusFrames(allRelays, false));

    // By hand: output 1 goes on at the first refresh tick 50 ms after the start-up clear.
    f.core().switchboard.toggle(1);
    QCOMPARE(run(f, board, 100), QStringList({"t=50 A0 01 01 A2"}));

    // A cycle on output 2: 300 ms on, 300 ms off.
    TAuto& automatic = f.program->Auto();
    (automatic.*autoRowNames[1].runTime)->setText(QStringLiteral("300"));
    (automatic.*autoRowNames[1].restTime)->setText(QStringLiteral("300"));
    (automatic.*autoRowNames[1].selection)->setChecked(true);
    f.form1().CheckBox9->setChecked(true);
    const QStringList cycle = run(f, board, 1300);
    // Output 2 goes on at t=110, off at t=400 and on again at t=1000, when the whole state
    // has just gone out: the change follows 50 ms later.
    QCOMPARE(changesOnly(cycle),
             QStringList({"t=110 A0 02 01 A3", "t=400 A0 02 00 A2", "t=1050 A0 02 01 A3"}));
    // The whole state once a second.
    QCOMPARE(cycle.size() - changesOnly(cycle).size(), allRelays.size());
    f.form1().CheckBox9->setChecked(false);
    QCOMPARE(board.relays(), quint8(0x03));

    // The time switch: output 3 on from 13:05:12 to 13:05:13 (the clock started at 13:05:09).
    TTime1& time = f.program->Time1();
    const TimeRowNames& row = timeRowNames[2];
    (time.*row.startTime)->setText(QStringLiteral("13:05:12"));
    (time.*row.startDate)->setText(QStringLiteral("15.12.26"));
    (time.*row.endTime)->setText(QStringLiteral("13:05:13"));
    (time.*row.endDate)->setText(QStringLiteral("15.12.26"));
    (time.*row.selection)->setChecked(true);
    f.form1().CheckBox10->setChecked(true);
    QCOMPARE(changesOnly(run(f, board, 4000)),
             QStringList({"t=3500 A0 03 01 A4", "t=4500 A0 03 00 A3"}));
    f.form1().CheckBox10->setChecked(false);
    QCOMPARE(board.relays(), quint8(0x03));

    // "Anschlüsse löschen": the outputs that were on go off, and nothing follows.
    f.prompts.answers.enqueue(Answer::Yes);
    f.form1().findChild<QAction*>(QStringLiteral("Anschlsselschen1"))->trigger();
    f.program.reset();
    QCOMPARE(board.frames(), lcusFrames({1, 2}, false));
    QCOMPARE(board.relays(), quint8(0));
    QCOMPARE(errorBoxes(f), QStringList());
}

// The board unplugged while the refresh runs: one box for the refresh, one for every command
// meanwhile; back again, it gets the wanted outputs, which the LEDs showed all along.
void TestBoardWiring::commandsInAnOutageShowTheirBoxTheRefreshOnce()
{
    HidRig rig;
    Fixture f(false);
    f.options.port = OutputAddress::fromCommandLine(QStringLiteral("hid:ABCDE"));
    f.start();
    f.advance(100);
    rig.unplug();
    f.core().switchboard.toggle(2);
    f.advance(3000);
    const QString lost = QStringLiteral("Relaiskarte hid:ABCDE nicht erreichbar: ");
    QCOMPARE(errorBoxes(f).size(), 1);
    QVERIFY2(errorBoxes(f).first().contains(lost), qPrintable(errorBoxes(f).first()));

    f.form1().Button2->click();
    Fixture::settle();
    f.advance(500);
    f.form1().Button2->click();
    Fixture::settle();
    QCOMPARE(errorBoxes(f).size(), 3);
    QVERIFY(errorBoxes(f).last().contains(lost));
    QCOMPARE(int(f.core().outputs.byte()), 0xFF);

    rig.plugIn();
    f.advance(1100);
    QCOMPARE(rig.outputs(), quint8(0x0F));
    QCOMPARE(errorBoxes(f).size(), 3);
}

// A board's kind with a wrong rest: the write fails with the reason, the board is never
// looked for, and no port is written either.
void TestBoardWiring::wrongBoardTextFailsBeforeAnythingIsWritten()
{
    HidRig rig;
    Fixture f;
    f.advance(15);
    const int searches = rig.searches();
    f.port.clearWrites();
    f.program->port().setAddress(OutputAddress::fromDialogText(QStringLiteral("hid:AB")));
    f.form1().Button2->click();
    Fixture::settle();
    QCOMPARE(errorBoxes(f).size(), 1);
    QVERIFY2(errorBoxes(f).first().contains(QStringLiteral("„hid:AB“: Die Kennung")),
             qPrintable(errorBoxes(f).first()));
    QCOMPARE(rig.searches(), searches);
    QCOMPARE(rig.sent(), QStringList());
    QVERIFY(f.port.writes().isEmpty());
}

// From a board to a port and back: the board is closed with its outputs as they were, the
// port written from the next tick; back on the board, its whole state is sent at once.
void TestBoardWiring::anotherAddressClosesTheBoard()
{
    HidRig rig;
    Fixture f(false);
    f.options.port = OutputAddress::fromCommandLine(QStringLiteral("hid:ABCDE"));
    f.start();
    f.core().switchboard.toggle(1);
    f.advance(100);
    QCOMPARE(rig.outputs(), quint8(0x01));
    f.port.clearWrites();

    f.program->port().setAddress(OutputAddress::fromDialogText(QStringLiteral("378")));
    QVERIFY(fakeBoards().log->lines().last().endsWith(QLatin1String(" close")));
    f.core().switchboard.toggle(2);
    f.advance(10);
    QCOMPARE(f.port.byteAt(888), 3);
    QCOMPARE(rig.outputs(), quint8(0x01));

    rig.sent();
    f.program->port().setAddress(OutputAddress::fromDialogText(QStringLiteral("HID:ABCDE")));
    f.advance(10);
    QCOMPARE(rig.outputs(), quint8(0x03));
    QCOMPARE(errorBoxes(f), QStringList());
}

// The board's writer keeps the board right by itself, so the refresh rests once the board has
// the outputs instead of waking the program a hundred times a second: a change still goes out
// at once, and a port taken in the board's place is refreshed again straight away.
void TestBoardWiring::refreshRestsWhileTheBoardHasTheOutputs()
{
    HidRig rig;
    Fixture f(false);
    f.options.port = OutputAddress::fromCommandLine(QStringLiteral("hid:ABCDE"));
    f.start();
    const Timer& refresh = f.core().switchboard.refreshTimer();
    f.advance(100);
    QCOMPARE(f.engine.nextTick(refresh), -1);

    f.core().switchboard.toggle(1);
    Fixture::settle();
    QCOMPARE(rig.outputs(), quint8(0x01));
    QCOMPARE(f.engine.nextTick(refresh), -1);
    // Nothing due for a while: the board's own timer sends the whole state, the refresh sleeps.
    f.advance(3000);
    QCOMPARE(f.engine.nextTick(refresh), -1);
    QCOMPARE(rig.outputs(), quint8(0x01));

    // An interval of 0 stops the writes on a board too, until another interval is confirmed.
    Switchboard& switchboard = f.core().switchboard;
    switchboard.setRefreshIntervalText(QStringLiteral("0"));
    switchboard.confirmRefreshInterval();
    switchboard.toggle(2);
    f.advance(3000);
    QCOMPARE(rig.outputs(), quint8(0x01));
    switchboard.setRefreshIntervalText(QStringLiteral("10"));
    switchboard.confirmRefreshInterval();
    f.advance(100);
    QCOMPARE(rig.outputs(), quint8(0x03));
    QCOMPARE(f.engine.nextTick(refresh), -1);

    // A port in the board's place, with no output changed.
    f.port.clearWrites();
    f.program->port().setAddress(OutputAddress::fromDialogText(QStringLiteral("378")));
    f.advance(10);
    QCOMPARE(f.port.byteAt(888), 3);
    f.advance(10);
    QCOMPARE(f.engine.nextTick(refresh), f.engine.now() + 10);
    QCOMPARE(errorBoxes(f), QStringList());
}

// The error box of an outage may stay open after the board is back: the status bar says how
// the board is now, and says nothing once no board is in use.
void TestBoardWiring::statusBarSaysWhenTheBoardIsBack()
{
    HidRig rig;
    Fixture f(false);
    f.options.port = OutputAddress::fromCommandLine(QStringLiteral("hid:ABCDE"));
    f.start();
    f.advance(100);
    const ElidingLabel& state = *f.form1().Label6;
    QVERIFY(state.isHidden());

    rig.unplug();
    f.advance(1000);
    QCOMPARE(errorBoxes(f).size(), 1);
    QVERIFY(!state.isHidden());
    QCOMPARE(state.text(), QStringLiteral("Relaiskarte hid:ABCDE nicht erreichbar: die Karte an "
                                          "/dev/hidraw3 nimmt keine Befehle an (abgezogen?)"));

    // Found again at the attempt at t=2000, when the clock label shows 13:05:10.
    rig.plugIn();
    f.advance(1500);
    QCOMPARE(state.text(),
             QStringLiteral("Relaiskarte hid:ABCDE wieder in Ordnung (seit 13:05:10)"));
    QVERIFY(!state.isHidden());
    QCOMPARE(errorBoxes(f).size(), 1);

    f.program->port().setAddress(OutputAddress::fromDialogText(QStringLiteral("378")));
    QVERIFY(state.isHidden());
}

void TestBoardWiring::startOnABoardAnotherProgramDrives_data()
{
    // 0: HID, 1: FT245, 2: LCUS, <link> the link to its terminal and <tty> the terminal.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("start");
    // The box's text up to " ist von Velumat belegt".
    QTest::addColumn<QString>("refused");
    QTest::newRow("HID by its ID, then the only one") << 0 << "hid:ABCDE"
                                                      << "hid:"
                                                      << "Relaiskarte hid: (HID-Relaiskarte ABCDE)";
    QTest::newRow("the only FT245 board, then by its serial, inverted")
        << 1 << "ftdi:"
        << "ftdi:!FT1X2Y3Z"
        << "Relaiskarte ftdi:!FT1X2Y3Z (FT245-Karte FT1X2Y3Z)";
    QTest::newRow("an LCUS board by its terminal, then through a link")
        << 2 << "lcus:<tty>"
        << "lcus:<link>"
        << "Relaiskarte lcus:<link> (LCUS-Relaiskarte an <tty>)";
}

// A start on a board that another program drives, by whatever text, writes nothing to it and is
// refused, naming the board found and the program, as a start on a held port is.
void TestBoardWiring::startOnABoardAnotherProgramDrives()
{
    QFETCH(int, kind);
    QFETCH(QString, held);
    QFETCH(QString, start);
    QFETCH(QString, refused);
    std::unique_ptr<Rig> rig;
    if (kind == 0)
        rig = std::make_unique<HidRig>();
    else if (kind == 1)
        rig = std::make_unique<FtdiRig>();
    else
        rig = std::make_unique<LcusRig>();
    if (kind == 2) {
        const QString link = static_cast<LcusRig&>(*rig).board().path();
        for (QString* text : {&held, &start, &refused}) {
            text->replace(QStringLiteral("<link>"), link);
            text->replace(QStringLiteral("<tty>"), QFileInfo(link).canonicalFilePath());
        }
    }

    Fixture f(false);
    AddressLock other(PortLockName(), f.lockFolder.path(), f.lockFolder.path());
    QCOMPARE(other.take(OutputAddress::fromDialogText(held)), PortLock::Outcome::Taken);
    f.options.port = OutputAddress::fromCommandLine(start);
    QString refusal;
    try {
        f.start();
    } catch (const PortHeld& held) {
        refusal = held.message();
    }
    QCOMPARE(refusal,
             refused + QStringLiteral(" ist von Velumat belegt (Prozess %1, Programm "
                                      "tst_board_wiring). Velumat wird beendet, ohne auf die "
                                      "Karte zu schreiben")
                           .arg(QCoreApplication::applicationPid()));
    QVERIFY(!f.program);
    QCOMPARE(rig->sent(), QStringList());
}

// A board missing at the start that turns up while another program drives it: it is not
// written, the box and the status bar name who has it; once that program has let it go, the
// board gets the outputs.
void TestBoardWiring::boardFoundLaterIsNotWrittenWhileAnotherProgramHasIt()
{
    HidRig rig;
    rig.unplug();
    Fixture f(false);
    f.options.port = OutputAddress::fromCommandLine(QStringLiteral("hid:"));
    f.start();
    f.core().switchboard.toggle(1);
    f.advance(500);
    QCOMPARE(errorBoxes(f).size(), 1);

    auto other =
        std::make_unique<AddressLock>(PortLockName(), f.lockFolder.path(), f.lockFolder.path());
    rig.plugIn();
    other->claimBoard(BoardAddress::Kind::Hid, QStringLiteral("ABCDE"));
    f.advance(3000);
    const QString held =
        QStringLiteral("Relaiskarte hid: nicht erreichbar: HID-Relaiskarte ABCDE ist von Velumat "
                       "belegt (Prozess %1, Programm tst_board_wiring)")
            .arg(QCoreApplication::applicationPid());
    QCOMPARE(errorBoxes(f).size(), 2);
    QVERIFY2(errorBoxes(f).last().endsWith(held), qPrintable(errorBoxes(f).last()));
    QCOMPARE(f.form1().Label6->text(), held);
    QCOMPARE(rig.sent(), QStringList());

    other.reset();
    f.advance(1000);
    QCOMPARE(rig.outputs(), quint8(0x01));
    QVERIFY2(f.form1().Label6->text().startsWith(
                 QStringLiteral("Relaiskarte hid: wieder in Ordnung (seit ")),
             qPrintable(f.form1().Label6->text()));
    QCOMPARE(errorBoxes(f).size(), 2);
}

QTEST_MAIN(TestBoardWiring)
#include "tst_board_wiring.moc"
