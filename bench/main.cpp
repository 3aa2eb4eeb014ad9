#include "automatic_timing.h"
#include "command_latency.h"
#include "ctl_latency.h"
#include "idle_cost.h"
#include "mqtt_idle_cost.h"
#include "refresh_period.h"
#include "service_command_latency.h"
#include "service_idle_cost.h"
#include "tick_cost.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

namespace {

// One measurement, by the name that picks it on the command line.
struct Part {
    const char* name;
    void (*run)(const QString& dir);
};

// The service, velumatd, idle and with a command over MQTT.
void benchService(const QString& dir)
{
    benchServiceIdleCost(dir);
    std::fflush(stdout);
    benchServiceCommandLatency(dir);
}

const std::array<Part, 8> parts{{{"tick", &benchTickCost},
                                 {"refresh", &benchRefreshPeriod},
                                 {"idle", &benchIdleCost},
                                 {"automatic", &benchAutomaticTiming},
                                 {"mqtt-latency", &benchCommandLatency},
                                 {"mqtt-idle", &benchMqttIdleCost},
                                 {"service", &benchService},
                                 {"ctl", &benchCtlLatency}}};

// The parts the arguments name ("mqtt" for both MQTT parts), in their fixed order; every part
// without arguments. Nothing when a name is unknown.
std::optional<std::vector<Part>> chosenParts(const QStringList& names)
{
    for (const QString& name : names) {
        const bool known = name == QLatin1String("mqtt") ||
                           std::any_of(parts.begin(), parts.end(), [&name](const Part& part) {
                               return name == QLatin1String(part.name);
                           });
        if (!known)
            return std::nullopt;
    }
    std::vector<Part> chosen;
    for (const Part& part : parts) {
        const QString name = QLatin1String(part.name);
        if (names.isEmpty() || names.contains(name) ||
            (names.contains(QStringLiteral("mqtt")) && name.startsWith(QStringLiteral("mqtt-"))))
            chosen.push_back(part);
    }
    return chosen;
}

} // namespace

// Prints the figures of Velumat's refresh cycle, idle cost, automatic-control timing, remote
// control over MQTT, the service velumatd and velumatctl:
//
//     velumat_bench [tick|refresh|idle|automatic|mqtt-latency|mqtt-idle|mqtt|service|ctl ...]
//
// runs the parts named ("mqtt" for both MQTT parts), or all of them.
// Figures depend on the machine and on whatever else runs on it; they are reported, never
// checked.
int main(int argc, char* argv[])
{
    // The measured windows are never looked at; without a display they still need a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velumat"));
    const std::optional<std::vector<Part>> chosen =
        chosenParts(QCoreApplication::arguments().mid(1));
    if (!chosen) {
        std::fprintf(stderr, "usage: velumat_bench [tick|refresh|idle|automatic|mqtt-latency|"
                             "mqtt-idle|mqtt|service|ctl ...]\n");
        return 2;
    }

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

    for (const Part& part : *chosen) {
        part.run(dir.path());
        std::fflush(stdout);
    }

    std::printf("total %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
