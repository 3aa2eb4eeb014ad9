#include "board_rigs.h"

#include <QTest>
#include <functional>
#include <memory>

// What every relay board promises, written once and run against each kind: the HID, FT245 and
// GPIO boards on fake libraries (the board code itself is the real one) and the LCUS board
// on a real pseudo-terminal. Time is virtual; a refresh timer hands the wanted outputs to the
// writer every 10 ms, as the main window does.
class TestBoardContract : public QObject {
    Q_OBJECT
private slots:
    void contract_data();
    void contract();
};

namespace {

// What each kind sends in the scenarios of the checks.
struct Kind {
    const char* name;
    std::unique_ptr<Rig> (*make)();
    // The start-up clear, non-inverted.
    QStringList startUp;
    // From all off, outputs 1 and 3 on; then output 3 off again.
    QStringList change;
    // The start-up clear of the inverted board: every output at its "on" level.
    QStringList startUpInverted;
};

QStringList lcusFrames(const QList<QByteArray>& frames)
{
    QStringList lines;
    for (const QByteArray& frame : frames)
        lines.append(QString::fromLatin1(QByteArray::fromHex(frame).toHex(' ')).toUpper());
    return lines;
}

const QList<Kind>& kinds()
{
    static const QList<Kind> list = {
        {"HID",
         [] { return std::unique_ptr<Rig>(std::make_unique<HidRig>()); },
         {"hid ABCDE all off"},
         {"hid ABCDE relay 1 on", "hid ABCDE relay 3 on", "hid ABCDE relay 3 off"},
         {"hid ABCDE all on"}},
        {"FT245",
         [] { return std::unique_ptr<Rig>(std::make_unique<FtdiRig>()); },
         {"ftdi FT1X2Y3Z write 00", "ftdi FT1X2Y3Z bitmode FF bitbang"},
         {"ftdi FT1X2Y3Z write 05", "ftdi FT1X2Y3Z write 01"},
         {"ftdi FT1X2Y3Z write FF", "ftdi FT1X2Y3Z bitmode FF bitbang"}},
        {"LCUS", [] { return std::unique_ptr<Rig>(std::make_unique<LcusRig>()); },
         lcusFrames({"A00100A1", "A00200A2", "A00300A3", "A00400A4", "A00500A5", "A00600A6",
                     "A00700A7", "A00800A8"}),
         lcusFrames({"A00101A2", "A00301A4", "A00300A3"}),
         lcusFrames({"A00101A2", "A00201A3", "A00301A4", "A00401A5", "A00501A6", "A00601A7",
                     "A00701A8", "A00801A9"})},
        {"GPIO",
         [] { return std::unique_ptr<Rig>(std::make_unique<GpioRig>()); },
         {"gpio gpiochip0 request 5,6,13 out 0,0,0 for velumat"},
         {"gpio gpiochip0 set 1,0,1", "gpio gpiochip0 set 1,0,0"},
         {"gpio gpiochip0 request 5,6,13 out 1,1,1 for velumat"}},
    };
    return list;
}

void withoutStamps(QStringList& lines)
{
    for (QString& line : lines)
        line = line.section(u' ', 1);
}

void startUpClear(const Kind& kind, Rig& rig)
{
    Bench bench(rig, false);
    QVERIFY(rig.sent().isEmpty());
    rig.scramble(0xFF);
    bench.start(0);
    QCOMPARE(rig.sent(), kind.startUp);
    QCOMPARE(rig.outputs(), quint8(0));
    QCOMPARE(bench.errors(), QStringList());
}

void changeSendsExactlyTheChange(const Kind& kind, Rig& rig)
{
    Bench bench(rig, false);
    bench.start(0);
    rig.sent();
    bench.wanted = 0x05;
    QStringList sent = bench.run(100);
    bench.wanted = 0x01;
    sent += bench.run(100);
    withoutStamps(sent);
    QCOMPARE(sent, kind.change);
    QCOMPARE(rig.outputs(), quint8(0x01));
}

void wholeStateAgainWithinASecond(const Kind&, Rig& rig)
{
    Bench bench(rig, false);
    bench.start(0x05);
    bench.run(500);
    rig.scramble(0x02);
    const QStringList sent = bench.run(1000);
    QCOMPARE(rig.outputs(), bench.expected(0x05));
    // Nothing changed meanwhile: the whole state once a second, no more.
    const QStringList later = bench.run(5000);
    QVERIFY2(sendingTimes(later).size() <= 5, qPrintable(later.join(u'\n')));
    QVERIFY(!sent.isEmpty());
}

void quickChangesAreGathered(const Kind&, Rig& rig)
{
    Bench bench(rig, false);
    bench.start(0);
    bench.run(2000);
    // Output 1 toggles at every refresh tick for a second, as a cycle with 10 ms run and rest
    // times would make it.
    Timer toggler(
        bench.engine, bench.events, [&bench] { bench.wanted ^= 0x01; }, true, 10);
    const QStringList sent = bench.run(1000);
    toggler.setEnabled(false);
    const QStringList settled = bench.run(100);
    const QList<qint64> times = sendingTimes(sent + settled);
    for (qsizetype i = 1; i < times.size(); ++i)
        QVERIFY2(times[i] - times[i - 1] >= BoardWriter::minimumGapMs,
                 qPrintable((sent + settled).join(u'\n')));
    QVERIFY2(times.size() >= 10, qPrintable(sent.join(u'\n')));
    QCOMPARE(rig.outputs(), bench.expected(bench.wanted));
}

void unplugOneErrorReplugReapplied(const Kind&, Rig& rig)
{
    Bench bench(rig, false);
    bench.start(0x05);
    bench.run(300);
    const int searchesBefore = rig.searches();
    rig.unplug();
    bench.run(3000);
    QCOMPARE(bench.errors().size(), 1);
    QVERIFY2(bench.errors().first().contains(
                 QStringLiteral("Relaiskarte %1 nicht erreichbar: ").arg(bench.address.text())),
             qPrintable(bench.errors().first()));
    QCOMPARE(bench.diagnostics.size(), 1);
    if (searchesBefore >= 0)
        QVERIFY2(rig.searches() - searchesBefore <= 3,
                 qPrintable(QString::number(rig.searches() - searchesBefore)));

    rig.plugIn();
    bench.wanted = 0x06;
    bench.run(1100);
    QCOMPARE(rig.outputs(), bench.expected(0x06));
    QCOMPARE(bench.errors().size(), 1);

    // The next outage is a new one. Without a change it shows at the next whole state.
    rig.unplug();
    bench.run(1000);
    QCOMPARE(bench.errors().size(), 2);
}

void noBoardAtStart(const Kind&, Rig& rig)
{
    rig.unplug();
    Bench bench(rig, false);
    bench.start(0);
    QCOMPARE(bench.errors().size(), 1);
    bench.wanted = 0x03;
    bench.run(2500);
    QCOMPARE(bench.errors().size(), 1);
    rig.plugIn();
    bench.run(1000);
    QCOMPARE(rig.outputs(), bench.expected(0x03));
    QCOMPARE(bench.errors().size(), 1);
}

void outputsBeyondTheCountIgnored(const Kind&, Rig& rig)
{
    if (rig.relays() == 8)
        QSKIP("eight relays: there is no output beyond the count");
    Bench bench(rig, false);
    bench.start(0);
    rig.sent();
    bench.wanted = quint8(~bench.mask());
    QCOMPARE(bench.run(100), QStringList());
    QCOMPARE(rig.outputs(), quint8(0));
    bench.wanted = 0xFF;
    bench.run(100);
    QCOMPARE(rig.outputs(), bench.mask());
    QCOMPARE(bench.errors(), QStringList());
}

void invertedLines(const Kind& kind, Rig& rig)
{
    Bench bench(rig, true);
    rig.sent();
    bench.start(0);
    QCOMPARE(rig.sent(), kind.startUpInverted);
    QCOMPARE(rig.outputs(), bench.mask());
    bench.wanted = 0x01;
    bench.run(100);
    QCOMPARE(rig.outputs(), quint8(bench.mask() & ~0x01));
}

void changeInTheGapWithoutRefresh(const Kind&, Rig& rig)
{
    Bench bench(rig, false);
    bench.start(0);
    // The refresh interval set to 0: no tick hands the outputs over again, only commands do.
    bench.refresh->setInterval(0);
    bench.run(1500);
    bench.write(0x01);
    rig.sent();
    bench.engine.advance(10);
    // Within the gap after the previous update: it goes when the gap ends, not with the next
    // whole state.
    bench.write(0x03);
    const QStringList sent = bench.run(100);
    QCOMPARE(sendingTimes(sent), QList<qint64>{1550});
    QCOMPARE(rig.outputs(), bench.expected(0x03));
}

void exitClearOn(Rig& rig, bool inverted)
{
    auto bench = std::make_unique<Bench>(rig, inverted);
    bench->start(0);
    bench->run(200);
    // "Alle an" and, a moment later, "Anschlüsse löschen" and the end of the program: the
    // clear comes within the gap after the previous update and must still reach the board.
    bench->write(0xFF);
    bench->engine.advance(5);
    bench->write(0);
    QCOMPARE(rig.outputs(), bench->expected(0xFF));
    const quint8 off = bench->expected(0);
    bench.reset();
    QCOMPARE(rig.outputs(), off);
}

void exitClear(const Kind&, Rig& rig)
{
    exitClearOn(rig, false);
}

// Every line at the level that switches its relay off: high.
void exitClearInverted(const Kind&, Rig& rig)
{
    exitClearOn(rig, true);
}

struct Check {
    const char* name;
    void (*run)(const Kind&, Rig&);
};

const Check checks[] = {
    {"start-up clear", startUpClear},
    {"a change sends exactly the change", changeSendsExactlyTheChange},
    {"the whole state again within a second", wholeStateAgainWithinASecond},
    {"quick changes are gathered", quickChangesAreGathered},
    {"unplugged: one error, replugged: state re-applied", unplugOneErrorReplugReapplied},
    {"no board at start", noBoardAtStart},
    {"outputs beyond the count are ignored", outputsBeyondTheCountIgnored},
    {"inverted lines", invertedLines},
    {"exit clear", exitClear},
    {"exit clear on an inverted board", exitClearInverted},
    {"a change in the gap, the refresh stopped", changeInTheGapWithoutRefresh},
};

} // namespace

void TestBoardContract::contract_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("check");
    for (int k = 0; k < int(kinds().size()); ++k)
        for (int c = 0; c < int(std::size(checks)); ++c)
            QTest::addRow("%s: %s", kinds()[k].name, checks[c].name) << k << c;
}

void TestBoardContract::contract()
{
    QFETCH(int, kind);
    QFETCH(int, check);
    const std::unique_ptr<Rig> rig = kinds()[kind].make();
    checks[check].run(kinds()[kind], *rig);
}

QTEST_GUILESS_MAIN(TestBoardContract)
#include "tst_board_contract.moc"
