#include "core_fixture.h"
#include "cue_requests.h"
#include "log_lines.h"
#include "output_address.h"
#include "outputs.h"
#include "switchboard.h"

#include <QSignalSpy>
#include <QTest>

namespace {

Switchboard& switchboard(CoreFixture& fixture)
{
    return fixture.core().switchboard;
}

QList<int> writeTimes(const RecordingPortDevice& port)
{
    QList<int> times;
    for (const auto& w : port.writes())
        times.append(int(w.time));
    return times;
}

QList<int> range(int from, int to, int step)
{
    QList<int> out;
    for (int t = from; t <= to; t += step)
        out.append(t);
    return out;
}

// The outputs at a glance: "x------x".
QString states(CoreFixture& fixture)
{
    QString on;
    for (int n = 1; n <= 8; ++n)
        on += fixture.core().outputs.isOn(n) ? u'x' : u'-';
    return on;
}

// Logs every announcement of the outputs, with the byte as it stands then.
void watchOutputs(CoreFixture& fixture)
{
    const Outputs& outputs = fixture.core().outputs;
    QObject::connect(&outputs, &Outputs::changed, &outputs,
                     [&fixture, &outputs](int output, bool on) {
                         fixture.log.add(QStringLiteral("output %1 %2, byte %3")
                                             .arg(output)
                                             .arg(on ? "on" : "off")
                                             .arg(outputs.byte()));
                     });
}

// Outputs 1 and 8 on, the port holding 129 since the tick at 10 ms; the log starts at 15 ms.
void outputsOneAndEightOn(CoreFixture& fixture)
{
    switchboard(fixture).toggle(1);
    switchboard(fixture).toggle(8);
    fixture.advance(15);
    QCOMPARE(fixture.port.byteAt(888), 129);
    fixture.log.clear();
}

const QString question = QStringLiteral("confirm Informationen: Wollwn Sie fortfahren? -> ");

} // namespace

// The switchboard on the engine alone, on virtual time: the outputs and their one owner, the
// refresh cycle, one output by hand, all on and all off, the two modes and the end of a run.
class TestSwitchboard : public QObject {
    Q_OBJECT
private slots:
    void outputsAnnounceChangesOnly_data();
    void outputsAnnounceChangesOnly();
    void settingAllAnnouncesEachChangeThenAll();
    void toggle_data();
    void toggle();
    void everyRoadPassesThroughTheOutputs();
    void cycleWritesThePackedStatesEveryTick();
    void cycleWritesAToggleAtTheNextTick();
    void typedIntervalAppliesFromTheTickAfter();
    void intervalZeroStopsTheCycle();
    void confirmedInterval_data();
    void confirmedInterval();
    void refreshFailures_data();
    void refreshFailures();
    void newPortAddressIsUsedFromTheNextTick();
    void allOnAllOff();
    void allOnAllOffFailing_data();
    void allOnAllOffFailing();
    void writtenAtOnceOnRequest();
    void modes();
    void exit_data();
    void exit();
    void endedWhileTheExitQuestionIsOpen();
    void clearingAtExitFails_data();
    void clearingAtExitFails();
    void finishWithoutQuestion_data();
    void finishWithoutQuestion();
};

void TestSwitchboard::outputsAnnounceChangesOnly_data()
{
    QTest::addColumn<QList<int>>("steps"); // +n switches output n on, -n off
    QTest::addColumn<QStringList>("announced");
    QTest::addColumn<int>("byte");
    QTest::newRow("one on") << QList<int>{1} << QStringList{"1 on"} << 1;
    QTest::newRow("last on") << QList<int>{8} << QStringList{"8 on"} << 128;
    QTest::newRow("on twice") << QList<int>{3, 3} << QStringList{"3 on"} << 4;
    QTest::newRow("off while off") << QList<int>{-5} << QStringList{} << 0;
    QTest::newRow("on, off") << QList<int>{1, 3, -1} << QStringList{"1 on", "3 on", "1 off"} << 4;
    QTest::newRow("all on") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8}
                            << QStringList{"1 on", "2 on", "3 on", "4 on",
                                           "5 on", "6 on", "7 on", "8 on"}
                            << 255;
}

