#include "error_box.h"
#include "event_boundary.h"
#include "event_log.h"
#include "qt_timer_engine.h"
#include "scripted_prompts.h"
#include "timer.h"
#include "timerfd_engine.h"
#include "unique_fd.h"
#include "virtual_timer_engine.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

// What every timer engine promises, written once and run against the virtual engine of the
// tests and the two engines of the program. The real engines run on the real event loop:
// every wait is for a condition, and a check of timing against the clock is only ever a
// lower bound (a busy machine makes ticks late, never early). Upper bounds are counted in
// ticks of another timer on the same loop, which a busy machine can only make fewer, so a
// loaded machine cannot make a test fail.
class TestTimerContract : public QObject {
    Q_OBJECT
private slots:
    void contract_data();
    void contract();
};

namespace {

// A generous limit for anything that is expected to happen.
constexpr int limitMs = 20000;

// One engine under test and the passing of time for it.
class Rig {
public:
    virtual ~Rig() = default;
    virtual TimerEngine& engine() = 0;
    // Lets ticks fire until done() holds; false if it does not within limitMs.
    virtual bool waitUntil(const std::function<bool()>& done) = 0;
    // Lets at least ms pass with ticks firing, and every tick due by then come.
    virtual void letPass(quint32 ms) = 0;
    // Keeps the thread busy for ms: nothing fires meanwhile.
    virtual void stall(quint32 ms) = 0;
    // Milliseconds on the engine's clock.
    virtual qint64 now() const = 0;
    // A timer on the same loop whose ticks come from another engine than the one under test,
    // so that a fault of that engine does not change them.
    virtual std::unique_ptr<Timer> witness(quint32 interval, std::function<void()> handler) = 0;

    std::unique_ptr<Timer> timer(quint32 interval, std::function<void()> handler,
                                 bool enabled = true)
    {
        return std::make_unique<Timer>(engine(), events, std::move(handler), enabled, interval);
    }

    EventLog log;
    ScriptedPrompts prompts{log};
    ErrorBox errors{prompts, QStringLiteral("Velumat")};
    EventBoundary events{errors};
};

class VirtualRig : public Rig {
public:
    TimerEngine& engine() override { return m_engine; }
    bool waitUntil(const std::function<bool()>& done) override
    {
        for (int ms = 0; ms < limitMs && !done(); ++ms)
            m_engine.advance(1);
        return done();
    }
    void letPass(quint32 ms) override { m_engine.advance(ms); }
    void stall(quint32 ms) override { m_engine.stall(ms); }
    qint64 now() const override { return m_engine.now(); }
    // Virtual time has but the one engine.
    std::unique_ptr<Timer> witness(quint32 interval, std::function<void()> handler) override
    {
        return timer(interval, std::move(handler));
    }

private:
    VirtualTimerEngine m_engine;
};

// Engine is under test; the witnesses tick from WitnessEngine.
template <class Engine, class WitnessEngine> class RealRig : public Rig {
public:
    RealRig() { m_clock.start(); }
    ~RealRig() override
    {
        // Timers made by a check are gone; nothing may tick into a destroyed rig.
        m_engine.shutdown();
    }

    TimerEngine& engine() override { return m_engine; }
    bool waitUntil(const std::function<bool()>& done) override
    {
        // An event loop of its own that looks at done() every millisecond: a modal loop when
        // called from a handler, and no sleeping between looks as QTest::qWaitFor does.
        if (done())
            return true;
        QEventLoop loop;
        QTimer look;
        look.setTimerType(Qt::PreciseTimer);
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        look.start(1);
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        loop.exec();
        return done();
    }
    void letPass(quint32 ms) override
    {
        // A witness on another engine: once it has ticked a few times after ms, every
        // tick of the tested engine due by then has had its turn in the loop as well.
        int seen = 0;
        const qint64 from = now();
        const Timer witness(
            m_witnessEngine, events, [&seen] { ++seen; }, true, qMax(1u, ms / 2));
        QVERIFY(waitUntil([&] { return seen >= 3 && now() - from >= ms; }));
    }
    void stall(quint32 ms) override
    {
        const UniqueFd fd(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC));
        QVERIFY(fd.valid());
        itimerspec spec{};
        spec.it_value.tv_sec = time_t(ms / 1000);
        spec.it_value.tv_nsec = long(ms % 1000) * 1000000L;
        QCOMPARE(::timerfd_settime(fd.get(), 0, &spec, nullptr), 0);
        std::uint64_t expirations = 0;
        QCOMPARE(::read(fd.get(), &expirations, sizeof expirations), ssize_t(sizeof expirations));
    }
    qint64 now() const override { return m_clock.elapsed(); }
    std::unique_ptr<Timer> witness(quint32 interval, std::function<void()> handler) override
    {
        return std::make_unique<Timer>(m_witnessEngine, events, std::move(handler), true, interval);
    }

private:
    QElapsedTimer m_clock;
    Engine m_engine;
    WitnessEngine m_witnessEngine;
};

