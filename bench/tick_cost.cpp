/*
 * Measures what one firing of the engine's refresh timer costs beside a bare pwrite to the same
 * file. A Program is built on a file-backed port device, two outputs are switched on, and after a
 * warm-up both operations are timed in alternating batches. The medians of the batch averages and
 * their ratio are printed, followed by the services' error check.
 */
#include "tick_cost.h"
#include "address_lock.h"
#include "port_discovery.h"

#include "bench_services.h"
#include "file_port_device.h"
#include "idle_timer_engine.h"
#include "platform_error.h"
#include "program.h"
#include "statistics.h"
#include "unique_fd.h"

#include <QFile>
#include <chrono>
#include <cstdio>
#include <fcntl.h>

namespace {

constexpr int batches = 2000;
constexpr int batchSize = 100;
constexpr int warmUp = 2000;
constexpr quint16 portNumber = 0x378;

// Nanoseconds per call of f, averaged over one batch.
template <class F> double timeBatch(F&& f)
{
    // The clock is read twice per batch, not per call, so the cost of reading it is spread over
    // 100 calls.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < batchSize; ++i)
        f();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::nano>(elapsed).count() / batchSize;
}

} // namespace

void benchTickCost(const QString& dir)
{
    const QString path = dir + QStringLiteral("/port-tick");
    IdleTimerEngine timers;
    BenchServices bench(timers);
    FilePortDevice device(path);
    const PortDiscovery discovery(path);
    AddressLock lock(path);
    Program program(bench.services(), device, discovery, lock, bench.remote());
    Engine& engine = program.engine();
    // Outputs 1 and 3 on: the tick writes 5, and so does the bare write.
    engine.outputs.set(1, true);
    engine.outputs.set(3, true);
    const quint8 byte = 5;

    // Without O_CREAT the file must already exist by now, after the device and the program were
    // set up; otherwise the measurement ends here.
    const UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
    if (!fd.valid()) {
        std::printf("(a) refresh tick: cannot open %s\n", qPrintable(path));
        return;
    }
    // A failure is only noted in the timed lambda and printed after the loop, so no output falls
    // into a batch.
    bool pwriteFailed = false;
    Timer& refresh = engine.switchboard.refreshTimer();
    const auto tick = [&refresh] { refresh.fire(); };
    const auto bare = [&] {
        if (::pwrite(fd.get(), &byte, 1, off_t(portNumber)) != 1)
            pwriteFailed = true;
    };

    try {
        // These 2000 calls of each operation are not timed, which keeps first-use costs out of the
        // samples.
        for (int i = 0; i < warmUp; ++i) {
            tick();
            bare();
        }
        std::vector<double> tickNs;
        std::vector<double> bareNs;
        tickNs.reserve(batches);
        bareNs.reserve(batches);
        // Alternating batches share whatever else the machine is doing at that moment; the
        // order changes each time so neither side always runs on a warmer cache.
        for (int b = 0; b < batches; ++b) {
            if (b % 2 == 0) {
                tickNs.push_back(timeBatch(tick));
                bareNs.push_back(timeBatch(bare));
            } else {
                bareNs.push_back(timeBatch(bare));
                tickNs.push_back(timeBatch(tick));
            }
        }
        // Each sample is already an average over 100 calls; with the median, a few batches
        // disturbed by other work hardly move the result.
        const double tickMedian = median(tickNs);
        const double bareMedian = median(bareNs);
        std::printf("(a) refresh tick           %8.0f ns   (refresh timer: pack, two StrToInt, "
                    "port write, setInterval)\n",
                    tickMedian);
        std::printf("    bare pwrite            %8.0f ns   (one byte at offset 0x378)\n",
                    bareMedian);
        std::printf("    ratio tick / pwrite    %8.2f      goal <= 2.00  [median of %d batches "
                    "of %d calls each]\n",
                    tickMedian / bareMedian, batches, batchSize);
    } catch (const PlatformError& e) {
        std::printf("(a) refresh tick: the tick failed: %s\n", qPrintable(e.message()));
    }
    if (pwriteFailed)
        std::printf("    the bare pwrite failed; its figure is not valid\n");
    // Reached after a PlatformError too, but not when the port file could not be opened.
    bench.checkNoErrors("(a)");
}
