#include "board_address.h"
#include "board_device.h"
#include "board_writer.h"
#include "error_box.h"
#include "event_boundary.h"
#include "event_log.h"
#include "fake_boards.h"
#include "make_board_device.h"
#include "pty_board.h"
#include "scripted_prompts.h"
#include "timer.h"
#include "virtual_timer_engine.h"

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

// One board of one kind and what it received.
class Rig {
public:
    virtual ~Rig() = default;
    virtual QString address(bool inverted) const = 0;
    virtual QString devRoot() const { return QStringLiteral("/fake/dev"); }
    virtual int relays() const = 0;
    // What changed the board's outputs since the last call, one line per command.
    virtual QStringList sent() = 0;
    // The board's outputs as they are now, bit n for output n + 1 as the board takes it.
    virtual quint8 outputs() = 0;
    // The board's outputs change behind the program's back, as after a brown-out.
    virtual void scramble(quint8 outputs) = 0;
    virtual void unplug() = 0;
    virtual void plugIn() = 0;
    // How often the board was looked for, where the library shows it; -1 otherwise.
    virtual int searches() const = 0;
};

// The boards behind the fake libraries: their log, without opening and closing.
class FakeRig : public Rig {
public:
    FakeRig()
    {
        fakeBoards().reset();
        fakeBoards().log = &m_log;
    }
    ~FakeRig() override { fakeBoards().log = nullptr; }

    QStringList sent() override
    {
        QStringList lines;
        for (qsizetype i = m_seen; i < m_log.lines().size(); ++i) {
            const QString& line = m_log.lines()[i];
            if (!line.endsWith(QLatin1String(" open")) && !line.endsWith(QLatin1String(" close")))
                lines.append(line);
        }
        m_seen = m_log.lines().size();
        return lines;
    }

protected:
    EventLog m_log;
    qsizetype m_seen = 0;
};

class HidRig : public FakeRig {
public:
    HidRig() { fakeBoards().addHid(QStringLiteral("/dev/hidraw3"), "ABCDE", 4); }
    QString address(bool inverted) const override
    {
        return inverted ? QStringLiteral("hid:!ABCDE") : QStringLiteral("hid:ABCDE");
    }
    int relays() const override { return 4; }
    quint8 outputs() override { return board().states; }
    void scramble(quint8 outputs) override { board().states = outputs & 0x0F; }
    void unplug() override { FakeBoards::unplug(board()); }
    void plugIn() override { FakeBoards::plugIn(board()); }
    int searches() const override { return fakeBoards().hidEnumerations; }

private:
    static FakeBoards::Hid& board() { return fakeBoards().hid[0]; }
};

class FtdiRig : public FakeRig {
public:
    FtdiRig() { fakeBoards().addFtdi(QStringLiteral("FT1X2Y3Z")); }
    QString address(bool inverted) const override
    {
        return inverted ? QStringLiteral("ftdi:!FT1X2Y3Z") : QStringLiteral("ftdi:FT1X2Y3Z");
    }
    int relays() const override { return 8; }
    quint8 outputs() override { return board().latch; }
    void scramble(quint8 outputs) override { board().latch = outputs; }
    void unplug() override { FakeBoards::unplug(board()); }
    void plugIn() override { FakeBoards::plugIn(board()); }
    int searches() const override { return fakeBoards().ftdiSearches; }

private:
    static FakeBoards::Ftdi& board() { return fakeBoards().ftdi[0]; }
};

class GpioRig : public FakeRig {
public:
    GpioRig() { fakeBoards().addGpio(QStringLiteral("/fake/dev/gpiochip0"), "gpiochip0", 32); }
    QString address(bool inverted) const override
    {
        return inverted ? QStringLiteral("gpio:!gpiochip0:5,6,13")
                        : QStringLiteral("gpio:gpiochip0:5,6,13");
    }
    int relays() const override { return 3; }
    quint8 outputs() override
    {
        quint8 bits = 0;
        for (int i = 0; i < 3; ++i)
            bits |= quint8(chip().values[lines[i]] << i);
        return bits;
    }
    void scramble(quint8 outputs) override
    {
        for (int i = 0; i < 3; ++i)
            chip().values[lines[i]] = (outputs >> i) & 1;
    }
    void unplug() override { FakeBoards::unplug(chip()); }
    void plugIn() override { FakeBoards::plugIn(chip()); }
    int searches() const override { return fakeBoards().gpioOpens; }

private:
    static constexpr std::size_t lines[] = {5, 6, 13};
    static FakeBoards::GpioChip& chip() { return fakeBoards().gpio[0]; }
};

