/*
 * Sends ON and OFF in turn for output 3 from a separate MQTT client, one command at a time, and
 * follows each through the Program. The loop notes when a command is sent, a slot on
 * Outputs::changed when the output switches, and the device's afterWrite when the new bit reaches
 * the port. These three share sent, switched, wanted and done, and the next command waits until
 * done is set.
 */
#include "command_latency.h"
#include "address_lock.h"

#include "bench_broker.h"
#include "bench_services.h"
#include "broker_client.h"
#include "event_loop_wait.h"
#include "file_port_device.h"
#include "main_window.h"
#include "port_discovery.h"
#include "program.h"
#include "remote_control.h"
#include "statistics.h"
#include "test_broker.h"
#include "timerfd_engine.h"
#include "timestamping_port_device.h"
#include "wall_clock.h"

#include <cstdio>

namespace {

constexpr int commands = 200;
// Outputs count from 1 and bits from 0, so output 3 is bit 2.
constexpr quint8 output3 = 0x04;
constexpr int connectTimeoutMs = 15000;
constexpr int commandTimeoutMs = 5000;
// Between two commands: 20 to 29 ms, so that the commands meet the 10 ms refresh cycle at
// every phase instead of always just after a tick.
constexpr int pauseMs = 20;
constexpr int pauseSpreadMs = 10;

} // namespace

void benchCommandLatency(const QString& dir)
{
    TestBroker broker;
    if (!startBenchBroker(broker, "(e) MQTT command to port write"))
        return;
    TimerfdEngine timers;
    BenchServices bench(timers);
    const QString portFile = dir + QStringLiteral("/port-mqtt");
    FilePortDevice file(portFile);
    TimestampingPortDevice device(file);
    const PortDiscovery discovery(portFile);
    StartOptions options;
    options.mqttUrl = QStringLiteral("mqtt://127.0.0.1:%1").arg(broker.port());
    options.mqttNode = QStringLiteral("bench");
    AddressLock lock(portFile);
    Program program(bench.services(), device, discovery, lock, bench.remote(), nullptr, options);
    program.showMainWindow();
    BrokerClient client(QStringLiteral("velumat-bench"));
    // The client connects only after the program has, so no command is published before the
    // program is on the broker.
    if (!runEventLoopUntil([&program] { return program.remote().isConnected(); },
                           connectTimeoutMs) ||
        !client.connect(broker.port())) {
        std::printf("(e) MQTT command to port write: no connection to the broker: %s\n",
                    qPrintable(program.remote().statusLine()));
        return;
    }

    std::vector<double> toSwitchMs;
    std::vector<double> toPortMs;
    WallClock::time_point sent;
    WallClock::time_point switched;
    bool wanted = false;
    // Nothing is awaited before the first command.
    bool done = true;
    QObject::connect(&program.engine().outputs, &Outputs::changed, &program.Form1(),
                     [&](int output, bool on) {
                         if (output == 3 && on == wanted)
                             switched = WallClock::now();
                     });
    device.afterWrite = [&](std::size_t) {
        // The refresh cycle also writes unchanged bytes, so a write counts only when its bit
        // matches the command: after ON, 0x00 is passed over and 0x04 ends the wait. Setting done
        // keeps later refreshes of the same byte from being counted again.
        if (!done && ((device.lastValue() & output3) != 0) == wanted) {
            done = true;
            toPortMs.push_back(msBetween(sent, device.writes().back()));
            toSwitchMs.push_back(msBetween(sent, switched));
        }
    };
    for (int i = 0; i < commands; ++i) {
        runEventLoopFor(pauseMs + i % pauseSpreadMs);
        // The expected state and done are set before sending, because the handlers compare against
        // them as soon as the event loop runs. The first command is ON.
        wanted = !wanted;
        done = false;
        sent = WallClock::now();
        // Polling every 1 ms only shortens the wait between commands; the figures come from the
        // handlers' own time stamps.
        if (!client.send(QStringLiteral("velumat/bench/output/3/set"), wanted ? "ON" : "OFF") ||
            !runEventLoopUntil([&done] { return done; }, commandTimeoutMs, 1)) {
            std::printf("(e) MQTT command to port write: command %d was not carried out within "
                        "%d s\n",
                        i + 1, commandTimeoutMs / 1000);
            break;
        }
    }
    // The handler refers to locals that are destroyed before the device, so it is removed while
    // they still exist.
    device.afterWrite = {};
    std::printf("(e) MQTT command to port write, median %6.2f ms   goal < 20 ms  [%zu commands "
                "on loopback, QoS 0]\n",
                median(toPortMs), toPortMs.size());
    std::printf(
        "    MQTT command to port write, p99    %6.2f ms   goal < 20 ms  [longest %.2f ms]\n",
        percentile(toPortMs, 0.99), maximum(toPortMs));
    std::printf("    of which to the switch, median     %6.2f ms, p99 %.2f ms; the rest is the "
                "wait for the next refresh tick (10 ms cycle)\n",
                median(toSwitchMs), percentile(toSwitchMs, 0.99));
    bench.checkNoErrors("(e)");
}
