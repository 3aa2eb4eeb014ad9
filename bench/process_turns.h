#pragma once

#include <optional>
#include <vector>

class QProcess;

// Measuring programs that idle, each running alone in its turn: a program is kept stopped
// (SIGSTOP) except while it is measured, so that programs compared with each other never take
// CPU from one another and load that comes and goes on the machine weighs on all alike.
namespace ProcessTurns {

// What the threads of a process have used so far: CPU time in ns from the scheduler's own
// accounting (/proc/<pid>/task/*/schedstat, finer than the clock ticks of /proc/<pid>/stat,
// which count a 2 s slice of an idle program in a handful of ticks) and the times they were
// put to sleep or taken off the CPU.
struct Usage {
    double cpuNs = 0;
    double switches = 0;
    // Of those, the times they gave up the CPU to wait: their wake-ups. The rest were taken
    // off it by the scheduler, which other work on the machine makes more frequent.
    double wakeUps = 0;
};

// Nothing when /proc cannot be read.
std::optional<Usage> usageOf(long long pid);

// The peak resident memory in MB (10^6 bytes), VmHWM of /proc/<pid>/status; nothing when it
// cannot be read.
std::optional<double> peakMemoryMb(long long pid);

// One turn of a stopped process: what it used while it ran alone for sliceMs, and the
// turn's wall time in ns.
struct Turn {
    Usage used;
    double wallNs = 0;
};

// Stops a started process until its turn. One that has ended is left alone: its process id
// reads 0 then, and a signal to 0 would stop the benchmark's own process group.
void hold(const QProcess& process);

// Lets the stopped process go on, leaves it first to catch up with its timers (that is not
// idling), measures one slice and stops it again. Nothing when /proc cannot be read or the
// process has ended.
std::optional<Turn> measureTurn(const QProcess& process, int sliceMs);

// Lets the stopped processes run alone one after the other, each for one turn a round, in the
// order given: per process, its turns. Nothing when a process has ended or /proc cannot be
// read.
std::optional<std::vector<std::vector<Turn>>>
takeTurns(const std::vector<const QProcess*>& processes, int rounds, int sliceMs);

// What each turn's process used in per cent of one core.
std::vector<double> cpuPercent(const std::vector<Turn>& turns);
// A count of the usage (e.g. &Usage::wakeUps) a second over all the turns.
double perSecond(const std::vector<Turn>& turns, double Usage::*count);

// Ends the process, stopped or not: SIGTERM, and SIGKILL if it does not end within 5 s.
void end(QProcess& process);

} // namespace ProcessTurns
