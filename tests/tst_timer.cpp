/*
 * Drives timers through virtual time and compares the ticks they log or record with exact expected
 * moments. Qt Test runs init() before and cleanup() after every test function and data row, so
 * each starts with a new rig at time zero. A test builds a timer on the rig's engine, changes its
 * settings between calls to advance(), and then reads the log. Nothing ticks unless the engine is
 * advanced, so results don't depend on the machine's speed.
 */
#include "error_box.h"
#include "event_boundary.h"
#include "event_log.h"
#include "platform_error.h"
#include "scripted_prompts.h"
#include "timer.h"
#include "virtual_clock.h"
#include "virtual_timer_engine.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

// Timers on virtual time: what assigning the interval and the enabled flag does to the
// period, and ticks aligned to the clock's seconds.
class TestTimer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firesEveryInterval();
    void sameIntervalKeepsThePeriod();
    void newIntervalRestartsFromNow();
    void intervalZeroStopsThoughEnabled();
    void enablingStartsAFreshPeriodOnce();
    void handlerChangingItsOwnInterval();
    void failingHandlerKeepsTheTimerRunning();
    void alignedTicksSeeEverySecondOnce();
    void alignedFirstTickIsNearestToOneInterval_data();
    void alignedFirstTickIsNearestToOneInterval();

private:
    struct Rig {
        // Declaration order matters: each member is built from ones above it, and destruction runs
        // in reverse. The log's lambda captures this, so a rig must stay at one address.
        VirtualTimerEngine engine;
        EventLog log{[this] { return engine.now(); }};
        ScriptedPrompts prompts{log};
        ErrorBox errors{prompts, QStringLiteral("Velumat")};
        EventBoundary events{errors};
    };
    std::unique_ptr<Rig> m_rig;
    // The handler looks up m_rig at each tick, so the returned timer must not outlive the rig.
    // Tests keep it in a local variable, which is gone before cleanup() runs.
    std::unique_ptr<Timer> tickingTimer(quint32 interval, bool enabled = true)
    {
        return std::make_unique<Timer>(
            m_rig->engine, m_rig->events, [this] { m_rig->log.add(QStringLiteral("tick")); },
            enabled, interval);
    }
};

void TestTimer::init()
{
    m_rig = std::make_unique<Rig>();
}

void TestTimer::cleanup()
{
    m_rig.reset();
}

void TestTimer::firesEveryInterval()
{
    auto timer = tickingTimer(100);
    m_rig->engine.advance(350);
    QCOMPARE(m_rig->log.lines(), QStringList({"t=100 tick", "t=200 tick", "t=300 tick"}));
}

void TestTimer::sameIntervalKeepsThePeriod()
{
    auto timer = tickingTimer(100);
    m_rig->engine.advance(150);
    // Half a period has passed here. A restart would move the next tick from 200 to 250, which the
    // advance to 250 would show.
    timer->setInterval(100);
    timer->setEnabled(true);
    m_rig->engine.advance(100);
    QCOMPARE(m_rig->log.lines(), QStringList({"t=100 tick", "t=200 tick"}));
}

void TestTimer::newIntervalRestartsFromNow()
{
    auto timer = tickingTimer(100);
    m_rig->engine.advance(150);
    timer->setInterval(50);
    // Ends at 260: the new period gives 200 and 250, while the old one would have given only 200.
    m_rig->engine.advance(110);
    QCOMPARE(m_rig->log.lines(), QStringList({"t=100 tick", "t=200 tick", "t=250 tick"}));
}

