#include "idle_cost.h"

#include "event_loop_wait.h"
#include "statistics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int startTimeoutMs = 15000;
// Start-up (loading Qt, building the windows) is not idling; it is left out of the figure.
constexpr int settleMs = 1000;
// The two programs take turns, each running alone while it is measured, so that both see the
// same machine: load that comes and goes during the run weighs on both alike.
constexpr int rounds = 5;
constexpr int sliceMs = 2000;
// After being let go on, a program first catches up with its timers; that is not idling.
constexpr int resumeMs = 200;

// The CPU time all threads of the process have had, in ns, from the scheduler's own
// accounting (/proc/<pid>/task/*/schedstat): finer than the clock ticks of /proc/<pid>/stat,
// which count a 2 s slice of an idle program in a handful of ticks.
std::optional<double> cpuNs(qint64 pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return std::nullopt;
    double total = 0;
    for (const QString& thread : threads) {
        QFile schedstat(tasks + u'/' + thread + QStringLiteral("/schedstat"));
        // A thread that has just ended has no more time to add.
        if (!schedstat.open(QIODevice::ReadOnly))
            continue;
        bool ok = false;
        total += schedstat.readAll().split(' ').value(0).toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    return total;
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

// Starts the program with its simulated port in portFile and waits for its first write.
bool start(QProcess& process, const QString& program, const QStringList& arguments,
           const QString& portFile)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VELUMAT_PORT_DEVICE"), portFile);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(startTimeoutMs)) {
        std::printf("(c) idle program: %s did not start: %s\n", qPrintable(program),
                    qPrintable(process.errorString()));
        return false;
    }
    // The port file appears with the first write: for Velumat when the main window clears
    // the port, as it is built.
    if (!runEventLoopUntil([&] { return QFile::exists(portFile); }, startTimeoutMs)) {
        std::printf("(c) idle program: %s wrote nothing within %d s\n", qPrintable(program),
                    startTimeoutMs / 1000);
        return false;
    }
    return true;
}

void end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGCONT);
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

// Lets the stopped process run alone for a slice; returns the share of one core it used, in
// per cent, or nothing when its CPU time cannot be read.
std::optional<double> measureSlice(const QProcess& process)
{
    const auto pid = pid_t(process.processId());
    ::kill(pid, SIGCONT);
    runEventLoopFor(resumeMs);
    const std::optional<double> before = cpuNs(pid);
    const auto start = std::chrono::steady_clock::now();
    runEventLoopFor(sliceMs);
    const std::optional<double> after = cpuNs(pid);
    const double wallNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    ::kill(pid, SIGSTOP);
    if (!before || !after || process.state() != QProcess::Running)
        return std::nullopt;
    return 100.0 * (*after - *before) / wallNs;
}

} // namespace

void benchIdleCost(const QString& dir)
{
    const QString velumatProgram = QStringLiteral(VELUMAT_PROGRAM);
    const QString bareProgram = QStringLiteral(VELUMAT_BARE_LOOP);
    const QString velumatPort = dir + QStringLiteral("/port-idle");
    const QString barePort = dir + QStringLiteral("/port-bare");

    QProcess velumat;
    QProcess bare;
    const auto finish = [&] {
        end(velumat);
        end(bare);
    };
    if (!start(velumat, velumatProgram, {}, velumatPort)) {
        finish();
        return;
    }
    runEventLoopFor(settleMs);
    ::kill(pid_t(velumat.processId()), SIGSTOP);
    if (!start(bare, bareProgram, {barePort}, barePort)) {
        finish();
        return;
    }
    ::kill(pid_t(bare.processId()), SIGSTOP);

    std::vector<double> velumatPercent;
    std::vector<double> barePercent;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const std::optional<double> idle = measureSlice(velumat);
        const std::optional<double> loop = measureSlice(bare);
        if (!idle || !loop || *loop <= 0) {
            std::printf("(c) idle program: a program ended early or /proc could not be read\n");
            finish();
            return;
        }
        velumatPercent.push_back(*idle);
        barePercent.push_back(*loop);
        ratios.push_back(*idle / *loop);
    }
    const std::optional<qint64> peakKb = peakMemoryKb(velumat.processId());
    finish();

    const double idle = mean(velumatPercent);
    const double loop = mean(barePercent);
    std::printf("(c) idle CPU               %8.2f %%    goal < 1 %% of one core  [%d slices of "
                "%.1f s, taking turns with the bare loop]\n",
                idle, rounds, sliceMs / 1000.0);
    std::printf("    bare loop CPU          %8.2f %%    [clock_nanosleep to the next 10 ms, pwrite "
                "of one byte at 888]\n",
                loop);
    std::printf("    idle CPU / bare loop   %8.2f x    goal <= 1.4 x  [median of the rounds %.2f, "
                "range %.2f-%.2f]\n",
                idle / loop, median(ratios), minimum(ratios), maximum(ratios));
    if (peakKb)
        std::printf("    peak memory (VmHWM)    %8.1f MB   goal < 80 MB\n",
                    double(*peakKb) * 1024.0 / 1e6);
}