// The outputs alone: a set that changes nothing is not announced and asks for no cue, and the
// byte packs output n into bit n-1.
void TestSwitchboard::outputsAnnounceChangesOnly()
{
    QFETCH(QList<int>, steps);
    QFETCH(QStringList, announced);
    QFETCH(int, byte);
    CueRequests cues;
    Outputs outputs(cues);
    QSignalSpy cuesAsked(&cues, &CueRequests::requested);
    QStringList seen;
    connect(&outputs, &Outputs::changed, this, [&seen](int output, bool on) {
        seen << QStringLiteral("%1 %2").arg(output).arg(on ? "on" : "off");
    });
    for (const int step : steps)
        outputs.set(qAbs(step), step > 0);
    QCOMPARE(seen, announced);
    QCOMPARE(int(outputs.byte()), byte);
    for (int n = 1; n <= outputCount; ++n)
        QCOMPARE(outputs.isOn(n), bool(byte & (1 << (n - 1))));
    QCOMPARE(cuesAsked.size(), 0);
}

// All on and all off: each output that changes is announced in the order of the numbers, while
// the setting is under way; then once that every output is set, changed or not.
void TestSwitchboard::settingAllAnnouncesEachChangeThenAll()
{
    CueRequests cues;
    Outputs outputs(cues);
    QStringList seen;
    connect(&outputs, &Outputs::changed, this, [&](int output, bool on) {
        seen << QStringLiteral("%1 %2%3").arg(output).arg(on ? "on" : "off",
                                                          outputs.isSettingAll() ? " (all)" : "");
    });
    connect(&outputs, &Outputs::allSet, this, [&](bool on) {
        seen << QStringLiteral("all %1%2")
                    .arg(on ? "on" : "off", outputs.isSettingAll() ? " (all)" : "");
    });
    outputs.set(2, true);
    outputs.set(7, true);
    outputs.setAll(false);
    outputs.toggle(7);
    outputs.setAll(true);
    QCOMPARE(seen, (QStringList{"2 on", "7 on", "2 off (all)", "7 off (all)", "all off", "7 on",
                                "1 on (all)", "2 on (all)", "3 on (all)", "4 on (all)",
                                "5 on (all)", "6 on (all)", "8 on (all)", "all on"}));
}

void TestSwitchboard::toggle_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("byte");
    for (int n = 1; n <= 8; ++n)
        QTest::addRow("output %d", n) << n << (1 << (n - 1));
}

// Two toggles: on with the start cue, off with the end cue, each asked for before the output
// changes; the port follows at the next refresh tick.
void TestSwitchboard::toggle()
{
    QFETCH(int, output);
    QFETCH(int, byte);
    CoreFixture fixture;
    watchOutputs(fixture);
    fixture.advance(15);
    fixture.act([&] { switchboard(fixture).toggle(output); });
    fixture.advance(10);
    fixture.act([&] { switchboard(fixture).toggle(output); });
    fixture.advance(5);

    QCOMPARE(
        fixture.log.lines(),
        (QStringList{port(0, 0), on(15, output),
                     at(15, QStringLiteral("output %1 on, byte %2").arg(output).arg(byte)),
                     port(20, byte), off(25, output),
                     at(25, QStringLiteral("output %1 off, byte 0").arg(output)), port(30, 0)}));
}

