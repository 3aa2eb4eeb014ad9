#include "automatic_timing.h"
#include "command_latency.h"
#include "idle_cost.h"
#include "mqtt_idle_cost.h"
#include "refresh_period.h"
#include "tick_cost.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <thread>

// Prints the figures of Velumat's refresh cycle, idle cost, automatic-control timing and
// remote control over MQTT.
// Figures depend on the machine and on whatever else runs on it; they are reported, never
// checked.
int main(int argc, char* argv[])
{
    // The measured windows are never looked at; without a display they still need a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velumat"));

    const QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "velumat_bench: no temporary folder: %s\n",
                     qPrintable(dir.errorString()));
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    // Other work on the machine shows in every figure; the load average says how much there was.
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    const QByteArray load = loadAverage.open(QIODevice::ReadOnly)
                                ? loadAverage.readLine().split(' ').mid(0, 3).join(' ')
                                : QByteArrayLiteral("unknown");
    std::printf("Velumat benchmark: %u hardware threads, load average %s\n",
                std::thread::hardware_concurrency(), load.constData());
    std::fflush(stdout);

    benchTickCost(dir.path());
    std::fflush(stdout);
    benchRefreshPeriod(dir.path());
    std::fflush(stdout);
    benchIdleCost(dir.path());
    std::fflush(stdout);
    benchAutomaticTiming(dir.path());
    std::fflush(stdout);
    benchCommandLatency(dir.path());
    std::fflush(stdout);
    benchMqttIdleCost(dir.path());

    std::printf("total %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
