/*
 * Runs a Program on a file port, turns automatic control on from inside the event loop and notes
 * the steady-clock time of each toggle of output 1's check box. The loop ends when enough toggles
 * are in, or at the timeout. The times are then set against an ideal timeline that starts at
 * switching on: once as total lateness, once as what each phase added.
 */
#include "automatic_timing.h"

#include "address_lock.h"
#include "auto_window.h"
#include "bench_services.h"
#include "file_port_device.h"
#include "main_window.h"
#include "port_discovery.h"
#include "program.h"
#include "statistics.h"
#include "timerfd_engine.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int runMs = 20;
constexpr int restMs = 10;
constexpr std::size_t cycles = 100;
// The switch at switching on, then one per cycle.
constexpr std::size_t switches = cycles + 1;
// Lets the freshly shown window settle before automatic control is switched on.
constexpr int settleMs = 200;
constexpr int timeoutMs = 20000;

double milliseconds(SteadyClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Output 1 is toggled at switching on and then at R + k(R + S).
double idealSwitchMs(std::size_t index)
{
    // Index 0 is handled apart because index - 1 is unsigned and would wrap. With R = 20 and S =
    // 10, index 1 gives 20, index 2 gives 20 + 30 = 50 and index 100 gives 20 + 99 * 30 = 2990 ms.
    return index == 0 ? 0.0 : double(runMs + (index - 1) * (runMs + restMs));
}

} // namespace

void benchAutomaticTiming(const QString& dir)
{
    TimerfdEngine timers;
    BenchServices bench(timers);
    FilePortDevice device(dir + QStringLiteral("/port-auto"));
    const PortDiscovery discovery(dir + QStringLiteral("/port-auto"));
    AddressLock lock(dir + QStringLiteral("/port-auto"));
    Program program(bench.services(), device, discovery, lock, bench.remote());
    program.showMainWindow();
    TForm1& form1 = program.Form1();
    TAuto& automatic = program.Auto();
    automatic.CheckBox1->setChecked(true);
    // The same constants feed idealSwitchMs, so the program's settings and the ideal timeline stay
    // in step.
    automatic.Edit1->setText(QString::number(runMs));
    automatic.Edit2->setText(QString::number(restMs));

    std::vector<SteadyClock::time_point> toggles;
    // Room for the expected switches, so that noting one does not allocate while the timing runs.
    toggles.reserve(switches);
    SteadyClock::time_point switchedOn;
    QEventLoop loop;
    QObject::connect(form1.CheckBox1, &QCheckBox::toggled, &loop, bench.events().wrap([&] {
        toggles.push_back(SteadyClock::now());
        if (toggles.size() == switches)
            loop.quit();
    }));
    // Switched on from the event loop, as a click of the user would.
    QTimer::singleShot(settleMs, &loop, bench.events().wrap([&] {
        // Taken before the box is set, so that whatever the handlers need up to the first toggle
        // counts as lateness.
        switchedOn = SteadyClock::now();
        form1.CheckBox9->setChecked(true);
    }));
    QTimer::singleShot(timeoutMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    form1.CheckBox9->setChecked(false);

    if (toggles.size() < switches)
        std::printf("(d) automatic control: only %zu of %zu switches within %d s\n", toggles.size(),
                    switches, timeoutMs / 1000);
    std::vector<double> lateness;
    std::vector<double> added;
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        // If toggle 1 comes at 20.2 ms and toggle 2 at 50.6 ms, they are 0.2 and 0.6 ms late, and
        // toggle 2 added 30.4 - 30 = 0.4 ms.
        lateness.push_back(milliseconds(toggles[i] - switchedOn) - idealSwitchMs(i));
        if (i > 0)
            added.push_back(milliseconds(toggles[i] - toggles[i - 1]) -
                            (idealSwitchMs(i) - idealSwitchMs(i - 1)));
    }
    std::printf("(d) automatic switch late  %8.2f ms   median, against the ideal timeline  "
                "[R = %d ms, S = %d ms, %zu switches of output 1]\n",
                median(lateness), runMs, restMs, toggles.size());
    std::printf("    worst                  %8.2f ms   (each period counts from the handler "
                "before it, so lateness adds up)\n",
                maximum(lateness));
    std::printf("    added per switch       %8.2f ms   median, worst %.2f ms  (phase length "
                "minus R or R + S)\n",
                median(added), maximum(added));
    bench.checkNoErrors("(d)");
}