// By hand, all on, all off, an automatic cycle, the time switch and the exit clear all change
// the outputs through their one owner, so one listener sees every change.
void TestSwitchboard::everyRoadPassesThroughTheOutputs()
{
    CoreFixture fixture; // 13:05:09.000
    Engine& core = fixture.core();
    watchOutputs(fixture);

    fixture.act([&] { core.switchboard.toggle(2); });
    fixture.advance(10);
    fixture.act([&] { core.switchboard.allOn(); });
    fixture.advance(10);
    fixture.act([&] { core.switchboard.allOff(); });
    fixture.advance(10);

    core.cycles.setRunTime(3, QStringLiteral("300"));
    core.cycles.setRestTime(3, QStringLiteral("10000"));
    core.cycles.setRunCount(3, QStringLiteral("1"));
    core.cycles.setSelected(3, true);
    fixture.act([&] { core.switchboard.setAutomaticControl(true); });
    fixture.advance(400);

    core.timeSwitch.setStartTime(5, QStringLiteral("13:05:11"));
    core.timeSwitch.setStartDate(5, QStringLiteral("15.12.26"));
    core.timeSwitch.setEndTime(5, QStringLiteral("13:05:12"));
    core.timeSwitch.setEndDate(5, QStringLiteral("15.12.26"));
    core.timeSwitch.setSelected(5, true);
    fixture.act([&] { core.switchboard.setTimeControl(true); });
    fixture.advance(3600);

    fixture.act([&] { core.switchboard.toggle(7); });
    fixture.act([&] { core.switchboard.confirmExit(ExitChoice::ClearOutputs); });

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
    QCOMPARE(fixture.port.byteAt(888), 0);
}

void TestSwitchboard::cycleWritesThePackedStatesEveryTick()
{
    CoreFixture f;
    QCOMPARE(switchboard(f).refreshTimer().interval(), 10u);
    QCOMPARE(switchboard(f).refreshIntervalText(), QStringLiteral("10"));
    f.advance(100);
    QCOMPARE(writeTimes(f.port), range(0, 100, 10));
    for (const auto& w : f.port.writes()) {
        QCOMPARE(int(w.port), 888);
        QCOMPARE(int(w.value), 0);
    }
}

void TestSwitchboard::cycleWritesAToggleAtTheNextTick()
{
    CoreFixture f;
    f.advance(25);
    switchboard(f).toggle(3);
    QCOMPARE(f.port.byteAt(888), 0); // the toggle itself does not write
    f.advance(5);
    switchboard(f).toggle(8);
    f.advance(10);
    QCOMPARE(f.log.filtered(QStringLiteral("port")),
             QStringList({"t=0 port 888 = 0", "t=30 port 888 = 4", "t=40 port 888 = 132"}));
}

void TestSwitchboard::typedIntervalAppliesFromTheTickAfter()
{
    CoreFixture f;
    QSignalSpy shown(&switchboard(f), &Switchboard::refreshIntervalTextChanged);
    f.advance(25);
    // "10" replaced by "50", typing 5 first: the intermediate number applies too.
    switchboard(f).setRefreshIntervalText(QStringLiteral("5"));
    f.advance(10); // the tick at 30 reads 5: the next comes at 35
    switchboard(f).setRefreshIntervalText(QStringLiteral("50")); // the tick at 40 reads 50
    switchboard(f).setRefreshIntervalText(QStringLiteral("50"));
    f.advance(200);
    QCOMPARE(writeTimes(f.port), QList<int>({0, 10, 20, 30, 35, 40, 90, 140, 190}));
    QCOMPARE(shown, (QList<QVariantList>{{QStringLiteral("5")}, {QStringLiteral("50")}}));
}

