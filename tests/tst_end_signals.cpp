#include "end_signals.h"

#include <QSignalSpy>
#include <QTest>
#include <array>
#include <csignal>

// The signals that end the program reach it through the event loop, once; after that they
// end it at once. Each check raises a real signal in this process.
class TestEndSignals : public QObject {
    Q_OBJECT
private slots:
    void reachTheLoopOnceThenEndAtOnce_data();
    void reachTheLoopOnceThenEndAtOnce();
    void signalIgnoredAtStartStaysIgnored();
    void onlyOneAtATime();
    void hangUpReloadsAsOftenAsItComesUntilTheEnd();
};

namespace {

constexpr int limitMs = 20000;

using Handler = void (*)(int);

Handler handlerOf(int signalNumber)
{
    struct sigaction current {};
    ::sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

// What a signal does now: "default", "ignored" or "handled".
QString actionOf(int signalNumber)
{
    const Handler handler = handlerOf(signalNumber);
    if (handler == SIG_DFL)
        return QStringLiteral("default");
    if (handler == SIG_IGN)
        return QStringLiteral("ignored");
    return QStringLiteral("handled");
}

} // namespace

void TestEndSignals::reachTheLoopOnceThenEndAtOnce_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM (shutdown)") << int(SIGTERM);
    QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
    QTest::newRow("SIGHUP (logout)") << int(SIGHUP);
}

void TestEndSignals::reachTheLoopOnceThenEndAtOnce()
{
    QFETCH(int, signalNumber);
    // The test library has handlers of its own for these signals.
    const std::array<int, 3> numbers = {SIGTERM, SIGINT, SIGHUP};
    std::array<Handler, 3> before{};
    for (std::size_t i = 0; i < numbers.size(); ++i)
        before[i] = handlerOf(numbers[i]);
    {
        EndSignals ends;
        QVERIFY(ends.active());
        QSignalSpy requested(&ends, &EndSignals::endRequested);
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            QCOMPARE(actionOf(numbers[i]), QStringLiteral("handled"));
            QVERIFY(handlerOf(numbers[i]) != before[i]);
        }

        QCOMPARE(::raise(signalNumber), 0);
        // Nothing happens in the handler: the program hears of it from its loop.
        QCOMPARE(requested.count(), 0);
        QVERIFY(requested.wait(limitMs));
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.first().first().toInt(), signalNumber);
        // A second signal of any of the three would now end the process at once.
        for (const int number : {SIGTERM, SIGINT, SIGHUP})
            QCOMPARE(actionOf(number), QStringLiteral("default"));
    }
    // Gone: as before.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        QVERIFY(handlerOf(numbers[i]) == before[i]);
}

void TestEndSignals::signalIgnoredAtStartStaysIgnored()
{
    // As nohup starts a program: SIGHUP ignored.
    std::signal(SIGHUP, SIG_IGN);
    {
        EndSignals ends;
        QSignalSpy requested(&ends, &EndSignals::endRequested);
        QCOMPARE(actionOf(SIGHUP), QStringLiteral("ignored"));
        QCOMPARE(::raise(SIGHUP), 0);
        QCOMPARE(::raise(SIGTERM), 0);
        QVERIFY(requested.wait(limitMs));
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.first().first().toInt(), int(SIGTERM));
        QCOMPARE(actionOf(SIGHUP), QStringLiteral("ignored"));
    }
    QCOMPARE(actionOf(SIGHUP), QStringLiteral("ignored"));
    std::signal(SIGHUP, SIG_DFL);
}

void TestEndSignals::onlyOneAtATime()
{
    EndSignals first;
    {
        const EndSignals second;
        QVERIFY(!second.active());
    }
    // The second's end left the first's handlers in place.
    QVERIFY(first.active());
    QSignalSpy requested(&first, &EndSignals::endRequested);
    QCOMPARE(::raise(SIGINT), 0);
    QVERIFY(requested.wait(limitMs));
    QCOMPARE(requested.first().first().toInt(), int(SIGINT));
}

// A service reads its configuration anew on SIGHUP: every hang-up reaches the loop and the
// handler stays; SIGTERM still ends it once, and then SIGHUP too ends it at once.
void TestEndSignals::hangUpReloadsAsOftenAsItComesUntilTheEnd()
{
    EndSignals ends(EndSignals::HangUp::Reloads);
    QVERIFY(ends.active());
    QSignalSpy reloads(&ends, &EndSignals::reloadRequested);
    QSignalSpy requested(&ends, &EndSignals::endRequested);
    for (int round = 1; round <= 2; ++round) {
        QCOMPARE(::raise(SIGHUP), 0);
        QVERIFY(reloads.wait(limitMs));
        QCOMPARE(reloads.count(), round);
        QCOMPARE(actionOf(SIGHUP), QStringLiteral("handled"));
    }
    QCOMPARE(requested.count(), 0);

    QCOMPARE(::raise(SIGTERM), 0);
    QVERIFY(requested.wait(limitMs));
    QCOMPARE(requested.first().first().toInt(), int(SIGTERM));
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        QCOMPARE(actionOf(number), QStringLiteral("default"));
    QCOMPARE(reloads.count(), 2);
}

QTEST_GUILESS_MAIN(TestEndSignals)
#include "tst_end_signals.moc"
