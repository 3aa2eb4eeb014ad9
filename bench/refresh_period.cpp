/*
 * Runs the real Program on a file-backed port whose writes are timestamped, and reports how evenly
 * they follow each other. The event loop runs until enough writes have come or the time limit is
 * reached. The gaps between neighbouring timestamps then give the median, 99th percentile, longest
 * and mean.
 */
#include "refresh_period.h"
#include "address_lock.h"
#include "port_discovery.h"

#include "bench_services.h"
#include "file_port_device.h"
#include "program.h"
#include "statistics.h"
#include "timerfd_engine.h"
#include "timestamping_port_device.h"

#include <QEventLoop>
#include <QTimer>
#include <cstdio>

namespace {

constexpr std::size_t intervals = 1000;
// The first ticks come while the freshly shown window settles; they are not counted.
constexpr std::size_t skipped = 5;
// 1005 intervals of 10 ms take about 10 s, so this leaves room for a cycle almost three times
// slower.
constexpr int timeoutMs = 30000;

} // namespace

void benchRefreshPeriod(const QString& dir)
{
    TimerfdEngine timers;
    BenchServices bench(timers);
    FilePortDevice file(dir + QStringLiteral("/port-period"));
    TimestampingPortDevice device(file);
    const PortDiscovery discovery(dir + QStringLiteral("/port-period"));
    AddressLock lock(dir + QStringLiteral("/port-period"));
    Program program(bench.services(), device, discovery, lock, bench.remote());
    program.showMainWindow();
    device.clear();

    QEventLoop loop;
    device.afterWrite = [&loop](std::size_t count) {
        // One more write than intervals is needed: 5 + 1000 + 1 = 1006.
        if (count == skipped + intervals + 1)
            loop.quit();
    };
    QTimer::singleShot(timeoutMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    // The callback refers to loop, which is destroyed before program and device are; a later write
    // must not reach it.
    device.afterWrite = {};

    const auto& writes = device.writes();
    std::vector<double> periodsMs;
    // The first gap counted is writes[6] - writes[5], the last writes[1005] - writes[1004].
    for (std::size_t i = skipped + 1; i < writes.size() && periodsMs.size() < intervals; ++i)
        periodsMs.push_back(
            std::chrono::duration<double, std::milli>(writes[i] - writes[i - 1]).count());
    if (periodsMs.size() < intervals)
        std::printf("(b) refresh period: only %zu of %zu intervals within %d s\n", periodsMs.size(),
                    intervals, timeoutMs / 1000);
    std::printf("(b) refresh period median  %8.3f ms   goal 9.900 to 10.100 ms\n",
                median(periodsMs));
    std::printf("    refresh period p99     %8.3f ms   goal < 11 ms  [%zu intervals at 10 ms; "
                "longest %.3f ms]\n",
                percentile(periodsMs, 0.99), periodsMs.size(), maximum(periodsMs));
    // The mean shows whether the cycle drifts.
    std::printf("    refresh period mean    %8.3f ms\n", mean(periodsMs));
    bench.checkNoErrors("(b)");
}