void TestSwitchboard::intervalZeroStopsTheCycle()
{
    CoreFixture f;
    f.advance(20);
    switchboard(f).setRefreshIntervalText(QStringLiteral("0"));
    f.advance(1000);
    QCOMPARE(writeTimes(f.port), QList<int>({0, 10, 20, 30}));

    // A toggle no longer reaches the port; all on still writes.
    switchboard(f).toggle(2);
    f.advance(1000);
    QCOMPARE(f.port.byteAt(888), 0);
    QVERIFY(f.core().outputs.isOn(2));
    f.act([&] { switchboard(f).allOn(); }); // at 2020
    QCOMPARE(f.port.byteAt(888), 255);

    // A non-zero interval confirmed starts the cycle again.
    switchboard(f).toggle(2);
    switchboard(f).setRefreshIntervalText(QStringLiteral("10"));
    f.act([&] { switchboard(f).confirmRefreshInterval(); });
    f.advance(10);
    QCOMPARE(f.port.byteAt(888), 253);
    QCOMPARE(writeTimes(f.port).mid(4), QList<int>({2020, 2030}));
}

void TestSwitchboard::confirmedInterval_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("interval");
    QTest::addColumn<QString>("error");
    QTest::addColumn<qint64>("nextTick");
    // Confirmed at t=15; the ticks so far came at 0 (start), 10.
    QTest::newRow("unchanged: the period is not restarted") << "10" << 10u << "" << qint64(20);
    QTest::newRow("50") << "50" << 50u << "" << qint64(65);
    QTest::newRow("hexadecimal $64 is 100 ms") << "$64" << 100u << "" << qint64(115);
    QTest::newRow("leading blank accepted") << " 50" << 50u << "" << qint64(65);
    QTest::newRow("zero stops the cycle") << "0" << 0u << "" << qint64(-1);
    QTest::newRow("negative: weeks, in effect stopped")
        << "-1" << 0xFFFFFFFFu << "" << qint64(15) + 0xFFFFFFFF;
    QTest::newRow("trailing blank refused")
        << "50 " << 10u << "'50 ' ist kein gültiger Integerwert" << qint64(20);
    QTest::newRow("empty refused") << "" << 10u << "'' ist kein gültiger Integerwert" << qint64(20);
    QTest::newRow("letters refused")
        << "zehn" << 10u << "'zehn' ist kein gültiger Integerwert" << qint64(20);
    QTest::newRow("beyond 32 bits refused")
        << "4294967296" << 10u << "'4294967296' ist kein gültiger Integerwert" << qint64(20);
}

// A confirmed text is converted at once: a number is the interval from now on, anything else
// fails and changes nothing.
void TestSwitchboard::confirmedInterval()
{
    QFETCH(QString, text);
    QFETCH(quint32, interval);
    QFETCH(QString, error);
    QFETCH(qint64, nextTick);

    CoreFixture f;
    f.advance(15);
    f.log.clear();
    // The text is taken as typed, then confirmed, before the next tick reads it.
    switchboard(f).setRefreshIntervalText(text);
    f.act([&] { switchboard(f).confirmRefreshInterval(); });

    QCOMPARE(switchboard(f).refreshTimer().interval(), interval);
    QCOMPARE(f.engine.nextTick(switchboard(f).refreshTimer()), nextTick);
    QCOMPARE(f.log.filtered(QStringLiteral("error")),
             error.isEmpty() ? QStringList() : QStringList({"t=15 error " + error}));
    QCOMPARE(switchboard(f).refreshIntervalText(), text);
}

void TestSwitchboard::refreshFailures_data()
{
    QTest::addColumn<QString>("portAddress");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("intervalRead");
    QTest::newRow("address not convertible")
        << "$" << false << "50"
        << "'$' ist kein gültiger Integerwert" << false << false;
    QTest::newRow("address with a blank")
        << "$378 " << false << "50"
        << "'$378 ' ist kein gültiger Integerwert" << false << false;
    QTest::newRow("port refused") << "$378" << true << "50"
                                  << "Privilegierte Anweisung" << false << false;
    QTest::newRow("interval emptied") << "$378" << false << ""
                                      << "'' ist kein gültiger Integerwert" << true << false;
    QTest::newRow("interval with a trailing blank")
        << "$378" << false << "50 "
        << "'50 ' ist kein gültiger Integerwert" << true << false;
    QTest::newRow("all well") << "$378" << false << "50"
                              << "" << true << true;
}

