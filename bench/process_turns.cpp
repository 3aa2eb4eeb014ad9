/*
 * Takes CPU, context-switch and memory figures from /proc and uses signals to let one child
 * process run at a time. A caller starts its programs, stops them with hold and passes them to
 * takeTurns or measureTurn; each turn is the difference of two usageOf readings around a slice of
 * the event loop. cpuPercent and perSecond turn the collected turns into figures to print. A turn
 * leaves its process stopped, so end has to wake it before it can quit.
 */
#include "process_turns.h"

#include "event_loop_wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <chrono>
#include <csignal>

namespace {

// After being let go on, a program first catches up with its timers; that is not idling.
constexpr int resumeMs = 200;
constexpr int endLimitMs = 5000;

} // namespace

namespace ProcessTurns {

std::optional<Usage> usageOf(long long pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return std::nullopt;
    Usage usage;
    for (const QString& thread : threads) {
        QFile schedstat(tasks + u'/' + thread + QStringLiteral("/schedstat"));
        QFile status(tasks + u'/' + thread + QStringLiteral("/status"));
        // A thread that has just ended has no more time to add.
        if (!schedstat.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
            continue;
        bool ok = false;
        // The first field of schedstat is the time spent on the CPU in ns; without a number there
        // the whole reading fails.
        usage.cpuNs += schedstat.readAll().split(' ').value(0).toDouble(&ok);
        if (!ok)
            return std::nullopt;
        // The search text matches both the voluntary and the nonvoluntary line, and startsWith
        // tells them apart: 40 voluntary and 5 nonvoluntary give 45 switches and 40 wakeUps.
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.contains("ctxt_switches:")) {
                const double count = line.mid(line.indexOf(':') + 1).trimmed().toDouble();
                usage.switches += count;
                if (line.startsWith("voluntary_ctxt_switches:"))
                    usage.wakeUps += count;
            }
    }
    return usage;
}

std::optional<double> peakMemoryMb(long long pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        // The kernel counts in kB of 1024 bytes: 10000 kB becomes 10.24 MB.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024.0 / 1e6;
    }
    return std::nullopt;
}

void hold(const QProcess& process)
{
    if (process.state() == QProcess::Running)
        ::kill(pid_t(process.processId()), SIGSTOP);
}

std::optional<Turn> measureTurn(const QProcess& process, int sliceMs)
{
    if (process.state() != QProcess::Running)
        return std::nullopt;
    const auto pid = pid_t(process.processId());
    ::kill(pid, SIGCONT);
    runEventLoopFor(resumeMs);
    const std::optional<Usage> before = usageOf(pid);
    const auto start = std::chrono::steady_clock::now();
    runEventLoopFor(sliceMs);
    const std::optional<Usage> after = usageOf(pid);
    const double wallNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    hold(process);
    // The process may have ended while the event loop ran, so its state is asked again after the
    // slice.
    if (!before || !after || process.state() != QProcess::Running)
        return std::nullopt;
    return Turn{{after->cpuNs - before->cpuNs, after->switches - before->switches,
                 after->wakeUps - before->wakeUps},
                wallNs};
}

std::optional<std::vector<std::vector<Turn>>>
takeTurns(const std::vector<const QProcess*>& processes, int rounds, int sliceMs)
{
    std::vector<std::vector<Turn>> turns(processes.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < processes.size(); ++i) {
            const std::optional<Turn> turn = measureTurn(*processes[i], sliceMs);
            if (!turn)
                return std::nullopt;
            turns[i].push_back(*turn);
        }
    }
    return turns;
}

std::vector<double> cpuPercent(const std::vector<Turn>& turns)
{
    std::vector<double> percent;
    // 4 ms of CPU in a turn of 2 s is 0.2 %.
    for (const Turn& turn : turns)
        percent.push_back(100.0 * turn.used.cpuNs / turn.wallNs);
    return percent;
}

double perSecond(const std::vector<Turn>& turns, double Usage::*count)
{
    double sum = 0;
    double wallNs = 0;
    for (const Turn& turn : turns) {
        sum += turn.used.*count;
        wallNs += turn.wallNs;
    }
    // Dividing the sums weights each turn by its length: 3 and 5 wake-ups in two turns of 2 s give
    // 2 a second.
    return sum / (wallNs / 1e9);
}

void end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // A stopped process acts on SIGTERM only once it is continued; without SIGCONT it would sit
    // out the whole wait and be killed.
    if (process.state() == QProcess::Running)
        ::kill(pid_t(process.processId()), SIGCONT);
    process.terminate();
    if (!process.waitForFinished(endLimitMs)) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace ProcessTurns