// A clock reading taken at ms precision may lose up to a millisecond at each end.
constexpr qint64 clockSlack = 2;

void sameValueKeepsThePeriod(Rig& rig)
{
    // Assigned far more often than its period. Were the period restarted, every tick would
    // come a full period after the assignment before it; kept, most come soon after one.
    QList<qint64> sinceAssignment;
    qint64 assigned = 0;
    const auto timer = rig.timer(30, [&] { sinceAssignment.append(rig.now() - assigned); });
    const auto assigner = rig.timer(4, [&] {
        // Taken before the assignment, so that a restart cannot come earlier than the reading.
        assigned = rig.now();
        timer->setInterval(30);
        timer->setEnabled(true);
    });
    QVERIFY(rig.waitUntil([&] { return sinceAssignment.size() >= 3; }));
    QVERIFY2(
        *std::min_element(sinceAssignment.begin(), sinceAssignment.end()) < 30 - clockSlack,
        qPrintable(QStringLiteral("ticks %1 ms after an assignment")
                       .arg(*std::min_element(sinceAssignment.begin(), sinceAssignment.end()))));
}

void differentValueRestartsThePeriod(Rig& rig)
{
    // A few quick changes of the interval and the enabled flag; the first tick comes one full
    // interval after the last of them.
    QList<qint64> ticks;
    const auto timer = rig.timer(80, [&] { ticks.append(rig.now()); });
    qint64 lastChange = 0;
    int changes = 0;
    std::unique_ptr<Timer> changer;
    changer = rig.timer(10, [&] {
        // Taken before the change, so that the change cannot come earlier than the reading.
        lastChange = rig.now();
        if (++changes % 2)
            timer->setInterval(timer->interval() == 80 ? 81 : 80);
        else {
            timer->setEnabled(false);
            timer->setEnabled(true);
        }
        if (changes == 6)
            changer->setEnabled(false);
    });
    QVERIFY(rig.waitUntil([&] { return !ticks.isEmpty(); }));
    QCOMPARE(changes, 6);
    QVERIFY2(
        ticks.first() - lastChange >= timer->interval() - clockSlack,
        qPrintable(
            QStringLiteral("tick %1 ms after the last change").arg(ticks.first() - lastChange)));
}

void intervalZeroNeverFires(Rig& rig)
{
    int zeroTicks = 0;
    const auto zero = rig.timer(0, [&zeroTicks] { ++zeroTicks; });
    int ticks = 0;
    std::unique_ptr<Timer> stopped;
    stopped = rig.timer(5, [&] {
        ++ticks;
        stopped->setInterval(0);
    });
    QVERIFY(rig.waitUntil([&] { return ticks == 1; }));
    rig.letPass(30);
    QCOMPARE(zeroTicks, 0);
    QCOMPARE(ticks, 1);
    QVERIFY(zero->enabled() && stopped->enabled());
}

void fullUnsignedRange(Rig& rig)
{
    // Intervals beyond what a signed 32-bit count holds are weeks long: they never tick here,
    // and the timers take a short interval afterwards as any other.
    const QList<quint32> longest = {quint32(std::numeric_limits<qint32>::max()),
                                    quint32(std::numeric_limits<qint32>::max()) + 1,
                                    std::numeric_limits<quint32>::max()};
    QList<int> ticks(longest.size(), 0);
    std::vector<std::unique_ptr<Timer>> timers;
    for (qsizetype i = 0; i < longest.size(); ++i)
        timers.push_back(rig.timer(longest[i], [&ticks, i] { ++ticks[i]; }));
    rig.letPass(30);
    QCOMPARE(ticks, QList<int>(longest.size(), 0));
    for (qsizetype i = 0; i < longest.size(); ++i)
        QCOMPARE(timers[i]->interval(), longest[i]);
    for (const auto& timer : timers)
        timer->setInterval(5);
    QVERIFY(rig.waitUntil([&] { return *std::min_element(ticks.begin(), ticks.end()) >= 2; }));
}

