#include "mqtt_idle_cost.h"

#include "bench_broker.h"
#include "broker_client.h"
#include "event_loop_wait.h"
#include "process_turns.h"
#include "started_program.h"
#include "test_broker.h"

#include <QProcess>
#include <array>
#include <cstdio>
#include <optional>

namespace {

constexpr int startTimeoutMs = 15000;
// Start-up and the connect are not idling; they are left out of the figure.
constexpr int settleMs = 2000;
// The two programs take turns, each running alone while it is measured (the other one
// stopped), so that neither takes CPU from the other and load that comes and goes on the
// machine weighs on both alike. A stopped program's connection outlives a slice easily: the
// broker waits for a keep-alive a minute and a half.
constexpr int rounds = 5;
constexpr int sliceMs = 3000;

bool start(QProcess& process, const QString& dir, const QString& name, const QStringList& arguments)
{
    ProgramStart start(QStringLiteral(VELUMAT_PROGRAM), arguments, dir + u'/' + name + ".port");
    start.configHome = dir + u'/' + name + ".config";
    return !startProgram(process, start);
}

} // namespace

void benchMqttIdleCost(const QString& dir)
{
    TestBroker broker;
    if (!startBenchBroker(broker, "(f) idle CPU with MQTT"))
        return;
    BrokerClient watcher(QStringLiteral("velumat-bench-watcher"));
    if (!watcher.watch(broker.port(), QStringLiteral("velumat/bench-idle/status"))) {
        std::printf("(f) idle CPU with MQTT: no connection to the broker\n");
        return;
    }
    QProcess plain;
    QProcess connected;
    const bool started =
        start(plain, dir, QStringLiteral("idle-plain"), {}) &&
        start(connected, dir, QStringLiteral("idle-mqtt"),
              {QStringLiteral("--mqtt"), QStringLiteral("mqtt://127.0.0.1:%1").arg(broker.port()),
               QStringLiteral("--mqtt-node"), QStringLiteral("bench-idle")}) &&
        runEventLoopUntil(
            [&watcher] {
                return watcher.on(QStringLiteral("velumat/bench-idle/status")).contains("online");
            },
            startTimeoutMs);
    if (!started) {
        std::printf("(f) idle CPU with MQTT: the programs did not start, or did not connect\n");
        ProcessTurns::end(plain);
        ProcessTurns::end(connected);
        return;
    }
    runEventLoopFor(settleMs);
    ProcessTurns::hold(plain);
    ProcessTurns::hold(connected);

    // Per program: CPU ns, wake-ups and wall seconds, summed over its slices.
    std::array<ProcessTurns::Usage, 2> used{};
    std::array<double, 2> wallS{};
    bool measured = true;
    for (int round = 0; round < rounds && measured; ++round) {
        for (int i = 0; i < 2 && measured; ++i) {
            // Each round the other one goes first.
            const int which = (round + i) % 2;
            const auto turn = ProcessTurns::measureTurn(which == 0 ? plain : connected, sliceMs);
            measured = turn.has_value();
            if (measured) {
                used[which].cpuNs += turn->used.cpuNs;
                used[which].switches += turn->used.switches;
                wallS[which] += turn->wallNs / 1e9;
            }
        }
    }
    const bool stillConnected =
        !watcher.on(QStringLiteral("velumat/bench-idle/status")).contains("offline");
    ProcessTurns::end(plain);
    ProcessTurns::end(connected);
    if (!measured || !stillConnected) {
        std::printf("(f) idle CPU with MQTT: a program ended or lost its connection early, or "
                    "/proc could not be read\n");
        return;
    }
    const auto percent = [&](int i) { return 100.0 * used[i].cpuNs / (wallS[i] * 1e9); };
    const auto wakeUps = [&](int i) { return used[i].switches / wallS[i]; };
    std::printf("(f) idle CPU, MQTT connected %6.2f %%    without MQTT %.2f %%: ratio %.3f   goal "
                "<= 1.10  [%d turns of %d s each]\n",
                percent(1), percent(0), percent(1) / percent(0), rounds, sliceMs / 1000);
    std::printf("    thread wake-ups per second   %6.1f     without MQTT %.1f  (the link's "
                "network thread wakes once a second)\n",
                wakeUps(1), wakeUps(0));
}