class LcusRig : public Rig {
public:
    QString address(bool inverted) const override
    {
        return (inverted ? QStringLiteral("lcus:!") : QStringLiteral("lcus:")) + m_board.path();
    }
    int relays() const override { return 8; }
    QStringList sent() override { return m_board.frames(); }
    quint8 outputs() override { return m_board.relays(); }
    void scramble(quint8 outputs) override { m_board.setRelays(outputs); }
    void unplug() override { m_board.unplug(); }
    void plugIn() override { m_board.plugIn(); }
    int searches() const override { return -1; }

private:
    PtyBoard m_board;
};

// The writer of one rig, a refresh timer as the main window's, and what was reported.
class Bench {
public:
    Bench(Rig& rig, bool inverted)
        : m_rig(rig)
        , address(*BoardAddress::parse(rig.address(inverted)))
    {
        writer = std::make_unique<BoardWriter>(
            address, makeBoardDevice(address, rig.devRoot()), engine, events,
            [this] { return engine.now(); },
            [this](const QString& line) { diagnostics.append(line); });
    }
    ~Bench()
    {
        refresh.reset();
        writer.reset();
    }

    // The refresh cycle starts writing every 10 ms, the first time at once: the start-up
    // clear.
    void start(quint8 outputs = 0)
    {
        wanted = outputs;
        write(outputs);
        refresh = std::make_unique<Timer>(
            engine, events, [this] { writer->write(wanted); }, true, 10);
    }
    // A direct write ("Alle an", "Anschlüsse löschen"), through the event boundary as a click.
    void write(quint8 outputs)
    {
        wanted = outputs;
        events.run([this, outputs] { writer->write(outputs); });
        QCoreApplication::sendPostedEvents();
    }
    // Lets ms pass in steps of 10 and stamps what the board received with the time it got it.
    QStringList run(qint64 ms)
    {
        QStringList stamped;
        for (qint64 step = 0; step < ms; step += 10) {
            engine.advance(10);
            for (const QString& line : m_rig.sent())
                stamped.append(QStringLiteral("t=%1 %2").arg(engine.now()).arg(line));
        }
        return stamped;
    }
    QStringList errors() const { return log.filtered(QStringLiteral("error ")); }
    quint8 mask() const { return quint8((1u << m_rig.relays()) - 1u); }
    // The outputs the board should show for the wanted ones.
    quint8 expected(quint8 outputs) const
    {
        return quint8((address.inverted ? ~outputs : outputs) & mask());
    }

    VirtualTimerEngine engine;
    EventLog log{[this] { return engine.now(); }};
    ScriptedPrompts prompts{log};
    ErrorBox errorBox{prompts, QStringLiteral("Velumat")};
    EventBoundary events{errorBox};
    QStringList diagnostics;
    std::unique_ptr<BoardWriter> writer;
    std::unique_ptr<Timer> refresh;
    quint8 wanted = 0;

private:
    Rig& m_rig;

public:
    const BoardAddress address;
};

// The times at which something was sent, from stamped lines.
QList<qint64> sendingTimes(const QStringList& stamped)
{
    QList<qint64> times;
    for (const QString& line : stamped) {
        const qint64 t = line.section(u' ', 0, 0).mid(2).toLongLong();
        if (times.isEmpty() || times.back() != t)
            times.append(t);
    }
    return times;
}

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

void exitClear(const Kind&, Rig& rig)
{
    auto bench = std::make_unique<Bench>(rig, false);
    bench->start(0);
    bench->run(200);
    // "Alle an" and, a moment later, "Anschlüsse löschen" and the end of the program: the
    // clear comes within the gap after the previous update and must still reach the board.
    bench->write(0xFF);
    bench->engine.advance(5);
    bench->write(0);
    QCOMPARE(rig.outputs(), bench->mask());
    bench.reset();
    QCOMPARE(rig.outputs(), quint8(0));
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