void firstDelayThenPeriod(Rig& rig)
{
    // The engine's own promise, used by ticks aligned to the clock: the first tick after the
    // first delay, the following ones a period apart.
    int ticks = 0;
    const auto timer = rig.timer(
        1000, [&ticks] { ++ticks; }, false);
    rig.engine().start(*timer, 5, 3'600'000);
    QVERIFY(rig.waitUntil([&] { return ticks == 1; }));
    rig.letPass(30);
    QCOMPARE(ticks, 1);
    rig.engine().start(*timer, 3'600'000, 5);
    rig.letPass(30);
    QCOMPARE(ticks, 1);
    rig.engine().start(*timer, 0, 3'600'000);
    QVERIFY(rig.waitUntil([&] { return ticks == 2; }));
    rig.engine().stop(*timer);
}

void handlerChangingItsOwnInterval(Rig& rig)
{
    // As the refresh cycle does: the handler assigns its interval at the end of each tick.
    QList<quint32> intervals = {10, 10, 30, 30, 0};
    QList<qint64> ticks;
    std::unique_ptr<Timer> timer;
    timer = rig.timer(10, [&] {
        ticks.append(rig.now());
        timer->setInterval(intervals.isEmpty() ? 0 : intervals.takeFirst());
    });
    QVERIFY(rig.waitUntil([&] { return ticks.size() == 5; }));
    rig.letPass(30);
    QCOMPARE(ticks.size(), 5);
    // The third tick restarts the period at 30 ms, the fourth keeps it (a late fourth tick
    // makes the gap to the fifth shorter, never the sum).
    QVERIFY(ticks[3] - ticks[2] >= 30 - clockSlack);
    QVERIFY(ticks[4] - ticks[2] >= 60 - clockSlack);
}

// The timer ticks every 3 ms after a first delay of firstDelayMs. With reaim, every tick
// starts its ticks afresh before the handler runs, as Timer::fire does for a timer aligned
// to the clock.
void noReentryDuringAModalLoop(Rig& rig, quint32 firstDelayMs, bool reaim)
{
    constexpr quint32 periodMs = 3;
    int otherTicks = 0;
    const auto other = rig.timer(periodMs, [&otherTicks] { ++otherTicks; });
    int ticks = 0;
    int depth = 0;
    int deepest = 0;
    int otherTicksInside = 0;
    std::unique_ptr<Timer> timer;
    timer = rig.timer(
        periodMs,
        [&] {
            ++ticks;
            deepest = qMax(deepest, ++depth);
            if (reaim)
                rig.engine().start(*timer, firstDelayMs, periodMs);
            if (ticks == 1) {
                // A modal loop inside the handler, as a message box opened there would run.
                const int before = otherTicks;
                QVERIFY(rig.waitUntil([&] { return otherTicks >= before + 20; }));
                otherTicksInside = otherTicks - before;
            }
            --depth;
        },
        false);
    rig.engine().start(*timer, firstDelayMs, periodMs);
    QVERIFY(rig.waitUntil([&] { return ticks >= 3; }));
    QCOMPARE(deepest, 1);
    QVERIFY(otherTicksInside >= 20);
    rig.engine().stop(*timer);
}

// Upper bounds on when ticks come, measured in ticks of a short witness timer on the same
// loop rather than on a clock: a busy loop makes the witness miss periods and merge them
// into one tick, never tick more often, so only a late tick of the timer under test can make
// the witness count high. firstDelayMs 0: the timer restarts its period at every tick, so
// each of its ticks is a first one; else a first delay of that many milliseconds ahead of a
// period of an hour.
void ticksComeOnTime(Rig& rig, quint32 firstDelayMs)
{
    constexpr quint32 witnessMs = 2;
    constexpr quint32 intervalMs = 100;
    int witnessTicks = 0;
    const auto witness = rig.witness(witnessMs, [&witnessTicks] { ++witnessTicks; });
    QList<int> counts;
    int countFrom = 0;
    std::unique_ptr<Timer> timer;
    timer = rig.timer(
        intervalMs,
        [&] {
            counts.append(witnessTicks - countFrom);
            if (firstDelayMs == 0)
                timer->setInterval(timer->interval() == intervalMs ? intervalMs + 1 : intervalMs);
            countFrom = witnessTicks;
        },
        firstDelayMs == 0);
    if (firstDelayMs != 0)
        rig.engine().start(*timer, firstDelayMs, 3'600'000);
    const qsizetype expected = firstDelayMs == 0 ? 10 : 1;
    QVERIFY(rig.waitUntil([&] { return counts.size() >= expected; }));
    // On time, about one witness tick per witness period; a tick one whole interval late
    // would see twice that many.
    const int waited = firstDelayMs == 0 ? int(intervalMs + 1) : int(firstDelayMs);
    const int bound = waited / int(witnessMs) * 3 / 2;
    QStringList seen;
    for (const int count : counts)
        seen << QString::number(count);
    QVERIFY2(*std::max_element(counts.begin(), counts.end()) <= bound,
             qPrintable(QStringLiteral("witness ticks before each tick: %1; at most %2 expected")
                            .arg(seen.join(QStringLiteral(", ")))
                            .arg(bound)));
    rig.engine().stop(*timer);
}

