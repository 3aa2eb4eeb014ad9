#include "idle_cost.h"

#include "event_loop_wait.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

constexpr int startTimeoutMs = 15000;
// Start-up (loading Qt, building the windows) is not idling; it is left out of the figure.
constexpr int settleMs = 1000;
constexpr int idleMs = 10000;

// utime + stime of the process in seconds, from /proc/<pid>/stat.
std::optional<double> cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold blanks; the fields after it start with the
    // state (field 3), so utime (field 14) and stime (field 15) are the 12th and 13th.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    const double ticks = double(fields[11].toULongLong() + fields[12].toULongLong());
    return ticks / double(::sysconf(_SC_CLK_TCK));
}

// The peak resident memory in kB, VmHWM of /proc/<pid>/status.
std::optional<qint64> peakMemoryKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return std::nullopt;
}

} // namespace

void benchIdleCost(const QString& dir)
{
    const QString program = QStringLiteral(VELUMAT_PROGRAM);
    const QString portFile = dir + QStringLiteral("/port-idle");
    QProcess velumat;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VELUMAT_PORT_DEVICE"), portFile);
    velumat.setProcessEnvironment(environment);
    velumat.setWorkingDirectory(QFileInfo(program).absolutePath());
    velumat.setStandardOutputFile(QProcess::nullDevice());
    velumat.setStandardErrorFile(QProcess::nullDevice());
    velumat.start(program, {});
    if (!velumat.waitForStarted(startTimeoutMs)) {
        std::printf("(c) idle program: %s did not start: %s\n", qPrintable(program),
                    qPrintable(velumat.errorString()));
        return;
    }
    const qint64 pid = velumat.processId();

    // The port file appears when the main window clears the port, as it is built.
    if (!runEventLoopUntil([&] { return QFile::exists(portFile); }, startTimeoutMs)) {
        std::printf("(c) idle program: no port write within %d s\n", startTimeoutMs / 1000);
        velumat.kill();
        velumat.waitForFinished();
        return;
    }
    runEventLoopFor(settleMs);

    const std::optional<double> cpuBefore = cpuSeconds(pid);
    const auto start = std::chrono::steady_clock::now();
    runEventLoopFor(idleMs);
    const std::optional<double> cpuAfter = cpuSeconds(pid);
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::optional<qint64> peakKb = peakMemoryKb(pid);
    const bool stillRunning = velumat.state() == QProcess::Running;

    velumat.terminate();
    if (!velumat.waitForFinished(5000)) {
        velumat.kill();
        velumat.waitForFinished();
    }

    if (!stillRunning || !cpuBefore || !cpuAfter || !peakKb) {
        std::printf("(c) idle program: the program ended early or /proc could not be read\n");
        return;
    }
    const double cpuPercent = 100.0 * (*cpuAfter - *cpuBefore) / wallSeconds;
    std::printf("(c) idle CPU               %8.2f %%    goal < 1 %% of one core  [%.1f s idle "
                "after start-up; %.0f ms clock ticks; %.2f s CPU since start]\n",
                cpuPercent, wallSeconds, 1000.0 / double(::sysconf(_SC_CLK_TCK)), *cpuAfter);
    std::printf("    peak memory (VmHWM)    %8.1f MB   goal < 80 MB\n",
                double(*peakKb) * 1024.0 / 1e6);
}
