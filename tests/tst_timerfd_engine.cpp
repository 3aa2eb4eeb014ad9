#include "error_box.h"
#include "event_boundary.h"
#include "event_log.h"
#include "glib_fd_watch.h"
#include "scripted_prompts.h"
#include "timer.h"
#include "timerfd_engine.h"
#include "unique_fd.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <sys/timerfd.h>
#include <unistd.h>

// The program's timer engine on the real clock. No test measures time: each one waits for
// ticks to happen and checks which handlers ran, never when they ran.
class TestTimerfdEngine : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tickDueNowComes();
    void missedTicksComeAsOneTick();
    void noTicksAfter_data();
    void noTicksAfter();
    void handlerIsNotReentered();
    void withoutTimerfdQtTimersTick();
    void glibWatchWhereQtRunsOnGlib();
    void glibWatchHandlersMayRemoveDescriptors();
    void glibWatchMayEndInsideAHandler();

private:
    struct Rig {
        EventLog log;
        ScriptedPrompts prompts{log};
        ErrorBox errors{prompts, QStringLiteral("Velumat")};
        EventBoundary events{errors};
        TimerfdEngine engine;
        // Ticks on an engine of its own: once it has ticked a few times at 1 ms, a timer of
        // the tested engine that was due would have ticked as well.
        TimerfdEngine witnessEngine;
    };
    std::unique_ptr<Rig> m_rig;

    std::unique_ptr<Timer> countingTimer(int& fires, quint32 interval, bool enabled = true)
    {
        return std::make_unique<Timer>(
            m_rig->engine, m_rig->events, [&fires] { ++fires; }, enabled, interval);
    }
    void runWitnessTicks(int ticks);
    static void blockEventLoopFor(long ms);
};

void TestTimerfdEngine::init()
{
    m_rig = std::make_unique<Rig>();
}

void TestTimerfdEngine::cleanup()
{
    m_rig.reset();
}

void TestTimerfdEngine::runWitnessTicks(int ticks)
{
    int seen = 0;
    const Timer witness(
        m_rig->witnessEngine, m_rig->events, [&seen] { ++seen; }, true, 1);
    QTRY_VERIFY_WITH_TIMEOUT(seen >= ticks, 10000);
}

// Keeps the thread away from the event loop until ms have passed, so that timers due
// meanwhile count expirations nobody reads.
void TestTimerfdEngine::blockEventLoopFor(long ms)
{
    const UniqueFd fd(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC));
    QVERIFY(fd.valid());
    itimerspec spec{};
    spec.it_value.tv_nsec = ms * 1000000L;
    QCOMPARE(::timerfd_settime(fd.get(), 0, &spec, nullptr), 0);
    std::uint64_t expirations = 0;
    QCOMPARE(::read(fd.get(), &expirations, sizeof expirations), ssize_t(sizeof expirations));
}

void TestTimerfdEngine::tickDueNowComes()
{
    int fires = 0;
    const auto timer = countingTimer(fires, 1000, false);
    m_rig->engine.start(*timer, 0, std::numeric_limits<quint32>::max());
    QTRY_COMPARE_WITH_TIMEOUT(fires, 1, 10000);
}

void TestTimerfdEngine::missedTicksComeAsOneTick()
{
    int fires = 0;
    std::unique_ptr<Timer> timer;
    timer = std::make_unique<Timer>(
        m_rig->engine, m_rig->events,
        [&] {
            ++fires;
            timer->setEnabled(false);
        },
        true, 1);
    blockEventLoopFor(20);
    QTRY_VERIFY_WITH_TIMEOUT(fires > 0, 10000);
    QCOMPARE(fires, 1);
}

void TestTimerfdEngine::noTicksAfter_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("disabling") << QStringLiteral("disable");
    QTest::newRow("interval 0") << QStringLiteral("zero");
    QTest::newRow("a new long interval") << QStringLiteral("long");
    QTest::newRow("shutdown") << QStringLiteral("shutdown");
    QTest::newRow("starts after shutdown") << QStringLiteral("restart after shutdown");
}

// The timer is due many times over when the action comes; none of those ticks may follow it.
void TestTimerfdEngine::noTicksAfter()
{
    QFETCH(QString, action);
    int fires = 0;
    const auto timer = countingTimer(fires, 1);
    blockEventLoopFor(5);
    std::unique_ptr<Timer> newTimer;
    if (action == QLatin1String("disable")) {
        timer->setEnabled(false);
    } else if (action == QLatin1String("zero")) {
        timer->setInterval(0);
    } else if (action == QLatin1String("long")) {
        timer->setInterval(1000000);
    } else if (action == QLatin1String("shutdown")) {
        m_rig->engine.shutdown();
    } else {
        m_rig->engine.shutdown();
        timer->setEnabled(false);
        timer->setEnabled(true);
        timer->setInterval(2);
        newTimer = countingTimer(fires, 1);
    }
    runWitnessTicks(20);
    QCOMPARE(fires, 0);
}

