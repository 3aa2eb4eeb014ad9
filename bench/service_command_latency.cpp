#include "service_command_latency.h"

#include "bench_broker.h"
#include "board_terminal.h"
#include "broker_client.h"
#include "event_loop_wait.h"
#include "process_turns.h"
#include "started_program.h"
#include "statistics.h"
#include "test_broker.h"
#include "wall_clock.h"

#include <QProcess>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int commands = 100;
constexpr int relay = 3;
// The start-up clear sends every relay of the board its frame.
constexpr int startFrames = 8;
constexpr int commandTimeoutMs = 5000;
// Start-up (the first messages to Home Assistant) is over before the first command.
constexpr int settleMs = 1000;
// Between two commands: 60 to 69 ms. A board gets at most one update in 50 ms, so commands
// further apart are not held back by the one before; they still meet the writer's resend of
// the whole state once a second at every phase, and wait for its gap when they follow it.
constexpr int pauseMs = 60;
constexpr int pauseSpreadMs = 10;

const char* const label = "(h) velumatd: MQTT command to board write";
const QString node = QStringLiteral("bench-service");

} // namespace

void benchServiceCommandLatency(const QString& dir)
{
    TestBroker broker;
    if (!startBenchBroker(broker, label))
        return;
    BoardTerminal board;
    const QString status = QStringLiteral("velumat/%1/status").arg(node);
    BrokerClient client(QStringLiteral("velumat-bench-service"));
    if (!board.error().isEmpty() || !client.watch(broker.port(), status)) {
        std::printf("%s: %s\n", label,
                    board.error().isEmpty() ? "no connection to the broker"
                                            : qPrintable(board.error()));
        return;
    }
    const std::optional<ProgramStart> start = velumatdStart(
        dir, QStringLiteral("service-mqtt"),
        QStringLiteral("[Port1]\nPortAddress=lcus:%1\n[Aktualisierung]\nEdit1=10\n"
                       "[Fernsteuerung]\nCheckBox1=true\nEdit1=127.0.0.1\nEdit2=%2\nEdit6=%3\n")
            .arg(board.path())
            .arg(broker.port())
            .arg(node)
            .toUtf8());
    QProcess service;
    const std::optional<QString> problem =
        start ? startProgram(service, *start,
                             [&] {
                                 return board.frames() >= startFrames &&
                                        client.on(status).contains(QStringLiteral("online"));
                             })
              : QStringLiteral("the configuration file could not be written to %1").arg(dir);
    if (problem) {
        std::printf("%s: %s\n", label, qPrintable(*problem));
        ProcessTurns::end(service);
        return;
    }
    runEventLoopFor(settleMs);

    std::vector<double> toBoardMs;
    WallClock::time_point sent;
    // The board's relays are all off after the start-up clear.
    bool wanted = false;
    // Nothing is awaited before the first command.
    bool done = true;
    board.onFrame = [&](int frameRelay, bool on, WallClock::time_point readAt) {
        if (!done && frameRelay == relay && on == wanted) {
            done = true;
            toBoardMs.push_back(msBetween(sent, readAt));
        }
    };
    const QString topic = QStringLiteral("velumat/%1/output/%2/set").arg(node).arg(relay);
    for (int i = 0; i < commands; ++i) {
        runEventLoopFor(pauseMs + i % pauseSpreadMs);
        wanted = !wanted;
        done = false;
        sent = WallClock::now();
        if (!client.send(topic, "TOGGLE") ||
            !runEventLoopUntil([&done] { return done; }, commandTimeoutMs, 1)) {
            std::printf("%s: command %d was not carried out within %d s\n", label, i + 1,
                        commandTimeoutMs / 1000);
            break;
        }
    }
    board.onFrame = {};
    const std::optional<double> peakMb = ProcessTurns::peakMemoryMb(service.processId());
    ProcessTurns::end(service);

    std::printf("(h) velumatd: MQTT command to board write, median %6.2f ms   goal < 20 ms  [%zu "
                "TOGGLE commands on loopback, QoS 0]\n",
                median(toBoardMs), toBoardMs.size());
    std::printf("    MQTT command to board write, p99              %6.2f ms   [longest %.2f ms; a "
                "board takes one update in 50 ms, and its state goes out again once a second]\n",
                percentile(toBoardMs, 0.99), maximum(toBoardMs));
    if (peakMb)
        std::printf("    peak memory (VmHWM) with MQTT                 %6.1f MB\n", *peakMb);
    for (const QString& line : journalErrors(*start))
        std::printf("    velumatd reported \"%s\"; the figures above are not valid\n",
                    qPrintable(line));
}