// A refresh tick writes, then reads the interval text; a failing step ends the tick there and
// the cycle goes on at its period.
void TestSwitchboard::refreshFailures()
{
    QFETCH(QString, portAddress);
    QFETCH(bool, refused);
    QFETCH(QString, interval);
    QFETCH(QString, error);
    QFETCH(bool, written);
    QFETCH(bool, intervalRead);

    CoreFixture f;
    f.advance(15);
    f.port.clearWrites();
    f.log.clear();
    // As the port dialog's O.K. sets it, unchecked.
    f.portWriter.setAddress(OutputAddress::fromDialogText(portAddress.mid(1)));
    f.port.refusing = refused;
    switchboard(f).setRefreshIntervalText(interval);
    f.advance(5);

    QCOMPARE(f.log.filtered(QStringLiteral("error")),
             error.isEmpty() ? QStringList() : QStringList({"t=20 error " + error}));
    QCOMPARE(f.port.writes().size(), written ? 1 : 0);
    QCOMPARE(switchboard(f).refreshTimer().interval(), intervalRead ? 50u : 10u);
    // The timer keeps its period and the next tick starts again from the first step.
    QCOMPARE(f.engine.nextTick(switchboard(f).refreshTimer()), intervalRead ? 70 : 30);
    QCOMPARE(f.portWriter.address().storedText(), portAddress);
}

void TestSwitchboard::newPortAddressIsUsedFromTheNextTick()
{
    CoreFixture f;
    switchboard(f).toggle(1);
    f.advance(10);
    f.portWriter.setAddress(OutputAddress::fromDialogText(QStringLiteral("3BC")));
    switchboard(f).toggle(2);
    f.advance(10);
    QCOMPARE(f.log.filtered(QStringLiteral("port")),
             QStringList({"t=0 port 888 = 0", "t=10 port 888 = 1", "t=20 port 956 = 3"}));
    QCOMPARE(f.port.byteAt(888), 1);
}

// All on sets every output, then writes their byte at once; all off writes 0 at once, then
// sets every output off. Neither asks for a cue.
void TestSwitchboard::allOnAllOff()
{
    CoreFixture fixture;
    watchOutputs(fixture);
    fixture.advance(3);
    fixture.act([&] { switchboard(fixture).allOff(); });
    QCOMPARE(fixture.port.writes().size(), 2);
    QCOMPARE(fixture.port.writes().last().time, 3);
    QCOMPARE(fixture.port.writes().last().value, 0);
    fixture.advance(10);
    fixture.act([&] { switchboard(fixture).allOn(); });
    QCOMPARE(states(fixture), QStringLiteral("xxxxxxxx"));
    fixture.advance(4);
    fixture.act([&] { switchboard(fixture).toggle(3); });
    fixture.advance(8);
    fixture.act([&] { switchboard(fixture).allOff(); });
    QCOMPARE(states(fixture), QStringLiteral("--------"));
    fixture.advance(10);

    QCOMPARE(fixture.log.lines(), (QStringList{port(0, 0),
                                               at(13, "output 1 on, byte 1"),
                                               at(13, "output 2 on, byte 3"),
                                               at(13, "output 3 on, byte 7"),
                                               at(13, "output 4 on, byte 15"),
                                               at(13, "output 5 on, byte 31"),
                                               at(13, "output 6 on, byte 63"),
                                               at(13, "output 7 on, byte 127"),
                                               at(13, "output 8 on, byte 255"),
                                               port(13, 255),
                                               cue(17, "A3Ende"),
                                               at(17, "output 3 off, byte 251"),
                                               port(20, 251),
                                               port(25, 0),
                                               at(25, "output 1 off, byte 250"),
                                               at(25, "output 2 off, byte 248"),
                                               at(25, "output 4 off, byte 240"),
                                               at(25, "output 5 off, byte 224"),
                                               at(25, "output 6 off, byte 192"),
                                               at(25, "output 7 off, byte 128"),
                                               at(25, "output 8 off, byte 0")}));
}

