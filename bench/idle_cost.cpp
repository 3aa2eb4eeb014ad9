#include "idle_cost.h"

#include "event_loop_wait.h"
#include "process_turns.h"
#include "ratio_line.h"
#include "started_program.h"
#include "statistics.h"

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Start-up (loading Qt, building the windows) is not idling; it is left out of the figure.
constexpr int settleMs = 1000;
// The programs take turns, each running alone while it is measured, so that all see the same
// machine: load that comes and goes during the run weighs on all alike.
constexpr int rounds = 8;
constexpr int sliceMs = 2000;

} // namespace

void benchIdleCost(const QString& dir)
{
    // Velumat, the least a Qt program on the same event loop can do for the refresh cycle, and
    // the least any program can do for it.
    struct Measured {
        QString program;
        QString portFile;
        QStringList arguments;
        QProcess process;
        std::vector<double> percent;
    };
    std::array<Measured, 3> measured;
    Measured& velumat = measured[0];
    Measured& qtLoop = measured[1];
    Measured& bare = measured[2];
    velumat.program = QStringLiteral(VELUMAT_PROGRAM);
    velumat.portFile = dir + QStringLiteral("/port-idle");
    qtLoop.program = QStringLiteral(VELUMAT_BARE_QT_LOOP);
    qtLoop.portFile = dir + QStringLiteral("/port-qt");
    qtLoop.arguments = {qtLoop.portFile};
    bare.program = QStringLiteral(VELUMAT_BARE_LOOP);
    bare.portFile = dir + QStringLiteral("/port-bare");
    bare.arguments = {bare.portFile};

    const auto finish = [&] {
        for (Measured& each : measured)
            ProcessTurns::end(each.process);
    };
    for (Measured& each : measured) {
        if (const std::optional<QString> problem =
                startProgram(each.process, {each.program, each.arguments, each.portFile})) {
            std::printf("(c) idle program: %s\n", qPrintable(*problem));
            finish();
            return;
        }
        runEventLoopFor(settleMs);
        ProcessTurns::hold(each.process);
    }

    const auto turns = ProcessTurns::takeTurns({&velumat.process, &qtLoop.process, &bare.process},
                                               rounds, sliceMs);
    for (std::size_t i = 0; turns && i < measured.size(); ++i)
        measured[i].percent = ProcessTurns::cpuPercent((*turns)[i]);
    if (!turns || std::any_of(measured.begin(), measured.end(),
                              [](const Measured& each) { return minimum(each.percent) <= 0; })) {
        std::printf("(c) idle program: a program ended early or /proc could not be read\n");
        finish();
        return;
    }
    const std::optional<double> peakMb = ProcessTurns::peakMemoryMb(velumat.process.processId());
    finish();

    std::printf("(c) idle CPU               %8.2f %%    goal < 1 %% of one core  [%d slices of "
                "%.1f s, taking turns with the two loops below]\n",
                mean(velumat.percent), rounds, sliceMs / 1000.0);
    std::printf("    bare loop CPU          %8.2f %%    [clock_nanosleep to the next 10 ms, pwrite "
                "of one byte at 888]\n",
                mean(bare.percent));
    std::printf("    bare Qt loop CPU       %8.2f %%    [the same pwrite from a 10 ms timerfd on "
                "Qt's glib event loop]\n",
                mean(qtLoop.percent));
    printRatio("idle CPU / bare loop", velumat.percent, bare.percent, "goal <= 1.4 x  ", "");
    printRatio("bare Qt loop / bare", qtLoop.percent, bare.percent, "",
               ": the event loop's own price");
    printRatio("idle CPU / bare Qt", velumat.percent, qtLoop.percent, "", ": Velumat's own part");
    if (peakMb)
        std::printf("    peak memory (VmHWM)    %8.1f MB   goal < 80 MB\n", *peakMb);
}