void missedPeriodsGiveOneTick(Rig& rig)
{
    QList<qint64> ticks;
    const auto timer = rig.timer(20, [&] { ticks.append(rig.now()); });
    QVERIFY(rig.waitUntil([&] { return !ticks.isEmpty(); }));
    const qsizetype before = ticks.size();
    rig.stall(100);
    QVERIFY(rig.waitUntil([&] { return ticks.size() >= before + 3; }));
    // Five periods were missed: one tick makes them up, and the next ones keep to the period
    // (a burst would put the three at one moment).
    QVERIFY2(
        ticks[before + 2] - ticks[before] >= 10,
        qPrintable(
            QStringLiteral("three ticks within %1 ms").arg(ticks[before + 2] - ticks[before])));
}

void destroyedTimerIsRemoved(Rig& rig)
{
    const std::size_t held = rig.engine().timerCount();
    int ticks = 0;
    {
        std::vector<std::unique_ptr<Timer>> timers;
        for (int i = 0; i < 10; ++i)
            timers.push_back(rig.timer(
                1 + i, [&ticks] { ++ticks; }, i % 3 != 0));
        timers[1]->setEnabled(false);
        timers[2]->setInterval(0);
        QVERIFY(rig.waitUntil([&] { return ticks >= 10; }));
        QVERIFY(rig.engine().timerCount() > held);
    }
    QCOMPARE(rig.engine().timerCount(), held);
    const int ticksAtRemoval = ticks;
    rig.letPass(30);
    QCOMPARE(ticks, ticksAtRemoval);
}

struct Check {
    const char* name;
    void (*run)(Rig&);
};

const Check checks[] = {
    {"assigning the same value keeps the period", sameValueKeepsThePeriod},
    {"a different value restarts the period", differentValueRestartsThePeriod},
    {"interval 0 never fires while enabled", intervalZeroNeverFires},
    {"the full unsigned 32-bit range", fullUnsignedRange},
    {"the first delay, then the period", firstDelayThenPeriod},
    {"a handler changing its own interval", handlerChangingItsOwnInterval},
    {"no re-entry while the handler runs a modal loop",
     [](Rig& rig) { noReentryDuringAModalLoop(rig, 3, false); }},
    {"no re-entry while the handler runs a modal loop, first delay apart from the period",
     [](Rig& rig) { noReentryDuringAModalLoop(rig, 1, false); }},
    {"no re-entry while the handler runs a modal loop, re-aimed at every tick",
     [](Rig& rig) { noReentryDuringAModalLoop(rig, 2, true); }},
    {"a restarted period's first tick comes on time", [](Rig& rig) { ticksComeOnTime(rig, 0); }},
    {"a first delay's tick comes on time", [](Rig& rig) { ticksComeOnTime(rig, 100); }},
    {"missed periods give one tick", missedPeriodsGiveOneTick},
    {"a destroyed timer is removed from its engine", destroyedTimerIsRemoved},
};

struct EngineKind {
    const char* name;
    std::unique_ptr<Rig> (*make)();
};

const EngineKind engineKinds[] = {
    {"virtual", [] { return std::unique_ptr<Rig>(std::make_unique<VirtualRig>()); }},
    {"Qt",
     [] {
         return std::unique_ptr<Rig>(std::make_unique<RealRig<QtTimerEngine, TimerfdEngine>>());
     }},
    {"timerfd",
     [] {
         return std::unique_ptr<Rig>(std::make_unique<RealRig<TimerfdEngine, QtTimerEngine>>());
     }},
};

} // namespace

void TestTimerContract::contract_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("check");
    for (int e = 0; e < int(std::size(engineKinds)); ++e) {
        for (int c = 0; c < int(std::size(checks)); ++c) {
            QTest::addRow("%s: %s", engineKinds[e].name, checks[c].name) << e << c;
        }
    }
}

void TestTimerContract::contract()
{
    QFETCH(int, engine);
    QFETCH(int, check);
    const std::unique_ptr<Rig> rig = engineKinds[engine].make();
    checks[check].run(*rig);
}

QTEST_GUILESS_MAIN(TestTimerContract)
#include "tst_timer_contract.moc"