void TestTimer::intervalZeroStopsThoughEnabled()
{
    auto timer = tickingTimer(100);
    m_rig->engine.advance(150);
    timer->setInterval(0);
    m_rig->engine.advance(10'000);
    QVERIFY(timer->enabled());
    QCOMPARE(m_rig->log.lines(), QStringList({"t=100 tick"}));
    // Time is now 10150, so a fresh period ends at 10250; the stopped time is not made up.
    timer->setInterval(100);
    m_rig->engine.advance(100);
    QCOMPARE(m_rig->log.lines(), QStringList({"t=100 tick", "t=10250 tick"}));
}

void TestTimer::enablingStartsAFreshPeriodOnce()
{
    auto timer = tickingTimer(1000, false);
    m_rig->engine.advance(5000);
    QVERIFY(m_rig->log.lines().isEmpty());
    timer->setEnabled(true);
    m_rig->engine.advance(700);
    // Time is 5700. A restart would put the tick at 6700, after the timer is disabled at 6100, and
    // the log would stay empty.
    timer->setEnabled(true); // already enabled: the period runs on
    m_rig->engine.advance(400);
    timer->setEnabled(false);
    timer->setEnabled(false);
    m_rig->engine.advance(3000);
    QCOMPARE(m_rig->log.lines(), QStringList({"t=6000 tick"}));
}

void TestTimer::handlerChangingItsOwnInterval()
{
    // As the refresh cycle does: the handler assigns its interval at the end of each tick.
    QList<quint32> intervals = {10, 10, 50, 50, 0};
    // Declared before it is assigned because the handler captures it by reference; no tick can run
    // until advance().
    std::unique_ptr<Timer> timer;
    timer = std::make_unique<Timer>(
        m_rig->engine, m_rig->events,
        [&] {
            m_rig->log.add(QStringLiteral("tick"));
            // The ticks at 10 and 20 assign the same 10, the one at 30 switches to 50, the one at
            // 80 keeps it, and the one at 130 assigns 0 and ends the series.
            timer->setInterval(intervals.isEmpty() ? 0 : intervals.takeFirst());
        },
        true, 10);
    m_rig->engine.advance(1000);
    QCOMPARE(m_rig->log.lines(),
             QStringList({"t=10 tick", "t=20 tick", "t=30 tick", "t=80 tick", "t=130 tick"}));
}

void TestTimer::failingHandlerKeepsTheTimerRunning()
{
    Timer timer(
        m_rig->engine, m_rig->events, [] { throw PlatformError(QStringLiteral("kaputt")); }, true,
        100);
    // Ten more periods pass while the error is open, yet only one error may be logged.
    m_rig->prompts.whileErrorOpen = [this] { m_rig->engine.advance(1000); };
    m_rig->engine.advance(100);
    QCOMPARE(m_rig->log.lines(), QStringList({"t=100 error Velumat: kaputt."}));
    QVERIFY(m_rig->engine.isScheduled(timer));
    QCOMPARE(m_rig->prompts.maxOpenErrors, 1);
    m_rig->engine.advance(100);
    QCOMPARE(m_rig->log.lines().size(), 2);
}

void TestTimer::alignedTicksSeeEverySecondOnce()
{
    VirtualClock clock(m_rig->engine, QDateTime(QDate(2026, 12, 15), QTime(13, 5, 9, 377)));
    QList<QTime> seen;
    Timer timer(
        m_rig->engine, m_rig->events, [&] { seen.append(clock.now().time()); }, true, 1000);
    timer.alignTo(clock, 500);
    QRandomGenerator random(20261215);
    // bounded(201) yields 0 to 200, hence the 500 to 700 range checked below. The fixed seed makes
    // every run repeat the same delays.
    m_rig->engine.setLateness([&] { return qint64(random.bounded(201)); });
    m_rig->engine.advance(3600 * 1000);

    QVERIFY(seen.size() >= 3598);
    for (qsizetype i = 0; i < seen.size(); ++i) {
        QVERIFY2(seen[i].msec() >= 500 && seen[i].msec() <= 700,
                 qPrintable(seen[i].toString(u"HH:mm:ss.zzz")));
        // secsTo() ignores milliseconds, so .700 followed by .500 of the next second still counts
        // as 1; a skipped second would give 2, a repeated one 0.
        if (i > 0)
            QCOMPARE(seen[i - 1].secsTo(seen[i]), 1);
    }
}

void TestTimer::alignedFirstTickIsNearestToOneInterval_data()
{
    QTest::addColumn<int>("startMs");
    QTest::addColumn<int>("phase");
    QTest::addColumn<qint64>("firstTick");
    // A tie: 500 and 1500 are equally far from 1000, and the later one is expected.
    QTest::newRow("mid-second from a whole second") << 0 << 500 << qint64(1500);
    QTest::newRow("mid-second from .2") << 200 << 500 << qint64(1300);
    QTest::newRow("mid-second from .9") << 900 << 500 << qint64(600);
    QTest::newRow("clock phase from a whole second") << 0 << 10 << qint64(1010);
    // From .6 the phase comes round after 410 and 1410 ms; 1410 is nearer to 1000.
    QTest::newRow("clock phase from .6") << 600 << 10 << qint64(410 + 1000);
    QTest::newRow("clock phase from .4") << 400 << 10 << qint64(610);
}

void TestTimer::alignedFirstTickIsNearestToOneInterval()
{
    QFETCH(int, startMs);
    QFETCH(int, phase);
    QFETCH(qint64, firstTick);
    VirtualClock clock(m_rig->engine, QDateTime(QDate(2026, 12, 15), QTime(8, 0, 0, startMs)));
    Timer timer(
        m_rig->engine, m_rig->events, [] {}, true, 1000);
    timer.alignTo(clock, phase);
    // The engine still stands at zero, so the tick's absolute time equals its delay.
    QCOMPARE(m_rig->engine.nextTick(timer), firstTick);
}

QTEST_MAIN(TestTimer)
#include "tst_timer.moc"
