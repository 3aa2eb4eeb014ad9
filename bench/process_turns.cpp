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
        usage.cpuNs += schedstat.readAll().split(' ').value(0).toDouble(&ok);
        if (!ok)
            return std::nullopt;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.contains("ctxt_switches:"))
                usage.switches += line.mid(line.indexOf(':') + 1).trimmed().toDouble();
    }
    return usage;
}

std::optional<Turn> measureTurn(const QProcess& process, int sliceMs)
{
    const auto pid = pid_t(process.processId());
    ::kill(pid, SIGCONT);
    runEventLoopFor(resumeMs);
    const std::optional<Usage> before = usageOf(pid);
    const auto start = std::chrono::steady_clock::now();
    runEventLoopFor(sliceMs);
    const std::optional<Usage> after = usageOf(pid);
    const double wallNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    ::kill(pid, SIGSTOP);
    if (!before || !after || process.state() != QProcess::Running)
        return std::nullopt;
    return Turn{{after->cpuNs - before->cpuNs, after->switches - before->switches}, wallNs};
}

void end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGCONT);
    process.terminate();
    if (!process.waitForFinished(endLimitMs)) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace ProcessTurns