void TestTimerfdEngine::handlerIsNotReentered()
{
    int otherFires = 0;
    const auto other = countingTimer(otherFires, 1);
    int fires = 0;
    int depth = 0;
    int deepest = 0;
    int otherFiresInside = 0;
    const Timer timer(
        m_rig->engine, m_rig->events,
        [&] {
            ++fires;
            deepest = qMax(deepest, ++depth);
            if (fires == 1) {
                // A modal loop inside the handler, as a message box opened there would run.
                const int otherBefore = otherFires;
                QEventLoop loop;
                QTimer::singleShot(10000, &loop, &QEventLoop::quit);
                QTimer poll;
                QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                    if (otherFires >= otherBefore + 20)
                        loop.quit();
                });
                poll.start(1);
                loop.exec();
                otherFiresInside = otherFires - otherBefore;
            }
            --depth;
        },
        true, 1);
    QTRY_VERIFY_WITH_TIMEOUT(fires >= 3, 20000);
    QCOMPARE(deepest, 1);
    QVERIFY(otherFiresInside >= 20);
}

// With no file descriptor to spare, a timer ticks from Qt's timers.
void TestTimerfdEngine::withoutTimerfdQtTimersTick()
{
    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    QVERIFY(lowestFree >= 0);
    ::close(lowestFree);
    rlimit exhausted = saved;
    exhausted.rlim_cur = rlim_t(lowestFree);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &exhausted), 0);
    const UniqueFd refused(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC));
    const int refusal = errno;
    int fires = 0;
    const auto timer = countingTimer(fires, 1);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    QVERIFY(!refused.valid());
    QCOMPARE(refusal, EMFILE);
    QTRY_VERIFY_WITH_TIMEOUT(fires >= 3, 10000);
}

namespace {

// A pipe whose read end turns readable when a byte is written to it.
struct Pipe {
    Pipe()
    {
        int fds[2] = {-1, -1};
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            read = UniqueFd(fds[0]);
            write = UniqueFd(fds[1]);
        }
    }
    bool send() const { return ::write(write.get(), "x", 1) == 1; }
    void drain() const
    {
        char byte = 0;
        while (::read(read.get(), &byte, 1) == 1) {
        }
    }
    UniqueFd read;
    UniqueFd write;
};

} // namespace

// The engine's timers tick straight from glib wherever Qt runs on it; with QT_NO_GLIB=1 (the
// same tests run so as well) they tick through socket notifiers.
void TestTimerfdEngine::glibWatchWhereQtRunsOnGlib()
{
    const std::unique_ptr<GlibFdWatch> watch = GlibFdWatch::create();
    QCOMPARE(bool(watch), !qEnvironmentVariableIsSet("QT_NO_GLIB"));
    if (!watch)
        return;
    const Pipe pipe;
    QVERIFY(pipe.read.valid());
    int calls = 0;
    watch->add(pipe.read.get(), [&] {
        ++calls;
        pipe.drain();
    });
    QVERIFY(pipe.send());
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
    watch->remove(pipe.read.get());
    QVERIFY(pipe.send());
    runWitnessTicks(20);
    QCOMPARE(calls, 1);
}

void TestTimerfdEngine::glibWatchHandlersMayRemoveDescriptors()
{
    const std::unique_ptr<GlibFdWatch> watch = GlibFdWatch::create();
    if (!watch)
        QSKIP("Qt does not run on glib here");
    const Pipe first;
    const Pipe second;
    QStringList calls;
    // Whichever of the two is called first removes both; the other is not called.
    const auto handler = [&](const Pipe& pipe, const QString& name) {
        return [&, name] {
            calls << name;
            pipe.drain();
            watch->remove(first.read.get());
            watch->remove(second.read.get());
        };
    };
    watch->add(first.read.get(), handler(first, QStringLiteral("first")));
    watch->add(second.read.get(), handler(second, QStringLiteral("second")));
    QVERIFY(first.send());
    QVERIFY(second.send());
    runWitnessTicks(20);
    QCOMPARE(calls.size(), 1);
}

void TestTimerfdEngine::glibWatchMayEndInsideAHandler()
{
    std::unique_ptr<GlibFdWatch> watch = GlibFdWatch::create();
    if (!watch)
        QSKIP("Qt does not run on glib here");
    const Pipe first;
    const Pipe second;
    int calls = 0;
    const auto end = [&] {
        ++calls;
        watch.reset();
    };
    watch->add(first.read.get(), end);
    watch->add(second.read.get(), end);
    QVERIFY(first.send());
    QVERIFY(second.send());
    runWitnessTicks(20);
    QCOMPARE(calls, 1);
    QVERIFY(!watch);
}

QTEST_MAIN(TestTimerfdEngine)
#include "tst_timerfd_engine.moc"