void TestSwitchboard::allOnAllOffFailing_data()
{
    QTest::addColumn<bool>("allOn");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("error");
    const QString notANumber = QStringLiteral("'$' ist kein gültiger Integerwert");
    const QString refusedWrite = QStringLiteral("Privilegierte Anweisung");
    QTest::newRow("all off, address no number") << false << false << "x------x" << notANumber;
    QTest::newRow("all off, write refused") << false << true << "x------x" << refusedWrite;
    QTest::newRow("all on, address no number") << true << false << "xxxxxxxx" << notANumber;
    QTest::newRow("all on, write refused") << true << true << "xxxxxxxx" << refusedWrite;
}

// All off fails at its first step and changes nothing; all on has switched everything on when
// its write fails. Either way the port is not written.
void TestSwitchboard::allOnAllOffFailing()
{
    QFETCH(bool, allOn);
    QFETCH(bool, refused);
    QFETCH(QString, after);
    QFETCH(QString, error);
    CoreFixture fixture;
    switchboard(fixture).toggle(1);
    switchboard(fixture).toggle(8);
    fixture.advance(13);
    QCOMPARE(fixture.port.byteAt(888), 129);
    fixture.log.clear();

    if (refused)
        fixture.port.refusing = true;
    else
        fixture.portWriter.setAddress(OutputAddress::fromDialogText(QString()));
    fixture.act([&] { allOn ? switchboard(fixture).allOn() : switchboard(fixture).allOff(); });

    QCOMPARE(fixture.log.lines(), QStringList{at(13, QStringLiteral("error ") + error)});
    QCOMPARE(states(fixture), after);
    QCOMPARE(fixture.port.writes().last().time, 10);
    QCOMPARE(fixture.port.byteAt(888), 129);
}

// A caller that wants its switching on the port at once (a call over the bus) writes the
// outputs without waiting for the tick, and hears of every refusal, as a command does, where the
// refresh cycle tells only the first of an outage.
void TestSwitchboard::writtenAtOnceOnRequest()
{
    CoreFixture f;
    f.advance(25);
    switchboard(f).toggle(3);
    f.act([&] { switchboard(f).writeOutputs(); });
    QCOMPARE(f.port.byteAt(888), 4);
    f.advance(5);
    f.port.refusing = true;
    f.advance(20);
    f.act([&] { switchboard(f).writeOutputs(); });
    f.act([&] { switchboard(f).writeOutputs(); });
    // The tick at 40 tells the refusal, the one at 50 no longer; both requests are told.
    QCOMPARE(f.log.lines(), (QStringList{port(0, 0), cue(25, "A3Start"), port(25, 4),
                                         at(40, "error Privilegierte Anweisung"),
                                         at(50, "error Privilegierte Anweisung"),
                                         at(50, "error Privilegierte Anweisung")}));
}

