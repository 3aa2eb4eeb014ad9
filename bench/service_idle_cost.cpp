/*
 * Measures velumatd at rest in two set-ups, on a simulated port and on a pseudo-terminal board,
 * beside a bare loop that serves as the yardstick for the port. The configurations are written
 * first; then the three programs are started one by one, left to settle and stopped. takeTurns
 * wakes them in rotation, peak memory is read while they still exist, and finish ends them before
 * the figures are printed. The index into processes, starts and the turns means the same
 * throughout: 0 port, 1 board, 2 bare loop.
 */
#include "service_idle_cost.h"

#include "board_terminal.h"
#include "event_loop_wait.h"
#include "process_turns.h"
#include "ratio_line.h"
#include "started_program.h"
#include "statistics.h"

#include <QProcess>
#include <array>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Start-up is not idling; it is left out of the figures.
constexpr int settleMs = 1000;
// The three programs take turns, each running alone while it is measured, as in (c).
constexpr int rounds = 8;
// With 200 ms of catching up before each slice, 8 rounds of 3 programs take about 8 * 3 * 2.2 s =
// 53 s.
constexpr int sliceMs = 2000;
// The start-up clear sends every relay of the board its frame.
constexpr int startFrames = 8;

// The same refresh cycle as the bare loop's, written out rather than left to the default.
const QByteArray refreshEvery10Ms = "[Aktualisierung]\nEdit1=10\n";

} // namespace

void benchServiceIdleCost(const QString& dir)
{
    BoardTerminal board;
    if (!board.error().isEmpty()) {
        std::printf("(g) velumatd idle: %s\n", qPrintable(board.error()));
        return;
    }
    const std::optional<ProgramStart> onPort = velumatdStart(
        dir, QStringLiteral("service-port"), "[Port1]\nPortAddress=$378\n" + refreshEvery10Ms);
    const std::optional<ProgramStart> onBoard = velumatdStart(
        dir, QStringLiteral("service-board"),
        "[Port1]\nPortAddress=lcus:" + board.path().toUtf8() + '\n' + refreshEvery10Ms);
    if (!onPort || !onBoard) {
        std::printf("(g) velumatd idle: the configuration files could not be written to %s\n",
                    qPrintable(dir));
        return;
    }
    const QString barePort = dir + QStringLiteral("/port-service-bare");
    // The bare loop gets the path twice: as its argument, and as the port file whose appearance
    // tells startProgram that it is ready.
    const ProgramStart bareLoop(QStringLiteral(VELUMAT_BARE_LOOP), {barePort}, barePort);

    // velumatd on the port, on the board, and the bare loop, in the order of their turns.
    std::array<QProcess, 3> processes;
    // Each return from here on has to call this first; end skips a process that was never started.
    const auto finish = [&] {
        for (QProcess& process : processes)
            ProcessTurns::end(process);
    };
    // An empty function leaves startProgram with its own test, the existence of the port file. The
    // service on the board counts as ready once its 8 frames have arrived.
    const std::array<std::pair<const ProgramStart*, std::function<bool()>>, 3> starts{
        {{&*onPort, {}},
         {&*onBoard, [&board] { return board.frames() >= startFrames; }},
         {&bareLoop, {}}}};
    for (std::size_t i = 0; i < processes.size(); ++i) {
        if (const std::optional<QString> problem =
                startProgram(processes[i], *starts[i].first, starts[i].second)) {
            std::printf("(g) velumatd idle: %s\n", qPrintable(*problem));
            finish();
            return;
        }
        runEventLoopFor(settleMs);
        // Stopped before the next one starts, so a program that has settled adds no load while the
        // others start.
        ProcessTurns::hold(processes[i]);
    }

    const auto turns =
        ProcessTurns::takeTurns({&processes[0], &processes[1], &processes[2]}, rounds, sliceMs);
    // Read before finish, because processId is 0 once a process has ended.
    const std::optional<double> portMb = ProcessTurns::peakMemoryMb(processes[0].processId());
    const std::optional<double> boardMb = ProcessTurns::peakMemoryMb(processes[1].processId());
    finish();
    if (!turns) {
        std::printf("(g) velumatd idle: a program ended early or /proc could not be read\n");
        return;
    }
    const std::vector<double> portPercent = ProcessTurns::cpuPercent((*turns)[0]);
    const std::vector<double> boardPercent = ProcessTurns::cpuPercent((*turns)[1]);
    const std::vector<double> barePercent = ProcessTurns::cpuPercent((*turns)[2]);

    std::printf("(g) velumatd CPU, port     %8.2f %%    [idle on port 378 in a file, refresh "
                "10 ms, %d slices of %.1f s, taking turns with the bare loop and velumatd on a "
                "board]\n",
                mean(portPercent), rounds, sliceMs / 1000.0);
    std::printf("    bare loop CPU          %8.2f %%\n", mean(barePercent));
    printRatio("velumatd / bare loop", portPercent, barePercent, "goal <= 1.5 x  ", "");
    std::printf("    velumatd CPU, board    %8.2f %%    [idle on an LCUS board on a "
                "pseudo-terminal, nothing due]\n",
                mean(boardPercent));
    using ProcessTurns::Usage;
    // Both counts span all 8 slices, 16 s together: 48 wake-ups would be just 3 a second.
    std::printf("    wake-ups/s, board      %8.1f      goal <= 3  [its threads' voluntary context "
                "switches over its slices; all switches %.1f/s]\n",
                ProcessTurns::perSecond((*turns)[1], &Usage::wakeUps),
                ProcessTurns::perSecond((*turns)[1], &Usage::switches));
    std::printf("    wake-ups/s, port       %8.1f      [all switches %.1f/s; the bare loop %.1f]\n",
                ProcessTurns::perSecond((*turns)[0], &Usage::wakeUps),
                ProcessTurns::perSecond((*turns)[0], &Usage::switches),
                ProcessTurns::perSecond((*turns)[2], &Usage::wakeUps));
    if (portMb && boardMb)
        std::printf("    peak memory (VmHWM)    %8.1f MB   goal <= 16 MB  [port; on the board "
                    "%.1f MB]\n",
                    *portMb, *boardMb);
    // The journals are read after the programs have ended, so errors reported on the way out count
    // too. The bare loop has no journal.
    for (const ProgramStart* start : {&*onPort, &*onBoard})
        for (const QString& line : journalErrors(*start))
            std::printf("    velumatd reported \"%s\"; the figures above are not valid\n",
                        qPrintable(line));
}