// Each mode asks for its cue when it changes, starts or stops its engine and announces the
// change; setting a mode to what it is does nothing.
void TestSwitchboard::modes()
{
    CoreFixture fixture;
    Switchboard& modes = switchboard(fixture);
    QObject::connect(&modes, &Switchboard::automaticControlChanged, &modes, [&](bool on) {
        fixture.log.add(QStringLiteral("automatic control %1").arg(on ? "on" : "off"));
    });
    QObject::connect(&modes, &Switchboard::timeControlChanged, &modes, [&](bool on) {
        fixture.log.add(QStringLiteral("time control %1").arg(on ? "on" : "off"));
    });
    fixture.core().cycles.setRunTime(1, QStringLiteral("1000"));
    fixture.core().cycles.setRestTime(1, QStringLiteral("1000"));
    fixture.core().cycles.setSelected(1, true);
    fixture.core().timeSwitch.setSelected(2, true);
    fixture.log.clear();

    const auto step = [&](bool automatic, bool time) {
        fixture.act([&] {
            modes.setAutomaticControl(automatic);
            modes.setTimeControl(time);
        });
        fixture.log.add(QStringLiteral("running: %1 %2")
                            .arg(fixture.core().cycles.runTimer(1).enabled())
                            .arg(fixture.core().timeSwitch.startWatcher(2).enabled()));
        QCOMPARE(modes.automaticControl(), automatic);
        QCOMPARE(modes.timeControl(), time);
    };
    step(true, false);
    step(true, true);
    step(false, true);
    step(false, false);

    QCOMPARE(fixture.log.lines(),
             (QStringList{cue(0, "AutoStart"), cue(0, "A1Start"), at(0, "automatic control on"),
                          at(0, "running: 1 0"), cue(0, "ZeitStart"), at(0, "time control on"),
                          at(0, "running: 1 1"), cue(0, "AutoStop"), at(0, "automatic control off"),
                          at(0, "running: 0 1"), cue(0, "Zeitstop"), at(0, "time control off"),
                          at(0, "running: 0 0")}));
}

void TestSwitchboard::exit_data()
{
    QTest::addColumn<bool>("clear");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("cue");
    QTest::addColumn<bool>("clears");
    QTest::addColumn<bool>("ends");
    const QString clearCue = QStringLiteral("Sounds\\Achtung.wav");
    const QString keepCue = QStringLiteral("Sounds\\Achtung2.wav");
    QTest::newRow("clear, Yes") << true << int(Answer::Yes) << clearCue << true << true;
    QTest::newRow("clear, close box") << true << int(Answer::Cancel) << clearCue << true << true;
    QTest::newRow("clear, No") << true << int(Answer::No) << clearCue << false << false;
    QTest::newRow("keep, Yes") << false << int(Answer::Yes) << keepCue << false << true;
    QTest::newRow("keep, close box") << false << int(Answer::Cancel) << keepCue << false << true;
    QTest::newRow("keep, No") << false << int(Answer::No) << keepCue << false << false;
}

// The cue comes before the question; every answer but No ends the run, the clearing one after
// writing 0. The question stays open for 20 ms, during which the refresh cycle goes on.
void TestSwitchboard::exit()
{
    QFETCH(bool, clear);
    QFETCH(int, answer);
    QFETCH(QString, cue);
    QFETCH(bool, clears);
    QFETCH(bool, ends);
    static const char* const answerNames[] = {"Yes", "No", "Cancel"};

    CoreFixture fixture;
    outputsOneAndEightOn(fixture);
    fixture.questions.answers.enqueue(Answer(answer));
    fixture.questions.whileConfirmOpen = [&fixture] { fixture.advance(20); };
    bool end = false;
    fixture.act([&] {
        end = switchboard(fixture).confirmExit(clear ? ExitChoice::ClearOutputs
                                                     : ExitChoice::KeepOutputs);
    });

    QStringList expected = {QStringLiteral("t=15 cue ") + cue,
                            QStringLiteral("t=15 ") + question + answerNames[answer]};
    if (clears)
        expected << port(35, 0);
    QCOMPARE(fixture.log.lines(), expected);
    QCOMPARE(end, ends);
    QCOMPARE(fixture.port.writes().last().time, clears ? 35 : 30);
    QCOMPARE(fixture.port.byteAt(888), clears ? 0 : 129);
    // The outputs follow the port's last byte, so whoever watches them sees what was cleared.
    QCOMPARE(states(fixture), clears ? QStringLiteral("--------") : QStringLiteral("x------x"));
    // Whether the run ends is the caller's to carry out.
    QVERIFY(!switchboard(fixture).hasEnded());
    switchboard(fixture).end();
    QVERIFY(switchboard(fixture).hasEnded());
    QVERIFY(fixture.engine.isShutDown());
    fixture.advance(1000);
    QCOMPARE(fixture.log.lines(), expected);
}

// The run ends (the program is ended from outside) while the exit question is open: the end
// keeps the outputs, and the answer that comes back afterwards writes nothing.
void TestSwitchboard::endedWhileTheExitQuestionIsOpen()
{
    for (const ExitChoice choice : {ExitChoice::ClearOutputs, ExitChoice::KeepOutputs}) {
        CoreFixture fixture;
        outputsOneAndEightOn(fixture);
        fixture.questions.whileConfirmOpen = [&fixture] {
            fixture.advance(20);
            switchboard(fixture).end();
        };
        bool end = true;
        fixture.act([&] { end = switchboard(fixture).confirmExit(choice); });

        QVERIFY(!end);
        QVERIFY(fixture.engine.isShutDown());
        QCOMPARE(fixture.port.writes().last().time, 30);
        QCOMPARE(fixture.port.byteAt(888), 129);
        QCOMPARE(states(fixture), QStringLiteral("x------x"));
    }
}

void TestSwitchboard::clearingAtExitFails_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("error");
    QTest::newRow("address no number") << false << "'$' ist kein gültiger Integerwert";
    QTest::newRow("write refused") << true << "Privilegierte Anweisung";
}

// The clearing exit answered Yes, but the port cannot be cleared: the error is reported, the
// run does not end and goes on as before.
void TestSwitchboard::clearingAtExitFails()
{
    QFETCH(bool, refused);
    QFETCH(QString, error);
    CoreFixture fixture;
    outputsOneAndEightOn(fixture);
    if (refused)
        fixture.port.refusing = true;
    else
        fixture.portWriter.setAddress(OutputAddress::fromDialogText(QString()));
    bool end = false;
    fixture.act([&] { end = switchboard(fixture).confirmExit(ExitChoice::ClearOutputs); });

    const QStringList expected = {cue(15, "Achtung"), QStringLiteral("t=15 ") + question + "Yes",
                                  at(15, QStringLiteral("error ") + error)};
    QCOMPARE(fixture.log.lines(), expected);
    QVERIFY(!end);
    QCOMPARE(states(fixture), QStringLiteral("x------x"));

    fixture.port.refusing = false;
    fixture.portWriter.setAddress(OutputAddress::defaultAddress());
    fixture.advance(20);
    QCOMPARE(fixture.log.lines(), expected);
    QCOMPARE(fixture.port.writes().last().time, 30);
    QCOMPARE(fixture.port.byteAt(888), 129);
}

void TestSwitchboard::finishWithoutQuestion_data()
{
    QTest::addColumn<bool>("clear");
    QTest::addColumn<bool>("endedBefore");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("after");
    QTest::newRow("clear") << true << false << QStringList{port(15, 0)} << "--------";
    QTest::newRow("keep") << false << false << QStringList{} << "x------x";
    QTest::newRow("clear after the end") << true << true << QStringList{} << "x------x";
}

// A run without windows ends without a question and without a cue, clearing the outputs if
// so chosen, unless it has ended already.
void TestSwitchboard::finishWithoutQuestion()
{
    QFETCH(bool, clear);
    QFETCH(bool, endedBefore);
    QFETCH(QStringList, expected);
    QFETCH(QString, after);
    CoreFixture fixture;
    outputsOneAndEightOn(fixture);
    if (endedBefore)
        switchboard(fixture).end();
    fixture.act([&] {
        switchboard(fixture).finish(clear ? ExitChoice::ClearOutputs : ExitChoice::KeepOutputs);
    });
    QCOMPARE(fixture.log.lines(), expected);
    QCOMPARE(states(fixture), after);
}

QTEST_GUILESS_MAIN(TestSwitchboard)
#include "tst_switchboard.moc"
